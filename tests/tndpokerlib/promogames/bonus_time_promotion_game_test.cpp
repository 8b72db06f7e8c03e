#include "tndpokerlib/promogames/bonus_time_promotion_game.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/core/game_modules_manager.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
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
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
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
  }
  libvint::CGameModulesManager* Modules() { return m_boss->GetGameModulesManager(); }
  bool Open(const char* launch = R"({"promoGameData": {"instance": "table-7", "token": "b"}})") {
    m_moduleId = Modules()->GenerateId();
    CTndVariant startArgs;
    startArgs.SetKey("gameId", Game::kGameId);
    startArgs.SetKey("gameModuleId", CTndVariant().SetInt64(m_moduleId));
    if (Modules()->CreateGameModule(&m_moduleId, "bonustime", &startArgs, nullptr) != 0) return false;
    m_game = std::dynamic_pointer_cast<Game>(Modules()->GetGameModule(m_moduleId));
    if (!m_game) return false;
    m_game->SeedAutoPick(7);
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
  EXPECT_EQ(m_game->GetState(), Game::kStateReady);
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
  EXPECT_EQ(m_game->GetState(), Game::kStateReady) << "a relaunch changes no state";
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
  ASSERT_TRUE(PassUntil([&] { return m_game->GetState() == Game::kStateAfterPlay; }));
  EXPECT_EQ(m_game->GetPreviousState(), Game::kStatePlayOk);

  ASSERT_TRUE(Enter(Game::kStateCardTurning));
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

TEST_F(BonusTimePromotionGameTest, TheTimeOutPicksOnlyAmongTheCardsOnTheTable) {
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Enter(Game::kStatePicking));
  ASSERT_TRUE(m_game->AutoPickCard(3)) << "the round allows 9, the table holds 3";
  EXPECT_GE(m_game->GetTarget(), 0);
  EXPECT_LT(m_game->GetTarget(), 3);
  ASSERT_EQ(Sent("play").size(), 1u);
  EXPECT_NE(Sent("play")[0].find("\"target\":" + std::to_string(m_game->GetTarget())), std::string::npos);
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
      {"pick_card17", Game::kStateReady, false, 17, -1},
      {"pick_card99999", Game::kStateReady, false, 3600, -1},
      {"play", Game::kStateReady, true, 0, 2},
      {"dealing", Game::kStateLoginOk, false, 0, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.restoreState);
    ASSERT_TRUE(LoggedIn(std::string(R"({"tags":["login","ok"],"payLoad":{"gameId":"bonustime","refresh":[)") +
                         R"({"token":"a","timeDecision":30,"target":2,"restoreState":")" + c.restoreState +
                         R"("}],"token":"b"}})"));
    EXPECT_EQ(m_game->GetState(), c.state);
    EXPECT_EQ(m_game->IsPlayRestored(), c.playRestored);
    EXPECT_EQ(m_game->GetBonusTimeStorage()->HasRestoreState(), c.state != Game::kStateReady);
    if (c.state == Game::kStateReady) {
      ASSERT_TRUE(Enter(Game::kStatePicking));
      EXPECT_EQ(m_game->GetDecisionSeconds(), c.decisionSeconds);
      EXPECT_EQ(m_game->GetTarget(), c.target);
      EXPECT_EQ(Enter(Game::kStateAfterPlay), c.playRestored) << "a replayed play goes on to its result";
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

TEST_F(BonusTimePromotionGameTest, DoesNotStartWithoutTheBonusTimePromotion) {
  m_item = nullptr;
  EXPECT_FALSE(Open());
  EXPECT_EQ(m_game, nullptr);
}

}  // namespace
}  // namespace tndpokerlib
