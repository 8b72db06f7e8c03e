#include "app/dashboard/dashboard_widget_controls.h"

#include "app/dashboard/dashboard_view_widget_control_base.h"
#include "app/dashboard/dashboard_widget_control_bonus_time.h"
#include "app/dashboard/dashboard_widget_control_cash_games_tickets_to_expire.h"
#include "app/dashboard/dashboard_widget_control_leaderboard.h"
#include "app/dashboard/dashboard_widget_control_missions.h"
#include "app/dashboard/dashboard_widget_control_sports_predictor.h"
#include "app/dashboard/dashboard_widget_control_tokens_tiers_promo_games.h"
#include "app/dashboard/dashboard_widget_control_tournament_tickets_to_expire.h"

std::shared_ptr<CDashboardViewWidgetControlBase> TndMakeDashboardWidgetControl(int32_t widgetType) {
  switch (widgetType) {
    case 3:
      return std::make_shared<CDashboardWidgetControlCashGamesTicketsToExpire>();
    case 4:
      return std::make_shared<CDashboardWidgetControlTournamentTicketsToExpire>();
    case 9:
      return std::make_shared<CDashboardWidgetControlLeaderboard>();
    case 10:
    case 22:
      return std::make_shared<CDashboardWidgetControlTokensTiersPromoGames>();
    case 11:
      return std::make_shared<CDashboardWidgetControlMissions>();
    case 23:
      return std::make_shared<CDashboardWidgetControlBonusTime>();
    case 24:
      return std::make_shared<CDashboardWidgetControlSportsPredictor>();
    default:
      return std::make_shared<CDashboardViewWidgetControlBase>();
  }
}
