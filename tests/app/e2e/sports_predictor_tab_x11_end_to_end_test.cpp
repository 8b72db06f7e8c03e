#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

constexpr char kLegs[] = "sportsPredictorPromoViewContainerLegsPrizes";

// Light text pixels (the titles' white, the prizes' grey) inside the area.
int32_t LightPixels(const platform::gpu::SRgbaImage& picture, const platform::SRect& area) {
  int32_t light = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.width); ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      light += p[0] > 150 && p[1] > 150 && p[2] > 150 ? 1 : 0;
    }
  }
  return light;
}

// Pixels of the tab's middle, where its icon lies, that stand out from the
// tab's own ground (read at its left edge, half way down).
int32_t IconPixels(const platform::gpu::SRgbaImage& picture, const platform::SRect& tab) {
  const int32_t width = tab.right - tab.left;
  const int32_t height = tab.bottom - tab.top;
  const int32_t groundY = std::clamp(tab.top + height / 2, 0, picture.height - 1);
  const uint8_t* ground =
      &picture.pixels[(static_cast<size_t>(groundY) * picture.width + std::max(tab.left + 2, 0)) * 4];
  int32_t icon = 0;
  for (int32_t y = std::max(tab.top + height * 22 / 100, 0); y < std::min(tab.top + height * 56 / 100, picture.height);
       ++y) {
    for (int32_t x = std::max(tab.left + width * 36 / 100, 0); x < std::min(tab.left + width * 58 / 100, picture.width);
         ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      const int32_t change =
          std::max({std::abs(p[0] - ground[0]), std::abs(p[1] - ground[1]), std::abs(p[2] - ground[2])});
      icon += change > 40 ? 1 : 0;
    }
  }
  return icon;
}

libvint::CTextField* LegText(libvint::IStage* stage, int32_t leg, int32_t part) {
  auto* legs = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(kLegs));
  auto* item = legs != nullptr && legs->GetNumChildren() > leg
                   ? dynamic_cast<libvint::CDisplayObject*>(legs->GetChildObjectAt(leg))
                   : nullptr;
  if (item == nullptr || item->GetNumChildren() <= part) return nullptr;
  auto* row = dynamic_cast<libvint::CDisplayObject*>(item->GetChildObjectAt(part));
  if (part == 0) {
    return row != nullptr && row->GetNumChildren() > 0 ? dynamic_cast<libvint::CTextField*>(row->GetChildObjectAt(0))
                                                       : nullptr;
  }
  return dynamic_cast<libvint::CTextField*>(row);
}

// In demo mode with the double's promotions: the bottom bar's promotions
// button, the menu's promotions entry, the promotions view's tabs one after
// the other until the sports predictor page shows the double's two legs, then
// a click on the first leg, which opens its prizes from the fewest correct
// predictions up; read back from the X server with the tabs' icons.
TEST(SportsPredictorTabX11EndToEndTest, ALegsClickOpensItsPrizes) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t tab = 0;
  int32_t pages = 0;
  std::string title;
  std::string prizes;
  platform::SRect closed{};
  platform::SRect open{};
  std::vector<platform::SRect> tabs;
  platform::gpu::SRgbaImage picture;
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
        if (CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl") == nullptr ||
            frames - stepAt < 45) {
          return deadline.Passed();
        }
        if (CX11ClientRun::FindShownObject(stage, "sportsPredictorPromoView") != nullptr) return next();
        if (run.ClickShown(stage, "lobbyCombinedPromotionsViewTabCtrl", tab)) {
          ++tab;
        } else {
          // Past the page's last shown tab: the strip's next-page arrow, half a
          // tab to its right, selects the next page's first tab.
          platform::SPoint arrow{};
          if (pages >= 2 || tab == 0 ||
              !run.ScreenPointOf(stage, "lobbyCombinedPromotionsViewTabCtrl", 1.5f, 0.5f, arrow, tab - 1)) {
            return true;
          }
          run.Click(arrow);
          ++pages;
          tab = 1;
        }
        stepAt = frames;
        deadline.Restart();
        return false;
      case 3: {
        // The legs come with the double's answer to the page's "getcampaigns".
        libvint::CTextField* field = LegText(stage, 0, 0);
        title = field != nullptr ? field->GetText().c_str() : "<none>";
        if (title.empty() || title == "<none>" || !CX11ClientRun::LayoutSettled(stage, kLegs) ||
            !run.ClientRectOf(stage, kLegs, closed, 0) || !run.ServerShowsTheChange(stage->GetWindow())) {
          return deadline.Passed();
        }
        if (!run.ClickShown(stage, kLegs, 0)) return true;
        return next();
      }
      default:
        break;
    }
    libvint::CTextField* field = LegText(stage, 0, 1);
    prizes = field != nullptr ? field->GetText().c_str() : "<none>";
    if (field == nullptr || !field->IsVisible() || prizes.empty() || !CX11ClientRun::LayoutSettled(stage, kLegs) ||
        !run.ClientRectOf(stage, kLegs, open, 0) || !run.ServerShowsTheChange(stage->GetWindow())) {
      return deadline.Passed();
    }
    for (int32_t i = 0; i < 12; ++i) {
      platform::SRect rect{};
      // The strip's page arrow is narrower than a tab.
      if (run.ClientRectOf(stage, "lobbyCombinedPromotionsViewTabCtrl", rect, i) && rect.right - rect.left > 50) {
        tabs.push_back(rect);
      }
    }
    picture = run.ReadWindow(stage->GetWindow());
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << "no open leg (step " << step << ", tab " << tab << ", title " << title << ", prizes "
                              << prizes << ")\n"
                              << run.Client().Log().substr(0, 4000);
  std::cout << "sports predictor page: " << CX11ClientRun::SavePng("promotions_sports_predictor.png", picture) << "\n";
  EXPECT_EQ(title, "Leg 1 prizes");
  EXPECT_EQ(prizes, "3 correct: 5 EUR cash\n5 correct: 20 EUR cash") << "from the fewest correct predictions up";
  EXPECT_GT(open.bottom - open.top, closed.bottom - closed.top + 20) << "the open leg makes room for its prizes";
  // Below the leg's title row, where the next leg's title was: the prizes' lines.
  const platform::SRect below{closed.left, closed.bottom + 4, closed.right, open.bottom};
  EXPECT_GT(LightPixels(picture, below), 60) << "the prizes' lines";
  EXPECT_GT(LightPixels(picture, closed), 40) << "the leg's title";
  // Each tab shows the icon its kind names in the double's configuration.
  ASSERT_GE(tabs.size(), 5u);
  for (size_t i = 0; i < tabs.size(); ++i) EXPECT_GT(IconPixels(picture, tabs[i]), 40) << "tab " << i << "'s icon";
}

}  // namespace
