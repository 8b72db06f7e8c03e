#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_opener.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

constexpr const char* kTabs = "lobbyCombinedPromotionsViewTabCtrl";
constexpr const char* kPage = "frenchCupPromoView";
constexpr const char* kFullView = "frenchCupFullViewPopup";
constexpr const char* kBubble = "frenchCupFullViewPopupInfoBubblePopup";
// The info bubble's cream background (cup_pages_records.rdfi).
constexpr uint8_t kBubbleCream[] = {0xFF, 0xF3, 0xC4};

// True once the bubble shows in place: its placement passes keep it
// transparent until they are done.
bool BubblePlaced(libvint::IStage* stage) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* bubble = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, kBubble));
  return bubble != nullptr && bubble->GetAlpha() >= 1.0f;
}

// The text at child `index` of a shown object; empty while it is not shown.
std::string ShownText(libvint::IStage* stage, const char* name, int32_t index) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* box = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, name));
  auto* text = box != nullptr && index < box->GetNumChildren()
                   ? dynamic_cast<libvint::CTextField*>(box->GetChildAt(index).get())
                   : nullptr;
  return text != nullptr ? text->GetText().c_str() : "";
}

// In demo mode with the double's promotions and its tournament cup: the
// promotions view opened from the bottom bar by XTest and the cup's tab
// clicked. The quarter-final's box shows the double's cup quarter-final
// (its seats and buy-in); a click opens the second item onto its text, read
// back from the X server. The header button opens the cup's full view; a
// click on the second arrow lights it with the yellow glow and opens its
// explanation in the info bubble beside it, read back too, and the close
// button hides the view. The see-tournaments button closes
// the promotions view and the lobby shows its tournament schedule.
TEST(CupPromotionX11EndToEndTest, TheCupsPageShowsItsStagesTournamentsAndItsFullViewLightsAClickedArrow) {
  CX11ClientRun run({"--promotions", "--cup-promotion"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  platform::gpu::SRgbaImage pictures[2];
  platform::SRect areas[5]{};
  std::string explanation;
  std::string saved[2];
  std::string seats;
  std::string buyIn;
  bool promotionsClosed = false;
  bool scheduleShown = false;
  bool scheduleBefore = true;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&] {
      ++step;
      deadline.Restart();
      return false;
    };
    const auto waited = [&] { return deadline.Passed(); };
    const auto settled = [&](const char* name) {
      return e2etest::CObjectRest::AtRest(stage, CX11ClientRun::FindShownObject(stage, name)) &&
             CX11ClientRun::LayoutSettled(stage, name);
    };
    switch (step) {
      case 0:
        if (!e2etest::CPromotionsViewOpener::HubHasPromotions() || !run.ClickShown(stage, "lobbyOpenPromotionsButton"))
          return deadline.Passed();
        return next();
      case 1:
        if (CX11ClientRun::FindShownObject(stage, kTabs) != nullptr) return next();
        if (!e2etest::CObjectRest::SlidIn(
                stage, CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer")) ||
            !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) {
          return waited();
        }
        return next();
      case 2: {
        auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName(kTabs));
        if (tabs == nullptr || !CX11ClientRun::LayoutSettled(stage, kTabs)) return waited();
        const auto items =
            std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(tabs->GetDataProvider());
        const int32_t slot = items ? items->IndexOf("frenchcup") - tabs->GetFirstVisibleIndex() : -1;
        if (slot < 0 || slot >= tabs->GetNumChildren() || !run.ClickShown(stage, kTabs, slot)) return waited();
        return next();
      }
      case 3:
        // The quarter-final's box, once the cup's tournaments have come.
        seats = ShownText(stage, "frenchCupPromoViewDetailedInfoContainer1", 4);
        buyIn = ShownText(stage, "frenchCupPromoViewDetailedInfoContainer1", 3);
        if (!settled(kPage) || seats != "90" || !run.ClickShown(stage, "frenchCupPromoViewItemContainer1"))
          return waited();
        return next();
      case 4:
        if (!settled(kPage) || !run.ServerShowsTheChange(stage->GetWindow()) ||
            !run.ClientRectOf(stage, "frenchCupPromoViewItemContainer1", areas[0]) ||
            !run.ClientRectOf(stage, "frenchCupPromoViewItemContainer0", areas[1]))
          return waited();
        pictures[0] = run.ReadWindow(stage->GetWindow());
        saved[0] = CX11ClientRun::SavePng("promotions_cup.png", pictures[0]);
        return next();
      case 5:
        if (!run.ClickShown(stage, "lobbyCombinedPromotionsViewButtonCustomPromoPage")) return waited();
        return next();
      case 6:
        if (!settled(kFullView) || !run.ClickShown(stage, "frenchCupFullViewPopupBigArrow1")) return waited();
        return next();
      case 7:
        if (!BubblePlaced(stage) ||
            !e2etest::CObjectRest::AtRest(stage, CX11ClientRun::FindShownObject(stage, kBubble)) ||
            !run.ServerShowsTheChange(stage->GetWindow()) ||
            !run.ClientRectOf(stage, "frenchCupFullViewPopupBigArrow1", areas[2]) ||
            !run.ClientRectOf(stage, "frenchCupFullViewPopupBigArrow0", areas[3]) ||
            !run.ClientRectOf(stage, kBubble, areas[4]))
          return waited();
        explanation = ShownText(stage, kBubble, 0);
        pictures[1] = run.ReadWindow(stage->GetWindow());
        saved[1] = CX11ClientRun::SavePng("promotions_cup_popup.png", pictures[1]);
        return next();
      case 8:
        if (!run.ClickShown(stage, "frenchCupFullViewPopupButtonClose")) return waited();
        return next();
      case 9:
        scheduleBefore = CX11ClientRun::FindShownObject(stage, "mttSelectorPage") != nullptr;
        if (CX11ClientRun::FindShownObject(stage, kFullView) != nullptr ||
            !e2etest::CObjectRest::ClickAtRest(run, stage, "frenchCupPromoViewSeeTournamentsButton"))
          return waited();
        return next();
      default:
        promotionsClosed = CX11ClientRun::FindShownObject(stage, kTabs) == nullptr;
        scheduleShown = CX11ClientRun::FindShownObject(stage, "mttSelectorPage") != nullptr;
        return (promotionsClosed && scheduleShown) || waited();
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(step, 9) << "stopped at step " << step << " (seats '" << seats << "')\n" << run.Client().Log();
  std::cout << "cup page: " << saved[0] << "\ncup full view: " << saved[1] << "\n";
  EXPECT_NE(buyIn.find("10"), std::string::npos) << buyIn;
  // The opened item's text under its header, none under the closed one's.
  platform::SRect text = areas[0];
  text.top += 26;
  EXPECT_GT(text.Height(), 10) << "the second item opened";
  EXPECT_GT(CountNear(pictures[0], 0xD7, 0xDE, 0xE8, 24, text), 40) << "the second item's text";
  EXPECT_EQ(areas[1].Height(), 26) << "the first item stays closed";
  // The glow: yellow around the lit arrow (its blur spills past the
  // picture), none around the other.
  const auto around = [](platform::SRect rect) {
    rect.left -= 8;
    rect.top -= 8;
    rect.right += 8;
    rect.bottom += 8;
    return rect;
  };
  EXPECT_GT(CountNear(pictures[1], 0xFF, 0xFF, 0x00, 60, around(areas[2])), 60) << "the lit arrow's glow";
  EXPECT_EQ(CountNear(pictures[1], 0xFF, 0xFF, 0x00, 60, around(areas[3])), 0) << "the other arrow unlit";
  // The arrow's explanation in the info bubble, right of the arrow and clear of its glow.
  EXPECT_EQ(explanation, "The best players of the quarter-final reach the semi-final.");
  EXPECT_GE(areas[4].left, areas[2].right + 8) << "beside the arrow's glow";
  EXPECT_LT(areas[4].top, areas[2].bottom);
  EXPECT_GT(areas[4].bottom, areas[2].top) << "at the arrow's height";
  EXPECT_GT(CountNear(pictures[1], kBubbleCream[0], kBubbleCream[1], kBubbleCream[2], 6, areas[4]),
            areas[4].Width() * areas[4].Height() / 2)
      << "the bubble's background";
  EXPECT_GT(CountNear(pictures[1], 0x28, 0x20, 0x10, 40, areas[4]), 150) << "its text";
  EXPECT_TRUE(promotionsClosed) << "see tournaments closes the promotions view";
  EXPECT_FALSE(scheduleBefore) << "the lobby was on another page";
  EXPECT_TRUE(scheduleShown) << "and opens the tournament schedule";
}

}  // namespace
