#include "tests/app/e2e/promotions_view_walk.h"

#include <memory>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/object_rest.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

constexpr const char* kTabs = "lobbyCombinedPromotionsViewTabCtrl";
constexpr const char* kTitle = "lobbyCombinedPromotionsViewPromotionTitleText";

// What the strip holds of the promotion: its index, the index of its first
// shown tab, and where to click for the promotion (its tab, else the arrow
// towards it) as a fraction of the strip's width.
struct STabPlace {
  int32_t index = -1;
  int32_t firstShown = -1;
  bool shown = false;
  float fraction = 0.0f;
};

tndpokerlib::CPromoViewTabControl* Strip(libvint::IStage* stage) {
  return dynamic_cast<tndpokerlib::CPromoViewTabControl*>(CX11ClientRun::FindShownObject(stage, kTabs));
}

std::shared_ptr<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider> Tabs(
    tndpokerlib::CPromoViewTabControl& strip) {
  return std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(strip.GetDataProvider());
}

bool PlaceOf(libvint::IStage* stage, const std::string& itemId, STabPlace& out) {
  const tndpokerlib::CTndStageLock lock(stage);
  tndpokerlib::CPromoViewTabControl* strip = Strip(stage);
  const auto tabs = strip != nullptr ? Tabs(*strip) : nullptr;
  if (!tabs || strip->GetWidth() <= 0) return false;
  out.index = tabs->IndexOf(itemId.c_str());
  out.firstShown = strip->GetFirstVisibleIndex();
  if (out.index < 0) return false;
  // The strip's children are its shown page's tabs, from its first shown one on.
  const int32_t slot = out.index - out.firstShown;
  const libvint::CDisplayObject* target = nullptr;
  if (slot >= 0 && slot < strip->GetNumChildren() && strip->GetChildObjectAt(slot)->IsVisible()) {
    target = strip->GetChildObjectAt(slot);
    out.shown = true;
  } else {
    const std::shared_ptr<libvint::CDisplayObject>& arrow =
        slot < 0 ? strip->GetPreviousArrow() : strip->GetNextArrow();
    if (arrow && arrow->IsVisible()) target = arrow.get();
  }
  if (target == nullptr) return false;
  out.fraction = (static_cast<float>(target->GetX()) + static_cast<float>(target->GetWidth()) / 2.0f) /
                 static_cast<float>(strip->GetWidth());
  return true;
}

// The promotion's tab is selected and the view has shown its page: the view
// sets the title once the page shows, with the stage locked.
bool PageShown(libvint::IStage* stage, const std::string& itemId) {
  const tndpokerlib::CTndStageLock lock(stage);
  tndpokerlib::CPromoViewTabControl* strip = Strip(stage);
  const auto tabs = strip != nullptr ? Tabs(*strip) : nullptr;
  const int32_t index = tabs ? tabs->IndexOf(itemId.c_str()) : -1;
  tndpokerlib::IPromotionProviderItem* item = index >= 0 ? tabs->GetItem(index) : nullptr;
  TTndString<char> title;
  if (item == nullptr || strip->GetSelection() != index || !item->GetTitle(title)) return false;
  auto* shown = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, kTitle));
  return shown != nullptr && shown->GetText() == title;
}

}  // namespace

CPromotionsViewWalk::EStep CPromotionsViewWalk::Step(CX11ClientRun& run, libvint::IStage* stage, const TFinder& find) {
  const EStep late = m_deadline.Passed() ? EStep::kFailed : EStep::kWalking;
  switch (m_phase) {
    case kOpening: {
      const e2etest::CPromotionsViewOpener::EStep opened = m_opener.Step(run, stage);
      if (opened == e2etest::CPromotionsViewOpener::EStep::kFailed) return EStep::kFailed;
      return opened == e2etest::CPromotionsViewOpener::EStep::kOpen ? Enter(kChoosing) : EStep::kWalking;
    }
    case kChoosing:
      return Choose(run, stage);
    case kTurning:
      return StripTurned(stage) && CX11ClientRun::LayoutSettled(stage, kTabs) ? Enter(kChoosing) : late;
    case kSelecting:
      return PageShown(stage, m_itemId) ? Enter(kFinding) : late;
    case kFinding: {
      libvint::IDisplayObject* found = find(stage);
      platform::SRect rect{};
      if (found == nullptr || !run.ClientRectOfObject(stage, found, rect) ||
          !e2etest::CObjectRest::Opaque(stage, found))
        return late;
      m_found = found;
      return EStep::kFound;
    }
  }
  return EStep::kFailed;
}

CPromotionsViewWalk::EStep CPromotionsViewWalk::Choose(CX11ClientRun& run, libvint::IStage* stage) {
  if (PageShown(stage, m_itemId)) return Enter(kFinding);
  STabPlace place;
  if (!PlaceOf(stage, m_itemId, place)) return m_deadline.Passed() ? EStep::kFailed : EStep::kWalking;
  platform::SPoint point{};
  if (!run.ScreenPointOf(stage, kTabs, place.fraction, 0.5f, point)) {
    return m_deadline.Passed() ? EStep::kFailed : EStep::kWalking;
  }
  run.Click(point);
  if (place.shown) return Enter(kSelecting);
  // A strip of more pages than the promotions fill is a fault of its own.
  if (++m_turns > 3) return EStep::kFailed;
  m_firstShown = place.firstShown;
  return Enter(kTurning);
}

bool CPromotionsViewWalk::StripTurned(libvint::IStage* stage) const {
  const tndpokerlib::CTndStageLock lock(stage);
  tndpokerlib::CPromoViewTabControl* strip = Strip(stage);
  return strip != nullptr && strip->GetFirstVisibleIndex() != m_firstShown;
}

CPromotionsViewWalk::EStep CPromotionsViewWalk::Enter(EPhase phase) {
  m_phase = phase;
  m_deadline.Restart();
  return EStep::kWalking;
}

std::string CPromotionsViewWalk::Where() const {
  static const char* const kPhases[] = {"opening", "choosing the tab", "turning the strip", "selecting the tab",
                                        "finding the control"};
  std::string where = std::string(kPhases[m_phase]) + " of " + m_itemId;
  if (m_phase == kOpening) where += " (step " + std::to_string(m_opener.StepNumber()) + ")";
  return where + ", strip turned " + std::to_string(m_turns) + " times";
}
