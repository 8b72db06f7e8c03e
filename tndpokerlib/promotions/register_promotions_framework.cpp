#include "tndpokerlib/promotions/register_promotions_framework.h"

namespace tndpokerlib {

void RegisterPromotionsFramework(const STndClientServicesContext&, CTndPokerServiceFactories&) {}

}  // namespace tndpokerlib
