#include "tndpokerlib/services/client_services_context.h"

#include <utility>

#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/engine_message_poster.h"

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

}  // namespace tndpokerlib
