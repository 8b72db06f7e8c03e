#include "tndpokerlib/promogames/poker_promotion_game_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/sound.h"
#include "libvint/media/sounds_manager_base.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/sound_output.h"
#include "platform/sound_output_capture.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/core/window_runner.h"
#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/promogames/test_promo_game.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promogames/promo_game_infobar_ctrl.h"
#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"

namespace tndpokerlib::testing {
namespace {

using Game = CTndPokerPromotionGameBase;

constexpr const char* kDefinition = kTestPromoGameDefinition;
constexpr const char* kLanguage = R"({ testgame: { title: "Test game" }, message: { loggingin: "Logging in" } })";

// Every numbered message that reached the main window, in order.
class CIdRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    const std::lock_guard lock(m_mutex);
    m_ids.push_back(id);
    m_data.push_back(data);
    return 1;
  }
  std::vector<uint32_t> Among(const std::vector<uint32_t>& wanted) {
    const std::lock_guard lock(m_mutex);
    std::vector<uint32_t> found;
    for (uint32_t id : m_ids) {
      for (uint32_t want : wanted) {
        if (id == want) found.push_back(id);
      }
    }
    return found;
  }
  std::vector<CTndVariant> DataOf(uint32_t id) {
    const std::lock_guard lock(m_mutex);
    std::vector<CTndVariant> found;
    for (size_t i = 0; i < m_ids.size(); ++i) {
      if (m_ids[i] == id) found.push_back(m_data[i]);
    }
    return found;
  }

 private:
  std::mutex m_mutex;
  std::vector<uint32_t> m_ids;
  std::vector<CTndVariant> m_data;
};

CTndVariant Reply(const char* kind, const char* status, const char* payLoad = "{}") {
  return ParseJson(std::string(R"({"tags": [")") + kind + R"(", ")" + status + R"("], "payLoad": )" + payLoad + "}");
}

// The test game started by the engine's game-modules manager on the main
// window of a headless engine, as the games manager starts it.
class PromoGameBaseTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    Manager()->GetMainWindow()->AddMessageCallback(m_recorder);
    std::string definition = kDefinition;
    definition.replace(definition.find("LANGUAGES"), 9, m_dir.Path() + "/lang");
    m_script.definitionPath = m_dir.WriteFile("testgame-Desktop.rdf", definition);
    m_dir.WriteFile("lang/en_US.txt", kLanguage);
    Modules()->RegisterGameModule("testgame", [this] { return new CTestPromoGame(&m_script); });
  }
  void TearDown() override {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    nativetest::CNativeEngineTest::TearDown();
  }

  libvint::CGameModulesManager* Modules() { return m_boss->GetGameModulesManager(); }
  // Created and loaded as the games manager does it; false when either
  // step failed.
  bool Open(const char* launch = R"({"pokerAppParams": {"language": "de_DE"}, "promoGameData": {"tier": 1}})") {
    m_moduleId = Modules()->GenerateId();
    CTndVariant startArgs;
    startArgs.SetKey("gameId", CTestPromoGame::kGameId);
    startArgs.SetKey("gameModuleId", CTndVariant().SetInt64(m_moduleId));
    if (Modules()->CreateGameModule(&m_moduleId, "testgame", &startArgs, nullptr) != 0) return false;
    m_game = std::dynamic_pointer_cast<CTestPromoGame>(Modules()->GetGameModule(m_moduleId));
    if (!m_game) return false;
    m_statesAfterStart = m_game->GetState();
    // A closed game's window may have gone with it: the next game gets a new one.
    libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
    if (window != Manager()->GetMainWindow()) window->AddMessageCallback(m_recorder);
    CTndVariant params = ParseJson(launch);
    return Modules()->LoadGameModule(m_moduleId, {}, &params) == 0;
  }
  bool Loaded() {
    return PassUntil([&] { return !m_game->IsLoading(); });
  }
  bool LoggedInAndReady() {
    if (!Open() || !PassUntil([&] { return m_script.configLoaded.load(); })) return false;
    m_game->OnPromoGameMessage(Reply("login", "ok", R"({"tokensAvailable": [2, 0, 5], "prizes": [1, 1, 1]})"));
    return Loaded() && PassUntil([&] { return m_game->GetState() == Game::kStateReady; });
  }
  std::vector<int32_t> History() {
    return {m_game->GetStateBeforePrevious(), m_game->GetPreviousState(), m_game->GetState()};
  }
  bool Gone() {
    return PassUntil([&] { return Modules()->GetGameModule(m_moduleId) == nullptr; });
  }

  CTempDir m_dir;
  STestPromoGameScript m_script;
  std::shared_ptr<CIdRecorder> m_recorder = std::make_shared<CIdRecorder>();
  std::shared_ptr<CTestPromoGame> m_game;
  int64_t m_moduleId = 0;
  int32_t m_statesAfterStart = -1;
};

TEST_F(PromoGameBaseTest, LoadsInOrderLogsInWhileLoadingAndBecomesReadyWhenLoadingEnds) {
  m_script.holdStart = true;
  ASSERT_TRUE(Open());
  EXPECT_EQ(m_statesAfterStart, Game::kStateStarted);
  EXPECT_EQ(m_game->GetState(), Game::kStateLoggingIn) << "the login goes out at the end of the load call";
  ASSERT_EQ(m_script.SentActions(), std::vector<std::string>{"login"});
  EXPECT_EQ(TndRecord::Text(TndRecord::Member(m_script.LastSent("login"), "promogameId")), "testgame");
  EXPECT_EQ(m_game->GetLanguage(), "de_DE");
  EXPECT_EQ(m_game->GetSelectedTier(), 1);
  EXPECT_EQ(m_game->GetGameId(), "testgame");

  ASSERT_TRUE(PassUntil([&] { return m_script.configLoaded.load(); }));
  EXPECT_EQ(m_game->GetServerResponseTimeout(), 2000) << "2.5 s read as whole seconds";
  // The login reply while the game still loads: accepted, not yet ready.
  m_game->OnPromoGameMessage(Reply("login", "ok"));
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateLoginOk; }));
  EXPECT_TRUE(m_game->IsLoading());

  m_game->ReleaseStart();
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(History(), (std::vector<int32_t>{Game::kStateLoggingIn, Game::kStateLoginOk, Game::kStateReady}));
  EXPECT_EQ(m_recorder->Among({VRM_TNDPOKERLIB_PROMO_GAME_LOAD_LAYOUT, VRM_TNDPOKERLIB_PROMO_GAME_STEP_112193,
                               VRM_TNDPOKERLIB_PROMO_GAME_LANGUAGE_LOADED, VRM_TNDPOKERLIB_PROMO_GAME_ASSETS_READY,
                               VRM_TNDPOKERLIB_PROMO_GAME_START}),
            (std::vector<uint32_t>{112192, 112193, 112194, 112195, 112196}));
  EXPECT_EQ(m_recorder->Among({libvint::VRM_LIBVINT_GAME_READY}).size(), 1u);

  // The window, its stages and texts as the definition gives them.
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetClientWidth(), 800);
  EXPECT_EQ(window->GetMinClientSize().width, 640);
  // The window system takes the title on the window's own thread.
  EXPECT_TRUE(PassUntil([&] { return FactsOf(window).titleUtf8 == "Test game"; }))
      << "the title from the fallback language's file";
  EXPECT_EQ(m_game->GetText("message.loggingin"), "Logging in");
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  ASSERT_EQ(stages.size(), 2u) << "the layout stage, then the game stage; no portrait stage on the desktop";
  EXPECT_NE(stages[0]->FindObjectByName("promoGameHeader"), nullptr);
  EXPECT_EQ(stages[0]->GetOrder(), 2);
  EXPECT_EQ(stages[1]->GetOrder(), 1);
  auto* main = stages[1]->FindObjectByName(Game::kMainContainerName);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsVisible());
}

// The 4:3 window is the narrowest landscape ratio: the game stage keeps the
// designed width and grows in height, the layout stage fills the window.
TEST_F(PromoGameBaseTest, OnceLoadedTheGameStageKeepsItsDesignedProportions) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Loaded());
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  ASSERT_EQ(stages.size(), 2u);
  const libvint::SSize game = stages[1]->GetStageObjectSize();
  EXPECT_EQ(game.width, 2048);
  EXPECT_EQ(game.height, 1536);
  const libvint::SSize layout = stages[0]->GetStageObjectSize();
  EXPECT_EQ(layout.width, 800);
  EXPECT_EQ(layout.height, 600);
}

// A compliance bar of the jurisdiction, shown on a twentieth of the window.
class CShownComplianceBar : public ITndPokerJurisdictionService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t GetBuyInRealityCheckState(int64_t) override { return 0; }
  int64_t RequestBuyInRealityCheck() override { return 0; }
  std::shared_ptr<CTndVariant> GetRealityCheckResult(int64_t) override { return nullptr; }
  bool AcknowledgeRealityCheck(int64_t) override { return false; }
  bool IsComplianceBarActive() override { return true; }
  bool ShowsComplianceBarOnTableWindows() override { return true; }
  float GetComplianceBarHeightRatio(int32_t) override { return 0.05f; }
  bool IsStarted() override { return true; }
};

TEST_F(PromoGameBaseTest, TheComplianceBarMovesTheLoadedGameDownButNotItsPreloader) {
  ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kJurisdictionServiceGuid,
                                                             std::make_shared<CShownComplianceBar>()));
  m_script.holdStart = true;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(PassUntil([&] { return m_script.configLoaded.load(); }));
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.back()->GetViewportRect().top, 0) << "while loading";
  m_game->ReleaseStart();
  ASSERT_TRUE(Loaded());
  stages.clear();
  m_game->GetStages(stages);
  ASSERT_EQ(stages.size(), 2u);
  for (libvint::IStage* stage : stages) {
    EXPECT_EQ(stage->GetViewportRect().top, 30) << "a twentieth of 600";
    EXPECT_EQ(stage->GetViewportRect().bottom, 600);
  }
  m_game.reset();
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  TndReleasePokerServiceContainer();
}

TEST_F(PromoGameBaseTest, APlayRunsSixSevenNineAndReportsTheTokens) {
  ASSERT_TRUE(LoggedInAndReady());
  ASSERT_TRUE(m_game->Play());
  EXPECT_EQ(m_game->GetState(), Game::kStatePlaySent);
  EXPECT_EQ(TndRecord::Member(m_script.LastSent("play"), "tier").ToInt32(), 1) << "the launch tier";
  EXPECT_GT(m_game->GetServerResponseTimer()->GetTimerInterval(), 0) << "the reply is awaited";
  m_game->OnPromoGameMessage(Reply("play", "ok", R"({"tokensAvailable": [1, 0, 5], "tier": 0})"));
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateAfterPlay; }));
  EXPECT_EQ(History(), (std::vector<int32_t>{Game::kStatePlaySent, Game::kStatePlayOk, Game::kStateAfterPlay}));
  EXPECT_EQ(m_game->GetServerResponseTimer()->GetTimerInterval(), 0);
  ASSERT_TRUE(PassUntil([&] { return !m_recorder->DataOf(VRM_TNDPOKERLIB_PROMO_GAME_TOKENS_UPDATED).empty(); }));
  const CTndVariant report = m_recorder->DataOf(VRM_TNDPOKERLIB_PROMO_GAME_TOKENS_UPDATED).back();
  EXPECT_EQ(TndRecord::Text(TndRecord::Member(report, "gameId")), "testgame");
  const auto& tokens = TndRecord::Elements(*TndRecord::MemberPointerAt(report, {"data", "tokensAvailable"}));
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0]->ToInt32(), 1);
  EXPECT_EQ(tokens[2]->ToInt32(), 5);
}

// Each failure ends in the technical error; a game without a message box
// closes at once (109204, then 108196 and its destruction).
TEST_F(PromoGameBaseTest, FailuresCloseTheGame) {
  struct SCase {
    const char* name;
    bool refuseLogin;
    bool refusePlay;
    const char* reply;  // to the play, "" for none
    bool timeOut;
  };
  const SCase cases[] = {
      {"refused login", true, false, "", false},
      {"refused play", false, true, "", false},
      {"play error reply", false, false, "error", false},
      {"silent play", false, false, "", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_script.refuseLogin = c.refuseLogin;
    m_script.refusePlay = c.refusePlay;
    m_script.configLoaded = false;
    const size_t exitsBefore = m_recorder->Among({VRM_TNDPOKERLIB_GAME_EXIT_REQUEST}).size();
    if (c.refuseLogin) {
      ASSERT_TRUE(Open());
      EXPECT_EQ(m_game->GetState(), Game::kStateLoginFailed);
      ASSERT_TRUE(Loaded()) << "the failure waits for the end of loading";
    } else {
      ASSERT_TRUE(LoggedInAndReady());
      if (!c.refusePlay) {
        ASSERT_TRUE(m_game->Play());
      }
      if (*c.reply != '\0') m_game->OnPromoGameMessage(Reply("play", c.reply));
      if (c.timeOut) {
        // The server-response timer's expiry, as its object posts it.
        m_game->OnMessage(m_game->GetServerResponseTimer(), 275, {});
      }
      if (!c.refusePlay) {
        ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStatePlayFailed; }));
      } else {
        EXPECT_EQ(m_game->Play(), false);
        EXPECT_EQ(m_game->GetState(), Game::kStatePlayFailed);
      }
    }
    ASSERT_TRUE(Gone());
    EXPECT_EQ(m_recorder->Among({VRM_TNDPOKERLIB_GAME_EXIT_REQUEST}).size(), exitsBefore + 1);
    m_game.reset();
  }
}

TEST_F(PromoGameBaseTest, RepliesOfNoKnownKindAndLateTimersChangeNothing) {
  ASSERT_TRUE(LoggedInAndReady());
  struct SCase {
    CTndVariant body;
    int32_t answer;
  };
  const SCase cases[] = {
      {ParseJson(R"({"payLoad": {"gameId": "testgame"}})"), 2},
      {Reply("spin", "ok"), Game::kReplyOfNoKind},
      {Reply("spin", "error"), 1},
      {Reply("login", "pending"), 2},
  };
  for (const SCase& c : cases) EXPECT_EQ(m_game->HandleServerMessage(c.body), c.answer);
  EXPECT_EQ(m_game->GetState(), Game::kStateReady);
  EXPECT_EQ(m_game->OnMessage(m_game->GetServerResponseTimer(), 275, {}), -1) << "no reply is awaited when ready";
  EXPECT_EQ(m_game->GetState(), Game::kStateReady);

  // Two replies queued before the window thread runs: both, in order.
  ASSERT_TRUE(m_game->Play());
  m_game->OnPromoGameMessage(Reply("play", "ok", R"({"tier": 2})"));
  m_game->OnPromoGameMessage(Reply("play", "ok", R"({"tier": 0})"));
  // The storage parses the reply on the game window's thread.
  ASSERT_TRUE(PassUntil([&] {
    int32_t tier = -1;
    EXPECT_TRUE(libvint_test::RunOnWindow(*Modules()->GetGameModuleWindow(m_moduleId),
                                          [&] { tier = m_game->Storage()->GetRoundTier(); }));
    return tier == 0;
  }));
  EXPECT_EQ(m_game->GetState(), Game::kStateAfterPlay);
}

TEST_F(PromoGameBaseTest, TheHeaderControlsTierAndTexts) {
  ASSERT_TRUE(LoggedInAndReady());
  CTndPromoGameTierSelectorCtrl* selector = m_game->GetTierSelector();
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->GetButtonCount(), 2u);
  EXPECT_EQ(selector->GetSelectedTier(), 1) << "the launch tier";
  ASSERT_TRUE(m_game->Play());
  EXPECT_EQ(TndRecord::Member(m_script.LastSent("play"), "tier").ToInt32(), 1);
  selector->SelectTier(0, false, true);
  m_game->OnPromoGameMessage(Reply("play", "ok"));
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateAfterPlay; }));
  ASSERT_TRUE(m_game->Play());
  EXPECT_EQ(TndRecord::Member(m_script.LastSent("play"), "tier").ToInt32(), 0) << "the player's choice";

  m_game->ShowInfoLangIdText("message.win", 0, false);
  EXPECT_EQ(m_game->GetInfobar()->GetCurrentLangId(), "[testgameTexts]:message.win");

  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  EXPECT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonInfo"), 514, CTndVariant(7)), 0);
  ASSERT_TRUE(PassUntil([&] { return !m_recorder->DataOf(VRM_TNDPOKERLIB_PROMO_GAME_STEP_112200).empty(); }));
  EXPECT_EQ(m_recorder->DataOf(VRM_TNDPOKERLIB_PROMO_GAME_STEP_112200).back().ToInt32(), 7);
  EXPECT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonExitTouchContainer"), 514, {}), 0);
  ASSERT_TRUE(Gone()) << "the exit button closes the game";
}

// The exit takes every stage of the game out of its window also while the
// game outlives its entry (here the test holds it, as a reply in flight
// does): the modules manager closes a game's window once its stage is the
// last one, and the game's own stages would keep it up, drawn by nothing.
TEST_F(PromoGameBaseTest, TheExitLeavesNoStageOfTheGameInItsWindowWhileTheGameIsStillHeld) {
  ASSERT_TRUE(LoggedInAndReady());
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_NE(window, nullptr);
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  ASSERT_GE(stages.size(), 2U) << "the game's entry and layout stages at least";
  const auto left = [&] {
    int32_t count = 0;
    for (uint32_t i = 0; i < window->GetStagesCount(); ++i) {
      if (std::find(stages.begin(), stages.end(), window->GetStageAt(i)) != stages.end()) ++count;
    }
    return count;
  };
  EXPECT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonExitTouchContainer"), 514, {}), 0);
  ASSERT_TRUE(Gone());
  // The manager takes the game's entry stage out just after it lets the game go.
  EXPECT_TRUE(PassUntil([&] { return left() == 0; })) << left() << " stages of the game left in its window";
}

// The mute state is the player's setting: read when the header is built,
// written at each click, and the next game starts with it.
TEST_F(PromoGameBaseTest, TheMuteButtonKeepsItsStateInThePlayersSettings) {
  CDataStoreHarness harness;
  CTndCommonDBUserSettingsTable settings{nullptr, harness.Context()};
  m_script.settings = &settings;
  ASSERT_TRUE(LoggedInAndReady());
  EXPECT_FALSE(m_game->AreSoundsMuted());
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  auto* mute = dynamic_cast<libvint::CDisplayObject*>(stages[0]->FindObjectByName("promoGameButtonMuteSounds"));
  ASSERT_NE(mute, nullptr);
  EXPECT_EQ(m_game->OnMessage(mute, 514, {}), 0);
  EXPECT_TRUE(m_game->AreSoundsMuted());
  EXPECT_TRUE(mute->IsSelected());
  CTndVariant stored;
  ASSERT_TRUE(settings.GetValue("testgameSoundsMuted", stored));
  EXPECT_TRUE(stored.ToBool());

  EXPECT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonExitTouchContainer"), 514, {}), 0);
  ASSERT_TRUE(Gone());
  m_game.reset();
  m_script.configLoaded = false;
  ASSERT_TRUE(LoggedInAndReady());
  EXPECT_TRUE(m_game->AreSoundsMuted()) << "the next game starts muted";
  stages.clear();
  m_game->GetStages(stages);
  mute = dynamic_cast<libvint::CDisplayObject*>(stages[0]->FindObjectByName("promoGameButtonMuteSounds"));
  EXPECT_TRUE(mute->IsSelected());
  m_game->OnMessage(mute, 514, {});
  ASSERT_TRUE(settings.GetValue("testgameSoundsMuted", stored));
  EXPECT_FALSE(stored.ToBool());
}

// One client's data store on a home of its own, logged in at the operator
// double: its user settings hold what the double's settings service gave.
class CSettingsClient {
 public:
  CSettingsClient(COperatorDouble& server, CHttpListenerPoolService& pool) {
    STndDataStoreContext context = m_harness.Context();
    context.httpPool = &pool;
    m_store = std::make_unique<CTalmirDB>(context);
    void* found = nullptr;
    if (m_store->QueryTable(kAppConfigTableGuid, &found)) {
      static_cast<ITndCommonDBAppConfigTable*>(found)->Update(R"({"gettoken": ")" + server.Url("/poker/gettoken") +
                                                              "\"}");
    }
    if (m_store->QueryTable(kUserSettingsTableGuid, &found)) {
      m_settings = static_cast<CTndCommonDBUserSettingsTable*>(static_cast<ITndCommonDBUserSettingsTable*>(found));
    }
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(R"({"xmpp": {"username": "player-1", "password": "tok-1"}})"));
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  }
  ~CSettingsClient() { Settle(); }
  // True once no request to the settings service is on its way.
  bool Settle() {
    return m_settings == nullptr || WaitUntil([this] { return !m_settings->IsServerRequestPendingForTests(); });
  }
  // The table's delayed save, which also sends the values to the server.
  void SaveNow() { m_harness.Advance(5100); }
  CTndCommonDBUserSettingsTable* Settings() { return m_settings; }

 private:
  CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store;
  CTndCommonDBUserSettingsTable* m_settings = nullptr;
};

// What the double's settings service would hand the player's next client
// for the game's mute key: "true", "false" or "absent".
std::string ServerMuteValue(COperatorDouble& server) {
  const CTndVariant reply = ParseJson(HttpCall(server.Url("/poker/getsettings"), R"({"playerid": "player-1"})", true));
  const CTndVariant* muted = TndRecord::MemberPointer(TndRecord::Member(reply, "settings"), "testgameSoundsMuted");
  if (muted == nullptr) return "absent";
  return muted->ToBool() ? "true" : "false";
}

// The mute state reaches the settings server with the player's settings and
// comes back from it to a client on a fresh home, whose game opens muted;
// there a header with only the mute touch container unmutes, and the server
// learns that too.
TEST_F(PromoGameBaseTest, TheMuteStateTravelsThroughTheSettingsServer) {
  COperatorDouble server;
  ASSERT_TRUE(server.IsRunning());
  CHttpListenerPoolService pool;
  {
    CSettingsClient first(server, pool);
    ASSERT_NE(first.Settings(), nullptr);
    ASSERT_TRUE(first.Settle());
    ASSERT_TRUE(first.Settings()->IsSynchronized());
    m_script.settings = first.Settings();
    ASSERT_TRUE(LoggedInAndReady());
    EXPECT_FALSE(m_game->AreSoundsMuted()) << "nothing stored anywhere yet";
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    ASSERT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonMuteSounds"), 514, {}), 0);
    ASSERT_TRUE(m_game->AreSoundsMuted());
    first.SaveNow();
    EXPECT_TRUE(WaitUntil([&] { return ServerMuteValue(server) == "true"; })) << ServerMuteValue(server);
    ASSERT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonExitTouchContainer"), 514, {}), 0);
    ASSERT_TRUE(Gone());
    m_game.reset();
  }

  std::string definition = kDefinition;
  const std::string button = R"(name: "promoGameButtonMuteSounds")";
  definition.replace(definition.find(button), button.size(), R"(name: "promoGameButtonMuteSoundsTouchContainer")");
  definition.replace(definition.find("LANGUAGES"), 9, m_dir.Path() + "/lang");
  m_script.definitionPath = m_dir.WriteFile("touch/testgame-Desktop.rdf", definition);
  m_script.configLoaded = false;
  CSettingsClient second(server, pool);
  ASSERT_NE(second.Settings(), nullptr);
  ASSERT_TRUE(second.Settle());
  m_script.settings = second.Settings();
  ASSERT_TRUE(LoggedInAndReady());
  EXPECT_TRUE(m_game->AreSoundsMuted()) << "the server's copy, on a home that never stored it";
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  ASSERT_EQ(stages[0]->FindObjectByName("promoGameButtonMuteSounds"), nullptr);
  ASSERT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonMuteSoundsTouchContainer"), 514, {}), 0);
  EXPECT_FALSE(m_game->AreSoundsMuted()) << "the container alone toggles the state";
  CTndVariant stored;
  ASSERT_TRUE(second.Settings()->GetValue("testgameSoundsMuted", stored));
  EXPECT_FALSE(stored.ToBool());
  second.SaveNow();
  EXPECT_TRUE(WaitUntil([&] { return ServerMuteValue(server) == "false"; })) << ServerMuteValue(server);
}

TEST_F(PromoGameBaseTest, AGameWithoutItsPreloaderDoesNotLoad) {
  std::string definition = kDefinition;
  definition.replace(definition.find("stagePromoGamePreloaderLandscape"), 6, "unused");
  m_script.definitionPath = m_dir.WriteFile("nopreloader.rdf", definition);
  EXPECT_FALSE(Open());
  m_script.definitionPath = m_dir.WriteFile("nolocalizer.rdf", "{ variables: { gameAssetsGroupName: \"x\" } }");
  int64_t id = 0;
  CTndVariant startArgs;
  startArgs.SetKey("gameId", "testgame");
  EXPECT_EQ(Modules()->CreateGameModule(&id, "testgame", &startArgs, nullptr), 3) << "no localizer alias";
}

// Without its language files the game loads on: the language step ends
// once (112194) and the game becomes ready.
TEST_F(PromoGameBaseTest, LoadingGoesOnWithoutTheLanguageFiles) {
  struct SCase {
    const char* name;
    const char* path;
  };
  const SCase cases[] = {{"no language path", ""}, {"a path without files", "nowhere/"}};
  int round = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string definition = kDefinition;
    definition.replace(definition.find("LANGUAGES/"), 10, c.path);
    m_script.definitionPath = m_dir.WriteFile("nolanguage" + std::to_string(round++) + ".rdf", definition);
    m_script.configLoaded = false;
    const size_t steps = m_recorder->Among({VRM_TNDPOKERLIB_PROMO_GAME_LANGUAGE_LOADED}).size();
    ASSERT_TRUE(LoggedInAndReady());
    EXPECT_EQ(m_recorder->Among({VRM_TNDPOKERLIB_PROMO_GAME_LANGUAGE_LOADED}).size(), steps + 1);
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonExitTouchContainer"), 514, {}), 0);
    ASSERT_TRUE(Gone());
    m_game.reset();
  }
}

// The entry rules, each row from a fresh game.
TEST(PromoGameStatesTest, EntryRules) {
  struct SCase {
    std::vector<int32_t> asked;
    std::vector<int32_t> history;  // before previous, previous, current
  };
  const SCase cases[] = {
      {{1}, {0, 0, 1}},
      {{2}, {0, 0, 0}},
      {{1, 1}, {0, 0, 1}},
      {{1, 2, 2}, {1, 2, 2}},
      {{1, 2, 3}, {1, 2, 3}},
      {{1, 2, 5}, {0, 1, 2}},
      {{1, 2, 4, 4}, {2, 4, 4}},
      {{1, 2, 4, 5}, {1, 2, 4}},
      {{1, 3}, {0, 0, 1}},
      {{1, 8}, {0, 0, 1}},
      {{1, 12}, {0, 0, 1}},
      {{1, 2, 3, 5, 6, 8}, {5, 6, 8}},
      {{1, 2, 3, 5, 6, 12}, {3, 5, 6}},
      {{1, 2, 3, 5, 13}, {2, 3, 5}},
  };
  STestPromoGameScript script;
  for (const SCase& c : cases) {
    CTestPromoGame game(&script);
    for (int32_t state : c.asked) game.SetState(state);
    EXPECT_EQ((std::vector<int32_t>{game.GetStateBeforePrevious(), game.GetPreviousState(), game.GetState()}),
              c.history)
        << "after " << ::testing::PrintToString(c.asked);
  }
}

TEST(PromoGameRequestsTest, RestoreFinishAndDebugRequests) {
  STestPromoGameScript script;
  CTestPromoGame game(&script);
  game.MakeParts();
  ASSERT_TRUE(game.ApplyLaunchParams(ParseJson(R"({"promoGameData": {"tier": 1}})")));
  EXPECT_FALSE(game.ApplyLaunchParams(ParseJson("[1]")));

  ASSERT_TRUE(game.SendSetRestoreState(""));
  CTndVariant sent = script.LastSent("setRestoreState");
  EXPECT_FALSE(sent.HasKey("restoreState"));
  EXPECT_EQ(TndRecord::Member(sent, "tier").ToInt32(), 1) << "no round: the selected tier";
  game.Storage()->SetRoundTier(2);
  ASSERT_TRUE(game.SendSetRestoreState("highlight3"));
  sent = script.LastSent("setRestoreState");
  EXPECT_EQ(TndRecord::Text(TndRecord::Member(sent, "restoreState")), "highlight3");
  EXPECT_EQ(TndRecord::Member(sent, "tier").ToInt32(), 2) << "the round's tier";

  ASSERT_TRUE(game.SendFinishGame({}));
  EXPECT_EQ(game.Storage()->m_resets, 1);
  EXPECT_EQ(TndRecord::Member(script.LastSent("finishGame"), "tier").ToInt32(), 1) << "the round is forgotten first";
  EXPECT_EQ(TndRecord::Text(TndRecord::Member(script.LastSent("finishGame"), "promogameId")), "testgame");

  EXPECT_FALSE(game.SendDebugCommand()) << "nothing to force";
  game.m_forcedOutcomes.push_back(ParseJson(R"({"sector": 4})"));
  ASSERT_TRUE(game.SendDebugCommand());
  const CTndVariant* action = TndRecord::MemberPointerAt(script.LastSent("debug"), {"action", "action"});
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(TndRecord::Text(*action), "addForcedOutcome");
  const CTndVariant* outcomes = TndRecord::MemberPointerAt(script.LastSent("debug"), {"action", "forcedOutcomes"});
  ASSERT_NE(outcomes, nullptr);
  EXPECT_EQ(TndRecord::Elements(*outcomes).size(), 1u);
}

TEST_F(PromoGameBaseTest, TheLoadedGameRefitsWhenItsWindowResizesAndWhenTheComplianceBarChanges) {
  // Logged in: a login time-out would close it.
  ASSERT_TRUE(LoggedInAndReady());
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_NE(window, nullptr);
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  ASSERT_EQ(stages.size(), 2u);
  libvint::IStage* layout = stages[0];
  libvint::IStage* game = stages[1];
  struct SCase {
    int32_t width;
    int32_t height;
    int32_t gameWidth;
    int32_t gameHeight;
    // Beyond the widest supported ratio the stages are centred.
    libvint::SRect viewport;
  };
  const SCase cases[] = {
      {1920, 1080, 2048, 1152, {0, 0, 1920, 1080}},
      {2560, 1080, 2560, 1152, {80, 0, 2480, 1080}},
      {1440, 1080, 2048, 1536, {0, 0, 1440, 1080}},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(window->SetClientSize(c.width, c.height));
    // The layout stage is fitted last, on the game's thread.
    EXPECT_TRUE(PassUntil([&] {
      const CTndStageLock lock(game);
      const libvint::SSize size = game->GetStageObjectSize();
      return size.width == c.gameWidth && size.height == c.gameHeight && layout->GetViewportRect() == c.viewport;
    })) << c.width
        << "x" << c.height;
    EXPECT_EQ(game->GetViewportRect(), c.viewport) << c.width << "x" << c.height;
  }

  // The bar is shown afterwards: 109052 moves every stage below it.
  ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kJurisdictionServiceGuid,
                                                             std::make_shared<CShownComplianceBar>()));
  window->PostMessage(nullptr, VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED, CTndVariant());
  EXPECT_TRUE(PassUntil([&] { return layout->GetViewportRect().top == 54; })) << "a twentieth of 1080";
  EXPECT_EQ(game->GetViewportRect().top, 54);
  m_game.reset();
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  TndReleasePokerServiceContainer();
}

TEST_F(PromoGameBaseTest, ATiledGameKeepsToItsTileUntilItIsUntiled) {
  // With the compliance bar shown: a tile is laid out by the tiler, without the bar's inset.
  ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kJurisdictionServiceGuid,
                                                             std::make_shared<CShownComplianceBar>()));
  // Logged in: a login time-out would close it.
  ASSERT_TRUE(LoggedInAndReady());
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_TRUE(window->SetClientSize(1920, 1080));
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  ASSERT_EQ(stages.size(), 2u);
  libvint::IStage* layout = stages[0];
  libvint::IStage* game = stages[1];
  ASSERT_TRUE(PassUntil([&] { return layout->GetViewportRect() == libvint::SRect{0, 54, 1920, 1080}; }));
  void* found = nullptr;
  ASSERT_TRUE(m_game->QueryInterface(ITndTileableGameModule::kInterfaceId, &found));
  auto* tileable = static_cast<ITndTileableGameModule*>(found);
  ASSERT_EQ(tileable, static_cast<ITndTileableGameModule*>(m_game.get()));

  struct SStep {
    const char* name;
    libvint::SRect area;  // Empty: the window is resized to `client` instead.
    libvint::SSize client;
    libvint::SRect viewport;
    int32_t gameWidth;
    int32_t gameHeight;
  };
  const SStep steps[] = {
      {"the right half's top", {960, 0, 1920, 540}, {}, {960, 0, 1920, 540}, 2048, 1152},
      {"a window resize leaves the tile", {}, {1440, 1080}, {960, 0, 1920, 540}, 2048, 1152},
      {"a second tile", {0, 0, 720, 540}, {}, {0, 0, 720, 540}, 2048, 1536},
      {"untiled: the client area below the bar", {0, 0, 0, 0}, {}, {0, 54, 1440, 1080}, 2048, 1459},
      {"untiled, it follows its window again", {}, {1920, 1080}, {0, 54, 1920, 1080}, 2155, 1152},
  };
  for (const SStep& step : steps) {
    if (step.client.width > 0) {
      ASSERT_TRUE(window->SetClientSize(step.client.width, step.client.height)) << step.name;
      // The resize reaches the game as a message: one more after it has been handled.
      ASSERT_TRUE(PassUntil([&] { return window->GetClientWidth() == step.client.width; })) << step.name;
    } else {
      tileable->SetTileableGameModuleArea(step.area);
    }
    EXPECT_TRUE(PassUntil([&] {
      const CTndStageLock lock(game);
      const libvint::SSize size = game->GetStageObjectSize();
      return layout->GetViewportRect() == step.viewport && size.width == step.gameWidth &&
             size.height == step.gameHeight;
    })) << step.name
        << ": " << game->GetStageObjectSize().width << "x" << game->GetStageObjectSize().height << " in "
        << layout->GetViewportRect().left << "," << layout->GetViewportRect().top << ","
        << layout->GetViewportRect().right << "," << layout->GetViewportRect().bottom;
    EXPECT_EQ(game->GetViewportRect(), step.viewport) << step.name;
  }
  EXPECT_FALSE(m_game->IsTiled());
  m_game.reset();
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  TndReleasePokerServiceContainer();
}

// The tiler's areas and the game stage's "resize" come on threads of their
// own: each call only posts, and every refit runs on the thread the game
// handles its messages on.
TEST_F(PromoGameBaseTest, TileAndResizeCallbacksFromOtherThreadsRefitOnTheGamesThread) {
  ASSERT_TRUE(LoggedInAndReady());
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_TRUE(window->SetClientSize(1920, 1080));
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  ASSERT_EQ(stages.size(), 2u);
  libvint::IStage* layout = stages[0];
  ASSERT_TRUE(PassUntil([&] { return layout->GetViewportRect() == libvint::SRect{0, 0, 1920, 1080}; }));
  void* found = nullptr;
  ASSERT_TRUE(m_game->QueryInterface(ITndTileableGameModule::kInterfaceId, &found));
  auto* tileable = static_cast<ITndTileableGameModule*>(found);
  auto* gameStage = dynamic_cast<libvint::CDisplayObject*>(stages[1]);
  ASSERT_NE(gameStage, nullptr);

  struct SCall {
    const char* name;
    std::function<void()> call;
    libvint::SRect viewport;
  };
  const SCall calls[] = {
      {"a tile",
       [&] {
         tileable->SetTileableGameModuleArea({960, 0, 1920, 540});
       },
       {960, 0, 1920, 540}},
      {"untiled",
       [&] {
         tileable->SetTileableGameModuleArea({0, 0, 0, 0});
       },
       {0, 0, 1920, 1080}},
      {"the stage resized", [&] { gameStage->DispatchEventWith("resize", false, nullptr); }, {0, 0, 1920, 1080}},
  };
  std::set<std::thread::id> callers;
  for (const SCall& c : calls) {
    const size_t fits = m_script.FitThreads().size();
    std::thread caller(c.call);
    callers.insert(caller.get_id());
    caller.join();
    EXPECT_TRUE(PassUntil([&] {
      return m_script.FitThreads().size() > fits && layout->GetViewportRect() == c.viewport;
    })) << c.name;
  }
  const std::set<std::thread::id> messageThreads = m_script.MessageThreads();
  for (const std::thread::id& fit : m_script.FitThreads()) {
    EXPECT_EQ(callers.count(fit), 0u) << "a refit on a caller's thread";
    EXPECT_EQ(messageThreads.count(fit), 1u) << "a refit off the game's message thread";
  }
}

// The test game with the poker sounds manager on the asset set's sounds; the
// engine's mixer writes into a capture output only when the test mixes, on a
// fake clock.
class PromoGameSoundTest : public PromoGameBaseTest {
 protected:
  void SetUp() override {
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    platform::UseSoundOutputForTests([this] { return std::make_unique<platform::CCaptureSoundOutput>(m_capture); });
    PromoGameBaseTest::SetUp();
    if (HasFatalFailure()) return;
    m_mixer = dynamic_cast<libvint::CSoundsManagerBase*>(m_boss->GetSoundsManager());
    ASSERT_NE(m_mixer, nullptr);
    m_mixer->StopUpdateThread(true);
    const std::string media = platform::folders::ExecutableDirectory() + "/assets/media/";
    CTndVariant section;
    section.SetKey("mediaDefinition", media + "pokerMedia.rdf.bin");
    section.SetKey("assetPath", media);
    CTndVariant configuration;
    configuration.SetKey(CTndPokerSoundsManager::kConfigSection, section);
    ASSERT_TRUE(m_sounds->Init(configuration));
    ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kTndPokerSoundsManagerGuid, m_sounds));
    libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
    ASSERT_TRUE(PassUntil([&] { return assets->GetSound("click") != nullptr && !assets->IsLoading(); }));
    m_click = assets->GetSound("click");
    m_script.settings = &m_settings;
  }
  void TearDown() override {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    m_sounds->Shutdown();
    TndReleasePokerServiceContainer();
    PromoGameBaseTest::TearDown();
    platform::UseSoundOutputForTests({});
    platform::clock::UseSystemSource();
  }

  // What the engine mixes over the next 100 ms of the fake clock.
  std::vector<int16_t> Mix() {
    const size_t before = m_capture->Samples().size();
    m_nowNs += 100 * 1000000;
    m_mixer->Update();
    const std::vector<int16_t> all = m_capture->Samples();
    return std::vector<int16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  static bool IsSilent(const std::vector<int16_t>& mix) {
    return !mix.empty() && std::all_of(mix.begin(), mix.end(), [](int16_t sample) { return sample == 0; });
  }
  // Whether the mix begins with the decoded click, sample for sample.
  bool BeginsWithTheClick(const std::vector<int16_t>& mix) {
    const std::vector<int16_t>& click = m_click->GetSamples();
    return !click.empty() && mix.size() >= click.size() && std::equal(click.begin(), click.end(), mix.begin()) &&
           !IsSilent(click);
  }
  libvint::IStage* GameStage() {
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    return stages.size() < 2 ? nullptr : stages[1];
  }
  void SetGameStageActive(bool active) {
    CTndStageLock lock(GameStage());
    GameStage()->SetActive(active);
  }

  std::atomic<int64_t> m_nowNs{1000000000};
  std::shared_ptr<platform::CCaptureSoundOutput::SStore> m_capture =
      std::make_shared<platform::CCaptureSoundOutput::SStore>();
  libvint::CSoundsManagerBase* m_mixer = nullptr;
  std::shared_ptr<CTndPokerSoundsManager> m_sounds = std::make_shared<CTndPokerSoundsManager>();
  std::shared_ptr<libvint::CSound> m_click;
  CDataStoreHarness m_harness;
  CTndCommonDBUserSettingsTable m_settings{nullptr, m_harness.Context()};
};

TEST_F(PromoGameSoundTest, PlaysFollowTheMuteTheGameStageAndTheBinding) {
  ASSERT_TRUE(LoggedInAndReady());
  ASSERT_NE(GameStage(), nullptr);
  ASSERT_TRUE(IsSilent(Mix())) << "nothing plays before";
  enum class EHeard { kNothing, kTheClick, kSilence };
  struct SCase {
    const char* name;
    bool stageActive;
    bool loop;
    bool unbound;
    EHeard heard;
  };
  const SCase cases[] = {
      {"a one-shot on the shown game", true, false, false, EHeard::kTheClick},
      {"an unbound one-shot on the shown game", true, false, true, EHeard::kTheClick},
      {"a one-shot on the hidden game", false, false, false, EHeard::kNothing},
      {"an unbound one-shot on the hidden game", false, false, true, EHeard::kSilence},
      {"a loop on the hidden game", false, true, false, EHeard::kSilence},
  };
  for (const SCase& c : cases) {
    SetGameStageActive(c.stageActive);
    const int64_t handle = m_game->PlaySound("click", c.loop, -1, 1.0f, c.unbound);
    const std::vector<int16_t> mix = Mix();
    EXPECT_EQ(handle > 0, c.heard != EHeard::kNothing) << c.name;
    EXPECT_EQ(BeginsWithTheClick(mix), c.heard == EHeard::kTheClick) << c.name;
    if (c.heard != EHeard::kTheClick) {
      EXPECT_TRUE(IsSilent(mix)) << c.name;
    }
    if (handle > 0) m_game->StopSound(handle);
    Mix();
  }
  SetGameStageActive(true);

  // The game's own mute, from its header button.
  std::vector<libvint::IStage*> stages;
  m_game->GetStages(stages);
  ASSERT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonMuteSounds"), 514, {}), 0);
  ASSERT_TRUE(m_game->AreSoundsMuted());
  EXPECT_EQ(m_game->PlaySound("click", false), -1);
  EXPECT_EQ(m_game->PlaySound("click", true, -1, 1.0f, true), -1);
  EXPECT_TRUE(IsSilent(Mix()));
  ASSERT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonMuteSounds"), 514, {}), 0);

  // A bound loop ends with the game's stage, an unbound one goes on. The
  // stage goes once the frame drawing it lets it go, which may come after the
  // module is gone.
  const int64_t bound = m_game->PlaySound("click", true);
  const int64_t unbound = m_game->PlaySound("click", true, -1, 1.0f, true);
  ASSERT_GT(bound, 0);
  ASSERT_GT(unbound, 0);
  Mix();
  const std::weak_ptr<libvint::IDisplayObject> gameStage =
      dynamic_cast<libvint::CDisplayObject&>(GameStage()->GetStageObject()).GetSharedPtr();
  ASSERT_FALSE(gameStage.expired());
  EXPECT_EQ(m_game->OnMessage(stages[0]->FindObjectByName("promoGameButtonExitTouchContainer"), 514, {}), 0);
  ASSERT_TRUE(Gone());
  m_game.reset();
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  ASSERT_TRUE(PassUntil([&] { return gameStage.expired(); }));
  Mix();
  EXPECT_FALSE(m_mixer->HasSound(bound));
  EXPECT_TRUE(m_mixer->HasSound(unbound));
  EXPECT_TRUE(m_sounds->StopSound(unbound));
}

}  // namespace
}  // namespace tndpokerlib::testing
