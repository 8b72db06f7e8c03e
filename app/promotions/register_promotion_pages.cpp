#include "app/promotions/register_promotion_pages.h"

#include <memory>

#include "app/promotions/daily_specials_promo_view_page.h"
#include "app/promotions/generic_mtt_virtual_promo_view_page.h"
#include "app/promotions/highroller_nights_virtual_promo_view_page.h"
#include "app/promotions/phased_mtt_virtual_promo_view_page.h"
#include "app/promotions/series_mtt_virtual_promo_view_page.h"
#include "app/promotions/talmir_combined_promo_view.h"

void TalmirRegisterPromotionPages() {
  STalmirCustomPromotionPageCreators& creators = TalmirGetCustomPromotionPageCreators();
  creators.dailySpecials = [] { return std::make_shared<CDailySpecialsPromoViewPage>(); };
  creators.genericTournament = [] { return std::make_shared<CGenericMTTVirtualPromoViewPage>(); };
  creators.phasedTournament = [] { return std::make_shared<CPhasedMTTVirtualPromoViewPage>(); };
  creators.seriesTournament = [] { return std::make_shared<CSeriesMTTVirtualPromoViewPage>(); };
  creators.highRollerNights = [] { return std::make_shared<CHighrollerNightsVirtualPromoViewPage>(); };
}
