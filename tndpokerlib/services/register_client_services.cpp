#include "tndpokerlib/services/register_client_services.h"

#include <memory>

#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/services/achievements_trigger_service.h"
#include "tndpokerlib/services/app_global_theme_service.h"
#include "tndpokerlib/services/app_rating_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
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
  // The further step: made after the table services and the client services
  // above, so that the tables manager and the missions table exist.
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kAchievementsTriggerServiceGuid, [context] {
    auto* missions = FindTable<ITndPokerDBMissionsTable>(context.store ? context.store() : nullptr, kMissionsTableGuid);
    ITndPokerLibService* manager = context.findService ? context.findService(kTablesManagerGuid) : nullptr;
    return std::make_shared<CAchievementsTriggerService>(context, missions,
                                                         dynamic_cast<ITndPokerTablesManager*>(manager));
  });
  // The deep-link service comes last: the shell's link handler, added after
  // it, then starts after it at each login.
  factories.Register(ETndServiceTrigger::AppConfigLoaded, kTndDeeplinkServiceGuid,
                     [context] { return std::make_shared<CTndDeeplinkService>(context); });
}

}  // namespace tndpokerlib
