#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/promogames/test_promo_game.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_promo_games_container_table.h"
#include "tndpokerlib/data/itokens_tiers_promo_game_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/promogames/poker_promotion_games_manager.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using tndpokerlib::CTndPokerPromotionGameBase;
using tndpokerlib::testing::CTestPromoGame;
using Game = CTndPokerPromotionGameBase;

// The window's colours: the game stage's ground, the header's plate, the
// tier plates, the selected tier's bar, the play button and the aux stage's
// corner mark; the info button's disc is the picture tools/penaltyart draws.
constexpr uint8_t kGround[] = {0x1F, 0x7A, 0x6E};
constexpr uint8_t kHeader[] = {0x14, 0x20, 0x48};
constexpr uint8_t kPlate[] = {0xE8, 0xE0, 0xC8};
constexpr uint8_t kCurrent[] = {0xFF, 0xB0, 0x00};
constexpr uint8_t kPlay[] = {0x2E, 0xA0, 0x43};
constexpr uint8_t kAuxMark[] = {0xB0, 0x30, 0xC0};
constexpr uint8_t kInfoBlue[] = {30, 110, 200};

std::string TierButton(int32_t tier) {
  const std::string n = std::to_string(tier);
  return R"({ type: "framelayout", name: "promogameTierSelectorButton)" + n +
         R"(", layout_width: 200, layout_height: 64, layout_gravity: "left|top", layout_marginTop: )" +
         std::to_string(tier * 80) + R"(, children: [
      { type: "quad", name: "testGameTierPlate)" +
         n +
         R"(", color: [255, 232, 224, 200], touchable: true, layout_width: "match_parent",
        layout_height: "match_parent" },
      { type: "quad", name: "testGameTierCurrent)" +
         n +
         R"(", color: [255, 255, 176, 0], visible: false, layout_width: "match_parent",
        layout_height: 12, layout_gravity: "left|bottom" },
      { type: "text", name: "testGameTierTokens)" +
         n +
         R"(", font: "DejaVuSans-Bold", font_size: 24, color: [255, 20, 40, 24],
        layout_width: "wrap_content", layout_height: "wrap_content", layout_gravity: "right|center_vertical",
        layout_marginRight: 16 } ] })";
}

// The test game's definition for the running client: the asset set's fonts
// and two of the penalty's pictures, a game stage of one colour, the layout
// stage's header, info bar, three tier buttons and a play button, and an
// aux stage with a corner mark.
std::string Definition(const std::string& languages) {
  return R"({
  variables: {
    gameLangLocalizerAlias: "testgameTexts", gameAssetsGroupName: "testgame", gameLanguageFilesPath: ")" +
         languages + R"(", gameTitleLangId: "testgame.title", serverResponseTimeout: 10,
    stageTypeAuxPrefix: "stageTypeAux"
  },
  window: { size: [800, 600], min_size: [640, 480] },
  fonts: [
    { id: "DejaVuSans", file: "app:/assets/fonts/DejaVuSans.ttf" },
    { id: "DejaVuSans-Bold", file: "app:/assets/fonts/DejaVuSans-Bold.ttf" }
  ],
  textures: [
    { id: "testgame/info", file: "app:/assets/games/penalty/info_button.png", smoothing: true },
    { id: "testgame/close", file: "app:/assets/games/penalty/popup_close.png" }
  ],
  stagePromoGamePreloaderLandscape: [
    { type: "framelayout", name: "appLoadingScreen", layout_width: "match_parent", layout_height: "match_parent" }
  ],
  stageGameTypeLandscape: [
    { type: "framelayout", name: "promoGameStageTypeGameMainContainer", visible: false,
      layout_width: "match_parent", layout_height: "match_parent", children: [
      { type: "quad", name: "testGameGround", color: [255, 31, 122, 110], layout_width: "match_parent",
        layout_height: "match_parent" } ] }
  ],
  stageTypeLayoutLandscape: [
    { type: "framelayout", name: "promoGameHeader", layout_width: "match_parent", layout_height: 80,
      layout_gravity: "left|top", children: [
      { type: "quad", name: "testGameHeaderPlate", color: [255, 20, 32, 72], layout_width: "match_parent",
        layout_height: "match_parent" },
      { type: "image", name: "promoGameButtonExit", texture: "testgame/close", scaletype: "fitxy", touchable: true,
        layout_width: 48, layout_height: 48, layout_gravity: "right|top", layout_marginRight: 16,
        layout_marginTop: 16, children: [
        { type: "framelayout", name: "promoGameButtonExitTouchContainer", touchable: true,
          layout_width: "match_parent", layout_height: "match_parent" } ] },
      { type: "image", name: "promoGameButtonInfo", texture: "testgame/info", scaletype: "fitxy", touchable: true,
        layout_width: 48, layout_height: 48, layout_gravity: "right|top", layout_marginRight: 80,
        layout_marginTop: 16 },
      { type: "framelayout", name: "promoGameButtonMuteSounds", layout_width: 48, layout_height: 48,
        layout_gravity: "right|top", layout_marginRight: 144, layout_marginTop: 16 } ] },
    { type: "framelayout", name: "promogameInfobarCtrl", layout_width: 400, layout_height: 48,
      layout_gravity: "center_horizontal|bottom", layout_marginBottom: 20, children: [
      { type: "text", name: "promogameInfobarCtrlTextMessage", font: "DejaVuSans", font_size: 20,
        color: [255, 255, 255, 255], layout_width: "wrap_content", layout_height: "wrap_content",
        layout_gravity: "center" } ] },
    { type: "framelayout", name: "promogameTierSelector", layout_width: 200, layout_height: 224,
      layout_gravity: "left|center_vertical", layout_marginLeft: 24,
      tag: { tierButtonDef: { childrenPatterns: { touchableObject: "0", currentIndicator: "1",
                                                  textTokensCount: "2" } } },
      children: [ )" +
         TierButton(0) + ", " + TierButton(1) + ", " + TierButton(2) + R"( ] },
    { type: "quad", name: "testGameButtonPlay", color: [255, 46, 160, 67], touchable: true, layout_width: 160,
      layout_height: 64, layout_gravity: "right|center_vertical", layout_marginRight: 40 }
  ],
  stageTypeAuxLandscape: [
    { type: "framelayout", name: "testGameAuxLayer", layout_width: "match_parent", layout_height: "match_parent",
      children: [
      { type: "quad", name: "testGameAuxMark", color: [255, 176, 48, 192], layout_width: 40, layout_height: 40,
        layout_gravity: "right|bottom", layout_marginRight: 10, layout_marginBottom: 10 } ] }
  ]
})";
}

std::shared_ptr<CTestPromoGame> RunningTestGame() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CTestPromoGame>(module)) return game;
  }
  return nullptr;
}

tndpokerlib::CTndPokerPromotionGamesManager* GamesManager() {
  tndpokerlib::ITndPokerLibService* service = nullptr;
  if (!tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionGamesManagerGuid, &service)) return nullptr;
  return dynamic_cast<tndpokerlib::CTndPokerPromotionGamesManager*>(service);
}

// The promo-games container's count of the test game's tier; -1 without its record.
int32_t ContainerTokens(int32_t tier) {
  const auto services = tndpokerlib::TndGetPokerServiceContainer();
  auto* container = services ? tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPromoGamesContainerTable>(
                                   services->GetDataStore(), tndpokerlib::kPromoGamesContainerTableGuid)
                             : nullptr;
  tndpokerlib::ITndTokensTiersPromoGameTable* record = nullptr;
  if (!container || !container->GetGameTable(CTestPromoGame::kGameId, &record)) return -1;
  return record->GetTokensAvailable(tier);
}

std::string TokensText(CTestPromoGame& game, int32_t tier) {
  const auto shown = CX11ClientRun::FindShownOn(game, "testGameTierTokens" + std::to_string(tier));
  auto* field = dynamic_cast<libvint::CTextField*>(shown.object);
  return field != nullptr ? field->GetText().c_str() : "-";
}

// What one picture of the game's window shows, with the rects read with it.
struct SPicture {
  platform::gpu::SRgbaImage image;
  platform::SRect header{};
  platform::SRect info{};
  platform::SRect plates[3]{};
  platform::SRect play{};
  platform::SRect aux{};
  std::string tokens[3];
};

bool TakePicture(CX11ClientRun& run, CTestPromoGame& game, SPicture& out) {
  const auto plate = CX11ClientRun::FindShownOn(game, "testGameTierPlate0");
  const auto aux = CX11ClientRun::FindShownOn(game, "testGameAuxMark");
  if (plate.stage == nullptr || aux.stage == nullptr || !run.ClientRectOf(plate.stage, "promoGameHeader", out.header) ||
      !run.ClientRectOf(plate.stage, "promoGameButtonInfo", out.info) ||
      !run.ClientRectOf(plate.stage, "testGameButtonPlay", out.play) ||
      !run.ClientRectOf(aux.stage, "testGameAuxMark", out.aux)) {
    return false;
  }
  for (int32_t tier = 0; tier < 3; ++tier) {
    if (!run.ClientRectOf(plate.stage, "promogameTierSelectorButton" + std::to_string(tier), out.plates[tier]))
      return false;
    out.tokens[tier] = TokensText(game, tier);
  }
  if (!run.ServerShowsTheChange(plate.stage->GetWindow())) return false;
  out.image = run.ReadWindow(plate.stage->GetWindow());
  return out.image.width > 0;
}

int32_t Near(const SPicture& picture, const uint8_t (&colour)[3], const platform::SRect& area, int32_t tolerance = 8) {
  return CountNear(picture.image, colour[0], colour[1], colour[2], tolerance, area);
}

// In demo mode with the double's promotion games: the test game registered
// with the running client's games manager and opened by the lobby on 110270
// as a mini-games row's play button asks (on the second tier). It logs in at
// the double's promotion-game component over prosody, which gives it the
// tokens [3, 1, 0]; its own window, read back from the X server, shows the
// game stage's ground under the layout stage's header with the info
// button's picture, the tier buttons with their counts and the second
// tier's bar, and the aux stage's mark above both. An XTest click on its
// play button spends the second tier's token at the double: the bar moves
// to the first tier, and the game's 108729 reaches the promo-games
// container.
TEST(PromoGameWindowX11EndToEndTest, TheTestGameOpensFromTheLobbyLogsInAndPlaysAtTheDouble) {
  CTempDir dir;
  dir.WriteFile("lang/en_US.txt", R"({ testgame: { title: "Test game" } })");
  tndpokerlib::testing::STestPromoGameScript script;
  script.overXmpp = true;
  script.showsTiers = true;
  script.definitionPath = dir.WriteFile("testgame-Desktop.rdf", Definition(dir.Path() + "lang/"));
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t registered = -9;
  std::vector<int32_t> statesAtReady;
  std::vector<int32_t> statesAfterPlay;
  std::string title;
  platform::SSize windowSize{};
  int32_t containerBefore = -1;
  int32_t containerAfter = -1;
  SPicture ready;
  SPicture played;
  std::shared_ptr<CTestPromoGame> game;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    const auto history = [&] {
      return std::vector<int32_t>{game->GetStateBeforePrevious(), game->GetPreviousState(), game->GetState()};
    };
    switch (step) {
      case 0: {
        tndpokerlib::CTndPokerPromotionGamesManager* manager = GamesManager();
        if (frames < 120 || manager == nullptr) return deadline.Passed();
        registered = manager->RegisterGame(CTestPromoGame::kGameId, CTestPromoGame::kGameId,
                                           [&script] { return new CTestPromoGame(&script); });
        // The game's campaign, as the component announces it, for the container to keep its tokens.
        run.Client().Double().SendToClient(
            "promogame@poker.localhost",
            R"({"tags": ["promoInfo"], "payLoad": {"testgame": {"tiers": [{}, {}, {}]}}})");
        run.Client().Double().SendToClient(
            "promogame@poker.localhost",
            R"({"tags": ["promogameupdate"], "payLoad": {"testgame": {"tokensAvailable": [3, 1, 0]}}})");
        return next();
      }
      case 1: {
        if (ContainerTokens(1) != 1) return late;
        containerBefore = ContainerTokens(1);
        CTndVariant data;
        data.SetKey("promoGameId", CTestPromoGame::kGameId);
        CTndVariant tier;
        tier.SetKey("tier", 1);
        data.SetKey("promoGameData", tier);
        tndpokerlib::TndPostPromotionToEveryWindow(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME, data);
        return next();
      }
      case 2:
        game = RunningTestGame();
        if (!game || game->IsLoading() || game->GetState() != Game::kStateReady || frames - stepAt < 30) return late;
        statesAtReady = history();
        return next();
      case 3: {
        if (frames - stepAt < 30 || !TakePicture(run, *game, ready)) return late;
        libvint::IWindow* window = CX11ClientRun::FindShownOn(*game, "promoGameHeader").stage->GetWindow();
        title = run.ServerTitle(window);
        windowSize = run.ServerClientSize(window);
        return next();
      }
      case 4:
        if (!run.ClickShownOn(*game, CTestPromoGame::kPlayButtonName)) return late;
        return next();
      case 5:
        if (game->GetState() != Game::kStateAfterPlay || frames - stepAt < 30) return late;
        statesAfterPlay = history();
        return next();
      default:
        if (ContainerTokens(1) != 0 && !late) return false;
        containerAfter = ContainerTokens(1);
        return TakePicture(run, *game, played) || late;
    }
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(registered, 0);
  ASSERT_GT(ready.image.width, 0) << "the game never showed ready (step " << step << ", state "
                                  << (game ? game->GetState() : -1) << ")\n"
                                  << run.Client().Log().substr(0, 4000);
  std::cout << "test game: " << CX11ClientRun::SavePng("promo_game_window.png", ready.image) << "\n";
  EXPECT_EQ(title, "Test game");
  EXPECT_EQ(windowSize.width, 800);
  EXPECT_EQ(windowSize.height, 600);
  EXPECT_EQ(statesAtReady, (std::vector<int32_t>{Game::kStateLoggingIn, Game::kStateLoginOk, Game::kStateReady}));

  // The three stages in their levels: the ground under the header, the aux mark over the ground.
  platform::SRect below = ready.header;
  below.top = ready.header.bottom + 10;
  below.bottom = below.top + 40;
  EXPECT_GT(Near(ready, kGround, below), below.Width() * 30) << "the game stage's ground";
  EXPECT_GT(Near(ready, kHeader, ready.header), ready.header.Width() * 40) << "the layout stage's header";
  EXPECT_GT(Near(ready, kInfoBlue, ready.info, 16), ready.info.Width() * ready.info.Height() / 3)
      << "the info button's disc";
  EXPECT_GT(Near(ready, kAuxMark, ready.aux), 40 * 40 * 3 / 4) << "the aux stage's mark";
  EXPECT_GT(Near(ready, kPlay, ready.play), 160 * 64 * 3 / 4) << "the play button";
  // The tier buttons: the double's counts, the launch tier's bar, the tier without tokens faded.
  EXPECT_EQ(ready.tokens[0], "3");
  EXPECT_EQ(ready.tokens[1], "1");
  EXPECT_EQ(ready.tokens[2], "0");
  for (int32_t tier = 0; tier < 3; ++tier) {
    SCOPED_TRACE(tier);
    EXPECT_EQ(Near(ready, kPlate, ready.plates[tier]) > 200 * 40, tier < 2) << "the plate at full strength";
    EXPECT_EQ(Near(ready, kCurrent, ready.plates[tier]) > 200 * 8, tier == 1) << "the selected tier's bar";
  }
  EXPECT_EQ(Near(ready, kGround, ready.plates[2]), 0) << "the faded plate still shows";

  ASSERT_GT(played.image.width, 0) << "no picture after the play (step " << step << ", state "
                                   << (game ? game->GetState() : -1) << ")";
  std::cout << "after the play: " << CX11ClientRun::SavePng("promo_game_window_played.png", played.image) << "\n";
  EXPECT_EQ(statesAfterPlay, (std::vector<int32_t>{Game::kStatePlaySent, Game::kStatePlayOk, Game::kStateAfterPlay}));
  for (int32_t tier = 0; tier < 3; ++tier) {
    SCOPED_TRACE(tier);
    EXPECT_EQ(Near(played, kCurrent, played.plates[tier]) > 200 * 8, tier == 0) << "the tier without tokens let go";
  }
  EXPECT_EQ(played.tokens[0], "3");
  EXPECT_EQ(played.tokens[1], "0") << "the emptied tier says so";
  EXPECT_EQ(Near(played, kPlate, played.plates[1]), 0) << "and is faded";
  EXPECT_EQ(containerBefore, 1);
  EXPECT_EQ(containerAfter, 0) << "the game's tokens reached the container";

  // The double saw the login, then the play on the launch tier, from the test game.
  const CTndVariant received =
      tndpokerlib::testing::ParseJson(run.Client().Double().Received("kind=xmpp&to=promogame@poker.localhost", 2));
  std::vector<std::string> actions;
  for (size_t i = 0; i < received.Count(); ++i) {
    const CTndVariant& request = TndRecord::Element(received, i);
    const CTndVariant& params = TndRecord::Member(request, "params");
    if (TndRecord::Text(TndRecord::Member(params, "gameId")) != CTestPromoGame::kGameId) continue;
    actions.emplace_back(TndRecord::Text(TndRecord::Member(request, "action")).c_str());
    if (actions.back() == "play") {
      EXPECT_EQ(TndRecord::Member(params, "tier").ToInt32(), 1);
    }
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"login", "play"}));
}

}  // namespace
