#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/selectors/lobby_mtt_specific_sort_memory.h"
#include "libvint/display/image.h"
#include "tests/app/mtt/mtt_lobby_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace mttlobbytest {
namespace {

using tndpokerlib::testing::ParseJson;

class CMttLobbyActionsTest : public CMttLobbyTest {
 protected:
  void SetUp() override {
    CMttLobbyTest::SetUp();
    if (HasFatalFailure()) return;
    CLobbyMttSpecificSortMemory::Clear();
  }
  // The 108722 the store posted for the tournament since the last look, handed to the view.
  int32_t DeliverUpdates() {
    int32_t delivered = 0;
    for (const auto& post : StorePosts(tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED)) {
      // The window hands every update to the view; it takes its own tournament's.
      m_view->OnMessage(nullptr, post.id, post.data);
      delivered += post.data.ToUInt64() == m_view->GetTournamentId() ? 1 : 0;
    }
    return delivered;
  }
  std::string Held() const {
    return "details " + CSubscriptions::Held(m_subscriptions.details) + "| hud " + CSubscriptions::Held(m_hud.lobbies);
  }
};

TEST_F(CMttLobbyActionsTest, OneRefreshFiveHundredMillisecondsAfterABurstAndNoneForAnother) {
  Push(5, R"("seats": 9)");
  Push(6, "");
  Open(5);
  StorePosts(0);
  // The root's one-shot timer: armed while a refresh is due, 0 once it fired.
  auto armed = [this] { return StageRoot()->GetTimerInterval() != 0; };
  Push(6, R"("seats": 2)");
  EXPECT_EQ(DeliverUpdates(), 0);
  EXPECT_FALSE(armed()) << "no refresh for another tournament";
  for (int32_t i = 0; i < 3; ++i) {
    Push(5, R"("seats": )" + std::to_string(7 + i));
    EXPECT_EQ(DeliverUpdates(), 1);
    AdvanceMs(200);
    EXPECT_TRUE(armed()) << "each update postpones the refresh";
  }
  EXPECT_EQ(Text("TextDataSeats"), "") << "nothing filled before the refresh";
  AdvanceMs(299);
  EXPECT_TRUE(armed());
  AdvanceMs(1);
  EXPECT_FALSE(armed()) << "fired 500 ms after the last update";
  PostedMessages();
  // The window hands the root's tick back; the view asks for its refresh once.
  EXPECT_EQ(m_view->OnMessage(StageRoot(), platform::kMsgTimer, CTndVariant()), 0);
  ASSERT_EQ(Posts(GM_TNDPOKER_MTT_LOBBY_FULL_REFRESH).size(), 1u);
  Refresh();
  EXPECT_EQ(Text("TextDataSeats"), "9");
  AdvanceMs(1000);
  EXPECT_FALSE(armed()) << "a one-shot timer";
}

TEST_F(CMttLobbyActionsTest, SubscriptionsMoveOnASwitchAndEndOnHide) {
  Push(5, "");
  Push(6, "");
  Open(5);
  EXPECT_EQ(Held(), "details 5:1 | hud 5:1 ");
  m_view->SetTournamentId(6);
  EXPECT_EQ(Held(), "details 6:1 | hud 6:1 ") << "the HUD's lobby subscription moves too";
  EXPECT_EQ(Posts(GM_TNDPOKER_MTT_LOBBY_VIEW_SWITCHED).size(), 1u);
  EXPECT_TRUE(m_view->Show(false));
  EXPECT_EQ(Held(), "details | hud ");
  const auto hidden = Posts(GM_TNDPOKER_MTT_LOBBY_VIEW_HIDDEN);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0].ToUInt64(), 0u);
  // No interest is left in the store either: its updates announce nothing.
  StorePosts(0);
  Push(5, "");
  Push(6, "");
  EXPECT_TRUE(StorePosts(tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED).empty());
}

TEST_F(CMttLobbyActionsTest, ASwitchToAnUnknownTournamentHidesAndHoldsNothing) {
  Push(5, R"("buyIn": 1100)");
  Open(5);
  Refresh();
  m_view->SetTournamentId(404);
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_EQ(Held(), "details | hud ");
  EXPECT_EQ(Text("TextTourName"), "") << "the previous tournament's data is not shown under the new id";
  EXPECT_FALSE(Shows(""));
  EXPECT_FALSE(m_view->Show(true)) << "no id any more";
}

TEST_F(CMttLobbyActionsTest, ShowAndSetTournamentEdgeCases) {
  EXPECT_FALSE(m_view->Show(true)) << "no tournament";
  Push(5, "");
  m_view->SetTournamentId(5);
  EXPECT_EQ(Held(), "details | hud ") << "a hidden view only keeps the id";
  EXPECT_TRUE(m_view->Show(true));
  EXPECT_FALSE(m_view->Show(true));
  const auto shown = Posts(GM_TNDPOKER_MTT_LOBBY_VIEW_SHOWN);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].ToUInt64(), 5u);
  m_view->SetTournamentId(5);
  EXPECT_EQ(Held(), "details 5:1 | hud 5:1 ");
  EXPECT_EQ(m_view->OnMessage(Part("ButtonLegend"), 99999, CTndVariant()), -1);
  m_view->SetTournamentId(0);
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_EQ(m_view->OnMessage(Part("ButtonClose"), platform::kMsgLeftButtonUp, CTndVariant()), -1)
      << "a hidden view takes no message";
}

TEST_F(CMttLobbyActionsTest, DestroyingAShownViewEndsItsSubscriptions) {
  Push(5, "");
  Open(5);
  m_view.reset();
  EXPECT_EQ(Held(), "details | hud ");
}

TEST_F(CMttLobbyActionsTest, RegisterUnregisterAndOpenTable) {
  Feed(
      R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["Ann", 11], [], 0, 0, [[], [], []], [[], [], [], []], [], [0, 0]]}})");
  Push(5, "\"time\": " + std::to_string(kNow + 1800) + ", \"registrationOpens\": " + std::to_string(kNow - 60));
  Open(5);
  Refresh();
  EXPECT_EQ(Click("ButtonRegister"), 0);
  const auto popups = Posts(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].ToUInt64(), 5u);
  Click("ButtonUnregister");
  Click("ButtonOpenTable");
  EXPECT_TRUE(m_commands.empty()) << "neither without a registration";

  Feed(R"({"tags": ["getregistrations"], "payLoad": [[5, "inst-5", -1]]})");
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED, ParseJson(R"({"trid": 5})"));
  EXPECT_TRUE(Shows("ButtonUnregister"));
  EXPECT_FALSE(Shows("ButtonRegister"));
  Click("ButtonUnregister");
  ASSERT_EQ(m_commands, std::vector<std::string>{"removePlayer 5 inst-5"});
  // The server's ok clears the registration and the buttons turn back.
  Feed(R"({"tags": ["removePlayer", "ok"], "payLoad": {"trid": 5}})");
  const auto unregistered = StorePosts(tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED);
  ASSERT_EQ(unregistered.size(), 1u);
  m_view->OnMessage(nullptr, unregistered[0].id, unregistered[0].data);
  EXPECT_TRUE(Shows("ButtonRegister"));
  EXPECT_FALSE(Shows("ButtonUnregister"));

  m_now = kNow + 1900;
  Feed(R"({"tags": ["getregistrations"], "payLoad": [[5, "inst-5", -1]]})");
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED, ParseJson(R"({"trid": 5})"));
  EXPECT_TRUE(Shows("ButtonOpenTable"));
  Click("ButtonOpenTable");
  EXPECT_EQ(m_commands.back(), "getrailinfo 5 Ann");
}

TEST_F(CMttLobbyActionsTest, PhaseActionsPostToTheRightWindow) {
  Push(900, "");
  Push(5, R"("lastPlayedLevel": 12, "targetTournament": 900)");
  Push(6, R"("firstPlayedLevel": 13)");
  Open(5);
  Click("ContainerPhaseSpecificAction");
  auto opened = Posts(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY);
  ASSERT_EQ(opened.size(), 1u) << "through the stage: the same view switches";
  EXPECT_EQ(opened[0].ToUInt64(), 900u);
  m_view->Show(false);
  Open(6);
  Click("ContainerPhaseSpecificAction");
  ASSERT_EQ(m_mainPosts.size(), 1u);
  EXPECT_EQ(m_mainPosts[0].first, tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED);
  const CTndVariant& setup = *m_mainPosts[0].second.GetOrAdd("externalFilterSetupData");
  EXPECT_EQ(setup.ToString(), ParseJson(R"({"tags": ["phase"], "targetTournamentId": 6})").ToString());
  EXPECT_FALSE(m_view->IsShown()) << "the lobby shows the schedule instead";

  m_mainPosts.clear();
  m_view->SetOwnWindowMode(true);
  Open(5);
  Click("ContainerPhaseSpecificAction");
  ASSERT_EQ(m_mainPosts.size(), 1u) << "from a window of its own the lobby window opens the target";
  EXPECT_EQ(m_mainPosts[0].first, tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY);
  EXPECT_TRUE(Posts(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY).empty());
  m_view->Show(false);
  Open(6);
  Click("ContainerPhaseSpecificAction");
  EXPECT_TRUE(m_view->IsShown()) << "its own window stays";
}

TEST_F(CMttLobbyActionsTest, PhaseOneScheduleWithoutConfiguredTagsSendsAnEmptyList) {
  CTndVariant definitions = m_definitions;
  CTndVariant* config = definitions.GetOrAdd("defMttSpecificLobbyViewConfig");
  CTndVariant stripped(TndVariantMap{});
  stripped.SetKey("langidShowPhase1s", "mttLobby.showPhase1s");
  *config = stripped;
  m_view = std::make_unique<CTalmirLobbyMttSpecific>(Services());
  ASSERT_TRUE(m_view->Create(m_stage->FindObjectByNameShared(kRoot), definitions));
  Push(6, R"("firstPlayedLevel": 13)");
  Open(6);
  Click("ContainerPhaseSpecificAction");
  ASSERT_EQ(m_mainPosts.size(), 1u);
  EXPECT_EQ(m_mainPosts[0].second.GetOrAdd("externalFilterSetupData")->GetOrAdd("tags")->ToString(),
            ParseJson("[]").ToString());
}

TEST_F(CMttLobbyActionsTest, SortIsRememberedPerTournamentUntilCleared) {
  Push(5, "");
  Push(6, "");
  Open(5);
  EXPECT_EQ(m_view->GetSortKey(), 0);
  Click("TabPagePlayersHeaderSortableColumn0");
  EXPECT_FALSE(m_view->IsSortAscending()) << "the current header flips the direction";
  Click("TabPagePlayersHeaderSortableColumn1");
  EXPECT_EQ(m_view->GetSortKey(), 1);
  EXPECT_TRUE(m_view->IsSortAscending()) << "another header sorts ascending first";
  Click("TabPagePlayersHeaderSortableColumn1");
  auto* indicator = dynamic_cast<libvint::CImage*>(Part("TabPagePlayersColumnSortOrderIndicator1"));
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->IsVisible());
  EXPECT_FALSE(Shows("TabPagePlayersColumnSortOrderIndicator0"));
  m_view->Show(false);
  Open(6);
  EXPECT_EQ(m_view->GetSortKey(), 0) << "another tournament starts unsorted";
  m_view->Show(false);
  // A second view, as in a window of its own, finds the same memory; the
  // header's "ascendingByDefault" overrides the remembered direction.
  auto other = std::make_unique<CTalmirLobbyMttSpecific>(Services());
  ASSERT_TRUE(other->Create(m_stage->FindObjectByNameShared(kRoot), m_definitions));
  other->SetTournamentId(5);
  ASSERT_TRUE(other->Show(true));
  EXPECT_EQ(other->GetSortKey(), 1);
  EXPECT_TRUE(other->IsSortAscending());
  other->Show(false);
  CLobbyMttSpecificSortMemory::Clear();
  Open(5);
  EXPECT_EQ(m_view->GetSortKey(), 0);
  EXPECT_FALSE(m_view->SetSortColumn(-1));
  EXPECT_EQ(m_view->FindSortColumn(4), -1);
}

TEST_F(CMttLobbyActionsTest, TabsLegendAndCloseButtons) {
  Push(5, "");
  Open(5);
  EXPECT_EQ(m_view->GetCurrentTab(), 0) << "opens on the players";
  EXPECT_EQ(Click("TabPageButtonBlinds"), 0);
  EXPECT_TRUE(Shows("ContainerTabPageBlinds"));
  EXPECT_FALSE(Shows("ContainerTabPagePlayers"));
  m_view->SetOrientation(2);
  m_view->Resize(2, m_stage.get());
  EXPECT_EQ(m_view->GetCurrentTab(), 1) << "a re-layout keeps the tab";
  EXPECT_EQ(m_view->OnMessage(Part("ButtonLegend"), libvint::VRM_LIBVINT_DISPLAY_OBJECT_MOUSE_ENTER, CTndVariant()), 0);
  EXPECT_EQ(m_view->OnMessage(Part("ButtonLegend"), platform::kMsgMouseLeave, CTndVariant()), 0);
  EXPECT_EQ(m_view->OnMessage(Part("ButtonClose"), platform::kMsgMouseLeave, CTndVariant()), -1);
  const auto messages = PostedMessages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2].id, GM_TNDPOKER_SHOW_MTT_LOBBY_LEGEND);
  EXPECT_EQ(messages.back().id, GM_TNDPOKER_HIDE_MTT_LOBBY_LEGEND);
  EXPECT_EQ(Click("ButtonClose"), 0);
  EXPECT_FALSE(m_view->IsShown());
}

TEST_F(CMttLobbyActionsTest, ExtraLinksOpenOnlyConfiguredKeysAndWebLinks) {
  struct SCase {
    const char* link;
    bool opens;
  };
  const SCase cases[] = {
      {"https://example.org/rules", true},
      {"http://example.org/rules", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"unknownKey", false},
  };
  for (const SCase& c : cases) {
    m_view->Show(false);
    m_opened.clear();
    Push(5, std::string(R"("extraLinks": {"readMore": {"morvikfr": ")") + c.link +
                R"("}, "twitch": "{\"morvikfr\": \")" + c.link + R"(\"}"})");
    Open(5);
    m_view->OnReadMoreClicked(nullptr);
    m_view->OnExtraLinkClicked(nullptr);
    EXPECT_EQ(m_opened.size(), c.opens ? 2u : 0u) << c.link;
  }
}

TEST_F(CMttLobbyActionsTest, LinkClicksOnTheRenderThreadRaceSwitchesAndRefreshes) {
  const std::string links =
      R"("extraLinks": {"readMore": {"morvikfr": "https://example.org/a"}, "twitch": "{\"morvikfr\": \"https://example.org/t\"}"})";
  Push(5, links);
  Push(6, links + R"(, "tname": "Other")");
  Open(5);
  // The listeners take the stage lock themselves, as the render thread's input does.
  m_stage->Unlock();
  std::atomic<bool> stop{false};
  std::atomic<int32_t> clicks{0};
  std::thread renderThread([&] {
    while (!stop.load()) {
      m_view->OnReadMoreClicked(nullptr);
      m_view->OnExtraLinkClicked(nullptr);
      clicks.fetch_add(1);
    }
  });
  for (int32_t i = 0; i < 200 || clicks.load() < 50; ++i) {
    m_view->SetTournamentId(i % 2 == 0 ? 6 : 5);
    Refresh();
  }
  stop = true;
  renderThread.join();
  m_stage->Lock();
  EXPECT_FALSE(m_opened.empty());
  for (const std::string& link : m_opened)
    EXPECT_TRUE(link == "https://example.org/a" || link == "https://example.org/t") << link;
}

}  // namespace
}  // namespace mttlobbytest
