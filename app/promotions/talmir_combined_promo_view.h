#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "tndpokerlib/promotions/views/combined_promotions_view.h"

namespace tndpokerlib {
class IPromotionPagesView;
class IPromotionProviderItem;
}  // namespace tndpokerlib

// The pages only the application has, by the rows of its custom page hook;
// each row's creator is set by the page's own registration (an empty one
// makes no page). Filled before any view is made; read on views' threads.
struct STalmirCustomPromotionPageCreators {
  using TCreator = std::function<std::shared_ptr<tndpokerlib::IPromotionPagesView>()>;
  TCreator dailySpecials;
  TCreator phasedTournament;
  TCreator seriesTournament;
  TCreator highRollerNights;
  TCreator genericTournament;
};
STalmirCustomPromotionPageCreators& TalmirGetCustomPromotionPageCreators();

// The library's combined promotions view with the application's pages
// (daily specials, virtual tournament promotions) and the request to open
// the daily specials (110311). The lobby's promotions window wraps one; the
// cash table's view (CTalmirTableCombinedPromoView) is one. Owned by its
// maker; runs on its window's message thread.
class CTalmirCombinedPromoView : public tndpokerlib::CCombinedPromotionsView {
 public:
  using CCombinedPromotionsView::CCombinedPromotionsView;
  ~CTalmirCombinedPromoView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  std::shared_ptr<tndpokerlib::IPromotionPagesView> CreateCustomPage(
      const char* itemId, tndpokerlib::IPromotionProviderItem* item) override;

 private:
  void OnDailySpecialsSelect(libvint::IDisplayObject* sender, const CTndVariant& data);
};
