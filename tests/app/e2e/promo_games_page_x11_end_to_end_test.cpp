#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

// The tokens bubble's red (assets/promotions/promo_game_pages_records.rdfi).
constexpr uint8_t kTokensBubble[] = {0xC8, 0x28, 0x28};

// In demo mode with the double's promotions: the bottom bar's promotions
// button, the menu's promotions entry, then the promotions view's tabs one
// after the other by XTest until the poker flips page shows the double's
// pushed tokens and today's limit, read back from the X server, with the
// play button of a game the client can start. The page's title is the
// item's own.
TEST(PromoGamesPageX11EndToEndTest, ThePokerFlipsTabShowsTheDoublesTokens) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  int32_t stepAt = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t tab = 0;
  int32_t pages = 0;
  std::string tokens;
  std::string daily;
  std::string title;
  bool playShown = false;
  platform::SRect row{};
  platform::SRect titleArea{};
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
        // One tab at a time, until the poker flips page shows.
        if (CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewTabCtrl") == nullptr ||
            frames - stepAt < 45) {
          return deadline.Passed();
        }
        if (CX11ClientRun::FindShownObject(stage, "promoGamesPage") != nullptr) return next();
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
      default:
        break;
    }
    if (!CX11ClientRun::LayoutSettled(stage, "promoGamesPage") || frames - stepAt < 30) return deadline.Passed();
    auto* item = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("promoGamesPageItem0"));
    auto* counter = item != nullptr && item->GetNumChildren() > 3
                        ? dynamic_cast<libvint::CTextField*>(item->GetChildObjectAt(3))
                        : nullptr;
    auto* limit = item != nullptr && item->GetNumChildren() > 4
                      ? dynamic_cast<libvint::CDisplayObject*>(item->GetChildObjectAt(4))
                      : nullptr;
    auto* limitText = limit != nullptr && limit->GetNumChildren() > 0
                          ? dynamic_cast<libvint::CTextField*>(limit->GetChildObjectAt(0))
                          : nullptr;
    tokens = counter != nullptr ? counter->GetText().c_str() : "<none>";
    daily = limitText != nullptr ? limitText->GetText().c_str() : "<none>";
    auto* titleField =
        dynamic_cast<libvint::CTextField*>(stage->FindObjectByName("lobbyCombinedPromotionsViewPromotionTitleText"));
    title = titleField != nullptr ? titleField->GetText().c_str() : "<none>";
    if (tokens != "3" || daily != "2/5") return deadline.Passed();
    auto* play = item->GetNumChildren() > 1 ? item->GetChildObjectAt(1) : nullptr;
    playShown = play != nullptr && play->IsVisible();
    // A title that does not show has no place: its pixels are then looked for in none.
    if (!run.ClientRectOf(stage, "lobbyCombinedPromotionsViewPromotionTitleText", titleArea)) titleArea = {};
    if (!run.ClientRectOf(stage, "promoGamesPageItem0", row) || !run.ServerShowsTheChange(stage->GetWindow())) {
      return deadline.Passed();
    }
    picture = run.ReadWindow(stage->GetWindow());
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GT(picture.width, 0) << "no poker flips page (step " << step << ", tab " << tab << ", tokens " << tokens
                              << ", today " << daily << ")\n"
                              << run.Client().Log().substr(0, 4000);
  std::cout << "mini-games page: " << CX11ClientRun::SavePng("promotions_minigames.png", picture) << "\n";
  EXPECT_GT(CountNear(picture, kTokensBubble[0], kTokensBubble[1], kTokensBubble[2], 8, row), 300)
      << "tier 0's tokens bubble";
  EXPECT_TRUE(playShown) << "poker flips can start: its play button shows";
  const auto light = [&](const platform::SRect& area, int32_t width) {
    int32_t count = 0;
    for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y) {
      for (int32_t x = std::max(area.left, 0); x < std::min(area.left + width, picture.width); ++x) {
        const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
        count += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(light(row, 300), 40) << "the tokens and today's limit texts";
  EXPECT_EQ(title, "Poker flips");
  EXPECT_GT(light(titleArea, titleArea.right - titleArea.left), 100) << "the page's title drawn";
}

}  // namespace
