#include "tndpokerlib/casino/register_casino_services.h"

#include <memory>
#include <utility>

#include "tndpokerlib/casino/poker_cip_service.h"

namespace tndpokerlib {

void RegisterCasinoServices(const STndTableServicesContext& context, std::function<TTndString<char>()> clientId,
                            CTndPokerServiceFactories& factories) {
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kCIPServiceGuid, [context, clientId = std::move(clientId)] {
    return std::make_shared<CTndPokerCIPService>(context, clientId);
  });
}

}  // namespace tndpokerlib
