#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"

#include <memory>

#include "tndpokerlib/promotions/details/days_of_promo_view_page.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace tndpokerlib {

void RegisterPromotionDetailPages() {
  STndPromotionDetailFactories& factories = TndGetPromotionDetailFactories();
  factories.daysOfPromoPage = [] { return std::make_shared<CDaysOfPromoViewPage>(); };
  TndGetPromotionPageCreators().byId["daysofpromo"] = factories.daysOfPromoPage;
}

}  // namespace tndpokerlib
