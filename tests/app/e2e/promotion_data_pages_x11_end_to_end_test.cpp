#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

// The asset set's countdown sticks (lit) and the white of a card face.
constexpr uint8_t kLitStick[] = {0xFF, 0xC1, 0x07};
constexpr uint8_t kCardFace[] = {0xFF, 0xFF, 0xFF};
// A finished prize-drop tier's greyed values.
constexpr uint8_t kFinished[] = {0xAA, 0xAA, 0xAA};
// The bingo page's pattern cells and collected cards' backgrounds.
constexpr uint8_t kBingoMarked[] = {0xF8, 0xB9, 0x1F};
// A jackpot row's text once its jackpots are all hit, and the 5.00 games' widget.
constexpr uint8_t kAllHitText[] = {0x99, 0x99, 0x99};
constexpr uint8_t kFiveEuroWidget[] = {0x66, 0xCC, 0xFF};

// The jackpot page's players count of the running row's game, the double's
// queue 401 with 27 playing (the others have fewer than 11).
constexpr const char* kRunningGamePlaying = "26-50";

// The description of jackpot row `row` while it shows; "-" while hidden.
std::string JackpotRowText(libvint::IStage* stage, int32_t row) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* item = dynamic_cast<libvint::CDisplayObject*>(
      CX11ClientRun::FindShownObject(stage, "tridoraPromoViewItem" + std::to_string(row)));
  auto* text = item != nullptr && item->GetNumChildren() > 2
                   ? dynamic_cast<libvint::CTextField*>(item->GetChildObjectAt(2))
                   : nullptr;
  return text != nullptr ? text->GetText().c_str() : "-";
}

// The text of a shown text field; "-" while it is not shown.
std::string ShownText(libvint::IStage* stage, const char* name) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* text = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return text != nullptr ? text->GetText().c_str() : "-";
}

struct SPage {
  const char* root;
  const char* picture;
  bool seen = false;
  int32_t sticks = 0;
  int32_t faces = 0;
  int32_t greyed = 0;
  int32_t marked = 0;
  std::string saved{};
};

// In demo mode with the double's promotions: the promotions view opened
// from the bottom bar's menu by XTest, then each tab clicked in turn until
// the best hands, prize drop, bingo and jackpot launch pages have shown;
// each is read back from the X server with its countdown digits, card
// faces, tier texts, marked bingo cells and the jackpot rows (the two
// all-hit 5.00 games merged into one) counted. A click on the running row
// closes the view onto the lobby's jackpot page.
TEST(PromotionDataPagesX11EndToEndTest, TheViewsTabsShowTheDataPagesAndAJackpotRowOpensItsGame) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t tab = 0;
  int32_t turns = 0;
  SPage pages[] = {{"highHandPromoView", "promotions_besthands.png"},
                   {"prizeDropPromoView", "promotions_prizedrop.png"},
                   {"bingoPromoView", "promotions_bingo.png"},
                   {"tridoraPromoView", "promotions_jackpot.png"}};
  bool rowClicked = false;
  bool viewClosed = false;
  bool jackpotPageShown = false;
  bool jackpotPageBefore = true;
  std::string playingText;
  std::string jackpotRows[3];
  int32_t allHitText = 0;
  int32_t allHitWidget = 0;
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
    switch (step) {
      case 0:
        if (!e2etest::CPromotionsViewOpener::HubHasPromotions() || !run.ClickShown(stage, "lobbyOpenPromotionsButton"))
          return deadline.Passed();
        return next();
      case 1:
        if (!e2etest::CObjectRest::SlidIn(
                stage, CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer")) ||
            !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
          return deadline.Passed();
        }
        return next();
      case 2:
        // A tab clicked; the next step looks at what it shows.
        if (CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl") == nullptr ||
            frames - stepAt < 30) {
          return deadline.Passed();
        }
        if (!run.ClickShown(stage, "lobbyCombinedPromotionsViewTabCtrl", tab)) {
          // Past the page's last shown tab: the strip's next-page arrow, half a
          // tab to its right, selects the next page's first tab.
          platform::SPoint arrow{};
          if (turns >= 3 || tab == 0 ||
              !run.ScreenPointOf(stage, "lobbyCombinedPromotionsViewTabCtrl", 1.5f, 0.5f, arrow, tab - 1)) {
            return true;
          }
          run.Click(arrow);
          ++turns;
          tab = 0;
        }
        return next();
      default:
        break;
    }
    if (frames - stepAt < 30 || !run.ServerShowsTheChange(stage->GetWindow())) return deadline.Passed();
    for (SPage& page : pages) {
      platform::SRect rect{};
      if (page.seen || CX11ClientRun::FindShownObject(stage, page.root) == nullptr ||
          !run.ClientRectOf(stage, page.root, rect)) {
        continue;
      }
      const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
      page.seen = true;
      page.sticks = CountNear(image, kLitStick[0], kLitStick[1], kLitStick[2], 12, rect);
      page.faces = CountNear(image, kCardFace[0], kCardFace[1], kCardFace[2], 6, rect);
      page.greyed = CountNear(image, kFinished[0], kFinished[1], kFinished[2], 8, rect);
      page.marked = CountNear(image, kBingoMarked[0], kBingoMarked[1], kBingoMarked[2], 8, rect);
      page.saved = CX11ClientRun::SavePng(page.picture, image);
      platform::SRect allHit{};
      if (&page != &pages[3] || !run.ClientRectOf(stage, "tridoraPromoViewItem1", allHit)) continue;
      for (int32_t row = 0; row < 3; ++row) jackpotRows[row] = JackpotRowText(stage, row);
      allHitText = CountNear(image, kAllHitText[0], kAllHitText[1], kAllHitText[2], 8, allHit);
      allHitWidget = CountNear(image, kFiveEuroWidget[0], kFiveEuroWidget[1], kFiveEuroWidget[2], 8, allHit);
    }
    if (pages[0].seen && pages[1].seen && pages[2].seen && pages[3].seen) {
      // The running jackpot row opens its game in the lobby, which closes the view.
      if (!rowClicked) {
        jackpotPageBefore = CX11ClientRun::FindShownObject(stage, "tridoraPlayPage") != nullptr;
        rowClicked = run.ClickShown(stage, "tridoraPromoViewItem0");
        stepAt = frames;
        deadline.Restart();
        return !rowClicked;
      }
      viewClosed = CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl") == nullptr;
      jackpotPageShown = CX11ClientRun::FindShownObject(stage, "tridoraPlayPage") != nullptr;
      playingText = ShownText(stage, "tridoraPlayPagePlayingPlayersText");
      return (viewClosed && jackpotPageShown && playingText == kRunningGamePlaying) || deadline.Passed();
    }
    ++tab;
    step = 2;
    stepAt = frames;
    deadline.Restart();
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  for (const SPage& page : pages) {
    ASSERT_TRUE(page.seen) << page.root << " never showed (step " << step << ", tab " << tab << ")\n"
                           << run.Client().Log();
    std::cout << page.root << ": " << page.saved << "\n";
  }
  EXPECT_GT(pages[0].sticks, 300) << "the best hands' countdown";
  EXPECT_GT(pages[0].faces, 2000) << "the leads' cards";
  EXPECT_GT(pages[1].faces, 20) << "the running tier's values";
  EXPECT_GT(pages[1].greyed, 20) << "the finished tier's greyed values";
  EXPECT_GT(pages[3].sticks, 200) << "the running row's widget in its buy-in's colour";
  // The two 5.00 games whose jackpots are all hit share one row, without a game name.
  EXPECT_NE(jackpotRows[0].find("Running now"), std::string::npos) << jackpotRows[0];
  EXPECT_EQ(jackpotRows[1].rfind("All 2 jackpots of ", 0), 0u) << jackpotRows[1];
  EXPECT_EQ(jackpotRows[1].find(" at "), std::string::npos) << jackpotRows[1];
  EXPECT_EQ(jackpotRows[2], "-") << "no row of its own for the second game";
  EXPECT_GT(allHitText, 100) << "the merged row's grey text";
  EXPECT_GT(allHitWidget, 200) << "the merged row's widget in the 5.00 colour";
  EXPECT_TRUE(rowClicked && viewClosed) << "a click on the running jackpot row";
  EXPECT_FALSE(jackpotPageBefore) << "the lobby was on another page";
  EXPECT_TRUE(jackpotPageShown) << "the lobby shows its jackpot page";
  EXPECT_EQ(playingText, kRunningGamePlaying) << "with the running row's game selected";
  EXPECT_GT(pages[2].faces, 3000) << "the bingo board's uncollected cards";
  // Two patterns of 3 and 3 cells (64 px each) and two collected cards' background edges.
  EXPECT_GT(pages[2].marked, 300) << "the bingo patterns' cells and collected cards";
}

}  // namespace
