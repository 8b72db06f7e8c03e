#include <memory>
#include <string>

#include "foundation/server_clock.h"
#include "libvint/display/stage.h"
#include "tests/app/mtt/mtt_lobby_fixture.h"
#include "tests/app/selectors/selector_double_session.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_table_hud_service.h"
#include "tndpokerlib/services/poker_tournament_monitor_service.h"
#include "tndpokerlib/services/table_services_context.h"

namespace mttlobbytest {
namespace {

using tndpokerlib::testing::ParseJson;

// The lobby with the real tournament monitor and HUD service, logged in at
// the operator double (--mtt-lobby) over prosody: their subscriptions are
// counted where the server would see them, and the double's details come
// back through the store.
class CMttLobbyDoubleTest : public CMttLobbyTest {
 protected:
  void SetUp() override {
    CMttLobbyTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_double.IsRunning());
    ASSERT_NO_FATAL_FAILURE(
        selectortest::LoginAtDouble(m_double, *m_store, m_xmppPoster, m_xmpp, [] { TndSetServerClockOffset(0); }));
    ASSERT_TRUE(tndpokerlib::testing::WaitUntil([this] {
      const auto monitor = m_xmpp->GetMonitorConnection();
      return monitor && monitor->GetState() == tndpokerlib::XMPP_STATE_LOGGED_IN;
    })) << "the monitor connection logs in";
    const auto context =
        tndpokerlib::TndDefaultTableServicesContext([this]() -> tndpokerlib::ITndPokerAppDB* { return m_store.get(); });
    m_monitor = std::make_unique<tndpokerlib::CTndPokerTournamentMonitorService>(context);
    m_hudService = std::make_unique<tndpokerlib::CTndPokerTableHUDService>(context);
    SMttLobbyServices services = Services();
    services.selector.tournamentMonitor = m_monitor.get();
    services.hud = m_hudService.get();
    m_view = std::make_unique<CTalmirLobbyMttSpecific>(services);
    ASSERT_TRUE(m_view->Create(m_stage->FindObjectByNameShared(kRoot), m_definitions));
  }
  void TearDown() override {
    m_view.reset();
    m_hudService.reset();
    m_monitor.reset();
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    CMttLobbyTest::TearDown();
  }
  // The commands of that action the double received, once `count` came; their ids.
  std::string Ids(const std::string& action, int count) {
    const CTndVariant received = ParseJson(m_double.Received("kind=xmpp&action=" + action, count));
    std::string ids;
    for (const TndVariantPtr& record : received.GetVector()) {
      const CTndVariant& params = TndRecord::Member(*record, "params");
      const CTndVariant* id = nullptr;
      for (const char* key : {"id", "tournamentId"})
        if (id == nullptr) id = TndRecord::MemberPointer(params, key);
      if (const CTndVariant* list = TndRecord::MemberPointer(params, "ids"); id == nullptr && list != nullptr) {
        ids += "[" + std::string(TndRecord::Element(*list, 0).ToString().c_str()) + "] ";
        continue;
      }
      ids += (id != nullptr ? std::string(id->ToString().c_str()) : "?") + " ";
    }
    return ids;
  }

  // The monitor connection carries "details_subscribe", as the server's does.
  COperatorDouble m_double{{"--mtt-lobby", "--monitor-account"}};
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_xmppPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::unique_ptr<tndpokerlib::CTndPokerTournamentMonitorService> m_monitor;
  std::unique_ptr<tndpokerlib::CTndPokerTableHUDService> m_hudService;
};

TEST_F(CMttLobbyDoubleTest, OneSubscriptionOfEachKindPerShownTournamentMovedOnASwitchAndEndedOnHide) {
  Push(1000, "");
  Push(1001, "");
  Open(1000);
  EXPECT_EQ(Ids("details_subscribe", 1), "1000 ");
  EXPECT_EQ(Ids("subscribeToMttLobby", 1), "1000 ");
  // The double answers with the tournament's details; 500 ms after their update the view shows them.
  ASSERT_NO_FATAL_FAILURE(selectortest::DeliverReplies(*m_xmppPoster, *m_store, m_harness.poster, "trnupdate"));
  for (const auto& post : StorePosts(tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED))
    m_view->OnMessage(nullptr, post.id, post.data);
  EXPECT_NE(StageRoot()->GetTimerInterval(), 0) << "the refresh is due";
  Refresh();
  EXPECT_EQ(Text("TextDataSeats"), "9");
  EXPECT_EQ(Text("TextDataPlayersMinMax"), "2/180") << "the double's details, not the record shown at first";

  m_view->SetTournamentId(1001);
  EXPECT_EQ(Ids("details_subscribe", 2), "1000 1001 ");
  EXPECT_EQ(Ids("subscribeToMttLobby", 2), "1000 1001 ");
  EXPECT_EQ(Ids("details_unsubscribe", 1), "[1000] ");
  EXPECT_EQ(Ids("unsubscribeFromMttLobby", 1), "1000 ") << "the HUD's lobby subscription moves too";
  EXPECT_TRUE(m_view->Show(false));
  EXPECT_EQ(Ids("details_unsubscribe", 2), "[1000] [1001] ");
  EXPECT_EQ(Ids("unsubscribeFromMttLobby", 2), "1000 1001 ");

  // A switch to a tournament the store does not know hides the view and subscribes nothing.
  Open(1000);
  m_view->SetTournamentId(404);
  EXPECT_EQ(Ids("unsubscribeFromMttLobby", 3), "1000 1001 1000 ");
  EXPECT_EQ(Ids("details_unsubscribe", 3), "[1000] [1001] [1000] ");
  EXPECT_EQ(Ids("details_subscribe", 3), "1000 1001 1000 ");
  EXPECT_EQ(Ids("subscribeToMttLobby", 3), "1000 1001 1000 ");
  EXPECT_FALSE(m_view->IsShown());
}

// One tournament shown in the lobby and in a window of its own, each view
// on its own stage with the real services: the counted subscriptions send
// one command each way. The lobby's view hiding ends neither; the own
// window going while it shows (its view destroyed, as a closed window's
// module does) ends both.
TEST_F(CMttLobbyDoubleTest, ATournamentShownInTwoWindowsIsOneSubscriptionEndedOnlyWhenBothAreGone) {
  Push(1000, "");
  Open(1000);
  auto stage = std::make_shared<libvint::CStage>(Window(0).Get());
  stage->SetSize(800, 600);
  const std::shared_ptr<libvint::CDisplayObject> screen =
      Creator().CreateFromDefinition(*m_definitions.GetOrAdd("mttSelectorPageLandscape"));
  ASSERT_NE(screen, nullptr);
  stage->AddChild(screen);
  screen->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  screen->Layout(0, 0, 800, 600);
  SMttLobbyServices services = Services();
  services.selector.tournamentMonitor = m_monitor.get();
  services.hud = m_hudService.get();
  auto detached = std::make_unique<CTalmirLobbyMttSpecific>(services);
  ASSERT_TRUE(detached->Create(stage->FindObjectByNameShared(kRoot), m_definitions));
  detached->SetOwnWindowMode(true);
  detached->SetTournament(1000);
  ASSERT_TRUE(detached->Show(true));
  EXPECT_TRUE(m_view->Show(false));
  detached.reset();
  // A later subscription on the same connection: every earlier command has come once it has.
  Push(1001, "");
  Open(1001);
  EXPECT_EQ(Ids("details_subscribe", 2), "1000 1001 ") << "the second window subscribed nothing more";
  EXPECT_EQ(Ids("subscribeToMttLobby", 2), "1000 1001 ");
  EXPECT_EQ(Ids("details_unsubscribe", 1), "[1000] ") << "ended once, when the own window went";
  EXPECT_EQ(Ids("unsubscribeFromMttLobby", 1), "1000 ");
  const CTndVariant held = ParseJson(m_double.Control("GET", "mtt-lobby", ""));
  const CTndVariant& subscribed = TndRecord::Member(held, "subscribed");
  ASSERT_EQ(subscribed.Count(), 1u) << "the double holds only the tournament still shown";
  EXPECT_EQ(TndRecord::Element(subscribed, 0).ToUInt64(), 1001u);
  EXPECT_EQ(TndRecord::Member(TndRecord::Member(held, "subscribes"), "1000").ToInt64(), 1);
  EXPECT_EQ(TndRecord::Member(TndRecord::Member(held, "unsubscribes"), "1000").ToInt64(), 1);
}

}  // namespace
}  // namespace mttlobbytest
