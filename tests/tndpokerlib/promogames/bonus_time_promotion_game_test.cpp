#include "tndpokerlib/promogames/bonus_time_promotion_game.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/random_seed_provider.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/tree_lock.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/shown_texts.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/promogames/bonus_time_promo_game_data_storage.h"
#include "tndpokerlib/promotions/providers/promotion_provider_bonus_time.h"
#include "tndpokerlib/services/client_services_context.h"

namespace tndpokerlib {
namespace {

using Game = CBonusTimePromotionGame;
using testing::ParseJson;

// A small definition: no message box, so an unfinished round resumes at once.
constexpr const char* kDefinition = R"({
  variables: { gameLangLocalizerAlias: "bonustimeTexts", gameAssetsGroupName: "bonustimetest", gameTitleLangId: "bonustime.promoGame.title.%s",
               defaultDecisionTimeSeconds: 45 },
  window: { size: [800, 600] },
  stagePromoGamePreloaderLandscape: [
    { type: "framelayout", name: "appLoadingScreen", layout_width: "match_parent", layout_height: "match_parent" }
  ],
  stageGameTypeLandscape: [
    { type: "framelayout", name: "promoGameStageTypeGameMainContainer", visible: false,
      layout_width: "match_parent", layout_height: "match_parent" }
  ],
  stageTypeLayoutLandscape: [
    { type: "framelayout", name: "promoGameHeader", layout_width: "match_parent", layout_height: 80 }
  ]
})";

const char* const kThreeRounds =
    R"({"tags":["login","ok"],"payLoad":{"gameId":"bonustime","refresh":[)"
    R"({"token":"a","timeDecision":30,"maxPlayerCards":9,"prizes":[[1,5],[2,6]]},{"token":"c"}],"token":"b"}})";

// The 108756 payloads that reached the main window, in order.
class CRoundsLeftRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id != VRM_TNDPOKERLIB_BONUSTIME_BROKEN_GAME_UPDATE) return 1;
    const std::lock_guard lock(m_mutex);
    m_counts.push_back(data.ToInt32());
    return 1;
  }
  std::vector<int32_t> Counts() {
    const std::lock_guard lock(m_mutex);
    return m_counts;
  }

 private:
  std::mutex m_mutex;
  std::vector<int32_t> m_counts;
};

// Bonus time on a definition of the test's own.
class CTestBonusTimeGame : public CBonusTimePromotionGame {
 public:
  CTestBonusTimeGame(IBonusTimePromotionProviderItem* promotion, const std::string& definitionPath)
      : CBonusTimePromotionGame(promotion) {
    SetDefinitionPath(definitionPath.c_str());
  }
  // A click on the shown message box's button, as the window hands it on.
  bool ClickBoxButton(libvint::IDisplayObject* button) {
    return GetMessageBox() != nullptr && GetMessageBox()->OnMessage(button, 514, {}) == 0;
  }
};

// Bonus time started by the engine's game-modules manager on a headless
// engine, on a real bonus-time promotion; its real request sender sends to a
// recording master connection and its replies are handed in as the games
// manager hands them.
class BonusTimePromotionGameTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    // Each game made from here on draws its time-out picks from seed 7, 8, ...
    CTndRandomSeedProvider::GetInstance()->FixForTests(kFirstSeed);
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    libvint::RegisterKeyFrameAnimationCreators(*m_boss->GetDisplayObjectsCreator());
    TndRegisterPokerControlTypes(*m_boss->GetDisplayObjectsCreator());
    Manager()->GetMainWindow()->AddMessageCallback(m_recorder);
    ASSERT_TRUE(m_promotion.ApplyPromotionData(ParseJson(R"({"theme": "Winter", "start": 1})")));
    ASSERT_TRUE(m_texts.LoadBuffer(R"({ bonustime: { promoGame: { title: { winter: "Winter bonus time" } } } })",
                                   "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    auto session = std::make_shared<CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(ReadNetTestJson("login_reply.json")));
    m_xmpp = std::make_shared<CXmppConnectionManager>(
        std::make_shared<CRecordingPoster>(), session,
        [this](const SXmppConnectionSettings& settings, std::shared_ptr<ITndNetMessagePoster>, TndXmppMessageHandler) {
          auto connection = std::make_shared<CRecordingConnection>();
          if (settings.master) m_master = connection;
          return connection;
        });
    ASSERT_TRUE(m_xmpp->Connect());
    TndSetXmppConnectionManager(m_xmpp);
    const std::string path = m_dir.WriteFile("bonustime-Desktop.rdf", kDefinition);
    Modules()->RegisterGameModule("bonustime", [this, path] {
      return new CTestBonusTimeGame(m_item, m_definitionPath.empty() ? path : m_definitionPath);
    });
  }
  void TearDown() override {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    TndSetXmppConnectionManager(nullptr);
    libvint::TndSetLocalizerOverride(nullptr);
    platform::clock::UseSystemSource();
    nativetest::CNativeEngineTest::TearDown();
    CTndRandomSeedProvider::GetInstance()->UseClock();
  }
  static constexpr uint64_t kFirstSeed = 7;
  libvint::CGameModulesManager* Modules() { return m_boss->GetGameModulesManager(); }
  bool Open(const char* launch = R"({"promoGameData": {"instance": "table-7", "token": "b"}})") {
    m_moduleId = Modules()->GenerateId();
    CTndVariant startArgs;
    startArgs.SetKey("gameId", Game::kGameId);
    startArgs.SetKey("gameModuleId", CTndVariant().SetInt64(m_moduleId));
    if (Modules()->CreateGameModule(&m_moduleId, "bonustime", &startArgs, nullptr) != 0) return false;
    m_game = std::dynamic_pointer_cast<Game>(Modules()->GetGameModule(m_moduleId));
    if (!m_game) return false;
    CTndVariant params = ParseJson(launch);
    return Modules()->LoadGameModule(m_moduleId, {}, &params) == 0;
  }
  bool LoggedIn(const std::string& login = kThreeRounds) {
    if (!Open()) return false;
    m_game->OnPromoGameMessage(ParseJson(login));
    return PassUntil([&] { return !m_game->IsLoading() && m_game->GetState() >= Game::kStateLoginOk; });
  }
  std::vector<std::string> Sent(const std::string& action) {
    std::vector<std::string> found;
    for (const auto& sent : m_master->Sent()) {
      if (sent.json.find("\"action\":\"" + action + "\"") != std::string::npos) found.push_back(sent.json);
    }
    return found;
  }
  std::vector<TTndString<char>> Tokens() {
    std::vector<TTndString<char>> tokens;
    CBonusTimePromoGameDataStorage& storage = *m_game->GetBonusTimeStorage();
    TTndString<char> token;
    while (storage.GetCurrentToken(token)) {
      tokens.push_back(token);
      storage.ResetRound();
    }
    return tokens;
  }
  bool Enter(int32_t state) {
    m_game->SetState(state);
    return m_game->GetState() == state;
  }

  libvint::IDisplayObject* Find(const char* name) {
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    for (libvint::IStage* stage : stages) {
      if (libvint::IDisplayObject* found = stage->FindObjectByName(name)) return found;
    }
    return nullptr;
  }

  CTempDir m_dir;
  // The fake monotonic clock a test may install.
  std::atomic<int64_t> m_nowNs{1'000'000'000'000};
  std::string m_definitionPath;
  libvint::CLangLocalizer m_texts;
  CPromotionProviderBonusTime m_promotion{STndClientServicesContext{}};
  IBonusTimePromotionProviderItem* m_item = &m_promotion;
  std::shared_ptr<CRoundsLeftRecorder> m_recorder = std::make_shared<CRoundsLeftRecorder>();
  std::shared_ptr<CXmppConnectionManager> m_xmpp;
  std::shared_ptr<CRecordingConnection> m_master;
  std::shared_ptr<Game> m_game;
  int64_t m_moduleId = 0;
};

TEST_F(BonusTimePromotionGameTest, LogsInForItsTokenReportsTheRoundsAndQueuesARelaunchLast) {
  ASSERT_TRUE(LoggedIn());
  EXPECT_EQ(Sent("login"),
            std::vector<std::string>{R"({"action":"login","params":{"gameId":"bonustime","token":"b"}})"});
  EXPECT_TRUE(m_game->GetPendingLoginToken().empty()) << "the token went with its login";
  EXPECT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStatePrizesShown; }))
      << "the round's card art loaded, its prizes show";
  EXPECT_TRUE(PassUntil([&] { return m_recorder->Counts() == std::vector<int32_t>{3}; }));
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(PassUntil([&] { return FactsOf(window).titleUtf8 == "Winter bonus time"; }))
      << "the title names the promotion's theme";

  // Opened again from another table: the instance names the round.
  m_game->UpdateLaunchParams(ParseJson(R"({"promoGameData": {"instance": "table-9"}})"));
  m_game->UpdateLaunchParams(ParseJson(R"({"promoGameData": {"token": "", "instance": "table-9"}})"));
  ASSERT_EQ(Sent("login").size(), 2u) << "an empty token sends nothing, the instance is not its fallback";
  EXPECT_EQ(Sent("login")[1], R"({"action":"login","params":{"gameId":"bonustime","token":"table-9"}})");
  m_game->OnPromoGameMessage(
      ParseJson(R"({"tags":["login","ok"],"payLoad":{"gameId":"bonustime","token":"table-9"}})"));
  ASSERT_TRUE(PassUntil([&] { return m_game->GetBonusTimeStorage()->GetRoundCount() == 4; }));
  EXPECT_EQ(m_game->GetState(), Game::kStatePrizesShown) << "a relaunch changes no state";
  EXPECT_EQ(Tokens(), (std::vector<TTndString<char>>{"a", "c", "b", "table-9"}));
}

TEST_F(BonusTimePromotionGameTest, APickPlaysTheRoundInPlayAndItsFinishReportsOneRoundLess) {
  ASSERT_TRUE(LoggedIn());
  EXPECT_FALSE(m_game->PickCard(1)) << "no pick before the countdown";
  EXPECT_FALSE(Enter(Game::kStateCardTurning)) << "states follow their order";
  ASSERT_TRUE(Enter(Game::kStatePicking));
  EXPECT_EQ(m_game->GetDecisionSeconds(), 30) << "the round's own time";

  ASSERT_TRUE(m_game->PickCard(1));
  EXPECT_EQ(m_game->GetState(), Game::kStatePlaySent);
  EXPECT_FALSE(m_game->PickCard(2)) << "one pick per round";
  EXPECT_EQ(Sent("play"),
            std::vector<std::string>{R"({"action":"play","params":{"gameId":"bonustime","restoreState":"play",)"
                                     R"("target":1,"token":"a"}})"});
  m_game->OnPromoGameMessage(
      ParseJson(R"({"tags":["play","ok"],"payLoad":{"gameId":"bonustime","target":1,"revealCards":[4,0,7],)"
                R"("result":"win","winPrizeIndex":1}})"));
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateCardTurning; }))
      << "the faces' art loaded, the picked card turns";
  EXPECT_EQ(m_game->GetPreviousState(), Game::kStateAfterPlay);
  EXPECT_EQ(m_game->GetStateBeforePrevious(), Game::kStatePlayOk);

  ASSERT_TRUE(Enter(Game::kStateResultShown));
  ASSERT_TRUE(Enter(Game::kStateFinishing));
  EXPECT_EQ(Sent("finishGame"),
            std::vector<std::string>{R"({"action":"finishGame","params":{"gameId":"bonustime","token":"a"}})"});
  EXPECT_TRUE(PassUntil([&] { return m_recorder->Counts() == (std::vector<int32_t>{3, 2}); }));
  ASSERT_TRUE(Enter(Game::kStateRoundEnded));
  EXPECT_FALSE(Enter(Game::kStateReady)) << "not before the finished round is cleared away";
}

TEST_F(BonusTimePromotionGameTest, TheCountdownReportsEachSecondLeftOnceOnTheMonotonicClock) {
  platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Enter(Game::kStatePicking));
  libvint::IDisplayObject* timer = Find("bonusTimePickTimer");
  ASSERT_NE(timer, nullptr);
  const auto tick = [&](int64_t advanceMs) {
    m_nowNs += advanceMs * 1'000'000;
    return m_game->OnMessage(timer, 275, {}) == 0;
  };
  // Three ticks a second: the seconds left change once per second.
  for (int64_t ms : {0, 333, 333, 334, 333, 333, 334}) ASSERT_TRUE(tick(ms));
  std::vector<std::string> restores = Sent("setRestoreState");
  ASSERT_EQ(restores.size(), 3u);
  EXPECT_EQ(restores[0],
            R"({"action":"setRestoreState","params":{"gameId":"bonustime","restoreState":"pick_card30","token":"a"}})");
  EXPECT_NE(restores[1].find("\"pick_card29\""), std::string::npos);
  EXPECT_NE(restores[2].find("\"pick_card28\""), std::string::npos);
  ASSERT_TRUE(tick(10'000));
  EXPECT_NE(Sent("setRestoreState").back().find("\"pick_card18\""), std::string::npos) << "a stalled tick skips";

  ASSERT_TRUE(m_game->PickCard(0));
  ASSERT_TRUE(tick(1'000));
  EXPECT_EQ(Sent("setRestoreState").size(), 4u) << "the pick stops the countdown";
}

// The round allows 9 cards, the table holds 3: each seed's pick is one of
// them, the same on every run.
TEST_F(BonusTimePromotionGameTest, TheTimeOutPicksOnlyAmongTheCardsOnTheTable) {
  const struct {
    uint64_t seed;
    int32_t target;
  } cases[] = {{1, 0}, {2, 2}, {3, 1}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    CTndRandomSeedProvider::GetInstance()->FixForTests(c.seed);
    const size_t playsBefore = Sent("play").size();
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(Enter(Game::kStatePicking));
    ASSERT_TRUE(m_game->AutoPickCard(3));
    EXPECT_EQ(m_game->GetTarget(), c.target);
    ASSERT_EQ(Sent("play").size(), playsBefore + 1);
    EXPECT_NE(Sent("play").back().find("\"target\":" + std::to_string(c.target)), std::string::npos);
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  }
}

TEST_F(BonusTimePromotionGameTest, AnUnfinishedRoundResumesAsItsRestoreStateSays) {
  struct SCase {
    const char* restoreState;
    int32_t state;
    bool playRestored;
    int32_t decisionSeconds;
    int32_t target;
  };
  const SCase cases[] = {
      {"pick_card17", Game::kStatePrizesShown, false, 17, -1},
      {"pick_card99999", Game::kStatePrizesShown, false, 3600, -1},
      {"play", Game::kStatePrizesShown, true, 0, 2},
      {"dealing", Game::kStateLoginOk, false, 0, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.restoreState);
    ASSERT_TRUE(LoggedIn(std::string(R"({"tags":["login","ok"],"payLoad":{"gameId":"bonustime","refresh":[)") +
                         R"({"token":"a","timeDecision":30,"target":2,"restoreState":")" + c.restoreState +
                         R"("}],"token":"b"}})"));
    const bool resumed = c.state == Game::kStatePrizesShown;
    EXPECT_TRUE(PassUntil([&] { return m_game->GetState() == c.state; }));
    EXPECT_EQ(m_game->IsPlayRestored(), c.playRestored);
    EXPECT_EQ(m_game->GetBonusTimeStorage()->HasRestoreState(), !resumed);
    if (resumed) {
      ASSERT_TRUE(Enter(Game::kStatePicking));
      EXPECT_EQ(m_game->GetDecisionSeconds(), c.decisionSeconds);
      EXPECT_EQ(m_game->GetTarget(), c.target);
      // The cards' textures may load at once and turn the card before the state is read.
      m_game->SetState(Game::kStateAfterPlay);
      const int32_t after = m_game->GetState();
      EXPECT_EQ(after == Game::kStateAfterPlay || after == Game::kStateCardTurning, c.playRestored)
          << "a replayed play goes on to its result";
    }
    EXPECT_TRUE(Sent("play").empty());
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  }
}

TEST_F(BonusTimePromotionGameTest, OnItsOwnDefinitionAndTextsItAsksBeforeResumingARound) {
  // The definition and the texts of the asset set beside the test program.
  const std::filesystem::path previousDirectory = std::filesystem::current_path();
  std::filesystem::current_path(platform::folders::ExecutableDirectory().c_str());
  m_definitionPath = Game::kDefinitionPath;
  ASSERT_TRUE(m_texts.LoadFile("app:/assets/lobby/language/en_US.txt", "en_US", true));
  const bool loggedIn = LoggedIn(R"({"tags":["login","ok"],"payLoad":{"gameId":"bonustime","refresh":[)"
                                 R"({"token":"a","timeDecision":30,"restoreState":"pick_card17"}],"token":"b"}})");
  std::filesystem::current_path(previousDirectory);
  ASSERT_TRUE(loggedIn);
  libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(PassUntil([&] { return FactsOf(window).titleUtf8 == "Winter bonus time"; }));
  EXPECT_EQ(m_game->GetState(), Game::kStateLoginOk) << "waits for the player's answer";
  auto* text = dynamic_cast<libvint::CTextField*>(Find("bonusTimeMsgBoxText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), m_texts.GetText("bonustime.promoGame.message.unfinishedRound", false));
  EXPECT_FALSE(text->GetText().empty());
  auto* button = dynamic_cast<libvint::CDisplayObject*>(Find("bonusTimeMsgBoxButton0"));
  ASSERT_NE(button, nullptr);
  {
    const tndpokerlib::CTndStageLock lock(button->GetStage());
    EXPECT_EQ(tndtest::ShownTexts(button), "OK") << "its caption";
  }

  auto* game = dynamic_cast<CTestBonusTimeGame*>(m_game.get());
  ASSERT_TRUE(game->ClickBoxButton(Find("bonusTimeMsgBoxButton0")));
  EXPECT_EQ(m_game->GetState(), Game::kStateReady);
  ASSERT_TRUE(Enter(Game::kStatePicking));
  EXPECT_EQ(m_game->GetDecisionSeconds(), 17) << "the countdown resumes at the seconds it had left";
  for (const char* id : {"bonustime.promoGame.infoTitle", "bonustime.promoGame.infoDescription",
                         "bonustime.promoGame.autoSelectionTitle", "bonustime.promoGame.autoSelectionDescription",
                         "bonustime.promoGame.winDescription", "bonustime.promoGame.title.default"}) {
    EXPECT_TRUE(m_texts.HasText(id)) << id;
  }
}

// Three rounds of the double's shape, three prizes and six cards on the
// table, played in the order c, d, b: the other rounds come first.
const char* const kThreeDealtRounds =
    R"({"tags":["login","ok"],"payLoad":{"gameId":"bonustime","token":"b","maxPlayerCards":6,)"
    R"("prizes":[[4,2],[5,2],[6,2]],"refresh":[)"
    R"({"token":"c","timeDecision":60,"maxPlayerCards":6,"prizes":[[1,1],[2,2],[3,3]]},)"
    R"({"token":"d","maxPlayerCards":9,"prizes":[[1,1],[2,2],[3,3]]}]}})";

// Bonus time on its own definition and the application's texts, on the fake
// clock that drives the animations, the timers and the countdown.
class BonusTimeSceneTest : public BonusTimePromotionGameTest {
 protected:
  void SetUp() override {
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    BonusTimePromotionGameTest::SetUp();
    m_previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(platform::folders::ExecutableDirectory().c_str());
    m_definitionPath = Game::kDefinitionPath;
    ASSERT_TRUE(m_texts.LoadFile("app:/assets/lobby/language/en_US.txt", "en_US", true));
  }
  void TearDown() override {
    BonusTimePromotionGameTest::TearDown();
    std::filesystem::current_path(m_previousDirectory);
  }
  // Moves the fake clock in steps until the condition holds, each once the
  // game window's last frame took the one before (its juggler's time moved):
  // however the threads are scheduled, a frame sees one step (two where one
  // run follows another), so a state that lasts a few steps always meets the
  // condition. A step outlasts the pause a resize puts on the window's
  // frames (51 ms on this clock), which only the clock ends.
  bool RunUntil(const std::function<bool()>& condition) {
    libvint::IJuggler* juggler = GameJuggler();
    if (juggler == nullptr) return false;
    int64_t taken = -1;
    return PassUntil([&] {
      if (condition()) return true;
      const int64_t elapsed = juggler->GetElapsedTime();
      if (elapsed != taken) {
        taken = elapsed;
        m_nowNs += kStepNs;
      }
      return false;
    });
  }
  // Runs the game window's frames `ms` further on the clock.
  bool RunFor(int64_t ms) {
    libvint::IJuggler* juggler = GameJuggler();
    if (juggler == nullptr) return false;
    const int64_t until = juggler->GetElapsedTime() + ms;
    return RunUntil([&] { return juggler->GetElapsedTime() >= until; });
  }
  libvint::IJuggler* GameJuggler() {
    libvint::IWindow* window = Modules()->GetGameModuleWindow(m_moduleId);
    return window != nullptr ? window->GetJuggler() : nullptr;
  }
  bool ReachPicking() {
    return RunUntil([&] { return m_game->GetState() == Game::kStatePicking; });
  }
  // The game's thread sets the digits at its timer's ticks under their stage's lock.
  std::string Digits() {
    std::string shown;
    for (libvint::CDisplayObject* digit : m_game->GetScene().GetDigits()) {
      const libvint::CTreeLock lock(*digit);
      shown += static_cast<CDigitalDigitCell*>(digit)->GetChar();
    }
    return shown;
  }
  TTndString<char> LangIdOf(const char* name) {
    auto* text = dynamic_cast<libvint::CTextField*>(Find(name));
    return text != nullptr ? text->GetLangIdText() : TTndString<char>("(none)");
  }
  TTndString<char> TextureOf(const char* name) {
    auto* image = dynamic_cast<libvint::CImage*>(Find(name));
    return image != nullptr ? image->GetTextureName() : TTndString<char>("(none)");
  }
  bool Shown(const char* name) {
    auto* object = dynamic_cast<libvint::CDisplayObject*>(Find(name));
    if (object == nullptr) return false;
    // The game's thread shows and hides its scene's parts under their stage's lock.
    const libvint::CTreeLock lock(*object);
    return object->IsVisible();
  }
  // A play reply for the round in play: a win of prize 1 on the picked card.
  void AnswerPlay(int32_t target, const char* result) {
    m_game->OnPromoGameMessage(ParseJson(
        std::string(R"({"tags":["play","ok"],"payLoad":{"gameId":"bonustime","target":)") + std::to_string(target) +
        R"(,"revealCards":[1,2,3,0,2,3],"result":")" + result + R"(","winPrizeIndex":1}})"));
  }
  // The pick's click on card `index`'s back, as the window hands it on.
  bool ClickCard(int32_t index) {
    libvint::IDisplayObject* back = Find(("bonusTimeSelectionBack" + std::to_string(index) + "Image").c_str());
    return back != nullptr && m_game->OnMessage(back, 514, {}) == 0;
  }

  static constexpr int64_t kStepNs = 60'000'000;
  std::filesystem::path m_previousDirectory;
};

TEST_F(BonusTimeSceneTest, EachRoundIsDealtPickedRevealedAndClearedUntilTheExitShows) {
  ASSERT_TRUE(LoggedIn(kThreeDealtRounds));
  ASSERT_TRUE(ReachPicking()) << "title, deal and the prizes' reveal lead to the pick; state " << m_game->GetState()
                              << (m_game->IsDealDone() ? ", dealt" : ", not dealt");
  EXPECT_TRUE(m_game->IsDealDone());
  EXPECT_TRUE(Shown("bonusTimePromoGameTitleGroup"));
  EXPECT_EQ(LangIdOf("bonusTimePromoGameMoveTitle"), "promo.bonustime.title.winter");
  EXPECT_EQ(m_game->GetScene().GetSelectionCardCount(), 6u);
  for (int32_t n = 0; n < 3; ++n) {
    const std::string card = std::to_string(n);
    EXPECT_EQ(TextureOf(("bonusTimePrizeFront" + card + "Image").c_str()), "bonustime/card" + std::to_string(n + 1));
    EXPECT_EQ(LangIdOf(("bonusTimePrizeText" + card + "Label").c_str()),
              "bonustime.prizes.prize" + std::to_string(n + 1));
  }
  EXPECT_EQ(m_game->GetLoadedTextureIds(), (std::set<int32_t>{1, 2, 3}));
  EXPECT_EQ(Digits(), "0100") << "the round's 60 s";
  EXPECT_TRUE(Shown("BonusTimePromoGameInfoPanelPickCardTimer"));
  EXPECT_FALSE(Shown("BonusTimePromoGameInfoPanelWin"));
  EXPECT_EQ(LangIdOf("BonusTimePromoGameInfoPanelPickCardTitle"), "bonustime.promoGame.infoTitle");
  EXPECT_FALSE(Shown("promoGameButtonExit"));

  EXPECT_FALSE(ClickCard(6)) << "no seventh card";
  ASSERT_TRUE(ClickCard(4));
  EXPECT_FALSE(ClickCard(2)) << "one pick per round";
  ASSERT_EQ(Sent("play").size(), 1u);
  EXPECT_NE(Sent("play")[0].find(R"("target":4,"token":"c")"), std::string::npos) << Sent("play")[0];
  AnswerPlay(4, "win");
  ASSERT_TRUE(RunUntil([&] { return m_game->GetState() == Game::kStateResultShown; }));
  EXPECT_EQ(TextureOf("bonusTimeSelectionFront4Image"), "bonustime/card2") << "the picked card shows its face";
  EXPECT_TRUE(Shown("BonusTimePromoGameInfoPanelWin"));
  EXPECT_FALSE(Shown("BonusTimePromoGameInfoPanelPickCardTimer"));
  auto* win = dynamic_cast<libvint::CTextField*>(Find("BonusTimePromoGameInfoPanelWinDescription"));
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->GetText(), "You won 10 EUR cash!") << "the second prize, winPrizeIndex 1";

  ASSERT_TRUE(RunUntil([&] { return m_game->GetState() == Game::kStateRoundEnded; }))
      << "put back, the others revealed, the round finished";
  EXPECT_EQ(TextureOf("bonusTimeSelectionFront0Image"), "bonustime/card1");
  EXPECT_EQ(TextureOf("bonusTimeSelectionFront5Image"), "bonustime/card3");
  EXPECT_EQ(Sent("finishGame").size(), 1u);
  EXPECT_TRUE(PassUntil([&] { return m_recorder->Counts() == (std::vector<int32_t>{3, 2}); }));
  EXPECT_FALSE(Shown("promoGameButtonExit")) << "two rounds wait";

  // The second round: cleared, dealt again; its time-out picks among the
  // six cards on the table although the round allows nine. Its whole time
  // passes in one move of the clock.
  ASSERT_TRUE(ReachPicking());
  EXPECT_EQ(m_game->GetTarget(), -1);
  EXPECT_EQ(Digits(), "0100") << "no timeDecision: the definition's default";
  m_nowNs += int64_t{m_game->GetDecisionSeconds()} * 1'000'000'000;
  ASSERT_TRUE(RunUntil([&] { return Sent("play").size() == 2u; })) << "the round's time ran out";
  EXPECT_EQ(m_game->GetTarget(), 4) << "the first draw of the game's seed, 7";
  EXPECT_EQ(Digits(), "0000");
  AnswerPlay(m_game->GetTarget(), "lose");
  ASSERT_TRUE(RunUntil([&] { return m_game->GetState() == Game::kStateResultShown; }));
  EXPECT_TRUE(Shown("BonusTimePromoGameInfoPanelLose"));
  EXPECT_FALSE(Shown("BonusTimePromoGameInfoPanelWin"));

  // The third round's prizes share one card art, already loaded.
  ASSERT_TRUE(ReachPicking());
  EXPECT_EQ(LangIdOf("bonusTimePrizeText2Label"), "bonustime.prizes.prize6");
  EXPECT_EQ(m_game->GetLoadedTextureIds(), (std::set<int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(m_game->CollectPrizeTextureIds().empty()) << "art loaded in an earlier round is not asked again";
  ASSERT_TRUE(ClickCard(0));
  AnswerPlay(0, "win");
  ASSERT_TRUE(RunUntil([&] { return m_game->GetState() == Game::kStateRoundEnded; }));
  EXPECT_TRUE(PassUntil([&] { return m_recorder->Counts() == (std::vector<int32_t>{3, 2, 1, 0}); }));
  EXPECT_TRUE(Shown("promoGameButtonExit")) << "after the last round";
  ASSERT_TRUE(RunFor(5000));
  EXPECT_EQ(m_game->GetState(), Game::kStateRoundEnded) << "it stays for the exit";
}

TEST_F(BonusTimeSceneTest, ARelaunchAfterTheLastRoundClearsTheTableAndDealsItsRound) {
  ASSERT_TRUE(LoggedIn(R"({"tags":["login","ok"],"payLoad":{"gameId":"bonustime","token":"b","maxPlayerCards":6,)"
                       R"("prizes":[[1,1],[2,2],[3,3]]}})"));
  ASSERT_TRUE(ReachPicking());
  ASSERT_TRUE(ClickCard(1));
  // A win whose prize index names no prize card: no prize is named.
  m_game->OnPromoGameMessage(
      ParseJson(R"({"tags":["play","ok"],"payLoad":{"gameId":"bonustime","target":1,"revealCards":[1,2,3,0,2,3],)"
                R"("result":"win","winPrizeIndex":3}})"));
  ASSERT_TRUE(RunUntil([&] { return m_game->GetState() == Game::kStateResultShown; }));
  auto* win = dynamic_cast<libvint::CTextField*>(Find("BonusTimePromoGameInfoPanelWinDescription"));
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->GetText().empty());
  ASSERT_TRUE(RunUntil([&] { return Shown("promoGameButtonExit"); }));
  EXPECT_EQ(m_game->GetState(), Game::kStateRoundEnded);

  m_game->UpdateLaunchParams(ParseJson(R"({"promoGameData": {"token": "e"}})"));
  m_game->OnPromoGameMessage(ParseJson(R"({"tags":["login","ok"],"payLoad":{"gameId":"bonustime","token":"e",)"
                                       R"("maxPlayerCards":6,"prizes":[[7,3],[6,2],[5,1]]}})"));
  ASSERT_TRUE(ReachPicking()) << "the finished round cleared away, the new one dealt";
  EXPECT_FALSE(Shown("promoGameButtonExit"));
  EXPECT_EQ(LangIdOf("bonusTimePrizeText0Label"), "bonustime.prizes.prize7");
  EXPECT_EQ(m_game->GetTarget(), -1);
  ASSERT_TRUE(ClickCard(5));
  ASSERT_EQ(Sent("play").size(), 2u);
  EXPECT_NE(Sent("play")[1].find(R"("target":5,"token":"e")"), std::string::npos) << Sent("play")[1];
}

TEST_F(BonusTimeSceneTest, AResumedRoundCountsDownFromItsSecondsOrReplaysItsStoredPlay) {
  struct SCase {
    const char* restoreState;
    const char* digits;
    bool replayed;
  };
  const SCase cases[] = {{"pick_card17", "0017", false}, {"play", nullptr, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.restoreState);
    ASSERT_TRUE(LoggedIn(std::string(R"({"tags":["login","ok"],"payLoad":{"gameId":"bonustime","refresh":[)") +
                         R"({"token":"a","timeDecision":30,"maxPlayerCards":6,"prizes":[[1,1],[2,2],[3,3]],)" +
                         R"("target":3,"revealCards":[1,2,3,2,0,1],"result":"win","winPrizeIndex":1,)" +
                         R"("restoreState":")" + c.restoreState + R"("}]}})"));
    auto* game = dynamic_cast<CTestBonusTimeGame*>(m_game.get());
    ASSERT_TRUE(RunUntil([&] { return Find("bonusTimeMsgBoxButton0") != nullptr && Shown("bonusTimeMsgBoxButton0"); }));
    ASSERT_TRUE(game->ClickBoxButton(Find("bonusTimeMsgBoxButton0")));
    if (c.replayed) {
      ASSERT_TRUE(RunUntil([&] { return m_game->GetState() == Game::kStateResultShown; }))
          << "title, deal, reveal, then the stored card turns";
      EXPECT_EQ(m_game->GetTarget(), 3);
      EXPECT_EQ(TextureOf("bonusTimeSelectionFront3Image"), "bonustime/card2");
      EXPECT_TRUE(Shown("BonusTimePromoGameInfoPanelWin"));
    } else {
      ASSERT_TRUE(ReachPicking());
      EXPECT_EQ(Digits(), c.digits) << "the seconds it had left";
    }
    EXPECT_TRUE(Sent("play").empty()) << "no second play for a round";
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  }
}

TEST_F(BonusTimeSceneTest, TheCountdownSwitchesItsTextsAtTheAlertAndReportsEachSecondOnce) {
  ASSERT_TRUE(LoggedIn(kThreeDealtRounds));
  ASSERT_TRUE(ReachPicking());
  libvint::IDisplayObject* timer = Find("bonusTimePickTimer");
  ASSERT_NE(timer, nullptr);
  // A second a tick; the clock stands still between them, so the timer's
  // own ticks change nothing.
  ASSERT_EQ(m_game->OnMessage(timer, 275, {}), 0);
  const auto secondLater = [&] {
    m_nowNs += 1'000'000'000;
    return m_game->OnMessage(timer, 275, {}) == 0;
  };
  struct SStep {
    const char* digits;
    const char* title;
    const char* description;
  };
  const SStep steps[] = {
      {"0011", "bonustime.promoGame.infoTitle", "bonustime.promoGame.infoDescription"},
      {"0010", "bonustime.promoGame.autoSelectionTitle", "bonustime.promoGame.autoSelectionDescription"},
  };
  for (const SStep& step : steps) {
    while (Digits() != step.digits) ASSERT_TRUE(secondLater() && Digits() >= std::string(step.digits)) << Digits();
    EXPECT_EQ(LangIdOf("BonusTimePromoGameInfoPanelPickCardTitle"), step.title) << step.digits;
    EXPECT_EQ(LangIdOf("BonusTimePromoGameInfoPanelPickCardDescription"), step.description) << step.digits;
  }
  const std::vector<std::string> restores = Sent("setRestoreState");
  ASSERT_EQ(restores.size(), 51u) << "60 to 10 seconds left, once each";
  EXPECT_NE(restores.front().find("\"pick_card60\""), std::string::npos);
  EXPECT_NE(restores.back().find("\"pick_card10\""), std::string::npos);
  // A cell per character of minutes and seconds; a hundred minutes have
  // five characters, and the fifth finds no cell. The pick stops the ticks.
  ASSERT_TRUE(ClickCard(0));
  for (const auto& [seconds, shown] : {std::pair{75, "0115"}, std::pair{6000, "1000"}, std::pair{-5, "0000"}}) {
    m_game->GetScene().ShowTimeLeft(seconds);
    EXPECT_EQ(Digits(), shown) << seconds;
  }
}

TEST_F(BonusTimePromotionGameTest, DoesNotStartWithoutTheBonusTimePromotion) {
  m_item = nullptr;
  EXPECT_FALSE(Open());
  EXPECT_EQ(m_game, nullptr);
}

}  // namespace
}  // namespace tndpokerlib
