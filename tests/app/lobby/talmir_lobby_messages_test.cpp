#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "tests/app/lobby/lobby_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace lobbytest {
namespace {

using ::testing::ElementsAreArray;

enum class ESender { kNone, kLobbyStage, kForeign };

// One row: a message in a state, and what the lobby did.
struct SCase {
  const char* what;
  uint32_t id;
  ESender sender;
  bool loggedIn;
  bool oneWindow;
  const char* payload;
  std::vector<std::string> journal;
  std::vector<std::string> posted;
  bool consumed;
};

const char* const kOpened = R"({"cashGameId":101})";

// The rows of the lobby's message handler, with the recording views, the
// journal of the context and the window's posted messages as effects; the
// banners carousel writes "... message <id>" for everything handed to it.
const SCase kCases[] = {
    {"cash table opens and passes on",
     111192,
     ESender::kNone,
     false,
     false,
     kOpened,
     {R"(open 0 {"cashGameId":101})", "CTndPokerLobbyPromoBannersCarousel message 111192"},
     {},
     false},
    {"tournament table opens, consumed", 111193, ESender::kNone, false, false, "{}", {"open 2 {}"}, {}, true},
    {"sit-and-go table", 111194, ESender::kNone, true, false, "{}", {"open 1 {}"}, {}, true},
    {"replayer", 111195, ESender::kNone, true, false, "{}", {"open 101 {}"}, {}, true},
    {"rail", 111196, ESender::kNone, true, false, "{}", {"open 100 {}"}, {}, true},
    {"jackpot table", 111197, ESender::kNone, true, false, "{}", {"open 3 {}"}, {}, true},
    {"one-window mode leaves tables to its manager",
     111193,
     ESender::kNone,
     true,
     true,
     "{}",
     {"CTndPokerLobbyPromoBannersCarousel message 111193"},
     {},
     false},
    {"an open request from a lobby object is no broadcast",
     111193,
     ESender::kLobbyStage,
     true,
     false,
     "{}",
     {"CTndPokerLobbyPromoBannersCarousel message 111193"},
     {},
     false},
    {"another window's object is ignored entirely", 111193, ESender::kForeign, true, false, "{}", {}, {}, false},
    {"jackpot game selection",
     111242,
     ESender::kNone,
     true,
     false,
     "7",
     {R"(broadcast 110208 {"selectGameId":7})"},
     {},
     true},
    {"promotion item request",
     111291,
     ESender::kNone,
     true,
     false,
     R"("daily")",
     {},
     {R"(110255 {"showProviderItem":"daily"})"},
     true},
    {"cash ticket play with a ticket",
     210200,
     ESender::kLobbyStage,
     true,
     false,
     R"({"id":5,"ticket":9})",
     {R"(broadcast 111192 {"cashGameId":5,"instance":"cg000001","specific":{"ticket":9}})"},
     {},
     true},
    {"cash ticket play with a plain id",
     210200,
     ESender::kLobbyStage,
     true,
     false,
     "5",
     {R"(broadcast 111192 {"cashGameId":5,"instance":"cg000001"})"},
     {},
     true},
    {"cash ticket play without an id posts nothing",
     210200,
     ESender::kLobbyStage,
     true,
     false,
     R"({"ticket":9})",
     {},
     {},
     true},
    {"sit-and-go join skips the buy-in popup",
     111271,
     ESender::kLobbyStage,
     true,
     false,
     R"({"id":3})",
     {R"(open 1 {"instance":"sg000001","sngId":3,"specific":{"skipbuyinpopup":true}})"},
     {},
     true},
    {"jackpot join with a ticket",
     111268,
     ESender::kLobbyStage,
     true,
     false,
     R"({"id":3,"ticket":4})",
     {R"(open 3 {"instance":"sg000001","sngId":3,"specific":{"skipbuyinpopup":true,"ticket":4}})"},
     {},
     true},
    {"sit-and-go ticket play opens the buy-in popup",
     210257,
     ESender::kLobbyStage,
     true,
     false,
     R"({"id":8})",
     {},
     {"111269 8"},
     true},
    {"the forward of 210256 plays the cash ticket",
     210256,
     ESender::kLobbyStage,
     true,
     false,
     "5",
     {},
     {"210200 5"},
     true},
    {"209196 only reaches the carousel",
     209196,
     ESender::kNone,
     true,
     false,
     "{}",
     {"CTndPokerLobbyPromoBannersCarousel message 209196"},
     {},
     false},
    {"210344 only reaches the carousel",
     210344,
     ESender::kLobbyStage,
     true,
     false,
     "{}",
     {"CTndPokerLobbyPromoBannersCarousel message 210344"},
     {},
     false},
    {"the lobby's start answers with the layout request",
     108199,
     ESender::kNone,
     false,
     false,
     "{}",
     {"CTndPokerLobbyPromoBannersCarousel message 108199"},
     {"208292 null"},
     false},
    {"a game module shown deactivates the lobby",
     110211,
     ESender::kNone,
     true,
     false,
     "{}",
     {"broadcast 111200 false", "CTndPokerLobbyPromoBannersCarousel message 110211"},
     {},
     false},
    {"the delayed action closes the lone lobby", 108198, ESender::kNone, true, false, "{}", {}, {"108196 null"}, true},
    {"a destroyed module while not exiting", 4102, ESender::kNone, true, false, "{}", {}, {}, true},
    {"the about popup is made and shown",
     210232,
     ESender::kLobbyStage,
     true,
     false,
     "{}",
     {"CTalmirAppAboutPopup show 1"},
     {},
     true},
    {"logout question", 208293, ESender::kLobbyStage, true, false, "{}", {}, {}, true},
    {"a window resize handed to the message thread", 210363, ESender::kLobbyStage, true, false, "{}", {}, {}, true},
};

class TalmirLobbyMessagesTest : public CLobbyFixture {};

TEST_F(TalmirLobbyMessagesTest, EachRowHasItsEffectsAndIsConsumedOrPassedToTheCarousel) {
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    m_oneWindow = c.oneWindow;
    ASSERT_NO_FATAL_FAILURE(StartLobby());
    if (c.loggedIn) {
      m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
      m_journal.Take();
      Posted();
    }
    libvint::IDisplayObject* sender = nullptr;
    if (c.sender == ESender::kLobbyStage) sender = Named(m_lobby->GetMainStage(), "lobbyBottomBarButtonsContainer");
    if (c.sender == ESender::kForeign) sender = m_foreignObject.get();
    const int32_t answer = m_lobby->OnMessage(sender, c.id, jsontest::ParseJson(c.payload));
    EXPECT_EQ(answer == 0, c.consumed);
    EXPECT_THAT(m_journal.Take(), ElementsAreArray(c.journal));
    EXPECT_THAT(Posted(), ElementsAreArray(c.posted));
    m_lobby.reset();
  }
}

TEST_F(TalmirLobbyMessagesTest, TheLoginOutcomesShowTheirViewsBoxesAndReportReadyOnce) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  // The login page road reported ready already at the layout; the ticket
  // road (below) waits for the outcome.
  m_ticket = "T1";
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  EXPECT_TRUE(m_lobby->IsStartupPending());

  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_FAILED,
                     jsontest::ParseJson(R"({"details":{"message":"Unknown ticket"}})"));
  EXPECT_EQ(BoxText(), "Unknown ticket");
  EXPECT_THAT(m_journal.Take(), ::testing::Contains("ready 42"));
  EXPECT_FALSE(m_lobby->IsStartupPending());
  AnswerBox(0);
  EXPECT_FALSE(BoxShown());

  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_FAILED, jsontest::ParseJson("{}"));
  EXPECT_EQ(BoxText(), "Login failure!\n#UNSPECIFIED");
  AnswerBox(0);

  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REGISTRATION_NEEDED,
                     jsontest::ParseJson(R"({"details":{"availableavatars":[1,2,3]}})"));
  EXPECT_THAT(
      m_journal.Take(),
      ElementsAreArray({R"(CTndPokerLobbyFirstLoginView data {"details":{"availableavatars":[1,2,3]}})",
                        "CTndPokerLobbyFirstLoginView show 1", "CTndPokerLobbyPromoBannersCarousel message 109003"}))
      << "no second ready";

  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  const std::vector<std::string> loggedIn = m_journal.Take();
  EXPECT_THAT(loggedIn,
              ::testing::IsSupersetOf({"CTndPokerLobbyFirstLoginView show 0", "send getplayerprofile",
                                       "send gettourtickets", "send getcgtickets", "CLobbySDIContainer show 1"}));
  EXPECT_THAT(loggedIn, ::testing::Not(::testing::Contains("ready 42")));
  EXPECT_TRUE(m_lobby->IsLoggedIn());
  EXPECT_TRUE(Named(m_lobby->GetMainStage(), "lobbyMainMenuButton")->IsEnabled());
  EXPECT_TRUE(Named(m_lobby->GetMainStage(), "lobbyBottomBarButtonsContainer")->IsVisible());
}

// On the ticket road the lobby's window shows, and the start-up goes, at its
// ready report: by then the logged-in lobby must be whole, or the player
// meets a dead menu button and no bottom bar.
TEST_F(TalmirLobbyMessagesTest, OnTheTicketRoadTheLobbyIsReadyOnlyOnceItsLoggedInChromeIsUp) {
  m_ticket = "T1";
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  ASSERT_TRUE(m_lobby->IsStartupPending());
  struct SAtReady {
    bool seen = false;
    bool loggedIn = false;
    bool menuEnabled = false;
    bool bottomBarVisible = false;
    bool depositVisible = false;
    bool logotypeTouchable = false;
    std::vector<std::string> journal;
  } atReady;
  m_onReady = [&] {
    libvint::IStage* main = m_lobby->GetMainStage();
    atReady.seen = true;
    atReady.loggedIn = m_lobby->IsLoggedIn();
    atReady.menuEnabled = Named(main, "lobbyMainMenuButton")->IsEnabled();
    atReady.bottomBarVisible = Named(main, "lobbyBottomBarButtonsContainer")->IsVisible();
    atReady.depositVisible = Named(main, "lobbyDepositQuickButton")->IsVisible();
    atReady.logotypeTouchable = Named(main, "lobbyTopbarLogotypeContainer")->IsTouchable();
    atReady.journal = m_journal.Take();
  };

  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  ASSERT_TRUE(atReady.seen);
  EXPECT_TRUE(atReady.loggedIn);
  EXPECT_TRUE(atReady.menuEnabled);
  EXPECT_TRUE(atReady.bottomBarVisible);
  EXPECT_TRUE(atReady.depositVisible);
  EXPECT_TRUE(atReady.logotypeTouchable);
  EXPECT_THAT(atReady.journal,
              ::testing::IsSupersetOf({"CLobbySDIContainer show 1", "CAppAuxTabControl show 1", "ready 42"}));
  EXPECT_THAT(m_journal.Take(), ::testing::Not(::testing::Contains("ready 42"))) << "one ready";
}

// The reasons of a lost session: a box by reason, XMPP closed for every
// reason but 0, and everything of the logged-in lobby hidden. Only the box of
// a connection that gave up asks, on its button, to connect again (210366).
TEST_F(TalmirLobbyMessagesTest, ALostSessionShowsItsReasonsBoxAndClosesTheConnections) {
  struct SReason {
    int32_t reason;
    const char* box;
    bool closes;
  };
  const SReason reasons[] = {
      {0, "", false},
      {2, "dialogs.connectionDialogs.loginFailed.text", true},
      {3, "dialogs.connectionDialogs.sessionConflict.text", true},
      {4, "dialogs.connectionDialogs.serverShutdown.text", true},
      {5, "message.NL_SESSIONLIMIT_EXCEEDED_DAILY", true},
      {6, "message.NL_SESSIONLIMIT_EXCEEDED_WEEKLY", true},
      {7, "message.NL_SESSIONLIMIT_EXCEEDED_MONTHLY", true},
      {1, "dialogs.connectionDialogs.connectionLost.text", true},
      {9, "", true},
  };
  for (const SReason& r : reasons) {
    SCOPED_TRACE(r.reason);
    ASSERT_NO_FATAL_FAILURE(StartLobby());
    m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
    m_journal.Take();
    m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant(r.reason));
    const std::vector<std::string> journal = m_journal.Take();
    EXPECT_FALSE(m_lobby->IsLoggedIn());
    EXPECT_THAT(journal, ::testing::Contains("CLobbySDIContainer show 0"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "logout xmpp 01"), r.closes ? 1 : 0);
    EXPECT_EQ(BoxShown(), *r.box != '\0');
    if (*r.box != '\0') {
      EXPECT_EQ(BoxText(), r.box);
    }
    EXPECT_FALSE(Named(m_lobby->GetMainStage(), "lobbyMainMenuButton")->IsEnabled());
    EXPECT_FALSE(Named(m_lobby->GetMainStage(), "lobbyBottomBarButtonsContainer")->IsVisible());
    if (BoxShown()) AnswerBox(0);
    const std::vector<std::string> answered = m_journal.Take();
    EXPECT_EQ(std::count(answered.begin(), answered.end(), "main 210366 null"), r.reason == 1 ? 1 : 0);
    m_lobby.reset();
  }
}

// The modal stage's "resize" comes under that stage's lock: the lobby only
// posts it on, and resizes its stages on the message thread.
TEST_F(TalmirLobbyMessagesTest, AResizeIsPostedToTheMessageThread) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  libvint::IDisplayObject& modal = m_lobby->GetModalStage()->GetStageObject();
  modal.Lock();
  dynamic_cast<libvint::CDisplayObject&>(modal).DispatchEventWith("resize", false, nullptr);
  modal.Unlock();
  EXPECT_THAT(Posted(), ElementsAreArray({"210363 null"}));
}

TEST_F(TalmirLobbyMessagesTest, TheTilingManagersNeverFindTheLobbyTileable) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  void* found = nullptr;
  EXPECT_FALSE(m_lobby->QueryInterface(tndpokerlib::ITndTileableGameModule::kInterfaceId, &found));
  EXPECT_EQ(found, nullptr);
}

TEST_F(TalmirLobbyMessagesTest, TheDisconnectionViewShowsExactlyWhileTheStateIsReconnecting) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  auto* view = Named(m_lobby->GetModalStage(), "disconnectedIndicator");
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->IsVisible()) << "hidden at the start";
  for (const auto& [state, shown] : std::vector<std::pair<int, bool>>{{4, true}, {1, false}, {4, true}, {3, false}}) {
    m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE,
                       jsontest::ParseJson(R"({"state":)" + std::to_string(state) + "}"));
    EXPECT_EQ(view->IsVisible(), shown) << state;
  }
}

TEST_F(TalmirLobbyMessagesTest, AGiftWaitsForTheEndOfTheValidUserStartUp) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SHOW_NEW_TICKET_GIFT,
                     jsontest::ParseJson(R"({"ticket":1})"));
  EXPECT_THAT(m_journal.Take(), ElementsAreArray({R"(CTndPokerLobbyNewTicketGiftScene data {"ticket":1})",
                                                  "CTndPokerLobbyPromoBannersCarousel message 110305"}));
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE, CTndVariant());
  EXPECT_THAT(m_journal.Take(), ::testing::Contains("CTndPokerLobbyNewTicketGiftScene show 1"));
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SHOW_NEW_TICKET_GIFT,
                     jsontest::ParseJson(R"({"ticket":2})"));
  EXPECT_THAT(m_journal.Take(), ::testing::Contains("CTndPokerLobbyNewTicketGiftScene show 1")) << "at once now";
}

TEST_F(TalmirLobbyMessagesTest, TheCloseRequestDestroysTheLobbyWithTheMutexFreeAndThenNothingIsHandled) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CTndVariant());
  EXPECT_THAT(m_journal.Take(), ::testing::Contains("destroy 42 unlocked"));
  EXPECT_TRUE(m_lobby->IsClosing());
  EXPECT_FALSE(m_lobby->GetMainStage()->IsActive());
  EXPECT_EQ(m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_TABLE, CTndVariant()), 0);
  EXPECT_EQ(m_lobby->OnMessage(StageObject(), tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CTndVariant()),
            0);
  EXPECT_TRUE(m_journal.Take().empty()) << "not even the close-out rows";
}

// A table opened on the lobby's message thread waits, with the lobby's mutex
// held, until the main thread has made its window; the main thread reads the
// lobby's state meanwhile (the end-to-end runs do at every frame), so those
// reads must not wait for the mutex.
TEST_F(TalmirLobbyMessagesTest, ItsStateIsReadWhileATableItOpensWaitsForTheMainThread) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  std::promise<void> opening;
  std::promise<void> windowMade;
  const std::shared_future<void> made = windowMade.get_future().share();
  m_onOpenTable = [&] {
    opening.set_value();
    made.wait();
  };
  std::thread messageThread([&] { m_lobby->OnMessage(nullptr, 111192, jsontest::ParseJson(kOpened)); });
  opening.get_future().wait();
  auto read = std::async(std::launch::async, [&] {
    return std::vector<bool>{m_lobby->IsLoggedIn(), m_lobby->IsExiting(), m_lobby->IsClosing(),
                             m_lobby->IsStartupPending()};
  });
  // Bounded, so that a read that waits for the mutex fails instead of hanging.
  const bool answered = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  windowMade.set_value();
  messageThread.join();
  ASSERT_TRUE(answered) << "a state read waited for the lobby's mutex";
  EXPECT_EQ(read.get(), (std::vector<bool>{true, false, false, false}));
}

class TalmirLobbyBuyInRoadTest : public CLobbyFixture {};

// The sit-and-go page's play posts 111269 with its parameters and the queue's id.
TEST_F(TalmirLobbyBuyInRoadTest, TheSitAndGoPagesPlayOpensTheBuyInPopup) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  libvint::CDisplayObject* popup = Named(m_lobby->GetModalStage(), "sngBuyInPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsVisible());
  libvint::IDisplayObject* page = Named(m_lobby->GetMainStage(), "lobbyBottomBarButtonsContainer");
  EXPECT_EQ(m_lobby->OnMessage(page, tndpokerlib::VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP,
                               jsontest::ParseJson(R"({"kind": "sng", "id": 303})")),
            0);
  EXPECT_TRUE(popup->IsVisible());
  Posted();
  m_lobby->OnMessage(Named(m_lobby->GetModalStage(), "sngBuyInPopupButtonClose"), 514, CTndVariant());
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_THAT(Posted(), ::testing::Contains("111270 null"));
}

// The schedule's register posts 111274 {"gameId", "ticketId"}; 0 opens nothing.
TEST_F(TalmirLobbyBuyInRoadTest, TheSchedulesRegisterOpensTheTournamentBuyInPopup) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  libvint::CDisplayObject* popup = Named(m_lobby->GetModalStage(), "mttBuyInPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsVisible());
  libvint::IDisplayObject* page = Named(m_lobby->GetMainStage(), "lobbyBottomBarButtonsContainer");
  EXPECT_EQ(m_lobby->OnMessage(page, tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP,
                               jsontest::ParseJson(R"({"gameId": 0})")),
            0);
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(m_lobby->OnMessage(page, tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP,
                               jsontest::ParseJson(R"({"gameId": 9001, "ticketId": 12})")),
            0);
  EXPECT_TRUE(popup->IsVisible());
  Posted();
  m_lobby->OnMessage(Named(m_lobby->GetModalStage(), "mttBuyInPopupButtonClose"), 514, CTndVariant());
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_THAT(Posted(), ::testing::Contains("111275 null"));
}

// The jackpot play page's Play (111286) asks for the buy-in (111266), which opens the jackpot popup.
TEST_F(TalmirLobbyBuyInRoadTest, TheJackpotPagesPlayOpensTheJackpotBuyInPopup) {
  ASSERT_NO_FATAL_FAILURE(StartLobby());
  m_lobby->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  libvint::CDisplayObject* popup = Named(m_lobby->GetModalStage(), "tridoraBuyInPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsVisible());
  libvint::IDisplayObject* page = Named(m_lobby->GetMainStage(), "lobbyBottomBarButtonsContainer");
  Posted();
  EXPECT_EQ(m_lobby->OnMessage(page, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_PLAY_REQUEST, CTndVariant(306)), 0);
  EXPECT_THAT(Posted(), ::testing::Contains("111266 306"));
  EXPECT_EQ(m_lobby->OnMessage(page, tndpokerlib::VRM_TNDPOKERLIB_SHOW_TRIDORA_BUYIN_POPUP, CTndVariant(306)), 0);
  EXPECT_TRUE(popup->IsVisible());
  m_lobby->OnMessage(Named(m_lobby->GetModalStage(), "tridoraBuyInPopupButtonClose"), 514, CTndVariant());
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_THAT(Posted(), ::testing::Contains("111267 null"));
}

}  // namespace
}  // namespace lobbytest
