#include "tndpokerlib/services/register_client_services.h"

#include <memory>

#include "tndpokerlib/services/new_ticket_award_service.h"

namespace tndpokerlib {

void RegisterClientServices(const STndClientServicesContext& context, CTndPokerServiceFactories& factories) {
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kNewTicketAwardServiceGuid,
                     [context] { return std::make_shared<CTndNewTicketAwardService>(context); });
}

}  // namespace tndpokerlib
