#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/window_system.h"
#include "tests/app/e2e/jackpot_table_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

// Pixels of the boost's orange rays and gold badge inside the rectangle.
int32_t BoostPixels(const platform::gpu::SRgbaImage& picture, const platform::SRect& area) {
  int32_t count = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.width); ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      count += p[0] > 170 && p[1] > 100 && p[0] > p[2] + 90 ? 1 : 0;
    }
  }
  return count;
}

// The multiplier text at the right end of the nudge's bar; empty without it.
std::string BarText(libvint::IDisplayObject* bar) {
  if (bar == nullptr || bar->GetNumChildren() < 4 || bar->GetChildAt(3)->GetNumChildren() < 1) return "";
  auto* text = dynamic_cast<libvint::CTextField*>(bar->GetChildAt(3)->GetChildAt(0).get());
  return text != nullptr ? text->GetText().c_str() : "";
}

// The columns of the bar's cyan fill along its middle row.
int32_t FillColumns(const platform::gpu::SRgbaImage& picture, const platform::SRect& bar) {
  const int32_t y = (bar.top + bar.bottom) / 2;
  int32_t columns = 0;
  for (int32_t x = std::max(bar.left, 0); x < std::min(bar.right, picture.width); ++x) {
    platform::SRect pixel{x, y, x + 1, y + 1};
    columns += CountNear(picture, 0x26, 0xC6, 0xDA, 24, pixel) > 0 ? 1 : 0;
  }
  return columns;
}

// With the double's promotions and a boost prize for its jackpot game
// ("--jackpot-boost 2"), the player opens the jackpot table by real clicks
// (the main menu's jackpot entry, the page's Play, the buy-in popup's Play);
// after the draw the revealed table plays the boost view over itself, and
// the end of its themes opens the boost's prize popup, and the game's step of
// the token wheel plays at the nudge's bar. The table's windows are read back
// from the X server while the boost plays, with the popup and with the bar.
TEST(JackpotTableBoostX11EndToEndTest, TheBoostPlaysOverTheRevealedTableAndOpensItsPrizePopup) {
  CX11ClientRun run({"--tournaments", "0", "--jackpot-start-delay", "0.5", "--promotions", "--jackpot-boost", "2"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum EPhase { kTableOpens, kBoost, kPopup, kTokenBar, kDone };
  EPhase phase = kTableOpens;
  e2etest::CJackpotTableOpener opener(run);
  e2etest::CStepDeadline deadline;
  std::string failure;
  platform::SRect boostRect{};
  platform::SRect prizeRect{};
  platform::gpu::SRgbaImage boostPicture;
  platform::gpu::SRgbaImage popupPicture;
  platform::SRect fillRect{};
  platform::gpu::SRgbaImage barPicture;
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };
  const auto fail = [&](const std::string& why) {
    failure = why;
    return true;
  };
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    // The draw and its prize step take about ten seconds.
    const bool late = phase == kTableOpens ? opener.Late() : deadline.Passed();
    if (late) return fail("phase " + std::to_string(phase) + " timed out");
    const std::shared_ptr<tndpokerlib::CTridoraTableLibBase> table = opener.Table();
    if (phase > kTableOpens && !table) return fail("the table went");
    switch (phase) {
      case kTableOpens:
        if (!opener.Step(lobby)) return false;
        // The lobby moved off the table's window, which is raised: the X
        // server reads a window's covered parts from what covers them.
        platform::Windows().Place(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::SPoint{3000, 0},
                                  std::nullopt);
        if (libvint::IStage* stage = opener.Table()->GetLandscapeStage()) {
          platform::Windows().Raise(stage->GetWindow()->GetNativeHandle(), true);
        }
        return next(kBoost);
      case kBoost: {
        libvint::IStage* additional = table->GetAdditionalStage();
        if (additional == nullptr) return fail("no boost stage: the boost did not reach the table");
        {
          const std::lock_guard lock(table->GetModuleMutex());
          if (CX11ClientRun::FindShownObject(additional, "tridoraBoostPromoTableViewAnimationTheme1") == nullptr)
            return false;
        }
        // Read once the badge has faded in: enough of the boost's colours show.
        if (!run.ClientRectOf(additional, "tridoraBoostPromoTableView", boostRect)) return false;
        if (!run.ServerShowsAFrameSince(additional->GetWindow())) return false;
        boostPicture = run.ReadWindow(additional->GetWindow());
        if (BoostPixels(boostPicture, boostRect) < 2000) return false;
        return next(kPopup);
      }
      case kPopup: {
        libvint::IStage* ui = table->GetUILayoutStage();
        {
          const std::lock_guard lock(table->GetModuleMutex());
          if (CX11ClientRun::FindShownObject(ui, "tridoraBoostPromoPrizePopup") == nullptr) return false;
        }
        if (!run.ClientRectOf(ui, "tridoraBoostPromoPrizePopupTextPrize", prizeRect)) return false;
        if (!run.ServerShowsAFrameSince(ui->GetWindow())) return false;
        popupPicture = run.ReadWindow(ui->GetWindow());
        return next(kTokenBar);
      }
      case kTokenBar: {
        // The game's wheel step for this table ends on 8x at the nudge's bar.
        libvint::IStage* ui = table->GetUILayoutStage();
        {
          const std::lock_guard lock(table->GetModuleMutex());
          if (BarText(CX11ClientRun::FindShownObject(ui, "tridora21TableProgressNudgeBar")) != "8") return false;
        }
        if (!run.ClientRectOf(ui, "tridora21TableProgressNudgeBar", fillRect, 1)) return false;
        if (!run.ServerShowsAFrameSince(ui->GetWindow())) return false;
        barPicture = run.ReadWindow(ui->GetWindow());
        phase = kDone;
        return true;
      }
      case kDone:
        return true;
    }
    return false;
  });
  const std::string log = run.Client().Log();
  ASSERT_EQ(failure, "") << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone);
  std::cout << "jackpot table's boost: " << CX11ClientRun::SavePng("jackpot_table_boost.png", boostPicture)
            << "\njackpot table's boost prize: "
            << CX11ClientRun::SavePng("jackpot_table_boost_prize.png", popupPicture)
            << "\njackpot table's token bar: " << CX11ClientRun::SavePng("jackpot_table_token_bar.png", barPicture)
            << "\n";
  // The rays and the badge fill much of the view's box, centred on the table.
  EXPECT_GT(BoostPixels(boostPicture, boostRect), 2000);
  const int32_t middle = (boostRect.left + boostRect.right) / 2;
  EXPECT_NEAR(middle, boostPicture.width / 2, 8) << "centred";
  // The prize popup's gold text names the won boost.
  EXPECT_GT(CountNear(popupPicture, 255, 213, 79, 40, prizeRect), 60) << "the prize text";
  // 8x of the bar's 21x at 0.95 of its width: the fill ends at 0.362 of it.
  const int32_t width = fillRect.right - fillRect.left;
  EXPECT_NEAR(FillColumns(barPicture, fillRect), static_cast<int32_t>(width * 800 * 0.95 / 2100 + 0.5), 2);
}

}  // namespace
