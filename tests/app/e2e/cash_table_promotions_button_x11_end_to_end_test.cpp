#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

constexpr const char* kButton = "promotionWidgetControlContainer";
constexpr const char* kIndicator = "promotionWidgetControlContainerHighlightIndicator";

// A pixel of the picture at the fractions of a rectangle.
const uint8_t* PixelAt(const platform::gpu::SRgbaImage& picture, const platform::SRect& rect, float fx, float fy) {
  const int32_t x = rect.left + static_cast<int32_t>(fx * static_cast<float>(rect.Width()));
  const int32_t y = rect.top + static_cast<int32_t>(fy * static_cast<float>(rect.Height()));
  return &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
}

// With the double's promotions the cash table shows its promotions button
// beside the exit button, with the red dot of a promotion switched on
// since; a real click on it is the button's: the dot goes.
TEST(CashTablePromotionsButtonX11EndToEndTest, TheCashTableShowsThePromotionsButtonAndTakesItsClick) {
  CX11ClientRun run({"--tournaments", "0", "--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  run.Client().m_maxFrames = 4 * CLobbyClientRun::kMaxFrames;
  e2etest::CCashTableOpener opener(run, e2etest::CCashTableOpener::kPromotionsRow);
  enum { kButtonShows, kClicked, kDone } phase = kButtonShows;
  int32_t since = 0;
  platform::SRect rect{};
  platform::SRect menu{};
  platform::gpu::SRgbaImage picture;
  bool indicatorBeforeClick = false;
  bool indicatorAfterClick = true;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!opener.Step(lobby)) return opener.Waited() > 1200;
    const auto table = opener.Table();
    if (!table) return true;
    if (since == 0) since = run.Client().Frames();
    const int32_t waited = run.Client().Frames() - since;
    const CX11ClientRun::SShown button = CX11ClientRun::FindShownOn(*table, kButton);
    if (phase == kButtonShows) {
      libvint::IWindow* window = button.stage == nullptr ? nullptr : button.stage->GetWindow();
      if (window == nullptr || !CX11ClientRun::LayoutSettled(button.stage, kButton) ||
          !run.ClientRectOf(button.stage, kButton, rect) ||
          !run.ClientRectOf(button.stage, "tableMainMenuButton", menu) || !run.ServerShowsTheChange(window)) {
        return waited > 900;
      }
      picture = run.ReadWindow(window);
      indicatorBeforeClick = CX11ClientRun::FindShownObject(button.stage, kIndicator) != nullptr;
      if (!run.ClickShownOn(*table, kButton)) return waited > 900;
      phase = kClicked;
      since = run.Client().Frames();
      return false;
    }
    indicatorAfterClick = CX11ClientRun::FindShownObject(button.stage, kIndicator) != nullptr;
    if (indicatorAfterClick && waited <= 300) return false;
    phase = kDone;
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "the cash table's promotions button: "
            << CX11ClientRun::SavePng("cash_table_promotions_button.png", picture) << "\n";
  ASSERT_EQ(opener.StepNumber(), 4) << "the cash table never opened\n" << run.Client().Log();
  ASSERT_NE(phase, kButtonShows) << "the table never showed the button\n" << run.Client().Log();
  ASSERT_GT(rect.Width(), 20);
  ASSERT_GT(menu.Width(), 20);
  // The button's picture (tools/tableart/draw_table_chrome.py) is drawn in
  // the main-menu button's colours, its light disc and dark blue bars, and
  // lies under the same shade of the waiting screen.
  const uint8_t* disc = PixelAt(picture, menu, 0.15f, 0.5f);
  const uint8_t* bar = PixelAt(picture, menu, 0.5f, 0.35f);
  const int32_t area = rect.Width() * rect.Height();
  EXPECT_GT(CountNear(picture, disc[0], disc[1], disc[2], 6, rect), area / 5) << "the light disc";
  EXPECT_GT(CountNear(picture, bar[0], bar[1], bar[2], 6, rect), area / 20) << "the gift box";
  EXPECT_GT(disc[2], bar[2] + 20) << "two colours to tell apart";
  EXPECT_TRUE(indicatorBeforeClick) << "the double's promotions were switched on since the view was last opened";
  EXPECT_FALSE(indicatorAfterClick) << "the click is the button's: it hides the red dot";
}

}  // namespace
