#include "tndpokerlib/services/register_client_services.h"

#include <memory>

#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/engine_message_poster.h"
#include "tndpokerlib/services/new_ticket_award_service.h"

namespace tndpokerlib {

STndClientServicesContext TndDefaultClientServicesContext(std::function<ITndPokerAppDB*()> store) {
  static CTndEngineMessagePoster enginePoster;
  STndClientServicesContext context;
  context.store = std::move(store);
  context.poster = &enginePoster;
  context.sendGetCgTickets = [] { return TndSendGetCgTickets(); };
  context.sendGetTourTickets = [] { return TndSendGetTourTickets(); };
  return context;
}

void RegisterClientServices(const STndClientServicesContext& context, CTndPokerServiceFactories& factories) {
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kNewTicketAwardServiceGuid,
                     [context] { return std::make_shared<CTndNewTicketAwardService>(context); });
}

}  // namespace tndpokerlib
