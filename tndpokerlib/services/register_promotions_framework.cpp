#include "tndpokerlib/services/register_promotions_framework.h"

namespace tndpokerlib {

void RegisterPromotionsFramework(const STndClientServicesContext&, CTndPokerServiceFactories&) {}

}  // namespace tndpokerlib
