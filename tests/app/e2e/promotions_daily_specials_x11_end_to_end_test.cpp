#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

// The countdown's lit sticks (assets/promotions/daily_specials_page_records.rdfi).
constexpr uint8_t kLitStick[] = {0xFF, 0xC1, 0x07};

// Pixels of the area tinted by the selected day's cyan glow
// (daily_specials_full_view_records.rdfi) over the popup's greys and the
// banner's green and amber: more blue than green, far more than red.
int32_t CountGlow(const platform::gpu::SRgbaImage& picture, const platform::SRect& area) {
  int32_t count = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.width); ++x) {
      const uint8_t* pixel = &picture.pixels[static_cast<size_t>((y * picture.width + x) * 4)];
      count += pixel[2] > pixel[1] && pixel[2] > pixel[0] + 40 && pixel[1] > pixel[0] + 30;
    }
  }
  return count;
}

// The tab of the daily specials in the view's strip; -1 while it has none.
int32_t DailySpecialsTab(libvint::IStage* stage, float& fraction) {
  auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(
      CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl"));
  if (tabs == nullptr || tabs->GetWidth() <= 0) return -1;
  auto provider =
      std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(tabs->GetDataProvider());
  const int32_t index = provider ? provider->IndexOf("dailyspecials") : -1;
  if (index < 0 || index >= tabs->GetFirstVisibleIndex() + tabs->GetItemsPerPage()) return -1;
  const int32_t arrow = tabs->GetPreviousArrow() && tabs->GetPreviousArrow()->IsVisible() ? tabs->GetItemSize() : 0;
  fraction = static_cast<float>(arrow + (index - tabs->GetFirstVisibleIndex()) * tabs->GetItemSize() +
                                tabs->GetItemSize() / 2) /
             static_cast<float>(tabs->GetWidth());
  return index;
}

// The countdown cells' characters, in order.
std::string CountdownDigits(libvint::IStage* stage) {
  auto* countdown = dynamic_cast<libvint::CDisplayObject*>(
      CX11ClientRun::FindShownObject(stage, "dailySpecialsPromoViewPageCountdown"));
  std::string digits;
  for (int32_t i = 0; countdown != nullptr && i < countdown->GetNumChildren(); ++i) {
    if (auto* cell = dynamic_cast<tndpokerlib::CDigitalDigitCell*>(countdown->GetChildObjectAt(i)))
      digits += cell->GetChar();
  }
  return digits;
}

// The day whose banner shows with the glow filter, once the week's
// selection shows and its banner's picture has loaded; -1 before.
int32_t SelectedBannerItem(libvint::IStage* stage) {
  if (CX11ClientRun::FindShownObject(stage, "dailySpecialsFullViewPopupSelectedEventDataLayout") == nullptr) return -1;
  for (int32_t day = 0; day < 7; ++day) {
    auto* item = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(
        TTndString<char>::Format("dailySpecialsFullViewPopupEventItem%d", static_cast<int>(day))));
    auto* banner = item != nullptr && item->GetNumChildren() > 2
                       ? dynamic_cast<libvint::CImage*>(item->GetChildObjectAt(2))
                       : nullptr;
    if (banner != nullptr && banner->GetFilter() && !banner->GetTextureName().empty()) return day;
  }
  return -1;
}

// In demo mode with the double's promotions and a daily special starting
// 59 min 30 s after the login, by XTest: the promotions view from the
// bottom bar's menu, its daily specials tab (the countdown lit), the
// header's button opening the week (the selected day glowing), its close
// button, and the page's play button, which leads to the event's cash game
// and closes the view; the pictures read back from the X server.
TEST(PromotionsDailySpecialsX11EndToEndTest, TheDailySpecialsTabItsWeekAndItsGame) {
  CX11ClientRun run({"--promotions", "--daily-specials-soon"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t litSticks = 0;
  std::string digits;
  int32_t glow = 0;
  bool closed = false;
  std::string pagePicture;
  std::string weekPicture;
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
      case 0:
        if (!e2etest::CPromotionsViewOpener::HubHasPromotions() || !run.ClickShown(stage, "lobbyOpenPromotionsButton"))
          return deadline.Passed();
        return next();
      case 1:
        if (!e2etest::CObjectRest::SlidIn(
                stage, CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer")) ||
            !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0))
          return late;
        return next();
      case 2: {
        float fraction = 0.0f;
        platform::SPoint point{};
        stage->GetStageObject().Lock();
        const int32_t tab = frames - stepAt < 30 ? -1 : DailySpecialsTab(stage, fraction);
        stage->GetStageObject().Unlock();
        if (tab < 0 || !run.ScreenPointOf(stage, "lobbyCombinedPromotionsViewTabCtrl", fraction, 0.5f, point))
          return late;
        run.Click(point);
        return next();
      }
      case 3: {
        if (CX11ClientRun::FindShownObject(stage, "dailySpecialsPromoViewPageCountdown") == nullptr ||
            frames - stepAt < 30 || !run.ServerShowsTheChange(stage->GetWindow()))
          return late;
        platform::SRect countdown{};
        if (!run.ClientRectOf(stage, "dailySpecialsPromoViewPageCountdown", countdown)) return late;
        stage->GetStageObject().Lock();
        digits = CountdownDigits(stage);
        stage->GetStageObject().Unlock();
        const platform::gpu::SRgbaImage picture = run.ReadWindow(stage->GetWindow());
        litSticks = CountNear(picture, kLitStick[0], kLitStick[1], kLitStick[2], 12, countdown);
        pagePicture = CX11ClientRun::SavePng("promotions_daily_specials.png", picture);
        if (!run.ClickShown(stage, "lobbyCombinedPromotionsViewButtonCustomPromoPage")) return late;
        return next();
      }
      case 4: {
        // The selection's tween lasts 200 ms; the week's banners load meanwhile.
        stage->GetStageObject().Lock();
        const int32_t selected = SelectedBannerItem(stage);
        stage->GetStageObject().Unlock();
        if (selected < 0 || frames - stepAt < 40 || !run.ServerShowsTheChange(stage->GetWindow())) return late;
        platform::SRect item{};
        if (!run.ClientRectOf(stage, "dailySpecialsFullViewPopupEventItem" + std::to_string(selected), item))
          return late;
        const platform::gpu::SRgbaImage picture = run.ReadWindow(stage->GetWindow());
        // Around the grown item.
        const platform::SRect around{item.left - 24, item.top - 24, item.right + 40, item.bottom + 48};
        glow = CountGlow(picture, around);
        weekPicture = CX11ClientRun::SavePng("daily_specials_full_view.png", picture);
        if (!run.ClickShown(stage, "dailySpecialsFullViewPopupButtonClose")) return late;
        return next();
      }
      case 5:
        if (CX11ClientRun::FindShownObject(stage, "dailySpecialsFullViewPopupSelectedEventDataLayout") != nullptr ||
            !e2etest::CObjectRest::ClickAtRest(run, stage, "dailySpecialsPromoViewPageButtonOpenEvent"))
          return late;
        return next();
      default:
        closed = CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl") == nullptr;
        return closed || late;
    }
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "daily specials tab: " << pagePicture << "\nweek: " << weekPicture << "\n";
  ASSERT_GE(step, 4) << "stopped at step " << step << "\n" << run.Client().Log();
  EXPECT_EQ(digits, "0100") << "59 min 30 s before the start, rounded up";
  // "0100" lights 2 + 6 + 6 + 6 of the four cells' sticks.
  EXPECT_GT(litSticks, 300) << "the countdown";
  EXPECT_GT(glow, 150) << "the selected day's glow";
  EXPECT_TRUE(closed) << "the play button closes the promotions view (step " << step << ")";
}

}  // namespace
