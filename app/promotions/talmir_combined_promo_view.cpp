#include "app/promotions/talmir_combined_promo_view.h"

#include <cstring>

#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"
#include "tndpokerlib/promotions/views/ipromotion_pages_view.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace {

constexpr const char* kDailySpecials = "dailyspecials";

std::shared_ptr<tndpokerlib::IPromotionPagesView> Make(const STalmirCustomPromotionPageCreators::TCreator& creator) {
  return creator ? creator() : nullptr;
}

}  // namespace

STalmirCustomPromotionPageCreators& TalmirGetCustomPromotionPageCreators() {
  static STalmirCustomPromotionPageCreators creators;
  return creators;
}

CTalmirCombinedPromoView::~CTalmirCombinedPromoView() = default;

int32_t CTalmirCombinedPromoView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT) OnDailySpecialsSelect(sender, data);
  return CCombinedPromotionsView::OnMessage(sender, id, data);
}

// Only a request from a display object, once the view has been laid out.
void CTalmirCombinedPromoView::OnDailySpecialsSelect(libvint::IDisplayObject* sender, const CTndVariant& data) {
  SLayout* layout = GetCurrentLayout();
  if (sender == nullptr || layout == nullptr) return;
  const tndpokerlib::CTndStageLock lock(GetStage());
  if (IsShown() && GetTabDataProvider()) {
    if (layout->tabs != nullptr) layout->tabs->SetSelection(GetTabDataProvider()->IndexOf(kDailySpecials));
  } else {
    SetCurrentItemId(kDailySpecials);
    Show(true);
  }
  // A page made by that selection hears the request from the queue; one
  // already cached hears it from the delivery to the pages.
  if (!HasCachedPage(kDailySpecials))
    QueuePendingMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT, data);
}

std::shared_ptr<tndpokerlib::IPromotionPagesView> CTalmirCombinedPromoView::CreateCustomPage(
    const char* itemId, tndpokerlib::IPromotionProviderItem* item) {
  const STalmirCustomPromotionPageCreators& creators = TalmirGetCustomPromotionPageCreators();
  if (std::strcmp(itemId, kDailySpecials) == 0) return Make(creators.dailySpecials);
  if (std::strcmp(itemId, "_virtualPhasedMTT") == 0) return Make(creators.phasedTournament);
  if (std::strcmp(itemId, "_virtualSeriesMTT") == 0) return Make(creators.seriesTournament);
  if (std::strcmp(itemId, "_virtualHighrollerNights") == 0) return Make(creators.highRollerNights);
  if (item == nullptr) return nullptr;
  const CTndVariant& custom = item->GetCustomDefData();
  if (custom.GetType() != CTndVariant::TYPE_MAP) return nullptr;
  const CTndVariant* generic = tndpokerlib::TndFindKey(custom, "virtualPromoGenericMTTPage");
  return generic != nullptr && generic->ToBool() ? Make(creators.genericTournament) : nullptr;
}
