#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "minigames/pokerflips/lumora_flips_prize_ladder_ctrl.h"
#include "minigames/pokerflips/poker_flips_game_info_popup.h"
#include "minigames/pokerflips/poker_flips_main_prize_win_ani_ctrl.h"
#include "minigames/pokerflips/poker_flips_prize_win_confirmation_popup.h"
#include "minigames/pokerflips/poker_flips_prize_ladder_ctrl.h"
#include "minigames/pokerflips/poker_flips_prize_table_ctrl.h"
#include "minigames/pokerflips/poker_flips_prize_table_ctrl_list_data_provider.h"
#include "minigames/pokerflips/poker_flips_promotion_game.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/poker_playing_card_3d.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/poker_card_deck.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/minigames/pokerflips/flips_definition_without_ladder.h"

namespace {

using tandu_pokerflips::CTndPokerFlipsPrizeLadderCtrl;
using tandu_pokerflips::CTndPokerFlipsPromotionGame;

// The equity labels' leading and trailing colours (assets/games/pokerflips/pokerflips-Desktop.rdf).
constexpr uint8_t kLeading[] = {0x7E, 0x9F, 0x10};
constexpr uint8_t kTrailing[] = {0xF1, 0x4B, 0x2F};
// The ladder's ticket colours (assets/games/pokerflips/pokerflips_assets.rdfi).
constexpr uint8_t kTicketTop[] = {0xF2, 0xB6, 0x32};
constexpr uint8_t kTicketWon[] = {0x6C, 0xCB, 0x5F};
// The check box's tick (tools/pokerflipsart).
constexpr uint8_t kTick[] = {40, 150, 60};
// The top prize's star (tools/pokerflipsart).
constexpr uint8_t kStar[] = {214, 168, 40};
// The ring of the villain to beat and the mask behind a villain's avatar (tools/pokerflipsart).
constexpr uint8_t kRing[] = {214, 168, 40};
constexpr uint8_t kMask[] = {60, 60, 60};

// The header's info button's disc (tools/penaltyart) and the tier buttons' dark texts (pokerflips_layout.rdfi).
constexpr uint8_t kInfoBlue[] = {30, 110, 200};
constexpr uint8_t kTierText[] = {20, 40, 24};

// The plain strip left of a ticket's texts, half way down.
platform::SRect TicketStrip(const platform::SRect& ticket) {
  const int32_t width = ticket.right - ticket.left;
  const int32_t height = ticket.bottom - ticket.top;
  return {ticket.left + width / 12, ticket.top + height * 2 / 5, ticket.left + width / 5, ticket.top + height * 3 / 5};
}

int32_t Area(const platform::SRect& rect) { return (rect.right - rect.left) * (rect.bottom - rect.top); }

bool Overlap(const platform::SRect& a, const platform::SRect& b) {
  if (Area(a) <= 0 || Area(b) <= 0) return false;
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What the game's window shows around the table at a decision: the tier
// buttons' names and tokens, the header's info button and the status text,
// with the parts of the table the status must leave uncovered.
struct SWindowParts {
  std::string labels[3];
  std::string tokens;
  platform::SRect tier0{};
  platform::SRect info{};
  platform::SRect status{};
  std::string statusText;
  platform::SRect playerSeat{};
  platform::SRect villains{};
};

std::string ShownText(CTndPokerFlipsPromotionGame& game, const std::string& name) {
  auto* field = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownOn(game, name).object);
  return field != nullptr ? field->GetText().c_str() : "";
}

bool ReadWindowParts(CX11ClientRun& run, CTndPokerFlipsPromotionGame& game, SWindowParts& parts) {
  const auto layout = CX11ClientRun::FindShownOn(game, "promoGameHeader");
  const auto table = CX11ClientRun::FindShownOn(game, "pokerflipsPlayerSeat");
  if (layout.stage == nullptr || table.stage == nullptr ||
      !run.ClientRectOf(layout.stage, "promogameTierSelectorButton0", parts.tier0) ||
      !run.ClientRectOf(layout.stage, "promoGameButtonInfo", parts.info) ||
      !run.ClientRectOf(layout.stage, "promogameInfobarCtrlTextMessage", parts.status) ||
      !run.ClientRectOf(table.stage, "pokerflipsPlayerSeat", parts.playerSeat)) {
    return false;
  }
  run.ClientRectOf(layout.stage, "lumoraflipsVillainsBar", parts.villains);
  for (int32_t i = 0; i < 3; ++i) {
    parts.labels[i] = ShownText(game, "pokerflipsTierButton" + std::to_string(i) + "Label");
  }
  parts.tokens = ShownText(game, "pokerflipsTierButton0Tokens");
  parts.statusText = ShownText(game, "promogameInfobarCtrlTextMessage");
  return !parts.statusText.empty();
}

void ExpectWindowParts(const platform::gpu::SRgbaImage& picture, const SWindowParts& parts) {
  EXPECT_EQ(parts.labels[0] + "/" + parts.labels[1] + "/" + parts.labels[2], "Bronze/Silver/Gold")
      << "the tiers' names";
  EXPECT_FALSE(parts.tokens.empty()) << "the first tier's tokens";
  EXPECT_GT(CountNear(picture, kTierText[0], kTierText[1], kTierText[2], 24, parts.tier0), 60)
      << "the first tier's name and tokens drawn on its plate";
  EXPECT_GT(CountNear(picture, kInfoBlue[0], kInfoBlue[1], kInfoBlue[2], 16, parts.info), Area(parts.info) / 3)
      << "the info button's picture";
  EXPECT_FALSE(Overlap(parts.status, parts.playerSeat)) << "\"" << parts.statusText << "\" over the player's seat";
  EXPECT_FALSE(Overlap(parts.status, parts.villains)) << "\"" << parts.statusText << "\" over the villains";
  EXPECT_GE(parts.status.left, 0) << "the status inside the window";
  EXPECT_LE(parts.status.bottom, picture.height) << "the status inside the window";
}

std::shared_ptr<CTndPokerFlipsPromotionGame> RunningFlips() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return nullptr;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    if (auto game = std::dynamic_pointer_cast<CTndPokerFlipsPromotionGame>(module)) return game;
  }
  return nullptr;
}

// In demo mode with the double's promotion games: the lobby opens poker
// flips as the mini-games page's play button asks it to, then in the game's
// own window Play by XTest; the double deals a won hand, which the game
// reveals street by street to the showdown, read back from the X server
// with the cards on the felt, both seats' equity and the winning cards lit;
// then Collect by XTest,
// its question answered, and the prize in the prize-win popup, whose close
// button brings the ready state back.
TEST(PokerFlipsGameX11EndToEndTest, AHandIsDealtWonAndCollectedByClicksInTheGamesWindow) {
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::SRect table{};
  platform::SRect playerEquity{};
  platform::SRect houseEquity{};
  platform::gpu::SRgbaImage picture;
  std::shared_ptr<CTndPokerFlipsPromotionGame> game;
  std::string prizeBox;
  platform::gpu::SRgbaImage prizePicture;
  platform::SRect line{};
  // Per card of the deck (player, house, player, house, then the board): lit at the showdown.
  std::string lit;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    switch (step) {
      case 0: {
        // What the mini-games page's play button posts.
        if (frames < 120) return false;
        CTndVariant gameData;
        gameData.SetKey("tier", CTndVariant(0));
        CTndVariant open;
        open.SetKey("promoGameId", "pokerflips");
        open.SetKey("promoGameData", gameData);
        stage->GetWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME, open);
        return next();
      }
      case 1:
        game = RunningFlips();
        if (!game || game->IsLoading() || game->GetState() != CTndPokerFlipsPromotionGame::kStateReady ||
            frames - stepAt < 30) {
          return late;
        }
        // The first showing's information popup would cover the board.
        if (game->GetInfoPopup() && game->GetInfoPopup()->IsShown()) {
          run.ClickShownOn(*game, "pokerflipsGameInfoPopupButtonClose");
          stepAt = frames;
          deadline.Restart();
          return false;
        }
        if (!run.ClickShownOn(*game, "pokerflipsButtonPlay")) return late;
        step = 5;
        stepAt = frames;
        deadline.Restart();
        return false;
      case 5: {
        if (game->GetState() != CTndPokerFlipsPromotionGame::kStateShowdown || frames - stepAt < 30) {
          return deadline.Passed();
        }
        const auto shown = CX11ClientRun::FindShownOn(*game, "pokerflipsTable");
        if (shown.stage == nullptr || !game->GetCardDeck() ||
            !run.ClientRectOf(shown.stage, "pokerflipsTable", table) ||
            !run.ClientRectOf(shown.stage, "pokerflipsPlayerSeatAIEIndicator", playerEquity) ||
            !run.ClientRectOf(shown.stage, "pokerflipsDealerSeatAIEIndicator", houseEquity) ||
            !run.ServerShowsTheChange(shown.stage->GetWindow())) {
          return late;
        }
        picture = run.ReadWindow(shown.stage->GetWindow());
        for (const auto& card : game->GetCardDeck()->GetCards()) lit += card->IsHighlighted() ? "1" : "0";
        return next();
      }
      case 6:
        if (game->GetState() != CTndPokerFlipsPromotionGame::kStateDecision || frames - stepAt < 30 ||
            !run.ClickShownOn(*game, "pokerflipsButtonCollect")) {
          return deadline.Passed();
        }
        return next();
      case 7:
        if (frames - stepAt < 30 || !run.ClickShownOn(*game, "pokerflipsMsgBoxButton0")) return late;
        return next();
      case 8: {
        if (game->GetState() != CTndPokerFlipsPromotionGame::kStateCashoutOk || frames - stepAt < 30) return late;
        const auto text = CX11ClientRun::FindShownOn(*game, "pokerflipsPrizeWinPopupTextTicketSingleValue");
        auto* field = dynamic_cast<libvint::CTextField*>(text.object);
        if (field == nullptr || !run.ClientRectOf(text.stage, "pokerflipsPrizeWinPopupNormalPrizeAuxDelimiter", line) ||
            !run.ServerShowsTheChange(text.stage->GetWindow())) {
          return late;
        }
        prizeBox = field->GetText().c_str();
        prizePicture = run.ReadWindow(text.stage->GetWindow());
        if (!run.ClickShownOn(*game, "pokerflipsPrizeWinPopupButtonClose")) return late;
        return next();
      }
      default:
        break;
    }
    return game->GetState() == CTndPokerFlipsPromotionGame::kStateReady || late;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << "no showdown (step " << step << ")\n" << run.Client().Log().substr(0, 4000);
  std::cout << "poker flips game: " << CX11ClientRun::SavePng("pokerflips_game.png", picture) << "\n";
  // The river gave the player the whole pot: 100% leading, 0% trailing.
  EXPECT_GT(CountNear(picture, kLeading[0], kLeading[1], kLeading[2], 16, playerEquity), 100) << "the player leads";
  EXPECT_GT(CountNear(picture, kTrailing[0], kTrailing[1], kTrailing[2], 16, houseEquity), 100) << "the house trails";
  EXPECT_EQ(lit, "101000111") << "the winning cards the double sent in mixed case";
  // The middle of the felt, where the board lies: the cards' white faces.
  const int32_t width = table.right - table.left;
  const int32_t height = table.bottom - table.top;
  const platform::SRect board{table.left + width * 3 / 10, table.top + height * 35 / 100, table.left + width * 7 / 10,
                              table.top + height * 65 / 100};
  EXPECT_GT(CountNear(picture, 0xFF, 0xFF, 0xFF, 24, board), 1500) << "the board's cards";
  // Left of the table and the tier buttons: the background's felt (tools/pokerflipsart).
  const platform::SRect room{2, table.top + height / 4, 20, table.top + height * 3 / 4};
  EXPECT_GT(CountNear(picture, 8, 58, 32, 16, room), Area(room) * 3 / 4) << "the background's felt";
  ASSERT_GT(prizePicture.width, 0) << "no prize shown (step " << step << ")";
  std::cout << "poker flips prize: " << CX11ClientRun::SavePng("pokerflips_prize_win_popup.png", prizePicture) << "\n";
  EXPECT_EQ(prizeBox, "5 EUR") << "the prize collected, in one row";
  EXPECT_GT(CountNear(prizePicture, 0xDC, 0xE4, 0xEC, 8, line), (line.right - line.left) / 2) << "the plain line";
  EXPECT_EQ(step, 9) << "collected by the question's first button, closed by the popup's";
  EXPECT_EQ(game->GetState(), CTndPokerFlipsPromotionGame::kStateReady) << "ready again";
}

// In demo mode with the double's promotion games: poker flips opened as the
// mini-games page's play button asks; its information popup, first shown,
// checked and unchecked by clicks on its check box and closed by its
// button; then three hands played by XTest clicks on Play, all won by the
// double's default outcome. The ladder beside the table climbs with them,
// read back from the X server once its tweens have ended after the second:
// the two lowest tickets in the won colour, the top prize's in its own. The
// third wins the top prize: the celebration with the gold ticket, dismissed
// by a click once the ticket has arrived, then the prize-win popup with the
// top prize's star, closed by its button, and the ready state again.
TEST(PokerFlipsGameX11EndToEndTest, TheLadderClimbsToTheTopPrizeByClicks) {
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::shared_ptr<CTndPokerFlipsPromotionGame> game;
  platform::gpu::SRgbaImage picture;
  SWindowParts parts;
  std::vector<platform::SRect> tickets;
  int32_t firstWon = -2;
  platform::gpu::SRgbaImage popupPicture;
  platform::SRect checkBox{};
  platform::gpu::SRgbaImage celebration;
  platform::SRect topTicket{};
  platform::gpu::SRgbaImage topPrizePopup;
  platform::SRect star{};
  std::string topPrizeText;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    const bool late = deadline.Passed();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      deadline.Restart();
      return false;
    };
    if (step == 0) {
      if (frames < 120) return false;
      CTndVariant gameData;
      gameData.SetKey("tier", CTndVariant(0));
      CTndVariant open;
      open.SetKey("promoGameId", "pokerflips");
      open.SetKey("promoGameData", gameData);
      lobby->GetMainStage()->GetWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME, open);
      return next();
    }
    if (!game) game = RunningFlips();
    CTndPokerFlipsPrizeLadderCtrl* ladder = game ? game->GetPrizeLadder() : nullptr;
    if (!game || game->IsLoading() || ladder == nullptr || frames - stepAt < 30) return late;
    const int32_t state = game->GetState();
    const int32_t won = ladder->GetHighestWonLevel() + 1;
    tandu_pokerflips::CTndPokerFlipsGameInfoPopup* popup = game->GetInfoPopup();
    switch (step) {
      case 1:
        if (popup == nullptr || !popup->IsShown() ||
            !run.ClickShownOn(*game, "pokerflipsGameInfoPopupCheckBox", 0.05f)) {
          return late;
        }
        return next();
      case 2: {
        const auto shown = CX11ClientRun::FindShownOn(*game, "pokerflipsGameInfoPopup");
        if (!popup->IsCheckBoxChecked() || shown.stage == nullptr ||
            !run.ClientRectOf(shown.stage, "pokerflipsGameInfoPopupCheckBox", checkBox, 0) ||
            !run.ServerShowsTheChange(shown.stage->GetWindow())) {
          return late;
        }
        popupPicture = run.ReadWindow(shown.stage->GetWindow());
        // Unchecked again, so that the next run is shown it too.
        if (!run.ClickShownOn(*game, "pokerflipsGameInfoPopupCheckBox", 0.05f)) return late;
        return next();
      }
      case 3:
        if (popup->IsCheckBoxChecked() || !run.ClickShownOn(*game, "pokerflipsGameInfoPopupButtonClose")) {
          return late;
        }
        return next();
      default:
        break;
    }
    // Play at the ready state, then again at the decision after the first win.
    if (step <= 5) {
      const bool due = step == 4 ? !popup->IsShown() && state == CTndPokerFlipsPromotionGame::kStateReady && won == 0
                                 : state == CTndPokerFlipsPromotionGame::kStateDecision && won == 1;
      if (!due || !run.ClickShownOn(*game, "pokerflipsButtonPlay")) return late;
      return next();
    }
    if (step == 6) {
      if (state != CTndPokerFlipsPromotionGame::kStateDecision || won != 2 || ladder->IsAnimating()) return late;
      const auto shown = CX11ClientRun::FindShownOn(*game, "pokerflipsPrizeLadderCtrl");
      if (shown.stage == nullptr || !ReadWindowParts(run, *game, parts) ||
          !run.ServerShowsTheChange(shown.stage->GetWindow())) {
        return late;
      }
      tickets.clear();
      for (int32_t i = 0; i < ladder->GetItemCount(); ++i) {
        platform::SRect rect{};
        if (!run.ClientRectOfObject(shown.stage, ladder->GetItem(i), rect)) return late;
        tickets.push_back(rect);
      }
      firstWon = ladder->GetFirstWonItem();
      picture = run.ReadWindow(shown.stage->GetWindow());
      // The third hand wins the top prize.
      if (!run.ClickShownOn(*game, "pokerflipsButtonPlay")) return late;
      return next();
    }
    tandu_pokerflips::CTndPokerFlipsMainPrizeWinAniCtrl* win = game->GetMainPrizeWin();
    if (step == 7) {
      // Once its ticket has arrived the celebration takes a click anywhere.
      if (state != CTndPokerFlipsPromotionGame::kStateMainPrizeWon || win == nullptr || !win->IsTouchQuadTouchable()) {
        return late;
      }
      const auto shown = CX11ClientRun::FindShownOn(*game, "pokerflipsMainPrizeWinCtrlAnimationTicket");
      if (shown.stage == nullptr ||
          !run.ClientRectOf(shown.stage, "pokerflipsMainPrizeWinCtrlAnimationTicket", topTicket) ||
          !run.ServerShowsTheChange(shown.stage->GetWindow())) {
        return late;
      }
      celebration = run.ReadWindow(shown.stage->GetWindow());
      if (!run.ClickShownOn(*game, "pokerflipsMainPrizeWinCtrlTouchQuad", 0.2f)) return late;
      return next();
    }
    if (step == 8) {
      if (state != CTndPokerFlipsPromotionGame::kStateCashoutOk || !game->GetPrizeWinPopup()->IsShown()) return late;
      const auto shown = CX11ClientRun::FindShownOn(*game, "pokerflipsPrizeWinPopupTopPrizeImage");
      if (shown.stage == nullptr || !run.ClientRectOf(shown.stage, "pokerflipsPrizeWinPopupTopPrizeImage", star) ||
          !run.ServerShowsTheChange(shown.stage->GetWindow())) {
        return late;
      }
      topPrizePopup = run.ReadWindow(shown.stage->GetWindow());
      auto* field = dynamic_cast<libvint::CTextField*>(
          CX11ClientRun::FindShownOn(*game, "pokerflipsPrizeWinPopupTextTicketMainPrize").object);
      topPrizeText = field != nullptr ? field->GetText().c_str() : "";
      if (!run.ClickShownOn(*game, "pokerflipsPrizeWinPopupButtonClose")) return late;
      return next();
    }
    return state == CTndPokerFlipsPromotionGame::kStateReady || late;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << "no second decision (step " << step << ")\n" << run.Client().Log().substr(0, 4000);
  ASSERT_GT(popupPicture.width, 0);
  std::cout << "poker flips information: " << CX11ClientRun::SavePng("pokerflips_info_popup.png", popupPicture) << "\n";
  EXPECT_GT(CountNear(popupPicture, kTick[0], kTick[1], kTick[2], 12, checkBox), 20) << "the tick of the checked box";
  std::cout << "poker flips ladder: " << CX11ClientRun::SavePng("pokerflips_ladder.png", picture) << "\n";
  ExpectWindowParts(picture, parts);
  EXPECT_EQ(parts.statusText, "You won! Flip again or collect your prize");
  ASSERT_EQ(tickets.size(), 3u) << "tier 0's three levels";
  EXPECT_EQ(firstWon, 1) << "two levels won";
  const struct {
    int32_t ticket;
    const uint8_t* colour;
    const char* what;
  } expected[] = {{0, kTicketTop, "the top prize"}, {1, kTicketWon, "level 2, just won"}, {2, kTicketWon, "level 1"}};
  for (const auto& e : expected) {
    const platform::SRect strip = TicketStrip(tickets[static_cast<size_t>(e.ticket)]);
    EXPECT_GT(CountNear(picture, e.colour[0], e.colour[1], e.colour[2], 8, strip), Area(strip) * 3 / 4) << e.what;
  }
  ASSERT_GT(celebration.width, 0) << "no celebration (step " << step << ")";
  std::cout << "poker flips top prize: " << CX11ClientRun::SavePng("pokerflips_main_prize.png", celebration) << "\n";
  EXPECT_GT(CountNear(celebration, kTicketTop[0], kTicketTop[1], kTicketTop[2], 8, TicketStrip(topTicket)),
            Area(TicketStrip(topTicket)) * 3 / 4)
      << "the top prize's gold ticket";
  ASSERT_GT(topPrizePopup.width, 0) << "no prize after the celebration (step " << step << ")";
  std::cout << "poker flips top prize popup: "
            << CX11ClientRun::SavePng("pokerflips_top_prize_popup.png", topPrizePopup) << "\n";
  EXPECT_GT(CountNear(topPrizePopup, kStar[0], kStar[1], kStar[2], 8, star), Area(star) / 4) << "the top prize's star";
  EXPECT_EQ(topPrizeText, "Ticket") << "the top prize's first row, after the finish's reply";
  EXPECT_EQ(step, 9) << "dismissed by a click, the popup closed by its button";
  EXPECT_EQ(game->GetState(), CTndPokerFlipsPromotionGame::kStateReady);
}

// Poker flips in demo mode with a definition that has no ladder, put in the
// user's cache before the game opens: the layout's prize table stands in,
// the top prize above the list of tier 0's two lower levels. Two hands won
// by XTest clicks on Play fill both rows, read back from the X server once
// their animations have ended: both tickets in the won colour, the top
// prize's in its own, with the gold line that says the next flip plays for it.
TEST(PokerFlipsGameX11EndToEndTest, WithoutALadderThePrizeTableFillsAsHandsAreWonByClicks) {
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  bool cached = false;
  std::shared_ptr<CTndPokerFlipsPromotionGame> game;
  platform::gpu::SRgbaImage picture;
  std::vector<platform::SRect> rows;
  platform::SRect topPrize{};
  platform::SRect separators{};
  std::string topPrizeText;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    const bool late = deadline.Passed();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      deadline.Restart();
      return false;
    };
    if (step == 0) {
      if (frames < 120) return false;
      // The user's folders are the run's from here on.
      cached = flipstest::CacheFlipsDefinitionWithoutLadder();
      if (!cached) return true;
      CTndVariant gameData;
      gameData.SetKey("tier", CTndVariant(0));
      CTndVariant open;
      open.SetKey("promoGameId", "pokerflips");
      open.SetKey("promoGameData", gameData);
      lobby->GetMainStage()->GetWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME, open);
      return next();
    }
    if (!game) game = RunningFlips();
    tandu_pokerflips::CTndPokerFlipsPrizeTableCtrl* table = game ? game->GetPrizeTable() : nullptr;
    if (!game || game->IsLoading() || table == nullptr || frames - stepAt < 30) return late;
    const int32_t state = game->GetState();
    const auto& states = table->GetProvider()->GetRowStates();
    int32_t filled = 0;
    for (const auto& row : states) filled += row.ticketProgress == 1.0f && !row.ticketRunning ? 1 : 0;
    tandu_pokerflips::CTndPokerFlipsGameInfoPopup* popup = game->GetInfoPopup();
    if (popup != nullptr && popup->IsShown()) {
      run.ClickShownOn(*game, "pokerflipsGameInfoPopupButtonClose");
      stepAt = frames;
      deadline.Restart();
      return false;
    }
    if (step <= 2) {
      const bool due = step == 1 ? state == CTndPokerFlipsPromotionGame::kStateReady
                                 : state == CTndPokerFlipsPromotionGame::kStateDecision && filled == 1;
      if (!due || !run.ClickShownOn(*game, "pokerflipsButtonPlay")) return late;
      return next();
    }
    if (state != CTndPokerFlipsPromotionGame::kStateDecision || filled != 2) return late;
    const auto shown = CX11ClientRun::FindShownOn(*game, "pokerflipsPrizeTableCtrl");
    const tandu_pokerflips::CTndPokerFlipsPrizeTableCtrl::SPrizeTableDisplayObjects* set = table->GetCurrentSet();
    if (shown.stage == nullptr || set == nullptr || set->prizesList == nullptr ||
        !run.ClientRectOf(shown.stage, "pokerflipsPrizeTableCtrlMainPrizeContainer", topPrize) ||
        !run.ClientRectOf(shown.stage, "pokerflipsPrizeTableCtrlAnimationMainPrizeSeparators", separators) ||
        !run.ServerShowsTheChange(shown.stage->GetWindow())) {
      return late;
    }
    rows.clear();
    {
      libvint::CDisplayObject& stageObject = dynamic_cast<libvint::CDisplayObject&>(shown.stage->GetStageObject());
      stageObject.Lock();
      for (int32_t i = 0; i < set->prizesList->GetNumChildren(); ++i) {
        platform::SRect rect{};
        if (run.ClientRectOfObject(shown.stage, set->prizesList->GetChildAt(i).get(), rect)) rows.push_back(rect);
      }
      stageObject.Unlock();
    }
    topPrizeText = ShownText(*game, "pokerflipsPrizeTableCtrlTextMainPrize");
    picture = run.ReadWindow(shown.stage->GetWindow());
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(cached) << "the definition without its ladder";
  ASSERT_GT(picture.width, 0) << "no second decision (step " << step << ")\n" << run.Client().Log().substr(0, 4000);
  std::cout << "poker flips prize table: " << CX11ClientRun::SavePng("pokerflips_prize_table_x11.png", picture) << "\n";
  EXPECT_EQ(game->GetPrizeLadder(), nullptr);
  EXPECT_EQ(topPrizeText, "Ticket\n50 EUR");
  ASSERT_EQ(rows.size(), 2u) << "tier 0's levels below the top prize";
  for (size_t row = 0; row < rows.size(); ++row) {
    const platform::SRect strip = TicketStrip(rows[row]);
    EXPECT_GT(CountNear(picture, kTicketWon[0], kTicketWon[1], kTicketWon[2], 8, strip), Area(strip) / 2)
        << "level " << 2 - row << " won";
  }
  const platform::SRect topStrip = TicketStrip(topPrize);
  EXPECT_GT(CountNear(picture, kTicketTop[0], kTicketTop[1], kTicketTop[2], 8, topStrip), Area(topStrip) / 2)
      << "the top prize, not yet won";
  EXPECT_GT(CountNear(picture, kTicketTop[0], kTicketTop[1], kTicketTop[2], 40, separators), Area(separators) / 4)
      << "the gold line under it: the next flip plays for it";
}

// Lumora flips in demo mode: one hand won by an XTest click on Play; the
// villains bar shows tier 0's three villains with the avatars the double
// serves (5209 to 5207), the next one to beat ringed in gold.
TEST(PokerFlipsGameX11EndToEndTest, LumoraFlipsShowsItsVillainsWithTheDoublesAvatars) {
  CX11ClientRun run({"--promo-games"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::shared_ptr<CTndPokerFlipsPromotionGame> game;
  platform::gpu::SRgbaImage picture;
  platform::SRect current{};
  platform::SRect avatar{};
  SWindowParts parts;
  std::vector<uint32_t> ids;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    const int32_t frames = run.Client().Frames();
    const bool late = deadline.Passed();
    if (step == 0) {
      if (frames < 120) return false;
      CTndVariant gameData;
      gameData.SetKey("tier", CTndVariant(0));
      CTndVariant open;
      open.SetKey("promoGameId", "lumoraflips");
      open.SetKey("promoGameData", gameData);
      lobby->GetMainStage()->GetWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME, open);
      ++step;
      stepAt = frames;
      deadline.Restart();
      return false;
    }
    if (!game) game = RunningFlips();
    auto* ladder =
        game ? dynamic_cast<tandu_pokerflips::CTndLumoraFlipsPrizeLadderCtrl*>(game->GetPrizeLadder()) : nullptr;
    if (!game || game->IsLoading() || ladder == nullptr || frames - stepAt < 30) return late;
    const int32_t state = game->GetState();
    if (step == 1) {
      if (game->GetInfoPopup() && game->GetInfoPopup()->IsShown()) {
        run.ClickShownOn(*game, "pokerflipsGameInfoPopupButtonClose");
        stepAt = frames;
        deadline.Restart();
        return false;
      }
      if (state != CTndPokerFlipsPromotionGame::kStateReady || !run.ClickShownOn(*game, "pokerflipsButtonPlay")) {
        return late;
      }
      ++step;
      stepAt = frames;
      deadline.Restart();
      return false;
    }
    if (state != CTndPokerFlipsPromotionGame::kStateDecision || ladder->IsAnimating()) return late;
    ids.clear();
    for (int32_t i = 0; i < ladder->GetItemCount(); ++i) {
      const auto* villain = ladder->GetVillain(i);
      ids.push_back(villain && villain->villainAvatar ? villain->villainAvatar->GetAvatarId() : 0);
    }
    // Each avatar's picture arrived from the double.
    if (ids != std::vector<uint32_t>{5209, 5208, 5207}) return late;
    const auto shown = CX11ClientRun::FindShownOn(*game, "lumoraflipsVillainsBar");
    if (shown.stage == nullptr ||
        !run.ClientRectOfObject(shown.stage, ladder->GetVillain(1)->currentLevelHighlight, current) ||
        !run.ClientRectOfObject(shown.stage, ladder->GetVillain(1)->villainAvatar, avatar) ||
        !ReadWindowParts(run, *game, parts) || !run.ServerShowsTheChange(shown.stage->GetWindow())) {
      return late;
    }
    picture = run.ReadWindow(shown.stage->GetWindow());
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << "no villains (step " << step << ", avatars " << ids.size() << ")\n"
                              << run.Client().Log().substr(0, 4000);
  std::cout << "lumora flips villains: " << CX11ClientRun::SavePng("lumoraflips_ladder.png", picture) << "\n";
  EXPECT_GT(CountNear(picture, kRing[0], kRing[1], kRing[2], 16, current), 100) << "the villain to beat, ringed";
  const platform::SRect middle{
      avatar.left + (avatar.right - avatar.left) / 4, avatar.top + (avatar.bottom - avatar.top) / 4,
      avatar.right - (avatar.right - avatar.left) / 4, avatar.bottom - (avatar.bottom - avatar.top) / 4};
  EXPECT_LT(CountNear(picture, kMask[0], kMask[1], kMask[2], 6, middle), Area(middle) / 4)
      << "the avatar's picture over its disc";
  EXPECT_GT(parts.villains.right, parts.villains.left) << "the villains bar found";
  ExpectWindowParts(picture, parts);
}

}  // namespace
