#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/circle_progress_bar.h"

namespace {

// The player opens the double's cash table from the lobby by XTest clicks
// (main menu, the game's row, Play) with the double's promotions on: the
// login puts the player in the loyalty programme, the table asks for the
// player's loyalty over prosody and its badge shows the double's level 2
// with the bar half way to level 3, as the X server shows it.
TEST(PromotionControlsEndToEndTest, TheCashTableShowsTheLoyaltyBadgeFromTheServersReply) {
  CX11ClientRun run({"--promotions", "--tournaments", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  e2etest::CCashTableOpener opener(run, e2etest::CCashTableOpener::kPromotionsRow);
  platform::gpu::SRgbaImage picture;
  platform::SRect badge;
  std::string levelText;
  float ratio = -1;
  std::string failure;
  bool atTable = false;
  e2etest::CStepDeadline deadline;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!atTable) {
      if (opener.Late()) {
        failure = "the table did not open, step " + std::to_string(opener.StepNumber());
        return true;
      }
      if (!opener.Step(lobby)) return false;
      atTable = true;
      deadline.Restart();
    }
    const auto table = opener.Table();
    if (!table) {
      failure = "the table went";
      return true;
    }
    if (deadline.Passed()) {
      failure = "the badge did not show level 2 (" + levelText + ", " + std::to_string(ratio) + ")";
      return true;
    }
    const CX11ClientRun::SShown shown = CX11ClientRun::FindShownOn(*table, "loyaltyTableWidget");
    if (shown.object == nullptr || !CX11ClientRun::LayoutSettled(shown.stage, "loyaltyTableWidget")) return false;
    auto* text =
        dynamic_cast<libvint::CTextField*>(shown.stage->FindObjectByName("loyaltyTableWidgetTextLoyaltyLevel"));
    auto* bar =
        dynamic_cast<tndpokerlib::CCircleProgressBar*>(shown.stage->FindObjectByName("loyaltyTableWidgetProgressBar"));
    if (text == nullptr || bar == nullptr) return false;
    levelText = text->GetText();
    ratio = bar->GetRatio();
    if (levelText != "Lvl 2" || ratio != 0.5f) return false;
    if (!run.ClientRectOf(shown.stage, "loyaltyTableWidget", badge)) return false;
    // A frame drawn after the change: the X server's picture holds it.
    if (!run.ServerShowsTheChange(shown.stage->GetWindow())) return false;
    picture = run.ReadWindow(shown.stage->GetWindow());
    return true;
  });
  ASSERT_TRUE(failure.empty()) << failure << "\n" << run.Client().Log().substr(0, 4000);
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0);
  std::cout << "loyalty badge: " << CX11ClientRun::SavePng("table_loyalty_badge.png", picture) << "\n";
  // tools/promoart/draw_loyalty_badge.py: the navy plate, the green ring over
  // half of its rim, the light level text in the middle. The table's layer
  // is dimmed while the waiting list shows, so hues are compared, not values.
  const int32_t area = (badge.right - badge.left) * (badge.bottom - badge.top);
  ASSERT_GT(area, 0);
  const auto count = [&](const auto& wanted) {
    int32_t found = 0;
    for (int32_t y = std::max(badge.top, 0); y < std::min(badge.bottom, picture.height); ++y)
      for (int32_t x = std::max(badge.left, 0); x < std::min(badge.right, picture.width); ++x) {
        const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
        found += wanted(p[0], p[1], p[2]) ? 1 : 0;
      }
    return found;
  };
  const int32_t plate = count([](int r, int g, int b) { return b > r + 20 && b > g + 12; });
  const int32_t ring = count([](int r, int g, int b) { return g > r + 30 && g > b + 15; });
  const int32_t text = count([](int r, int g, int b) {
    return r > 75 && g > 75 && b > 75 && std::max({r, g, b}) - std::min({r, g, b}) < 45;
  });
  EXPECT_GT(plate, area / 4) << "the plate";
  EXPECT_GT(ring, area / 40) << "the bar's fill";
  EXPECT_LT(ring, area / 5) << "half a ring, not a full one";
  EXPECT_GT(text, 20) << "the level text";
  std::cout << "plate " << plate << ", ring " << ring << ", text " << text << " of " << area << "\n";
}

}  // namespace
