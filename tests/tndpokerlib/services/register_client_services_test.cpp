#include "tndpokerlib/services/register_client_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/services/iachievements_trigger_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/iapp_rating_service.h"
#include "tndpokerlib/services/inew_ticket_award_service.h"
#include "tndpokerlib/services/ipoker_table_chat_service.h"

namespace tndpokerlib {
namespace {

// Table chat must come after the tables manager (the table services' rows),
// the achievements trigger and the deep-link service in the further step
// after the others; the shell's link handler follows the deep-link service.
TEST(RegisterClientServicesTest, TheClientServicesAreMadeOnTheConfigurationInTheirOrder) {
  CTndPokerServiceFactories factories;
  RegisterClientServices(STndClientServicesContext{}, factories);
  std::vector<std::string> guids;
  for (const STndPokerServiceFactoryEntry& entry : factories.ForTrigger(ETndServiceTrigger::AppConfigLoaded))
    guids.push_back(entry.guid);
  EXPECT_EQ(guids, (std::vector<std::string>{kNewTicketAwardServiceGuid, kAppRatingServiceGuid,
                                             kPokerTableChatServiceGuid, kAppGlobalThemeServiceGuid,
                                             kAchievementsTriggerServiceGuid, kTndDeeplinkServiceGuid}));
  RegisterClientServices(STndClientServicesContext{}, factories);
  EXPECT_EQ(factories.ForTrigger(ETndServiceTrigger::AppConfigLoaded).size(), guids.size())
      << "a second call adds nothing";
}

}  // namespace
}  // namespace tndpokerlib
