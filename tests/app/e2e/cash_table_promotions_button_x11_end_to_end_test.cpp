#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/providers/promotion_provider_prize_drop_promo.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

constexpr const char* kButton = "promotionWidgetControlContainer";
constexpr const char* kIndicator = "promotionWidgetControlContainerHighlightIndicator";

// A pixel of the picture at the fractions of a rectangle.
const uint8_t* PixelAt(const platform::gpu::SRgbaImage& picture, const platform::SRect& rect, float fx, float fy) {
  const int32_t x = rect.left + static_cast<int32_t>(fx * static_cast<float>(rect.Width()));
  const int32_t y = rect.top + static_cast<int32_t>(fy * static_cast<float>(rect.Height()));
  return &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
}

// Whether the running prize drop has loaded its drop animation (the double's
// "tableDefaultAnimationAssets"), which an open cash table asks of it.
bool PrizeDropAnimationLoaded() {
  tndpokerlib::IPromotionsHelperService* hub = nullptr;
  void* found = nullptr;
  if (!tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &hub) || hub == nullptr ||
      !hub->QueryItemInterface(tndpokerlib::kPrizeDropItemInterfaceId, false, &found)) {
    return false;
  }
  auto* item = dynamic_cast<tndpokerlib::CPromotionProviderPrizeDropPromo*>(
      static_cast<tndpokerlib::IPrizeDropPromotionProviderItem*>(found));
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  return item != nullptr && item->IsAnimationLoaded() && assets != nullptr &&
         assets->GetTexture("promotions/prizeDropAnimation");
}

// The asset set's tab colours (assets/promotions/combined_promotions_view_records.rdfi).
constexpr uint8_t kSelectedTab[] = {0x00, 0x9A, 0xA3};
constexpr uint8_t kNormalTab[] = {0x26, 0x26, 0x34};
constexpr const char* kViewTabs = "lobbyCombinedPromotionsViewTabCtrl";
constexpr const char* kViewClose = "lobbyCombinedPromotionsViewButtonClose";
constexpr const char* kBuyInButton = "cashGameBuyInPopupButtonBuyIn";

// With the double's promotions the cash table, once the player has bought
// in, shows its promotions button beside the exit button, with the red dot of a promotion switched on
// since, and the prize drop has loaded its drop animation for the table; a
// real click on it is the button's: the dot goes, and the
// promotions view opens over the table with the tabs of the table's game,
// read back from the X server. Its close button closes it.
TEST(CashTablePromotionsButtonX11EndToEndTest, TheCashTableShowsThePromotionsButtonAndTakesItsClick) {
  CX11ClientRun run({"--tournaments", "0", "--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  e2etest::CCashTableOpener opener(run, e2etest::CCashTableOpener::kPromotionsRow);
  enum { kBuyIn, kButtonShows, kClicked, kViewShown, kClosed } phase = kBuyIn;
  bool atTable = false;
  e2etest::CStepDeadline deadline;
  platform::SRect rect{};
  platform::SRect menu{};
  platform::SRect tabs{};
  platform::gpu::SRgbaImage picture;
  platform::gpu::SRgbaImage viewPicture;
  bool indicatorBeforeClick = false;
  bool indicatorAfterClick = true;
  bool animationLoaded = false;
  bool buyInSeen = false;
  bool buyInClicked = false;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (!opener.Step(lobby)) return opener.Late();
    const auto table = opener.Table();
    if (!table) return true;
    if (!atTable) deadline.Restart();
    atTable = true;
    const bool late = deadline.Passed();
    const auto next = [&](auto to) {
      phase = to;
      deadline.Restart();
      return false;
    };
    const CX11ClientRun::SShown button = CX11ClientRun::FindShownOn(*table, kButton);
    switch (phase) {
      case kBuyIn: {
        // Seated first: the buy-in dialog lies over the table's UI, the view included.
        const CX11ClientRun::SShown buyIn = CX11ClientRun::FindShownOn(*table, kBuyInButton);
        if (buyIn.stage != nullptr) {
          buyInSeen = true;
          if (!buyInClicked && e2etest::CObjectRest::AtRest(buyIn.stage, buyIn.object))
            buyInClicked = run.ClickShownOn(*table, kBuyInButton);
          return late;
        }
        return buyInSeen ? next(kButtonShows) : late;
      }
      case kButtonShows: {
        libvint::IWindow* window = button.stage == nullptr ? nullptr : button.stage->GetWindow();
        animationLoaded = animationLoaded || PrizeDropAnimationLoaded();
        if (window == nullptr || !animationLoaded || !CX11ClientRun::LayoutSettled(button.stage, kButton) ||
            !run.ClientRectOf(button.stage, kButton, rect) ||
            !run.ClientRectOf(button.stage, "tableMainMenuButton", menu) || !run.ServerShowsTheChange(window)) {
          return late;
        }
        picture = run.ReadWindow(window);
        indicatorBeforeClick = CX11ClientRun::FindShownObject(button.stage, kIndicator) != nullptr;
        if (!run.ClickShownOn(*table, kButton)) return late;
        return next(kClicked);
      }
      case kClicked: {
        indicatorAfterClick = CX11ClientRun::FindShownObject(button.stage, kIndicator) != nullptr;
        const CX11ClientRun::SShown view = CX11ClientRun::FindShownOn(*table, kViewTabs);
        if (view.stage == nullptr || indicatorAfterClick ||
            !e2etest::CPromotionsViewOpener::SelectedPageShown(view.stage) ||
            !CX11ClientRun::ClientRectAsLaidOut(view.stage, kViewTabs, tabs) ||
            !run.ServerShowsTheChange(view.stage->GetWindow())) {
          return late;
        }
        viewPicture = run.ReadWindow(view.stage->GetWindow());
        if (!run.ClickShownOn(*table, kViewClose)) return late;
        return next(kViewShown);
      }
      case kViewShown:
        if (CX11ClientRun::FindShownOn(*table, kViewTabs).stage != nullptr) return late;
        phase = kClosed;
        return true;
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  std::cout << "the cash table's promotions button: "
            << CX11ClientRun::SavePng("cash_table_promotions_button.png", picture) << "\n";
  ASSERT_EQ(opener.StepNumber(), 4) << "the cash table never opened\n" << run.Client().Log();
  EXPECT_TRUE(animationLoaded) << "the prize drop's animation, loaded for the open cash table";
  ASSERT_NE(phase, kBuyIn) << "the player never took the seat\n" << run.Client().Log();
  ASSERT_NE(phase, kButtonShows) << "the table never showed the button\n" << run.Client().Log();
  ASSERT_GT(rect.Width(), 20);
  ASSERT_GT(menu.Width(), 20);
  // The button's picture (tools/tableart/draw_table_chrome.py) is drawn in
  // the main-menu button's colours, its light disc and dark blue bars.
  const uint8_t* disc = PixelAt(picture, menu, 0.15f, 0.5f);
  const uint8_t* bar = PixelAt(picture, menu, 0.5f, 0.35f);
  const int32_t area = rect.Width() * rect.Height();
  EXPECT_GT(CountNear(picture, disc[0], disc[1], disc[2], 6, rect), area / 5) << "the light disc";
  EXPECT_GT(CountNear(picture, bar[0], bar[1], bar[2], 6, rect), area / 20) << "the gift box";
  EXPECT_GT(disc[2], bar[2] + 20) << "two colours to tell apart";
  EXPECT_TRUE(indicatorBeforeClick) << "the double's promotions were switched on since the view was last opened";
  EXPECT_FALSE(indicatorAfterClick) << "the click is the button's: it hides the red dot";
  ASSERT_GE(phase, kViewShown) << "the promotions view never showed at the table\n" << run.Client().Log();
  std::cout << "the cash table's promotions view: "
            << CX11ClientRun::SavePng("cash_table_promotions_view.png", viewPicture) << "\n";
  EXPECT_GT(CountNear(viewPicture, kSelectedTab[0], kSelectedTab[1], kSelectedTab[2], 6, tabs), 500)
      << "the selected tab";
  EXPECT_GT(CountNear(viewPicture, kNormalTab[0], kNormalTab[1], kNormalTab[2], 6, tabs), 500) << "the other tabs";
  EXPECT_EQ(phase, kClosed) << "the view's close button";
}

}  // namespace
