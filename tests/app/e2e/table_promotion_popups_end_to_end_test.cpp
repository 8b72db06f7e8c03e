#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

// Pixels of the picture inside the rectangle that pass the test.
int32_t Count(const platform::gpu::SRgbaImage& picture, const platform::SRect& rect,
              const std::function<bool(int, int, int)>& wanted) {
  int32_t found = 0;
  for (int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, picture.height); ++y) {
    for (int32_t x = std::max(rect.left, 0); x < std::min(rect.right, picture.width); ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      found += wanted(p[0], p[1], p[2]) ? 1 : 0;
    }
  }
  return found;
}

// The player opens the double's cash table by XTest clicks with the
// double's promotions on; its bingo push puts the table's game on a board.
// A click on the side bar's bingo button opens the board (the double's nine
// cards from the player's deck), then a click on the loyalty badge opens
// the loyalty brief (the double's level 2, half way to level 3), each as
// the X server shows it.
TEST(TablePromotionPopupsEndToEndTest, TheSideBarsBingoButtonAndTheLoyaltyBadgeOpenTheirPopups) {
  CX11ClientRun run({"--promotions", "--tournaments", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  run.Client().m_maxFrames = 4 * CLobbyClientRun::kMaxFrames;
  e2etest::CCashTableOpener opener(run);
  enum EStep { kOpening, kBingoButton, kBoard, kBadge, kBrief, kDone } step = kOpening;
  platform::gpu::SRgbaImage board, brief;
  platform::SRect boardRect{}, briefRect{};
  std::string failure;
  int32_t since = 0;
  const auto next = [&](EStep to) {
    step = to;
    since = run.Client().Frames();
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (step == kOpening) {
      if (opener.Waited() > 1200) {
        failure = "the table did not open, step " + std::to_string(opener.StepNumber());
        return true;
      }
      if (opener.Step(lobby)) next(kBingoButton);
      return false;
    }
    const auto table = opener.Table();
    if (!table) {
      failure = "the table went";
      return true;
    }
    if (run.Client().Frames() - since > 900) {
      failure = "stuck at step " + std::to_string(step);
      return true;
    }
    switch (step) {
      case kBingoButton: {
        // The side bar's third place holds the bingo button.
        const CX11ClientRun::SShown bar = CX11ClientRun::FindShownOn(*table, "tableButtonsSideBarContainer");
        if (bar.stage == nullptr) return false;
        const auto button = libvint::TndGetChildByIndexPath(bar.object, "0/2");
        platform::SPoint point{};
        if (!button || !run.ScreenPointOfObject(bar.stage, button.get(), 0.5f, 0.5f, point)) return false;
        run.Click(point);
        next(kBoard);
        return false;
      }
      case kBoard: {
        const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(*table, "bingoPromoTableBingoBoardPopup");
        if (shown.stage == nullptr || !CX11ClientRun::LayoutSettled(shown.stage, "bingoPromoTableBingoBoardPopup"))
          return false;
        if (!run.ClientRectOf(shown.stage, "bingoPromoTableBingoBoardPopup", boardRect)) return false;
        if (!run.ServerShowsTheChange(shown.stage->GetWindow())) return false;
        board = run.ReadWindow(shown.stage->GetWindow());
        next(kBadge);
        return false;
      }
      case kBadge:
        if (run.ClickShownOn(*table, "loyaltyTableWidget")) next(kBrief);
        return false;
      case kBrief: {
        const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(*table, "loyaltyBriefInfoPopup");
        if (shown.stage == nullptr || !CX11ClientRun::LayoutSettled(shown.stage, "loyaltyBriefInfoPopup")) return false;
        auto* level = dynamic_cast<libvint::CTextField*>(
            shown.stage->FindObjectByName("loyaltyBriefInfoPopupWidgetCurrentLevelTextLoyaltyLevel"));
        if (level == nullptr || std::string(level->GetText().c_str()) != "Lvl 2") return false;
        if (!run.ClientRectOf(shown.stage, "loyaltyBriefInfoPopup", briefRect)) return false;
        if (!run.ServerShowsTheChange(shown.stage->GetWindow())) return false;
        brief = run.ReadWindow(shown.stage->GetWindow());
        next(kDone);
        return true;
      }
      default:
        return true;
    }
  });
  ASSERT_TRUE(failure.empty()) << failure << "\n" << run.Client().Log().substr(0, 4000);
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(board.width, 0);
  ASSERT_GT(brief.width, 0);
  std::cout << "bingo board: " << CX11ClientRun::SavePng("table_bingo_board.png", board) << "\n";
  std::cout << "loyalty brief: " << CX11ClientRun::SavePng("table_loyalty_popup.png", brief) << "\n";
  // The cards' white faces and the red of the double's diamonds and hearts
  // (king, queen, nine, eight). The table's layer is dimmed while the
  // waiting list shows, so hues are compared, not values.
  const int32_t white = Count(board, boardRect, [](int r, int g, int b) {
    return r > 70 && g > 70 && b > 70 && std::max({r, g, b}) - std::min({r, g, b}) < 20;
  });
  const int32_t red = Count(board, boardRect, [](int r, int g, int b) { return r > 55 && r > g + 30 && r > b + 25; });
  EXPECT_GT(white, 9 * 1500) << "nine card faces";
  EXPECT_GT(red, 4 * 100) << "four red suits";
  // The brief's bar: green over the first half between level 2's thresholds.
  const int32_t green = Count(brief, briefRect, [](int r, int g, int b) { return g > r + 30 && g > b + 15; });
  EXPECT_GT(green, 1000) << "the bar half full";
  EXPECT_LT(green, 3000) << "not a full bar";
  std::cout << "white " << white << ", red " << red << ", green " << green << "\n";
}

}  // namespace
