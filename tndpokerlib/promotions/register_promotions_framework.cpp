#include "tndpokerlib/promotions/register_promotions_framework.h"

#include <memory>

#include "tndpokerlib/promotions/banners/poker_promo_banners_service.h"
#include "tndpokerlib/promotions/packages/promotions_package_service.h"
#include "tndpokerlib/promotions/promotions_helper_service.h"

namespace tndpokerlib {

void RegisterPromotionsFramework(const STndClientServicesContext& context, CTndPokerServiceFactories& factories) {
  // First of the trigger: the package and banner services look the hub up in their Init.
  factories.Register(ETndServiceTrigger::StartupLanguageFiles, kPromotionsHelperServiceGuid,
                     [context] { return std::make_shared<CPromotionsHelperService>(context); });
  factories.Register(ETndServiceTrigger::StartupLanguageFiles, kPromotionsPackageServiceGuid,
                     [context] { return std::make_shared<CPromotionsPackageService>(context); });
  factories.Register(ETndServiceTrigger::StartupLanguageFiles, kPokerPromoBannersServiceGuid,
                     [context] { return std::make_shared<CTndPokerPromoBannersService>(context); });
}

}  // namespace tndpokerlib
