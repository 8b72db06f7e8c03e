#include "tests/app/gallery/promotion_tabs.h"

#include <memory>
#include <string>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

constexpr char kTabs[] = "lobbyCombinedPromotionsViewTabCtrl";

// Where in the strip to click for the tab of `itemId`, as a fraction of
// the strip's width: its shown tab, else the strip's arrow towards it; false
// while the strip or its tabs are not there yet. A tab's own layout may be
// pending at every frame (its badge counts down), the strip's is not.
bool TabOrArrowPoint(libvint::IStage* stage, const char* itemId, float& fraction) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName(kTabs));
  if (tabs == nullptr || tabs->GetWidth() <= 0) return false;
  auto provider =
      std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(tabs->GetDataProvider());
  const int32_t index = provider ? provider->IndexOf(itemId) : -1;
  if (index < 0) return false;
  // The strip's children are its shown page's tabs, from its first visible one on.
  const int32_t slot = index - tabs->GetFirstVisibleIndex();
  const libvint::CDisplayObject* target = nullptr;
  if (slot >= 0 && slot < tabs->GetNumChildren() && tabs->GetChildObjectAt(slot)->IsVisible()) {
    target = tabs->GetChildObjectAt(slot);
  } else {
    const std::shared_ptr<libvint::CDisplayObject>& arrow = slot < 0 ? tabs->GetPreviousArrow() : tabs->GetNextArrow();
    if (arrow && arrow->IsVisible()) target = arrow.get();
  }
  if (target == nullptr) return false;
  fraction = (static_cast<float>(target->GetX()) + static_cast<float>(target->GetWidth()) / 2.0f) /
             static_cast<float>(tabs->GetWidth());
  return true;
}

}  // namespace

bool OpenPromotionTab(CGalleryScene& scene, const char* itemId) {
  libvint::IStage* stage = scene.Main();
  if (!scene.Shown(stage, kTabs)) {
    if (scene.Shown(stage, "lobbyBottomBarContextMenuContainer")) {
      scene.Click(stage, "lobbyBottomBarContextMenuList", 0);
    } else {
      scene.Click(stage, "lobbyOpenPromotionsButton");
    }
    return false;
  }
  float fraction = 0.0f;
  platform::SPoint point{};
  if (TabOrArrowPoint(stage, itemId, fraction) && scene.Run().ScreenPointOf(stage, kTabs, fraction, 0.5f, point))
    scene.Run().Click(point);
  return false;
}

bool PromotionTabShown(CGalleryScene& scene, const char* itemId, const char* title) {
  libvint::IStage* stage = scene.Main();
  if (!scene.Shown(stage, kTabs)) return false;
  const tndpokerlib::CTndStageLock lock(stage);
  auto* tabs = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName(kTabs));
  auto provider =
      tabs == nullptr
          ? nullptr
          : std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(tabs->GetDataProvider());
  if (!provider || tabs->GetSelection() != provider->IndexOf(itemId)) return false;
  auto* header = dynamic_cast<libvint::CTextField*>(
      CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewPromotionTitleText"));
  return header != nullptr && std::string(header->GetText().c_str()) == title;
}
