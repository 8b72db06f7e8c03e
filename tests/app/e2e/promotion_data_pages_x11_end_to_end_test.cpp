#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

// The asset set's countdown sticks (lit) and the white of a card face.
constexpr uint8_t kLitStick[] = {0xFF, 0xC1, 0x07};
constexpr uint8_t kCardFace[] = {0xFF, 0xFF, 0xFF};
// A finished prize-drop tier's greyed values.
constexpr uint8_t kFinished[] = {0xAA, 0xAA, 0xAA};
// The bingo page's pattern cells and collected cards' backgrounds.
constexpr uint8_t kBingoMarked[] = {0xF8, 0xB9, 0x1F};

struct SPage {
  const char* root;
  const char* picture;
  bool seen = false;
  int32_t sticks = 0;
  int32_t faces = 0;
  int32_t greyed = 0;
  int32_t marked = 0;
  std::string saved;
};

// In demo mode with the double's promotions: the promotions view opened
// from the bottom bar's menu by XTest, then each tab clicked in turn until
// the best hands, prize drop and bingo pages have shown; each is read back
// from the X server with its countdown digits, card faces, tier texts and
// marked bingo cells counted.
TEST(PromotionDataPagesX11EndToEndTest, TheViewsTabsShowTheDataPagesAndAJackpotRowOpensItsGame) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  run.Client().m_maxFrames = 4000;
  int32_t step = 0;
  int32_t stepAt = 0;
  int32_t tab = 0;
  int32_t turns = 0;
  SPage pages[] = {{"highHandPromoView", "promotions_besthands.png"},
                   {"prizeDropPromoView", "promotions_prizedrop.png"},
                   {"bingoPromoView", "promotions_bingo.png"},
                   {"tridoraPromoView", "promotions_jackpot.png"}};
  bool rowClicked = false;
  bool viewClosed = false;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&] {
      ++step;
      stepAt = frames;
      return false;
    };
    switch (step) {
      case 0:
        if (frames < 120 || !run.ClickShown(stage, "lobbyOpenPromotionsButton")) return frames > 2000;
        return next();
      case 1:
        if (CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer") == nullptr ||
            frames - stepAt < 30 || !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
          return frames - stepAt > 900;
        }
        return next();
      case 2:
        // A tab clicked; the next step looks at what it shows.
        if (CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl") == nullptr ||
            frames - stepAt < 30) {
          return frames - stepAt > 900;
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
    if (frames - stepAt < 30 || !run.ServerShowsTheChange(stage->GetWindow())) return frames - stepAt > 900;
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
    }
    if (pages[0].seen && pages[1].seen && pages[2].seen && pages[3].seen) {
      // The running jackpot row opens its game in the lobby, which closes the view.
      if (!rowClicked) {
        rowClicked = run.ClickShown(stage, "tridoraPromoViewItem0");
        stepAt = frames;
        return !rowClicked;
      }
      viewClosed = CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl") == nullptr;
      return viewClosed || frames - stepAt > 900;
    }
    ++tab;
    step = 2;
    stepAt = frames;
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
  EXPECT_TRUE(rowClicked && viewClosed) << "a click on the running jackpot row";
  EXPECT_GT(pages[2].faces, 3000) << "the bingo board's uncollected cards";
  // Two patterns of 3 and 3 cells (64 px each) and two collected cards' background edges.
  EXPECT_GT(pages[2].marked, 300) << "the bingo patterns' cells and collected cards";
}

}  // namespace
