#include "tests/app/e2e/promotions_view_opener.h"

#include <memory>

#include "libvint/core/istage.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"
#include "tndpokerlib/query_poker_service.h"

namespace e2etest {

namespace {

constexpr const char* kTabs = "lobbyCombinedPromotionsViewTabCtrl";
constexpr const char* kTitle = "lobbyCombinedPromotionsViewPromotionTitleText";

}  // namespace

bool CPromotionsViewOpener::HubHasPromotions() {
  tndpokerlib::IPromotionsHelperService* hub = nullptr;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &hub);
  return hub != nullptr && hub->HasAvailableItems(nullptr);
}

CPromotionsViewOpener::EStep CPromotionsViewOpener::Step(CX11ClientRun& run, libvint::IStage* stage) {
  const EStep late = m_deadline.Passed() ? EStep::kFailed : EStep::kOpening;
  switch (m_step) {
    case 0:
      if (!HubHasPromotions() || !run.ClickShown(stage, "lobbyOpenPromotionsButton")) return late;
      return Next();
    case 1: {
      // A click on a row of a menu still sliding in meets another row.
      libvint::IDisplayObject* menu = CX11ClientRun::FindShownObject(stage, "lobbyBottomBarContextMenuContainer");
      if (!CObjectRest::SlidIn(stage, menu) || !run.ClickShown(stage, "lobbyBottomBarContextMenuList", 0)) return late;
      return Next();
    }
    default:
      return CX11ClientRun::LayoutSettled(stage, kTabs) && CX11ClientRun::FindShownObject(stage, kTabs) != nullptr
                 ? EStep::kOpen
                 : late;
  }
}

bool CPromotionsViewOpener::SelectedPageShown(libvint::IStage* stage) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* strip = dynamic_cast<tndpokerlib::CPromoViewTabControl*>(CX11ClientRun::FindShownObject(stage, kTabs));
  const auto tabs =
      strip != nullptr
          ? std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(strip->GetDataProvider())
          : nullptr;
  tndpokerlib::IPromotionProviderItem* item =
      tabs && strip->GetSelection() >= 0 ? tabs->GetItem(strip->GetSelection()) : nullptr;
  TTndString<char> title;
  if (item == nullptr || !item->GetTitle(title)) return false;
  auto* shown = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, kTitle));
  return shown != nullptr && shown->GetText() == title;
}

CPromotionsViewOpener::EStep CPromotionsViewOpener::Next() {
  ++m_step;
  m_deadline.Restart();
  return EStep::kOpening;
}

}  // namespace e2etest
