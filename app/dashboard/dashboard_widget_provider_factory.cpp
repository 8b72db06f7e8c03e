#include "app/dashboard/dashboard_widget_provider_factory.h"

#include "app/dashboard/dashboard_values.h"
#include "foundation/record_members.h"
#include "app/dashboard/dashboard_widget_provider_base.h"
#include "app/dashboard/dashboard_widget_provider_bonus_time.h"
#include "app/dashboard/dashboard_widget_provider_by_not_existed_settings_keys.h"
#include "app/dashboard/dashboard_widget_provider_game_lab.h"
#include "app/dashboard/dashboard_widget_provider_last_played_game.h"
#include "app/dashboard/dashboard_widget_provider_leaderboard.h"
#include "app/dashboard/dashboard_widget_provider_missions.h"
#include "app/dashboard/dashboard_widget_provider_mtt.h"
#include "app/dashboard/dashboard_widget_provider_never_played_game.h"
#include "app/dashboard/dashboard_widget_provider_opt_in_banner.h"
#include "app/dashboard/dashboard_widget_provider_playthrough_bonus.h"
#include "app/dashboard/dashboard_widget_provider_sports_predictor.h"
#include "app/dashboard/dashboard_widget_provider_tickets_to_expire.h"
#include "app/dashboard/dashboard_widget_provider_tridora21_promo.h"
#include "foundation/variant.h"

namespace {

std::unique_ptr<CDashboardWidgetProviderBase> MakeProvider(int32_t widgetType, const STndDashboardContext& context) {
  switch (widgetType) {
    case 1:
    case 8:
    case 13:
      return std::make_unique<CDashboardWidgetProviderBase>(context);
    case 3:
    case 4:
      return std::make_unique<CDashboardWidgetProviderTicketsToExpire>(context);
    case 5:
    case 6:
    case 12:
      return std::make_unique<CDashboardWidgetProviderByNotExistedSettingsKeys>(context);
    case 2:
      return std::make_unique<CDashboardWidgetProviderMTT>(context);
    case 7:
      return std::make_unique<CDashboardWidgetProviderPlaythroughBonus>(context);
    case 9:
      return std::make_unique<CDashboardWidgetProviderLeaderboard>(context);
    case 10:
      return std::make_unique<CDashboardWidgetProviderTokensTiersPromoGames>(context);
    case 11:
      return std::make_unique<CDashboardWidgetProviderMissions>(context);
    case 14:
      return std::make_unique<CDashboardWidgetProviderGameLab>(context);
    case 15:
      return std::make_unique<CDashboardWidgetProviderLoyalty>(context);
    case 17:
      return std::make_unique<CDashboardWidgetProviderNeverPlayedGame>(context);
    case 18:
    case 19:
    case 20:
      return std::make_unique<CDashboardWidgetProviderLastPlayedGame>(context);
    case 21:
      return std::make_unique<CDashboardWidgetProviderOptInBanner>(context);
    case 22:
      return std::make_unique<CDashboardWidgetProviderTridora21Promo>(context);
    case 23:
      return std::make_unique<CDashboardWidgetProviderBonusTime>(context);
    case 24:
      return std::make_unique<CDashboardWidgetProviderSportsPredictor>(context);
    default:
      return nullptr;
  }
}

}  // namespace

std::unique_ptr<CDashboardWidgetProviderBase> TndCreateDashboardWidgetProvider(int32_t id, const CTndVariant* entry,
                                                                               const STndDashboardContext& context) {
  if (entry == nullptr) return nullptr;
  const CTndVariant* widgetType = TndRecord::MemberPointer(*entry, "widgetType");
  if (widgetType == nullptr || !(widgetType->IsNumber() || widgetType->GetType() == CTndVariant::TYPE_STRING ||
                                 widgetType->GetType() == CTndVariant::TYPE_BOOL)) {
    return nullptr;
  }
  std::unique_ptr<CDashboardWidgetProviderBase> provider = MakeProvider(widgetType->ToInt32(), context);
  if (!provider || !provider->Init(id, entry)) return nullptr;
  return provider;
}
