#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/fixed_day.h"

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

// The text of the shown text field under the object at the index path; "" without one.
std::string TextAt(libvint::IDisplayObject* object, const char* path) {
  auto* text = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndexPath(object, path).get());
  return text != nullptr && text->IsVisible() ? std::string(text->GetText().c_str()) : std::string();
}

// The alpha of the stage's object of that name; 0 while there is none.
float AlphaOf(libvint::IStage* stage, const char* name) {
  stage->GetStageObject().Lock();
  const auto* object = dynamic_cast<const libvint::CDisplayObject*>(stage->FindObjectByName(name));
  const float alpha = object != nullptr ? object->GetAlpha() : 0.0f;
  stage->GetStageObject().Unlock();
  return alpha;
}

// The player opens the double's cash table by XTest clicks with the
// double's promotions and casino games on; its bingo push puts the table's
// game on a board. A click on the side bar's bingo button opens the board
// (the double's nine cards from the player's deck), then a click on the
// loyalty badge opens the loyalty brief (the double's level 2, half way to
// level 3); the casino buttons show the home games' icons, the second with
// its 3 free spins; then the double moves today's daily special to 30
// minutes ahead and the provider's nudge fades in; each as the X server
// shows it. At noon of a fixed day, so that the special always starts
// within the day; the seat is held, so that no buy-in dialog comes up over
// the popups while they are read.
TEST(TablePromotionPopupsEndToEndTest, TheTablesPromotionPopupsCasinoButtonsAndNudgeShow) {
  const CFixedDay day;
  CX11ClientRun run(day.DoubleArguments({"--promotions", "--casino", "--tournaments", "0"}));
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_NE(run.Client().Double().Control("POST", "cash-table", R"({"hold": true})").find("true"), std::string::npos);
  e2etest::CCashTableOpener opener(run, e2etest::CCashTableOpener::kPromotionsRow);
  enum EStep { kOpening, kBingoButton, kBoard, kBadge, kBrief, kCasino, kNudge, kDone } step = kOpening;
  platform::gpu::SRgbaImage board, brief, casino, nudge;
  platform::SRect boardRect{}, briefRect{}, firstIconRect{}, firstBadgeRect{}, secondIconRect{}, secondBadgeRect{},
      nudgeRect{}, nudgeCloseRect{};
  std::string nudgeText;
  std::future<std::string> moved;
  std::string failure;
  e2etest::CStepDeadline deadline;
  const auto next = [&](EStep to) {
    step = to;
    deadline.Restart();
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (step == kOpening) {
      if (opener.Late()) {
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
    if (deadline.Passed()) {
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
        next(kCasino);
        return false;
      }
      case kCasino: {
        const CX11ClientRun::SShown first = CX11ClientRun::FindShownOn(*table, "tableCIPWidgetCtrl0");
        const CX11ClientRun::SShown second = CX11ClientRun::FindShownOn(*table, "tableCIPWidgetCtrl1");
        // The double's first home game offers up to 25 free spins, the second 3.
        if (first.stage == nullptr || second.stage == nullptr || TextAt(first.object, "2/0") != "25" ||
            TextAt(second.object, "2/0") != "3")
          return false;
        for (const CX11ClientRun::SShown& shown : {first, second}) {
          auto* icon = dynamic_cast<libvint::CImage*>(libvint::TndGetChildByIndexPath(shown.object, "0").get());
          if (icon == nullptr || icon->GetTexture() == nullptr) return false;
        }
        if (!run.ClientRectOf(first.stage, "tableCIPWidgetCtrl0", firstIconRect, 0) ||
            !run.ClientRectOf(first.stage, "tableCIPWidgetCtrl0", firstBadgeRect, 2) ||
            !run.ClientRectOf(second.stage, "tableCIPWidgetCtrl1", secondIconRect, 0) ||
            !run.ClientRectOf(second.stage, "tableCIPWidgetCtrl1", secondBadgeRect, 2))
          return false;
        if (!run.ServerShowsTheChange(second.stage->GetWindow())) return false;
        casino = run.ReadWindow(second.stage->GetWindow());
        moved = std::async(std::launch::async, [&run] {
          return run.Client().Double().Control("POST", "promotions", R"({"dailySpecialsNudge": true})");
        });
        next(kNudge);
        return false;
      }
      case kNudge: {
        const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(*table, "notificationNudgeCtrl");
        if (shown.stage == nullptr || !CX11ClientRun::LayoutSettled(shown.stage, "notificationNudgeCtrl")) return false;
        nudgeText = TextAt(shown.object, "0/0/1");
        if (!run.ClientRectOf(shown.stage, "notificationNudgeCtrl", nudgeRect) ||
            !run.ClientRectOf(shown.stage, "notificationNudgeCtrlButtonClose", nudgeCloseRect))
          return false;
        // The nudge fades in: read once a frame drawn after the fade's end shows.
        if (AlphaOf(shown.stage, "notificationNudgeCtrlContainerContent") < 1.0f ||
            AlphaOf(shown.stage, "notificationNudgeCtrlButtonClose") < 1.0f)
          return false;
        if (!run.ServerShowsAFrameSince(shown.stage->GetWindow())) return false;
        nudge = run.ReadWindow(shown.stage->GetWindow());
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
  ASSERT_GT(casino.width, 0);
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
  std::cout << "casino buttons: " << CX11ClientRun::SavePng("table_casino_buttons.png", casino) << "\n";
  // The first icon's yellow star and the second's gold coins, each over the
  // blue badge of its free spins.
  const auto yellow = [](int r, int g, int b) { return r > b + 60 && g > b + 40 && r >= g; };
  const auto blue = [](int r, int g, int b) { return b > r + 50 && b > g + 20; };
  const int32_t star = Count(casino, firstIconRect, yellow);
  const int32_t coins = Count(casino, secondIconRect, yellow);
  const int32_t badge = Count(casino, secondBadgeRect, blue);
  EXPECT_GT(star, 200) << "the first game's star";
  EXPECT_GT(coins, 300) << "the second game's coins";
  EXPECT_GT(badge, 300) << "the free spins' badge";
  EXPECT_GT(Count(casino, firstBadgeRect, blue), 300) << "the first game's free spins";
  std::cout << "star " << star << ", coins " << coins << ", badge " << badge << "\n";
  ASSERT_GT(nudge.width, 0);
  ASSERT_TRUE(moved.valid());
  EXPECT_NE(moved.get().find("\"ok\": true"), std::string::npos);
  std::cout << "nudge: " << CX11ClientRun::SavePng("table_notification_nudge.png", nudge) << "\n";
  // The nudge's dark panel with the provider's text and its red close box,
  // in its upper half.
  EXPECT_EQ(nudgeText.rfind("Today's special starts at", 0), 0u) << nudgeText;
  platform::SRect upper = nudgeRect;
  upper.bottom = (nudgeRect.top + nudgeRect.bottom) / 2;
  const int32_t panel =
      Count(nudge, upper, [](int r, int g, int b) { return b > g && b > r + 15 && g > r + 8 && b < 110; });
  EXPECT_GT(panel, 12000) << "the nudge's panel";
  EXPECT_GT(Count(nudge, nudgeCloseRect, [](int r, int g, int b) { return r > g + 50 && r > b + 50; }), 300)
      << "the close box";
  std::cout << "panel " << panel << "\n";
}

}  // namespace
