#include "minigames/ragstoriches/rags_to_riches_promotion_game.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/display/display_object.h"
#include "libvint/display/iimage.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/widget_creators.h"
#include "minigames/ragstoriches/rags_to_riches_game_round_result_view.h"
#include "minigames/ragstoriches/rags_to_riches_prize_ladder_ctrl.h"
#include "minigames/ragstoriches/rags_to_riches_promo_game_data_storage.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/core/window_runner.h"
#include "tests/support/shown_texts.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"
#include "tndpokerlib/promotions/views/promo_game_info_popup.h"
#include "tndpokerlib/query_poker_service.h"

namespace tandu_ragstoriches {
namespace {

using Game = CTndRagsToRichesPromotionGame;
using tndpokerlib::testing::ParseJson;

// Tier 0 a four-level ladder, tier 1 a two-level one.
std::string LoginWithRefresh(const std::string& refresh) {
  return R"({"tags":["login","ok"],"payLoad":{"gameId":"ragstoriches","tokensAvailable":[2,1,0],"prizeTable":[)"
         R"({"maxPosition":4,"prizes":[[1,"5 EUR"],[2,"10 EUR"],[3,"20 EUR"],[4,"Main 100"]]},)"
         R"({"maxPosition":2,"prizes":[[1,"A"],[2,"Main B"]]},{"prizes":[[1,"C"]]}])" +
         (refresh.empty() ? "" : R"(,"refresh":[)" + refresh + "]") + "}}";
}

std::string PlayTier(int32_t tier, const std::string& members) {
  return R"({"tags":["play","ok"],"payLoad":{"gameId":"ragstoriches","tier":)" + std::to_string(tier) +
         (members.empty() ? "" : "," + members) + "}}";
}

// The game started by the engine's game-modules manager on a headless
// engine, on a clock the test moves; its real request sender sends to a
// recording master connection, its replies handed in as the games manager
// hands them.
class RagsToRichesPromotionGameTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    m_previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(platform::folders::ExecutableDirectory().c_str());
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    libvint::RegisterKeyFrameAnimationCreators(*m_boss->GetDisplayObjectsCreator());
    libvint::RegisterWidgetCreators(*m_boss->GetDisplayObjectsCreator());
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(tndpokerlib::ReadNetTestJson("login_reply.json")));
    m_xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(
        std::make_shared<tndpokerlib::CRecordingPoster>(), session,
        [this](const tndpokerlib::SXmppConnectionSettings& settings, std::shared_ptr<tndpokerlib::ITndNetMessagePoster>,
               tndpokerlib::TndXmppMessageHandler) {
          auto connection = std::make_shared<tndpokerlib::CRecordingConnection>();
          if (settings.master) m_master = connection;
          return connection;
        });
    ASSERT_TRUE(m_xmpp->Connect());
    tndpokerlib::TndSetXmppConnectionManager(m_xmpp);
    Modules()->RegisterGameModule("ragstoriches", [] { return TndCreateRagsToRichesGameModule(); });
  }
  void TearDown() override {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    nativetest::CNativeEngineTest::TearDown();
    std::filesystem::current_path(m_previousDirectory);
    platform::clock::UseSystemSource();
  }
  libvint::CGameModulesManager* Modules() { return m_boss->GetGameModulesManager(); }
  bool Open(const char* params) {
    m_moduleId = Modules()->GenerateId();
    CTndVariant startArgs;
    startArgs.SetKey("gameId", Game::kGameId);
    startArgs.SetKey("gameModuleId", CTndVariant().SetInt64(m_moduleId));
    if (Modules()->CreateGameModule(&m_moduleId, "ragstoriches", &startArgs, nullptr) != 0) return false;
    m_game = std::dynamic_pointer_cast<Game>(Modules()->GetGameModule(m_moduleId));
    if (!m_game) return false;
    CTndVariant launch = ParseJson(params);
    return Modules()->LoadGameModule(m_moduleId, {}, &launch) == 0;
  }
  bool LoggedIn(const std::string& login, const char* params = R"({"promoGameData": {"tier": 0}})") {
    if (!Open(params)) return false;
    m_game->OnPromoGameMessage(ParseJson(login));
    return PassUntil([&] { return !m_game->IsLoading() && m_game->GetState() >= Game::kStateLoginOk; });
  }
  // Passes with the clock moving on, until `done`.
  bool PassAsTimeGoes(const std::function<bool()>& done) {
    return PassUntil([&] {
      m_nowNs += 5'000'000;
      return done();
    });
  }
  bool InState(int32_t state) {
    return PassAsTimeGoes([&] { return m_game->GetState() == state; });
  }
  libvint::CDisplayObject* Find(const std::string& name) {
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    for (libvint::IStage* stage : stages) {
      if (auto* found = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name.c_str()))) return found;
    }
    return nullptr;
  }
  std::vector<std::string> Sent(const std::string& action) {
    std::vector<std::string> found;
    for (const auto& sent : m_master->Sent()) {
      if (sent.json.find("\"action\":\"" + action + "\"") != std::string::npos) found.push_back(sent.json);
    }
    return found;
  }
  std::string TextOf(const std::string& name) {
    auto* field = dynamic_cast<libvint::CTextField*>(Find(name));
    return field ? field->GetText().c_str() : "<none>";
  }
  // The call made on the game window's message thread, where the window
  // hands the game its clicks, once it has run.
  void OnGameThread(std::function<void()> call) {
    libvint_test::ExpectRunOnWindow(Modules()->GetGameModuleWindow(m_moduleId), std::move(call));
  }
  // A value read on the game window's thread, where the game changes it.
  template <class TRead>
  auto Asked(TRead read) {
    return libvint_test::ReadOnWindow(Modules()->GetGameModuleWindow(m_moduleId), read);
  }
  int32_t Click(const std::string& name) {
    libvint::IDisplayObject* object = Find(name);
    int32_t taken = -1;
    OnGameThread([&] { taken = m_game->OnMessage(object, 514, {}); });
    return taken;
  }
  // Posted as the engine delivers a real click.
  void PostClick(const std::string& name) { Find(name)->PostMessage(514, CTndVariant()); }
  std::string Indicator(int32_t level, int32_t item) {
    auto* object = Find("gameLevel" + std::to_string(level) + "ItemResultIndicator" + std::to_string(item));
    auto* image = static_cast<libvint::IImage*>(object->QueryKind(libvint::kQueryKindImage));
    return image->GetTextureName().c_str();
  }
  int32_t ResultTimer() {
    libvint::CDisplayObject* timer = Find("ragstorichesModuleTimer");
    return Asked([&] { return timer->GetTimerInterval(); });
  }
  bool ResultShown(int32_t level, int32_t item) {
    return Find("gameLevel" + std::to_string(level) + "ItemResult" + std::to_string(item))->IsVisible();
  }
  // The round opened from the ready state by the launch tier, after the first-time popup.
  void OpenRound(int32_t tier) {
    ASSERT_TRUE(m_game->GetInfoPopup() && m_game->GetInfoPopup()->IsShown()) << "the first-time popup";
    EXPECT_TRUE(Sent("play").empty()) << "the popup holds the round back";
    PostClick("ragstorichesGameInfoPopupButtonClose");
    ASSERT_TRUE(PassAsTimeGoes([&] { return !Sent("play").empty(); }));
    EXPECT_EQ(Sent("play").back(),
              R"({"action":"play","params":{"gameId":"ragstoriches","restoreState":"pick","tier":)" +
                  std::to_string(tier) + "}}");
    m_game->OnPromoGameMessage(ParseJson(PlayTier(tier, R"("tokensAvailable":[1,1,0])")));
    ASSERT_TRUE(InState(Game::kStatePicking));
  }

  std::atomic<int64_t> m_nowNs{platform::clock::MonotonicNs()};
  std::filesystem::path m_previousDirectory;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::shared_ptr<tndpokerlib::CRecordingConnection> m_master;
  std::shared_ptr<Game> m_game;
  int64_t m_moduleId = 0;
};

TEST_F(RagsToRichesPromotionGameTest, ARoundClimbsRevealsEachLevelAndEndsInTheResultThatStartsTheNext) {
  ASSERT_TRUE(LoggedIn(LoginWithRefresh("")));
  ASSERT_TRUE(InState(Game::kStateReady));
  EXPECT_EQ(m_game->GetLevelCount(), 5);
  EXPECT_EQ(m_game->GetIdleRepeatMs(), 10000);
  EXPECT_EQ(m_game->GetResultDelayMs(), 2000);
  ASSERT_NE(m_game->GetPrizeLadder(), nullptr);
  ASSERT_NE(m_game->GetRoundResultView(), nullptr);
  // The definition's texts are the game's own.
  EXPECT_EQ(TextOf("levelProgressLadderTextLevel1"), "Level 1");
  EXPECT_EQ(TextOf("promogameTierSelectorButton2Label"), "Gold");
  EXPECT_EQ(TextOf("ragstorichesGameInfoPopupTitle"), "How to play");
  ASSERT_NO_FATAL_FAILURE(OpenRound(0));
  EXPECT_EQ(Sent("setRestoreState").back(),
            R"({"action":"setRestoreState","params":{"gameId":"ragstoriches","restoreState":"pick","tier":0}})");
  EXPECT_TRUE(Find("gameLevel0ItemButton1")->IsVisible());

  // The idle cycle: its end arms the pause, a mouse move arms it again.
  libvint::CDisplayObject* idle = Find("gameIdleAnimationLevel0");
  ASSERT_TRUE(PassAsTimeGoes([&] { return Asked([&] { return idle->GetTimerInterval(); }) == 10000; }));
  OnGameThread([&] {
    idle->SetTimer(0, false);
    m_game->OnMessage(idle, 512, {});
  });
  EXPECT_EQ(Asked([&] { return idle->GetTimerInterval(); }), 10000) << "re-armed by the mouse";

  // A winning pick: the pick's result, the other winner and the losers, then the next level.
  EXPECT_EQ(Click("gameLevel0ItemButton1"), 0);
  EXPECT_EQ(m_game->GetState(), Game::kStatePlaySent);
  EXPECT_EQ(Sent("play").back(),
            R"({"action":"play","params":{"gameId":"ragstoriches","restoreState":"play","target":1,"tier":0}})");
  EXPECT_TRUE(Find("gameLevel0ItemHighlight1")->IsVisible());
  EXPECT_FALSE(Find("gameLevel0ItemButton0")->IsVisible());
  EXPECT_EQ(Click("gameLevel0ItemButton0"), 0);
  EXPECT_EQ(Sent("play").size(), 2u) << "no pick while the play is outstanding";
  m_game->OnPromoGameMessage(ParseJson(PlayTier(
      0, R"("target":1,"newPosition":1,"reachedPosition":1,"wins":[false,true,true],"tokensAvailable":[1,1,0])")));
  ASSERT_TRUE(PassAsTimeGoes([&] { return ResultShown(0, 0); }));
  EXPECT_EQ(Indicator(0, 1), Game::kWinIndicator);
  EXPECT_EQ(Indicator(0, 2), Game::kWinIndicator);
  EXPECT_EQ(Indicator(0, 0), Game::kLossIndicator);
  ASSERT_TRUE(InState(Game::kStatePicking));
  EXPECT_EQ(m_game->GetCurrentLevel(), 1);
  EXPECT_FALSE(Find("gameLevel0")->IsVisible());
  EXPECT_TRUE(Find("gameLevel1ItemButton2")->IsVisible());
  EXPECT_EQ(m_game->GetPrizeLadder()->GetRecordedLevel(), 1);

  // A losing pick above the start: its prize after the result delay, then the finish.
  ASSERT_EQ(Click("gameLevel1ItemButton0"), 0);
  m_game->OnPromoGameMessage(ParseJson(PlayTier(0, R"("target":0,"newPosition":0,"reachedPosition":1,)"
                                                   R"("availablePrize":"5 EUR","ended":true,"wins":[false,true,false],)"
                                                   R"("tokensAvailable":[1,1,0])")));
  ASSERT_TRUE(PassAsTimeGoes([&] { return ResultTimer() == 2000; })) << "the lost round's result waits";
  EXPECT_EQ(m_game->GetState(), Game::kStateAfterPlay);
  ASSERT_TRUE(InState(Game::kStateRoundResult));
  EXPECT_EQ(m_game->GetRoundResultView()->GetAnimationKey(), "TokensConsolidationWin");
  EXPECT_EQ(Sent("setRestoreState").back(),
            R"({"action":"setRestoreState","params":{"gameId":"ragstoriches","restoreState":"result","tier":0}})");
  EXPECT_TRUE(Sent("finishGame").empty()) << "only once the result's entrance ends";
  ASSERT_TRUE(PassAsTimeGoes([&] { return !Sent("finishGame").empty(); }));
  EXPECT_EQ(Sent("finishGame").back(), R"({"action":"finishGame","params":{"gameId":"ragstoriches","tier":0}})");

  // The result's tier button starts the next round on that tier.
  PostClick("gameRoundResultViewTierSelectorButton1Plate");
  ASSERT_TRUE(PassAsTimeGoes([&] { return Sent("play").size() == 4; }));
  EXPECT_EQ(Sent("play").back(),
            R"({"action":"play","params":{"gameId":"ragstoriches","restoreState":"pick","tier":1}})");
  EXPECT_FALSE(m_game->GetRoundResultView()->IsShown());
  EXPECT_EQ(m_game->GetCurrentLevel(), 0);
}

TEST_F(RagsToRichesPromotionGameTest, TheMainPrizeShowsItsResultWithoutTheDelay) {
  ASSERT_TRUE(LoggedIn(LoginWithRefresh(""), R"({"promoGameData": {"tier": 1}})"));
  ASSERT_TRUE(InState(Game::kStateReady));
  ASSERT_NO_FATAL_FAILURE(OpenRound(1));
  ASSERT_EQ(Click("gameLevel0ItemButton2"), 0);
  m_game->OnPromoGameMessage(
      ParseJson(PlayTier(1, R"("target":2,"newPosition":1,"reachedPosition":1,"wins":[true,true,true])")));
  ASSERT_TRUE(InState(Game::kStatePicking));
  ASSERT_EQ(Click("gameLevel1ItemButton0"), 0);
  m_game->OnPromoGameMessage(
      ParseJson(PlayTier(1, R"("target":0,"newPosition":2,"reachedPosition":2,)"
                            R"("availablePrize":"Main B","ended":true,"wins":[true,false,false])")));
  ASSERT_TRUE(PassAsTimeGoes([&] { return ResultShown(1, 2); }));
  bool delayed = false;
  ASSERT_TRUE(PassAsTimeGoes([&] {
    delayed = delayed || ResultTimer() > 0;
    return m_game->GetState() == Game::kStateRoundResult;
  }));
  EXPECT_FALSE(delayed);
  EXPECT_EQ(m_game->GetRoundResultView()->GetAnimationKey(), "TokensMainWin");
}

// Replies the layout cannot follow end the reveal or the round instead of waiting for what cannot come.
TEST_F(RagsToRichesPromotionGameTest, AReachedPositionNamingNoLevelEndsTheRound) {
  ASSERT_TRUE(LoggedIn(LoginWithRefresh("")));
  ASSERT_TRUE(InState(Game::kStateReady));
  ASSERT_NO_FATAL_FAILURE(OpenRound(0));
  ASSERT_EQ(Click("gameLevel0ItemButton0"), 0);
  // More wins than the level's three items; the pick the only loser's place.
  m_game->OnPromoGameMessage(ParseJson(PlayTier(
      0, R"("target":0,"newPosition":7,"reachedPosition":7,"wins":[true,true,true,true,false],"ended":false)")));
  ASSERT_TRUE(InState(Game::kStateRoundResult)) << m_game->GetState();
  EXPECT_EQ(Indicator(0, 2), Game::kWinIndicator);
}

// The selector moves off a tier without tokens by itself; that spends no token.
TEST_F(RagsToRichesPromotionGameTest, OnlyThePlayersTierClickSpendsAToken) {
  ASSERT_TRUE(LoggedIn(R"({"tags":["login","ok"],"payLoad":{"gameId":"ragstoriches","tokensAvailable":[0,1,0],)"
                       R"("prizeTable":[{"prizes":[[1,"a"]]},{"prizes":[[1,"b"]]},{"prizes":[[1,"c"]]}]}})",
                       "{}"));
  ASSERT_TRUE(InState(Game::kStateReady));
  for (int i = 0; i < 60; ++i) Pass();
  EXPECT_TRUE(Sent("play").empty()) << "a tier chosen by the selector";
  EXPECT_EQ(m_game->GetMainTierSelector()->GetSelectedTier(), 1);
  PostClick("promogameTierSelectorButton1Plate");
  ASSERT_TRUE(PassAsTimeGoes([&] { return !Sent("play").empty(); }));
  EXPECT_EQ(Sent("play").size(), 1u);
  EXPECT_EQ(Sent("play").back(),
            R"({"action":"play","params":{"gameId":"ragstoriches","restoreState":"pick","tier":1}})");
}

TEST_F(RagsToRichesPromotionGameTest, WithoutALaunchTierATierClickStartsTheRound) {
  ASSERT_TRUE(LoggedIn(LoginWithRefresh(""), "{}"));
  ASSERT_TRUE(InState(Game::kStateReady));
  EXPECT_TRUE(m_game->GetInfoPopup() == nullptr || !m_game->GetInfoPopup()->IsShown());
  EXPECT_TRUE(Sent("play").empty());
  PostClick("promogameTierSelectorButton0Plate");
  ASSERT_TRUE(PassAsTimeGoes([&] { return !Sent("play").empty(); }));
  EXPECT_EQ(Sent("play").back(),
            R"({"action":"play","params":{"gameId":"ragstoriches","restoreState":"pick","tier":0}})");
}

struct SRestoreCase {
  const char* name;
  std::string refresh;
  int32_t state;
  int32_t level;
};

TEST_F(RagsToRichesPromotionGameTest, AnUnfinishedRoundGoesOnFromItsStoredStateWithoutANewPlay) {
  const SRestoreCase cases[] = {
      {"picking at the level reached", R"({"tier":0,"restoreState":"pick","newPosition":1,"reachedPosition":1})",
       Game::kStatePicking, 1},
      {"a pick sent: its reveal, then the next level",
       R"({"tier":0,"restoreState":"play","target":2,"newPosition":1,"reachedPosition":1,"wins":[true,false,true]})",
       Game::kStatePicking, 1},
      {"the result",
       R"({"tier":0,"restoreState":"result","target":0,"newPosition":0,"reachedPosition":1,)"
       R"("availablePrize":"5 EUR","ended":true,"wins":[false,true,true]})",
       Game::kStateRoundResult, 1},
      {"a stored level past the layout's is its top one",
       R"({"tier":0,"restoreState":"pick","newPosition":9,"reachedPosition":9})", Game::kStatePicking, 4},
  };
  for (const SRestoreCase& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_TRUE(LoggedIn(LoginWithRefresh(test.refresh)));
    ASSERT_TRUE(PassAsTimeGoes([&] { return Find("appFullScreenMsgBox")->IsVisible(); }));
    EXPECT_EQ(m_game->GetState(), Game::kStateLoginOk) << "behind the unfinished-round question";
    {
      libvint::CDisplayObject* button = Find("ragstorichesMsgBoxButton0");
      ASSERT_NE(button, nullptr);
      const tndpokerlib::CTndStageLock lock(button->GetStage());
      EXPECT_EQ(tndtest::ShownTexts(button), "OK") << "its answer's caption";
    }
    PostClick("ragstorichesMsgBoxButton0");
    ASSERT_TRUE(InState(test.state)) << m_game->GetState();
    EXPECT_EQ(m_game->GetCurrentLevel(), test.level);
    EXPECT_TRUE(Sent("play").empty());
    // The box's answer is handled on the window's thread, which clears the
    // stored state just after the state it enters.
    EXPECT_TRUE(PassUntil([&] { return !Asked([&] { return m_game->GetRagsStorage()->HasRestoreState(); }); }));
    if (test.state == Game::kStateRoundResult) {
      EXPECT_EQ(Indicator(1, 1), Game::kWinIndicator);
      EXPECT_EQ(Indicator(1, 0), Game::kLossIndicator);
      EXPECT_TRUE(m_game->GetRoundResultView()->IsShown());
    }
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  }
}

}  // namespace
}  // namespace tandu_ragstoriches
