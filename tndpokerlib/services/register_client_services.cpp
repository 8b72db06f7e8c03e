#include "tndpokerlib/services/register_client_services.h"

#include <memory>

#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/services/app_global_theme_service.h"
#include "tndpokerlib/services/app_rating_service.h"
#include "tndpokerlib/services/deeplink_service.h"
#include "tndpokerlib/services/new_ticket_award_service.h"
#include "tndpokerlib/services/poker_table_chat_service.h"

namespace tndpokerlib {

void RegisterClientServices(const STndClientServicesContext& context, CTndPokerServiceFactories& factories) {
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kNewTicketAwardServiceGuid,
                     [context] { return std::make_shared<CTndNewTicketAwardService>(context); });
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kAppRatingServiceGuid,
                     [context] { return std::make_shared<CTndAppRatingService>(context); });
  // Table chat needs the tables manager, which the table services' rows made before.
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kPokerTableChatServiceGuid,
                     [context] { return std::make_shared<CTndPokerTableChatService>(context); });
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kAppGlobalThemeServiceGuid,
                     [context] { return std::make_shared<CTndAppGlobalThemeService>(context); });
  // The deep-link service comes last: the shell's link handler, added after
  // it, then starts after it at each login.
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kTndDeeplinkServiceGuid,
                     [context] { return std::make_shared<CTndDeeplinkService>(context); });
}

}  // namespace tndpokerlib
