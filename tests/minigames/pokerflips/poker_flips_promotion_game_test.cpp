#include "minigames/pokerflips/poker_flips_promotion_game.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "foundation/path_resolver.h"
#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/tree_lock.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/sound.h"
#include "libvint/media/sounds_manager_base.h"
#include "platform/sound_output.h"
#include "platform/sound_output_capture.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "minigames/pokerflips/lumora_flips_player_aie_indicator_ctrl.h"
#include "minigames/pokerflips/poker_flips_game_info_popup.h"
#include "minigames/pokerflips/poker_flips_main_prize_win_ani_ctrl.h"
#include "minigames/pokerflips/poker_flips_player_container.h"
#include "minigames/pokerflips/poker_flips_prize_ladder_ctrl.h"
#include "minigames/pokerflips/poker_flips_prize_table_ctrl.h"
#include "minigames/pokerflips/poker_flips_prize_table_ctrl_list_data_provider.h"
#include "minigames/pokerflips/poker_flips_prize_win_confirmation_popup.h"
#include "minigames/pokerflips/poker_flips_promo_game_data_storage.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/core/window_runner.h"
#include "tests/support/operator_double.h"
#include "tests/support/shown_texts.h"
#include "tests/support/temp_dir.h"
#include "tests/minigames/pokerflips/flips_definition_without_ladder.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/promogames/promo_game_background_ctrl.h"
#include "tndpokerlib/table/seats/poker_card_deck.h"

namespace tandu_pokerflips {
namespace {

using Game = CTndPokerFlipsPromotionGame;
using tndpokerlib::testing::ParseJson;

std::string GameLogin(const char* gameId, const std::string& refresh) {
  return std::string(R"({"tags":["login","ok"],"payLoad":{"gameId":")") + gameId +
         R"(","tokensAvailable":[2,1,0],"playerAvatar":[11,12,13],"playerScreenname":"Ann",)"
         R"("houseAvatar":[21,22,23],"houseScreenname":"House","prizeTable":[)"
         R"({"maxPosition":3,"prizes":[[1,"5 EUR"],[2,"10 EUR"],[3,"Ticket\n50 EUR"]]},)"
         R"({"maxPosition":1,"prizes":[[1,"A"]]},{"maxPosition":1,"prizes":[[1,"B"]]}],"refresh":)" +
         refresh + "}}";
}

// Ann's ace-king against the house's sevens, a straight on the river.
std::string Hand(const char* gameId, const char* result, int32_t reached, const char* actions,
                 const std::string& extra = "") {
  return std::string(R"({"tags":["play","ok"],"payLoad":{"gameId":")") + gameId +
         R"(","tier":0,"playerCards":["Ah","kd"],"houseCards":["7c","7s"],)"
         R"("tableCards":["2h","9d","tc","Jh","QS"],)"
         R"("playerStrengths":["Ace high","Ace high","Ace high","Straight"],)"
         R"("houseStrengths":["Pair","Pair","Pair","Pair"],)"
         R"("playerEquities":[0.47,0.3,0.5,1],"houseEquities":[0.53,0.7,0.5,0],"result":")" +
         result + R"(","reachedPosition":)" + std::to_string(reached) + R"(,"action":)" + actions +
         R"(,"winningCards":{"player":["Ah","KD","qs","jh","TC"]},"availablePrize":"5 EUR","ended":false,)"
         R"("tokensAvailable":[1,1,0])" +
         extra + "}}";
}

// Poker flips started by the engine's game-modules manager on a headless
// engine, its real request sender sending to a recording master connection,
// its replies handed in as the games manager hands them, its timers and
// deals on a clock the test moves.
class PokerFlipsPromotionGameTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    m_previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(platform::folders::ExecutableDirectory().c_str());
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    // As the application's start-up does.
    libvint::RegisterKeyFrameAnimationCreators(*m_boss->GetDisplayObjectsCreator());
    libvint::RegisterWidgetCreators(*m_boss->GetDisplayObjectsCreator());
    libvint::RegisterListViewCreators(*m_boss->GetDisplayObjectsCreator());
    libvint::RegisterScrollAndPageCreators(*m_boss->GetDisplayObjectsCreator());
    tndpokerlib::TndRegisterPokerControlTypes(*m_boss->GetDisplayObjectsCreator());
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
    Modules()->RegisterGameModule("pokerflips", [] { return TndCreatePokerFlipsGameModule(); });
    // The deck the texture services would have loaded for the client.
    auto* assets = dynamic_cast<libvint::CAssetsManager*>(m_boss->GetAssetsManager());
    ASSERT_NE(assets, nullptr);
    int64_t request = 0;
    ASSERT_EQ(assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(assets->QueueAssetLists(
        request, ParseJson(R"({"atlases": [{"id": "normal", "file": "app:/assets/media/decks/normal.xml"}]})")));
    ASSERT_TRUE(assets->StartLoading());
    ASSERT_TRUE(PassUntil([&] { return !assets->IsLoading() && assets->GetTexture("normal/card-ah"); }));
  }
  void TearDown() override {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    nativetest::CNativeEngineTest::TearDown();
    platform::clock::UseSystemSource();
    std::filesystem::current_path(m_previousDirectory);
  }
  libvint::CGameModulesManager* Modules() { return m_boss->GetGameModulesManager(); }
  bool Open(const char* gameId = Game::kGameId) {
    m_moduleId = Modules()->GenerateId();
    CTndVariant startArgs;
    startArgs.SetKey("gameId", gameId);
    startArgs.SetKey("gameModuleId", CTndVariant().SetInt64(m_moduleId));
    if (Modules()->CreateGameModule(&m_moduleId, "pokerflips", &startArgs, nullptr) != 0) return false;
    m_game = std::dynamic_pointer_cast<Game>(Modules()->GetGameModule(m_moduleId));
    if (!m_game) return false;
    CTndVariant params = ParseJson(R"({"promoGameData": {"tier": 0}})");
    if (Modules()->LoadGameModule(m_moduleId, {}, &params) != 0) return false;
    // The size the game gave its window reaches the render thread before the
    // clock moves, so the frames it holds back begin at a time they have taken.
    Drain();
    return true;
  }
  bool ReadyAfterLogin(const char* gameId = Game::kGameId) {
    if (!Open(gameId)) return false;
    m_game->OnPromoGameMessage(ParseJson(GameLogin(gameId, "[0,0,0]")));
    return Until([&] { return !m_game->IsLoading() && m_game->GetState() == Game::kStateReady; });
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
  // Passes until the condition holds, read on the game window's thread,
  // the clock moving on by a step whenever
  // the window's frames have taken the last one; returns once they have taken
  // every step. Moved on every pass, the clock ran far ahead of the frames and
  // one frame took seconds at once: a celebration or a deal begun just before
  // it ended there, before the test had looked at it.
  bool Until(const std::function<bool()>& condition) {
    bool held = false;
    return PassUntil([&] {
      if (!held) {
        StepOnceTaken();
        held = Asked(condition);
      }
      return held && FramesTookTheClock();
    });
  }
  // A step outlasts the 51 ms for which a resize holds the frames back: the
  // next step lets them go on.
  void StepOnceTaken() {
    constexpr int64_t kStepMs = 60;
    if (!FramesTookTheClock()) return;
    m_framesTimeAtStep = FramesTime();
    m_nowNs += kStepMs * 1'000'000;
    m_framesTimeTaken = m_framesTimeAtStep + kStepMs;
  }
  // A time below the one at the last step is a new window's.
  bool FramesTookTheClock() {
    const int64_t time = FramesTime();
    return time >= m_framesTimeTaken || time < m_framesTimeAtStep;
  }
  // The time the frames of the game's window have taken, which its juggler
  // adds up. A game opened again may have a window of its own.
  int64_t FramesTime() {
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    libvint::IWindow* window = stages.empty() ? nullptr : stages.front()->GetWindow();
    return window && window->GetJuggler() ? window->GetJuggler()->GetElapsedTime() : 0;
  }
  testing::AssertionResult UntilState(int32_t state) {
    if (Until([&] { return m_game->GetState() == state; })) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the game stayed in state " << m_game->GetState() << ", not " << state;
  }
  libvint::IDisplayObject* Find(const char* name) {
    std::vector<libvint::IStage*> stages;
    m_game->GetStages(stages);
    for (libvint::IStage* stage : stages) {
      if (libvint::IDisplayObject* found = stage->FindObjectByName(name)) return found;
    }
    return nullptr;
  }
  std::string TicketState() {
    auto* ticket = dynamic_cast<libvint::CDisplayObject*>(Find("pokerflipsMainPrizeWinCtrlAnimationTicket"));
    if (ticket == nullptr) return "no ticket";
    auto* animation = static_cast<libvint::IAnimation*>(ticket->QueryKind(libvint::kQueryKindAnimation));
    std::string state = "visible " + std::to_string(ticket->IsVisible()) + ", on a stage " +
                        std::to_string(ticket->GetStage() != nullptr) + ", state " + std::to_string(m_game->GetState());
    if (animation == nullptr) return state + ", no animation";
    return state + ", playing " + std::to_string(animation->IsPlaying()) + " at " +
           std::to_string(animation->GetCurrentFrame()) + " of " + std::to_string(animation->GetDuration());
  }
  std::vector<std::string> Sent(const std::string& action) {
    std::vector<std::string> found;
    for (const auto& sent : m_master->Sent()) {
      if (sent.json.find("\"action\":\"" + action + "\"") != std::string::npos) found.push_back(sent.json);
    }
    return found;
  }
  std::vector<std::string> RestoreStatesSent() {
    std::vector<std::string> states;
    for (const std::string& json : Sent("setRestoreState")) {
      const size_t at = json.find("\"restoreState\":\"");
      if (at == std::string::npos) continue;
      const size_t start = at + 16;
      states.push_back(json.substr(start, json.find('"', start) - start));
    }
    return states;
  }
  bool Click(const char* name) {
    libvint::IDisplayObject* object = Find(name);
    int32_t taken = -1;
    OnGameThread([&] { taken = m_game->OnMessage(object, 514, {}); });
    return taken == 0;
  }
  void ClickBoxButton(int32_t button) {
    const std::string name = "pokerflipsMsgBoxButton" + std::to_string(button);
    dynamic_cast<libvint::CDisplayObject*>(Find(name.c_str()))->PostMessage(514, CTndVariant());
  }
  bool BoxShown() { return Find("appFullScreenMsgBox")->IsVisible(); }
  std::string BoxButtonCaption(int32_t button) {
    const std::string name = "pokerflipsMsgBoxButton" + std::to_string(button);
    auto* object = dynamic_cast<libvint::CDisplayObject*>(Find(name.c_str()));
    if (object == nullptr) return "<no button>";
    const tndpokerlib::CTndStageLock lock(object->GetStage());
    return tndtest::ShownTexts(object);
  }
  std::string Text(const char* name) {
    auto* field = dynamic_cast<libvint::CTextField*>(Find(name));
    return field ? field->GetText().c_str() : "<no text field>";
  }
  std::string BoxText() { return dynamic_cast<libvint::CTextField*>(Find("pokerflipsMsgBoxText"))->GetText().c_str(); }
  std::vector<std::string> Faces() {
    std::vector<std::string> faces;
    for (const auto& card : m_game->GetCardDeck()->GetCards()) faces.push_back(card->GetFaceId().c_str());
    return faces;
  }

  std::atomic<int64_t> m_nowNs{platform::clock::MonotonicNs()};
  // The frames' time when the clock took its last step, and once they have taken it.
  int64_t m_framesTimeAtStep = 0;
  int64_t m_framesTimeTaken = 0;
  std::filesystem::path m_previousDirectory;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::shared_ptr<tndpokerlib::CRecordingConnection> m_master;
  std::shared_ptr<Game> m_game;
  int64_t m_moduleId = 0;
};

TEST_F(PokerFlipsPromotionGameTest, AWonHandIsRevealedStreetByStreetThenALostOneEndsTheRun) {
  ASSERT_TRUE(ReadyAfterLogin());
  EXPECT_EQ(Sent("login"), std::vector<std::string>{R"({"action":"login","params":{"gameId":"pokerflips"}})"});
  EXPECT_FALSE(m_game->IsLumoraFlips());
  ASSERT_NE(m_game->GetCardDeck(), nullptr);
  ASSERT_NE(m_game->GetPlayerSeat(), nullptr);
  ASSERT_NE(m_game->GetDealerSeat(), nullptr);
  EXPECT_EQ(m_game->GetPlayerSeat()->GetAlias(), "Ann");
  EXPECT_EQ(m_game->GetDealerSeat()->GetAvatarId(), 21);
  EXPECT_TRUE(Find("pokerflipsButtonPlay")->IsVisible());
  EXPECT_FALSE(Find("pokerflipsButtonCollect")->IsVisible());

  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  EXPECT_EQ(m_game->GetState(), Game::kStatePlaySent);
  EXPECT_EQ(Sent("play"),
            std::vector<std::string>{
                R"({"action":"play","params":{"gameId":"pokerflips","restoreState":"preflop","tier":0}})"});
  EXPECT_TRUE(Click("pokerflipsButtonPlay")) << "a second click while waiting";
  EXPECT_EQ(Sent("play").size(), 1u);
  EXPECT_FALSE(Find("pokerflipsButtonPlay")->IsVisible());

  m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", "win", 1, R"(["play","cashout"])")));
  ASSERT_TRUE(UntilState(Game::kStateHoleCardsShown)) << m_game->GetState();
  EXPECT_EQ(Faces(), (std::vector<std::string>{"ah", "7c", "kd", "7s", "", "", "", "", ""}))
      << "player 0, house 0, player 1, house 1, as the deck names its faces";
  EXPECT_EQ(RestoreStatesSent(), std::vector<std::string>{"flop"});
  EXPECT_EQ(m_game->GetPlayerSeat()->GetHandStrength(), "Ace high");
  EXPECT_EQ(m_game->GetDealerSeat()->GetHandStrength(), "") << "the house's strength stays hidden";
  EXPECT_EQ(m_game->GetPlayerSeat()->GetEquityControl()->GetLastEquity(), 47.0f);
  EXPECT_FALSE(m_game->GetPlayerSeat()->GetEquityControl()->IsLastWinning());
  EXPECT_TRUE(m_game->GetDealerSeat()->GetEquityControl()->IsLastWinning());

  ASSERT_TRUE(UntilState(Game::kStateFlopShown));
  EXPECT_EQ(Faces()[4], "2h");
  ASSERT_TRUE(UntilState(Game::kStateTurnShown));
  EXPECT_TRUE(m_game->GetPlayerSeat()->GetEquityControl()->IsLastWinning()) << "level: both lead";
  EXPECT_TRUE(m_game->GetDealerSeat()->GetEquityControl()->IsLastWinning());
  ASSERT_TRUE(UntilState(Game::kStateRiverShown));
  EXPECT_EQ(Faces()[8], "qs");
  ASSERT_TRUE(UntilState(Game::kStateShowdown));
  EXPECT_EQ(RestoreStatesSent(), (std::vector<std::string>{"flop", "turn", "river", "showdown"}));
  // Sent in mixed case, the winning cards light the cards dealt in theirs.
  std::vector<bool> lit;
  for (const auto& card : m_game->GetCardDeck()->GetCards()) lit.push_back(card->IsHighlighted());
  EXPECT_EQ(lit, (std::vector<bool>{true, false, true, false, false, false, true, true, true}));

  ASSERT_TRUE(UntilState(Game::kStateDecision));
  EXPECT_TRUE(Find("pokerflipsButtonPlay")->IsVisible());
  EXPECT_TRUE(Find("pokerflipsButtonCollect")->IsVisible());
  EXPECT_EQ(RestoreStatesSent().back(), "subidle");
  EXPECT_EQ(m_game->GetPlayerSeat()->GetEquityControl()->IsShown(), false) << "no street between hands";
  EXPECT_TRUE(Sent("finishGame").empty());

  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  EXPECT_EQ(Sent("play").size(), 2u);
  m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", "lose", 0, "[]")));
  ASSERT_TRUE(UntilState(Game::kStateShowdown));
  EXPECT_TRUE(Sent("finishGame").empty()) << "not before the showdown's pause";
  ASSERT_TRUE(UntilState(Game::kStateReady));
  EXPECT_EQ(Sent("finishGame"),
            std::vector<std::string>{R"({"action":"finishGame","params":{"gameId":"pokerflips","tier":0}})"});
  EXPECT_TRUE(Find("pokerflipsButtonPlay")->IsVisible());
}

// The tier's background, built from the definition, has its picture before
// the game starts and keeps it through the tiers.
TEST_F(PokerFlipsPromotionGameTest, TheBackgroundShowsTheTiersPictureBehindTheTable) {
  ASSERT_TRUE(ReadyAfterLogin());
  tndpokerlib::CTndPromoGameBackgroundCtrl* background = m_game->GetBackground();
  ASSERT_NE(background, nullptr) << "the definition's background";
  EXPECT_TRUE(background->IsShown());
  EXPECT_TRUE(background->HasBackground()) << "its picture set";
  EXPECT_EQ(background->GetCurrentTextureId(), "pokerflips/felt");
  EXPECT_TRUE(Find("promoGameBackgroundMainImage")->IsVisible());
  ASSERT_TRUE(Click("pokerflipsTierButton1Plate"));
  ASSERT_TRUE(Until([&] { return m_game->GetFlipsStorage()->GetCurrentTier() == 1; }));
  ASSERT_TRUE(UntilState(Game::kStateReady));
  EXPECT_TRUE(background->HasBackground());
  EXPECT_EQ(background->GetCurrentTextureId(), "pokerflips/felt") << "every tier on the felt";
}

TEST_F(PokerFlipsPromotionGameTest, CollectingAsksFirstThenCashesOutWithoutAFinish) {
  ASSERT_TRUE(ReadyAfterLogin());
  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", "win", 1, R"(["play","cashout"])")));
  ASSERT_TRUE(UntilState(Game::kStateDecision));
  ASSERT_TRUE(Click("pokerflipsButtonCollect"));
  ASSERT_TRUE(BoxShown()) << "the question";
  EXPECT_EQ(BoxText(), "Collect your prize now?");
  EXPECT_EQ(BoxButtonCaption(0), "OK") << "the answer that collects";
  EXPECT_EQ(BoxButtonCaption(1), "Cancel");
  EXPECT_TRUE(Sent("cashout").empty());
  ClickBoxButton(0);
  ASSERT_TRUE(Until([&] { return !Sent("cashout").empty(); }));
  EXPECT_EQ(Sent("cashout").back(), R"({"action":"cashout","params":{"gameId":"pokerflips","tier":0}})");
  EXPECT_EQ(m_game->GetState(), Game::kStateCashoutSent);
  m_game->OnPromoGameMessage(ParseJson(
      R"({"tags":["cashout","ok"],"payLoad":{"gameId":"pokerflips","tier":0,"prize":"Ticket\n50 EUR","reachedPosition":1}})"));
  ASSERT_TRUE(UntilState(Game::kStateCashoutOk));
  CTndPokerFlipsPrizeWinConfirmationPopup* popup = m_game->GetPrizeWinPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShown()) << "the prize";
  EXPECT_TRUE(Find("pokerflipsPrizeWinPopup")->IsVisible());
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(Text("pokerflipsPrizeWinPopupTextTicketMainPrize"), "Ticket");
  EXPECT_EQ(Text("pokerflipsPrizeWinPopupTextTicketPrizeSecondRow"), "50 EUR");
  dynamic_cast<libvint::CDisplayObject*>(Find("pokerflipsPrizeWinPopupButtonClose"))->PostMessage(514, CTndVariant());
  ASSERT_TRUE(UntilState(Game::kStateReady)) << "its closing brings the ready state";
  EXPECT_FALSE(Find("pokerflipsPrizeWinPopup")->IsVisible());
  EXPECT_TRUE(Sent("finishGame").empty()) << "the server ends the round on the cash-out";
}

// The top of the ladder: the celebration plays with the house's name and the
// top prize; its touch quad takes no click before the ticket has arrived,
// then the click shows the prize in the popup, whose closing is the ready state.
TEST_F(PokerFlipsPromotionGameTest, TheTopPrizeIsCelebratedAndDismissedOnlyOnceTheTicketHasArrived) {
  ASSERT_TRUE(ReadyAfterLogin());
  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", "win", 3, "[]", R"(,"availablePrize":"Ticket\n50 EUR")")));
  ASSERT_TRUE(UntilState(Game::kStateMainPrizeWon));
  CTndPokerFlipsMainPrizeWinAniCtrl* win = m_game->GetMainPrizeWin();
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->IsShown());
  EXPECT_EQ(Text("pokerflipsMainPrizeWinCtrlTextMessage"), "You beat House, the king of flips!");
  EXPECT_EQ(Text("pokerflipsMainPrizeWinCtrlTextTicketMainPrize"), "Ticket");
  EXPECT_EQ(Text("pokerflipsMainPrizeWinCtrlTextTicketPrizeSecondRow"), "50 EUR");
  EXPECT_FALSE(Find("pokerflipsMainPrizeWinCtrlTextTicketSingleValue")->IsVisible()) << "two rows";
  EXPECT_EQ(m_game->GetPrizeLadder()->GetFirstWonItem(), 0) << "the top ticket";
  auto* touch = dynamic_cast<libvint::CDisplayObject*>(Find("pokerflipsMainPrizeWinCtrlTouchQuad"));
  ASSERT_NE(touch, nullptr);
  EXPECT_FALSE(touch->IsTouchable());
  // The clock stands until the wait below, so the ticket is still on its way:
  // the window's thread takes the click before the ticket's arrival.
  touch->PostMessage(514, CTndVariant());
  ASSERT_TRUE(Until([&] { return win->IsTouchQuadTouchable() || m_game->GetState() != Game::kStateMainPrizeWon; }))
      << "the ticket's animation ends; " << TicketState();
  EXPECT_EQ(m_game->GetState(), Game::kStateMainPrizeWon) << "not dismissed before the ticket had arrived";
  ASSERT_TRUE(win->IsTouchQuadTouchable());
  ASSERT_TRUE(Until([&] { return Text("promogameInfobarCtrlTextMessage") == "Click anywhere to continue"; }));
  // The server's answer to the finish the top prize sent carries no prize; it
  // reaches the game before the click, through the same window's queue.
  m_game->OnPromoGameMessage(ParseJson(R"({"tags":["finishGame","ok"],"payLoad":{"gameId":"pokerflips"}})"));
  touch->PostMessage(514, CTndVariant());
  ASSERT_TRUE(UntilState(Game::kStateCashoutOk));
  EXPECT_FALSE(win->IsShown());
  EXPECT_FALSE(win->IsTouchQuadTouchable()) << "untouchable again for the next celebration";
  EXPECT_EQ(Text("pokerflipsMainPrizeWinCtrlTextMessage"), "");
  EXPECT_FALSE(Find("pokerflipsMainPrizeWinCtrlAnimationTicket")->IsVisible());
  ASSERT_TRUE(m_game->GetPrizeWinPopup()->IsShown());
  EXPECT_TRUE(Find("pokerflipsPrizeWinPopupTopPrizeImage")->IsVisible()) << "the top prize's mark";
  EXPECT_EQ(Text("pokerflipsPrizeWinPopupTextTicketMainPrize"), "Ticket") << "the top prize celebrated";
  EXPECT_EQ(Text("pokerflipsPrizeWinPopupTextTicketPrizeSecondRow"), "50 EUR");
  EXPECT_EQ(Sent("finishGame").size(), 1u);
  dynamic_cast<libvint::CDisplayObject*>(Find("pokerflipsPrizeWinPopupButtonClose"))->PostMessage(514, CTndVariant());
  ASSERT_TRUE(UntilState(Game::kStateReady));
}

// The prize-win popup shows one row or two, the top prize with its mark, and
// announces its showing and its one closing.
TEST_F(PokerFlipsPromotionGameTest, ThePrizeWinPopupShowsOneRowOrTwoAndClosesOnce) {
  ASSERT_TRUE(ReadyAfterLogin());
  CTndPokerFlipsPrizeWinConfirmationPopup* popup = m_game->GetPrizeWinPopup();
  ASSERT_NE(popup, nullptr);
  const struct {
    const char* prize;
    const char* secondRow;
    bool top;
    // Shown: the single value, the main prize and second row, the star and gold line, the plain line.
    bool single, rows, topMarks, plainLine;
  } cases[] = {
      {"5 EUR", "", false, true, false, false, true},
      {"Ticket", "50 EUR", false, false, true, false, true},
      {"Ticket", "50 EUR", true, false, true, true, false},
      {"100 EUR", "", true, true, false, true, false},
  };
  const auto shown = [&](const char* suffix) {
    return Find((std::string("pokerflipsPrizeWinPopup") + suffix).c_str())->IsVisible();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prize) + "/" + c.secondRow + (c.top ? " top" : ""));
    OnGameThread([&] { popup->ShowPrize(c.prize, c.secondRow, c.top); });
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(shown("TextTicketSingleValue"), c.single);
    EXPECT_EQ(shown("TextTicketMainPrize"), c.rows);
    EXPECT_EQ(shown("TextTicketPrizeSecondRow"), c.rows);
    EXPECT_EQ(shown("TopPrizeImage"), c.topMarks);
    EXPECT_EQ(shown("TopPrizeAuxDelimiter"), c.topMarks);
    EXPECT_EQ(shown("NormalPrizeAuxDelimiter"), c.plainLine);
    EXPECT_EQ(Text("pokerflipsPrizeWinPopupTextTicketSingleValue"), c.single ? c.prize : "");
    EXPECT_EQ(Text("pokerflipsPrizeWinPopupTextTicketMainPrize"), c.rows ? c.prize : "");
    OnGameThread([&] { popup->ShowPrize("other", "", false); });
    EXPECT_EQ(Text("pokerflipsPrizeWinPopupTextTicketMainPrize"), c.rows ? c.prize : "") << "nothing while shown";
    EXPECT_FALSE(Asked([&] { return popup->Show(true); })) << "only ShowPrize shows it";
    EXPECT_TRUE(Asked([&] { return popup->Show(false); }));
    EXPECT_FALSE(Asked([&] { return popup->Show(false); })) << "closed once";
    EXPECT_FALSE(shown(""));
  }
  EXPECT_EQ(m_game->GetState(), Game::kStateReady) << "a closing outside a cash-out changes no state";
}

TEST_F(PokerFlipsPromotionGameTest, AnUnfinishedHandResumesAtTheStepAfterTheOneSeen) {
  // The faces given out so far (the step being dealt included) and the board
  // cards lying there at once.
  const struct {
    const char* restoreState;
    int32_t firstState;
    const char* faces;
    int32_t boardAtOnce;
    bool dealing;
  } cases[] = {
      {"preflop", Game::kStateAfterPlay, "ah7ckd7s", 0, true},
      {"flop", Game::kStateDealFlop, "ah7ckd7s2h9dtc", 0, true},
      {"turn", Game::kStateDealTurn, "ah7ckd7s2h9dtcjh", 3, true},
      {"river", Game::kStateDealRiver, "ah7ckd7s2h9dtcjhqs", 4, true},
      {"showdown", Game::kStateShowdown, "ah7ckd7s2h9dtcjhqs", 5, false},
      {"subidle", Game::kStateDecision, "", 0, false},
      {"dance", Game::kStateReady, "", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.restoreState);
    ASSERT_TRUE(Open());
    const std::string round = std::string(R"({"tier":0,"restoreState":")") + c.restoreState +
                              R"(","playerCards":["Ah","kd"],"houseCards":["7c","7s"],)"
                              R"("tableCards":["2h","9d","tc","Jh","QS"],"result":"win","reachedPosition":1,)"
                              R"("action":["play","cashout"],"winningCards":{"player":["Ah"]}})";
    m_game->OnPromoGameMessage(ParseJson(GameLogin("pokerflips", "[" + round + ",0,0]")));
    ASSERT_TRUE(PassUntil([&] { return !m_game->IsLoading() && BoxShown(); }));
    EXPECT_EQ(m_game->GetState(), Game::kStateLoginOk) << "behind the unfinished-round question";
    const size_t restoresBefore = RestoreStatesSent().size();
    ClickBoxButton(0);
    // The clock stands still until the first step is looked at: a loaded
    // machine's extra passes would otherwise move it past that step's end.
    ASSERT_TRUE(PassUntil([&] { return m_game->GetState() != Game::kStateLoginOk; }));
    EXPECT_EQ(m_game->GetState(), c.firstState);
    std::string dealt;
    for (const std::string& face : Faces()) dealt += face;
    EXPECT_EQ(dealt, c.faces);
    EXPECT_EQ(m_game->GetCardDeck()->GetBoardCardCount(), c.boardAtOnce) << "what was seen comes back at once";
    EXPECT_EQ(m_game->GetCardDeck()->IsDealing(), c.dealing) << "the first step not seen is dealt";
    EXPECT_TRUE(Sent("play").empty());
    EXPECT_EQ(RestoreStatesSent().size(), restoresBefore) << "nothing is sent again";
    // Cleared on the game's message thread once the step has begun.
    EXPECT_TRUE(PassUntil([&] { return !Asked([&] { return m_game->GetFlipsStorage()->HasRestoreState(); }); }));
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    for (int i = 0; i < 5; ++i) Pass();
  }
}

// The ladder beside the table follows the run: hover only while the player
// can act, a level won at each won showdown, all cleared by a lost one, and a
// restored round's progress placed without replaying it.
TEST_F(PokerFlipsPromotionGameTest, TheLadderClimbsWithTheRunAndComesBackWithARestoredOne) {
  ASSERT_TRUE(ReadyAfterLogin());
  CTndPokerFlipsPrizeLadderCtrl* ladder = m_game->GetPrizeLadder();
  ASSERT_NE(ladder, nullptr) << "the layout places one";
  EXPECT_TRUE(ladder->IsShown());
  EXPECT_EQ(ladder->GetItemCount(), 3) << "the largest tier's levels";
  EXPECT_TRUE(ladder->IsInputEnabled());
  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  EXPECT_FALSE(ladder->IsInputEnabled()) << "no hover while the hand is dealt";
  m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", "win", 1, R"(["play","cashout"])")));
  ASSERT_TRUE(UntilState(Game::kStateShowdown));
  EXPECT_EQ(ladder->GetHighestWonLevel(), 0);
  EXPECT_EQ(ladder->GetFirstWonItem(), 2) << "the bottom ticket";
  ASSERT_TRUE(UntilState(Game::kStateDecision));
  EXPECT_TRUE(ladder->IsInputEnabled());
  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", "win", 2, R"(["play","cashout"])")));
  ASSERT_TRUE(UntilState(Game::kStateShowdown));
  EXPECT_EQ(ladder->GetFirstWonItem(), 1);
  ASSERT_TRUE(UntilState(Game::kStateDecision));
  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", "lose", 0, "[]")));
  ASSERT_TRUE(UntilState(Game::kStateShowdown));
  EXPECT_EQ(ladder->GetFirstWonItem(), -1);
  ASSERT_TRUE(UntilState(Game::kStateReady));
  m_game.reset();
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  for (int i = 0; i < 5; ++i) Pass();

  ASSERT_TRUE(Open());
  const std::string round = R"({"tier":0,"restoreState":"subidle","playerCards":["Ah","kd"],"houseCards":["7c","7s"],)"
                            R"("tableCards":["2h","9d","tc","Jh","QS"],"result":"win","reachedPosition":2,)"
                            R"("action":["play","cashout"]})";
  m_game->OnPromoGameMessage(ParseJson(GameLogin("pokerflips", "[" + round + ",0,0]")));
  ASSERT_TRUE(PassUntil([&] { return !m_game->IsLoading() && BoxShown(); }));
  ClickBoxButton(0);
  ASSERT_TRUE(UntilState(Game::kStateDecision));
  ladder = m_game->GetPrizeLadder();
  ASSERT_NE(ladder, nullptr);
  // The ladder places its wins at the render thread's layout pass, under its stage's lock.
  ASSERT_TRUE(Until([&] {
    const tndpokerlib::CTndStageLock lock(ladder->GetRootObject()->GetStage());
    return ladder->GetFirstWonItem() == 1;
  })) << "placed at a layout pass";
  EXPECT_FALSE(ladder->IsAnimating()) << "without replaying the wins";
}

// Poker flips against the operator double over prosody: the game's own
// sender talks to the double's promotion component, and its replies reach
// the game as the games manager hands them on; the deals and the pauses run
// on the clock the test moves.
class PokerFlipsDoubleTest : public PokerFlipsPromotionGameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    PokerFlipsPromotionGameTest::SetUp();
    auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
    tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(loginPoster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data));
    m_doubleXmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(m_poster, session);
    tndpokerlib::TndSetXmppConnectionManager(m_doubleXmpp);
    ASSERT_TRUE(m_doubleXmpp->Connect());
    ASSERT_TRUE(
        m_poster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, [](const CTndVariant& change) {
          return TndRecord::Member(change, "state").ToInt32() == tndpokerlib::XMPP_STATE_LOGGED_IN;
        }));
  }
  void TearDown() override {
    PokerFlipsPromotionGameTest::TearDown();
    if (m_doubleXmpp) m_doubleXmpp->Shutdown();
  }
  // Frames on the moving clock, the double's replies handed to the game, until
  // the condition holds. The double answers in real time over the network:
  // while the game awaits an answer its clock stands, or the moving clock
  // would run the game's time-out out before a loaded machine's answer came.
  bool Play(const std::function<bool()>& condition) {
    return PassUntil([&] {
      const auto posts = m_poster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED);
      for (; m_handed < posts.size(); ++m_handed) {
        const CTndVariant& record = TndRecord::Resolved(posts[m_handed].data);
        if (TndRecord::Member(record, "promogameMsg").ToBool())
          m_game->OnPromoGameMessage(TndRecord::Member(record, "data"));
      }
      if (!AwaitsTheDouble()) StepOnceTaken();
      return condition();
    });
  }
  bool AwaitsTheDouble() const {
    const int32_t state = m_game->GetState();
    return state == Game::kStateLoggingIn || state == Game::kStatePlaySent || state == Game::kStateCashoutSent;
  }
  testing::AssertionResult PlayToState(int32_t state) {
    if (Play([&] { return m_game->GetState() == state; })) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the game stayed in state " << m_game->GetState() << ", not " << state
                                       << "; the requests the promotion games of the double received: "
                                       << m_double.Received("kind=xmpp&to=promogame@poker.localhost", 0, 0)
                                       << "; its last reply: " << LastReply();
  }
  std::string LastReply() {
    const auto posts = m_poster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED);
    if (posts.empty()) return "none";
    cJSON* json = TndVariantToJson(TndRecord::Resolved(posts.back().data));
    char* text = cJSON_PrintUnformatted(json);
    const std::string reply = text != nullptr ? text : "";
    cJSON_free(text);
    cJSON_Delete(json);
    return reply;
  }
  // The restore states the double was told, in order.
  std::vector<std::string> RestoreStatesAtTheDouble(size_t count) {
    const CTndVariant requests =
        ParseJson(m_double.Received("kind=xmpp&action=setRestoreState", static_cast<int>(count)));
    std::vector<std::string> states;
    for (const TndVariantPtr& request : TndRecord::Elements(requests)) {
      if (request)
        states.push_back(TndRecord::TextMember(TndRecord::Member(*request, "params"), "restoreState").c_str());
    }
    return states;
  }

  COperatorDouble m_double{{"--promo-games"}};
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_doubleXmpp;
  size_t m_handed = 0;
};

TEST_F(PokerFlipsDoubleTest, AWonHandIsRevealedAndCollectedAgainstTheDouble) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Play([&] { return !m_game->IsLoading() && m_game->GetState() == Game::kStateReady; }))
      << "logged in at the double";
  EXPECT_EQ(m_game->GetDealerSeat()->GetAlias(), "The House");
  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  ASSERT_TRUE(PlayToState(Game::kStateHoleCardsShown));
  EXPECT_EQ(Faces(), (std::vector<std::string>{"ah", "7c", "kd", "7s", "", "", "", "", ""}))
      << "player 0, house 0, player 1, house 1";
  ASSERT_TRUE(PlayToState(Game::kStateShowdown));
  EXPECT_EQ(RestoreStatesAtTheDouble(4), (std::vector<std::string>{"flop", "turn", "river", "showdown"}));
  // The double sends the winning cards in mixed case.
  std::vector<bool> lit;
  for (const auto& card : m_game->GetCardDeck()->GetCards()) lit.push_back(card->IsHighlighted());
  EXPECT_EQ(lit, (std::vector<bool>{true, false, true, false, false, false, true, true, true}));
  ASSERT_TRUE(PlayToState(Game::kStateDecision));
  EXPECT_EQ(RestoreStatesAtTheDouble(5).back(), "subidle");
  ASSERT_TRUE(Click("pokerflipsButtonCollect"));
  ASSERT_TRUE(BoxShown()) << "the question";
  ClickBoxButton(0);
  ASSERT_TRUE(PlayToState(Game::kStateCashoutOk));
  EXPECT_EQ(Text("pokerflipsPrizeWinPopupTextTicketSingleValue"), "5 EUR") << "the prize the double paid";
  dynamic_cast<libvint::CDisplayObject*>(Find("pokerflipsPrizeWinPopupButtonClose"))->PostMessage(514, CTndVariant());
  ASSERT_TRUE(PlayToState(Game::kStateReady));
  const CTndVariant cashouts = ParseJson(m_double.Received("kind=xmpp&action=cashout", 1));
  EXPECT_EQ(TndRecord::Elements(cashouts).size(), 1u);
  const CTndVariant finishes = ParseJson(m_double.Received("kind=xmpp&action=finishGame", 0, 0));
  EXPECT_TRUE(TndRecord::Elements(finishes).empty()) << "the cash-out ends the run at the double";
}

// A definition without the ladder's configuration: the layout's prize table
// stands in, its rows climbing with the run, cleared by a lost hand, and a
// restored round's levels marked without animation.
TEST_F(PokerFlipsPromotionGameTest, WithoutALadderThePrizeTableClimbsWithTheRunAndComesBackWithARestoredOne) {
  // User folders of this test's own, named as the client's start-up names
  // them: a definition in the shared user cache would reach the flips tests
  // running beside it.
  const CTempDir home;
  struct SDrop {
    std::optional<platform::folders::STestRoots> previousRoots = platform::folders::GetTestRoots();
    ~SDrop() {
      flipstest::DropCachedFlipsDefinition();
      if (previousRoots) {
        platform::folders::UseTestRoots(*previousRoots);
      } else {
        platform::folders::UseSystemRoots();
      }
      CTndPathResolver::GetInstance()->ResetForTests();
    }
  } drop;
  platform::folders::UseTestRoots({home.Path() + "data", home.Path() + "documents", home.Path() + "scratch"});
  CTndPathResolver::GetInstance()->ResetForTests();
  CTndPathResolver::GetInstance()->SetApplicationName("Morvik Poker");
  ASSERT_TRUE(flipstest::CacheFlipsDefinitionWithoutLadder());
  ASSERT_TRUE(ReadyAfterLogin());
  EXPECT_EQ(m_game->GetPrizeLadder(), nullptr);
  CTndPokerFlipsPrizeTableCtrl* table = m_game->GetPrizeTable();
  ASSERT_NE(table, nullptr) << "in the ladder's place";
  EXPECT_TRUE(table->IsShown());
  EXPECT_TRUE(Find("pokerflipsPrizeTableCtrl")->IsVisible());
  EXPECT_EQ(table->GetProvider()->GetCount(), 2) << "the levels below the top prize";
  EXPECT_EQ(Text("pokerflipsPrizeTableCtrlTextMainPrize"), "Ticket\n50 EUR");
  EXPECT_TRUE(table->IsInputEnabled());
  const auto& rows = table->GetProvider()->GetRowStates();
  // The render thread's layout binds the rows, and steps their animations,
  // under the table's stage lock.
  auto* tableObject = dynamic_cast<libvint::CDisplayObject*>(Find("pokerflipsPrizeTableCtrl"));
  ASSERT_NE(tableObject, nullptr);
  const auto animating = [&](size_t row) {
    const libvint::CTreeLock lock(*tableObject);
    return row < rows.size() && (rows[row].ticketStartRequested || rows[row].ticketRunning);
  };
  const auto full = [&](size_t row) {
    const libvint::CTreeLock lock(*tableObject);
    return row < rows.size() && rows[row].ticketProgress == 1.0f;
  };
  const auto lineMoving = [&](size_t row) {
    const libvint::CTreeLock lock(*tableObject);
    return row < rows.size() && (rows[row].lineStartRequested || rows[row].lineRunning);
  };

  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  EXPECT_FALSE(table->IsInputEnabled()) << "no scrolling while the hand is dealt";
  m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", "win", 1, R"(["play","cashout"])")));
  ASSERT_TRUE(UntilState(Game::kStateShowdown));
  EXPECT_TRUE(animating(1)) << "the bottom row, level 1";
  EXPECT_FALSE(animating(0));
  ASSERT_TRUE(UntilState(Game::kStateDecision));
  EXPECT_TRUE(table->IsInputEnabled());
  ASSERT_TRUE(Until([&] { return full(1); })) << "its ticket filled once its animation ended";
  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", "win", 2, R"(["play","cashout"])")));
  ASSERT_TRUE(UntilState(Game::kStateShowdown));
  EXPECT_TRUE(animating(0)) << "level 2's row";
  EXPECT_TRUE(lineMoving(0)) << "with its line down to level 1";
  ASSERT_TRUE(UntilState(Game::kStateDecision));
  ASSERT_TRUE(Until([&] { return full(0); }));
  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", "lose", 0, "[]")));
  ASSERT_TRUE(UntilState(Game::kStateShowdown));
  EXPECT_FALSE(full(0) || full(1)) << "a lost hand clears the table";
  ASSERT_TRUE(UntilState(Game::kStateReady));
  m_game.reset();
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
  for (int i = 0; i < 5; ++i) Pass();

  ASSERT_TRUE(Open());
  const std::string round = R"({"tier":0,"restoreState":"subidle","playerCards":["Ah","kd"],"houseCards":["7c","7s"],)"
                            R"("tableCards":["2h","9d","tc","Jh","QS"],"result":"win","reachedPosition":2,)"
                            R"("action":["play","cashout"]})";
  m_game->OnPromoGameMessage(ParseJson(GameLogin("pokerflips", "[" + round + ",0,0]")));
  ASSERT_TRUE(PassUntil([&] { return !m_game->IsLoading() && BoxShown(); }));
  ClickBoxButton(0);
  ASSERT_TRUE(UntilState(Game::kStateDecision));
  table = m_game->GetPrizeTable();
  ASSERT_NE(table, nullptr);
  const auto& restored = table->GetProvider()->GetRowStates();
  ASSERT_EQ(restored.size(), 2u);
  for (const SPrizeTableRowState& state : restored) {
    EXPECT_EQ(state.ticketProgress, 1.0f) << "both levels reached";
    EXPECT_FALSE(state.ticketStartRequested || state.ticketRunning) << "without replaying the wins";
  }
  EXPECT_TRUE(Find("pokerflipsPrizeTableCtrlAnimationMainPrizeSeparators")->IsVisible())
      << "the next flip plays for the top prize";
}

// The first ready state after login shows the information popup with its
// check box, which a click checks; its close button hides it. The header's
// information button shows it again without the check box.
TEST_F(PokerFlipsPromotionGameTest, TheInformationPopupOffersItsCheckBoxOnlyOnTheFirstShowing) {
  ASSERT_TRUE(ReadyAfterLogin());
  CTndPokerFlipsGameInfoPopup* popup = m_game->GetInfoPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_TRUE(Find("pokerflipsGameInfoPopup")->IsVisible());
  auto* checkBox = dynamic_cast<libvint::CDisplayObject*>(Find("pokerflipsGameInfoPopupCheckBox"));
  ASSERT_NE(checkBox, nullptr);
  EXPECT_TRUE(checkBox->IsVisible()) << "offered the first time";
  libvint::CDisplayObject* tick = checkBox->GetChildObjectAt(CTndPokerFlipsGameInfoPopup::kTickChild);
  EXPECT_FALSE(tick->IsVisible());
  // The window's thread turns the box, then its tick: both are waited for.
  checkBox->PostMessage(514, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return Asked([&] { return popup->IsCheckBoxChecked() && tick->IsVisible(); }); }))
      << "a click checks it";
  checkBox->PostMessage(514, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return Asked([&] { return !popup->IsCheckBoxChecked() && !tick->IsVisible(); }); }))
      << "a second unchecks it";
  dynamic_cast<libvint::CDisplayObject*>(Find("pokerflipsGameInfoPopupButtonClose"))->PostMessage(514, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return !Asked([&] { return popup->IsShown(); }); }));
  EXPECT_FALSE(Asked([&] { return Find("pokerflipsGameInfoPopup")->IsVisible(); }));

  ASSERT_TRUE(Click("promoGameButtonInfo"));
  ASSERT_TRUE(PassUntil([&] { return Asked([&] { return popup->IsShown(); }); }));
  EXPECT_FALSE(Asked([&] { return checkBox->IsVisible(); })) << "not offered again";
  checkBox->PostMessage(514, CTndVariant());
  for (int i = 0; i < 5; ++i) Pass();
  EXPECT_FALSE(Asked([&] { return popup->IsCheckBoxChecked(); })) << "a hidden box takes no click";
}

TEST_F(PokerFlipsPromotionGameTest, LumoraFlipsPlaysWithItsOwnDefinitionIdAndBar) {
  ASSERT_TRUE(ReadyAfterLogin(Game::kLumoraGameId));
  EXPECT_TRUE(m_game->IsLumoraFlips());
  EXPECT_EQ(Sent("login"), std::vector<std::string>{R"({"action":"login","params":{"gameId":"lumoraflips"}})"});
  auto* bar = dynamic_cast<CTndLumoraFlipsPlayerAIEIndicatorCtrl*>(m_game->GetPlayerSeat()->GetEquityControl());
  ASSERT_NE(bar, nullptr) << "the bar of its own definition";
  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  EXPECT_EQ(Sent("play").back(),
            R"({"action":"play","params":{"gameId":"lumoraflips","restoreState":"preflop","tier":0}})");
  m_game->OnPromoGameMessage(ParseJson(Hand("lumoraflips", "win", 1, R"(["play"])")));
  ASSERT_TRUE(UntilState(Game::kStateHoleCardsShown));
  CTndVariant clip;
  ASSERT_NE(bar->GetClipGroup(), nullptr);
  ASSERT_TRUE(bar->GetClipGroup()->GetProperty("clipAreaRight", clip));
  EXPECT_FLOAT_EQ(clip.ToFloat(), 0.53f);
  for (const std::string& json : Sent("setRestoreState")) {
    EXPECT_NE(json.find("\"gameId\":\"lumoraflips\""), std::string::npos) << json;
  }
}

TEST_F(PokerFlipsPromotionGameTest, AHandWithoutItsCardsIsNeverDealt) {
  ASSERT_TRUE(ReadyAfterLogin());
  ASSERT_TRUE(Click("pokerflipsButtonPlay"));
  m_game->OnPromoGameMessage(
      ParseJson(R"({"tags":["play","ok"],"payLoad":{"gameId":"pokerflips","tier":0,"playerCards":["Ah","kd"],)"
                R"("houseCards":["7c"],"tableCards":["2h","9d","tc","jh","qs"],"result":"win"}})"));
  for (int i = 0; i < 20; ++i) Pass();
  EXPECT_EQ(m_game->GetState(), Game::kStatePlaySent) << "waiting into the time-out as for a lost reply";
  m_nowNs += 10'100'000'000;
  ASSERT_TRUE(UntilState(Game::kStatePlayFailed));
}

// Poker flips with the client's sounds manager mixing into a capture on the
// fake clock.
class PokerFlipsSoundsTest : public PokerFlipsPromotionGameTest {
 protected:
  void SetUp() override {
    platform::UseSoundOutputForTests([this] { return std::make_unique<platform::CCaptureSoundOutput>(m_capture); });
    PokerFlipsPromotionGameTest::SetUp();
    if (HasFatalFailure()) return;
    m_mixer = dynamic_cast<libvint::CSoundsManagerBase*>(m_boss->GetSoundsManager());
    ASSERT_NE(m_mixer, nullptr);
    m_mixer->StopUpdateThread(true);
    CTndVariant section;
    section.SetKey("mediaDefinition", "app:/assets/media/pokerMedia.rdf.bin");
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
    ASSERT_TRUE(m_sounds->Init(configuration));
    ASSERT_TRUE(
        tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, m_sounds));
  }
  void TearDown() override {
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    m_sounds->Shutdown();
    tndpokerlib::TndReleasePokerServiceContainer();
    PokerFlipsPromotionGameTest::TearDown();
    platform::UseSoundOutputForTests({});
  }
  static libvint::CAssetsManager* Assets() { return libvint::TndFindAssetsManager(); }
  // Mixes until the mix is silent again; true when it began with the decoded
  // sound, sample for sample.
  bool Heard(const char* sound) {
    const std::shared_ptr<libvint::CSound> decoded = Assets()->GetSound(sound);
    if (!decoded || decoded->GetSamples().empty()) return false;
    const std::vector<int16_t>& samples = decoded->GetSamples();
    std::vector<int16_t> mix;
    while (mix.size() < samples.size()) {
      const std::vector<int16_t> block = Mix();
      mix.insert(mix.end(), block.begin(), block.end());
    }
    while (!IsSilent(Mix())) {
    }
    return std::equal(samples.begin(), samples.end(), mix.begin());
  }
  // 100 ms of the fake clock, mixed.
  std::vector<int16_t> Mix() {
    const size_t before = m_capture->Samples().size();
    m_nowNs += 100'000'000;
    m_mixer->Update();
    const std::vector<int16_t> all = m_capture->Samples();
    return std::vector<int16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  static bool IsSilent(const std::vector<int16_t>& mix) {
    return std::all_of(mix.begin(), mix.end(), [](int16_t sample) { return sample == 0; });
  }

  std::shared_ptr<platform::CCaptureSoundOutput::SStore> m_capture =
      std::make_shared<platform::CCaptureSoundOutput::SStore>();
  libvint::CSoundsManagerBase* m_mixer = nullptr;
  std::shared_ptr<tndpokerlib::CTndPokerSoundsManager> m_sounds =
      std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
};

TEST_F(PokerFlipsSoundsTest, TheShowdownSoundsALevelClimbedALostHandAndTheTopPrize) {
  const struct {
    const char* result;
    int32_t reached;
    const char* actions;
    const char* showdown;
    // Then at the main prize.
    const char* topPrize;
  } cases[] = {
      {"win", 1, R"(["play","cashout"])", "tnd_pokerflips_level_up", nullptr},
      {"lose", 0, "[]", "tnd_pokerflips_loose", nullptr},
      {"win", 3, "[]", "tnd_pokerflips_level_up", "tnd_pokerflips_main_win"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.showdown) + (c.topPrize ? " then the top prize" : ""));
    ASSERT_TRUE(ReadyAfterLogin());
    EXPECT_TRUE(PassUntil([&] {
      return Assets()->GetSound("tnd_pokerflips_main_win") != nullptr && !Assets()->IsLoading();
    })) << "loaded with the game";
    while (!IsSilent(Mix())) {
    }
    ASSERT_TRUE(Click("pokerflipsButtonPlay"));
    m_game->OnPromoGameMessage(ParseJson(Hand("pokerflips", c.result, c.reached, c.actions)));
    ASSERT_TRUE(UntilState(Game::kStateShowdown));
    EXPECT_TRUE(Heard(c.showdown));
    if (c.topPrize) {
      ASSERT_TRUE(UntilState(Game::kStateMainPrizeWon));
      EXPECT_TRUE(Heard(c.topPrize));
    }
    m_game.reset();
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    for (int i = 0; i < 5; ++i) Pass();
  }
}

}  // namespace
}  // namespace tandu_pokerflips
