#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/selectors/lobby_games_selector_mtt_list_data_provider.h"
#include "app/selectors/lobby_games_selector_mtt_schedule_page.h"
#include "tests/app/selectors/mtt_schedule_fixture.h"
#include "foundation/server_clock.h"
#include "tests/app/selectors/selector_double_session.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/poker_tables_manager.h"
#include "tndpokerlib/services/table_services_context.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"

namespace mtttest {
namespace {

using tndpokerlib::testing::ParseJson;
using TndRecord::Member;

// The schedule page with the data store logged in at the operator double
// over prosody: the page's commands go to the double and its replies come
// back through the store as they do in the client.
class MttScheduleDoubleTest : public CMttScheduleTest {
 protected:
  void SetUp() override {
    CMttScheduleTest::SetUp();
    ASSERT_TRUE(m_double.IsRunning());
    ASSERT_NO_FATAL_FAILURE(Login());
  }
  void DropPages() override {
    m_page.reset();
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
  }

  void Login() {
    // The token sets the offset from the double's real time against the held
    // wall clock; the test's times are on the held clock.
    selectortest::LoginAtDouble(m_double, *m_store, m_poster, m_xmpp, [] { TndSetServerClockOffset(0); });
  }
  // Hands the double's reply of that tag to the store and waits until the store applied it.
  void Deliver(const char* tag) { selectortest::DeliverReplies(*m_poster, *m_store, m_harness.poster, tag); }
  void Pump() {
    for (int round = 0; round < 8; ++round) {
      std::vector<CRecordingWindow::SPost> posts = m_window.Take();
      if (posts.empty()) return;
      for (const CRecordingWindow::SPost& post : posts) m_page->OnMessage(post.sender.get(), post.id, post.data);
    }
  }
  void ShowPage() {
    m_page = std::make_shared<CLobbyGamesSelectorMttSchedulePage>(Services());
    const CTndVariant& pages = Member(Definition("mttSelectorPagesSetup"), "supportedPages");
    m_page->SetPageData(Member(*pages.GetVector()[0], "pageCreationData"));
    m_stage->Lock();
    ASSERT_TRUE(m_page->Create(m_stage->FindObjectByNameShared("lobbySDIContainerFrame"), m_definitions));
    m_stage->Unlock();
    ASSERT_TRUE(m_page->Show(true));
    ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, 1));
    Pump();
    CTndVariant selection;
    selection.SetKey("selection", 0);
    m_page->OnMessage(m_page->GetCurrentSet()->listView, libvint::CListView::kMessageSelectedItemClicked, selection);
    m_stage->Lock();
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  std::string At(int64_t offset) const { return std::to_string(kScheduleNow + offset); }

  COperatorDouble m_double;
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::shared_ptr<CLobbyGamesSelectorMttSchedulePage> m_page;
};

TEST_F(MttScheduleDoubleTest, UnregisterSendsRemovePlayerAndTheConfirmationRefreshesTheRow) {
  AddTournament(R"({"trid": 21, "tname": "Mine", "time": )" + At(3600) + R"(, "registrationOpens": )" + At(-3600) +
                R"(, "buyIn": 500, "__registered": "tt21"})");
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  libvint::CDisplayObject* unregister = Object("mttScheduleExpandedRowButtonUnregister");
  libvint::CDisplayObject* reg = Object("mttScheduleExpandedRowButtonRegister");
  ASSERT_TRUE(unregister->IsVisible() && unregister->IsEnabled());
  EXPECT_FALSE(reg->IsVisible());

  Click(unregister);
  Pump();
  Click(unregister);
  Pump();
  EXPECT_TRUE(m_page->IsUnregisterPending());
  const CTndVariant commands = ParseJson(m_double.Received("kind=xmpp&action=removePlayer", 1));
  ASSERT_EQ(1u, commands.Count());
  EXPECT_EQ(R"({"action":"removePlayer","params":{"instance":"tt21","trid":21}})",
            std::string(Member(*commands.GetVector()[0], "body").ToString()));
  EXPECT_EQ(0u, std::string(Member(*commands.GetVector()[0], "to").ToString()).rfind("tourctrl", 0));
  ASSERT_NO_FATAL_FAILURE(Deliver("removePlayer"));

  // The store's 108717 reaches the page as the window's message.
  const auto confirmations = m_harness.poster.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED);
  ASSERT_EQ(1u, confirmations.size()) << "one command for two clicks";
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED, confirmations[0].data);
  EXPECT_FALSE(m_page->IsUnregisterPending());
  m_stage->Lock();
  m_stage->RequestLayout();
  m_stage->UpdateLayout();
  m_stage->Unlock();
  EXPECT_FALSE(unregister->IsVisible());
  EXPECT_TRUE(reg->IsVisible() && reg->IsEnabled()) << "not registered any more, registration open";
  Picture("mtt_schedule_unregistered.png");
}

TEST_F(MttScheduleDoubleTest, OpenTableAsksForTheRailInfoAndTheTablesManagerAsksForThePlayersTable) {
  AddTournament(R"({"trid": 22, "tname": "Running", "time": )" + At(-600) +
                R"(, "tournamentStatus": "RUNNING", "running": true, "buyIn": 500, "__registered": "tt22"})");
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  libvint::CDisplayObject* open = Object("mttScheduleExpandedRowButtonOpenTable");
  ASSERT_TRUE(open->IsVisible() && open->IsEnabled());
  Click(open);
  Pump();
  const CTndVariant commands = ParseJson(m_double.Received("kind=xmpp&action=getrailinfo", 1));
  ASSERT_EQ(1u, commands.Count());
  const std::string body = Member(*commands.GetVector()[0], "body").ToString().c_str();
  EXPECT_NE(std::string::npos, body.find(R"("trid":22)")) << body;
  EXPECT_NE(std::string::npos, body.find(R"("alias":)")) << body;
  const auto isRailInfo = [](const CTndVariant& data) {
    const CTndVariant& record = data.GetType() == CTndVariant::TYPE_SHARED ? *data.GetShared() : data;
    return TndRecord::Text(Member(record, "tag")) == "getrailinfo";
  };
  ASSERT_TRUE(m_poster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, isRailInfo))
      << "the double answered with the player's own seat";

  // The real tables manager takes the reply and asks for the player's table.
  tndpokerlib::testing::CRecordingPoster opened;
  tndpokerlib::STndTableServicesContext context;
  context.store = [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(m_store.get()); };
  context.poster = &opened;
  context.juggler = [this] { return &m_harness.juggler; };
  context.sendCommand = [](const char*) { return true; };
  tndpokerlib::CTndServerMessageRegistry serverMessages;
  context.serverMessages = [&serverMessages] { return &serverMessages; };
  auto manager = std::make_shared<tndpokerlib::CTndPokerTablesManager>(context);
  ASSERT_TRUE(manager->Init(ParseJson("{}")));
  manager->Start();
  for (const auto& post : m_poster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED))
    if (isRailInfo(post.data)) serverMessages.Dispatch(post.data);
  const auto requests = opened.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_TABLE);
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("tt22", std::string(Member(requests[0].data, "resumeInstance").ToString()));
  EXPECT_EQ(22u, Member(requests[0].data, "mttTournamentId").ToUInt64());
  manager->Shutdown();
}

}  // namespace
}  // namespace mtttest
