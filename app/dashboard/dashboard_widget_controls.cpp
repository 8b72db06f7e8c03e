#include "app/dashboard/dashboard_widget_controls.h"

#include "app/dashboard/dashboard_view_widget_control_base.h"
#include "app/dashboard/dashboard_widget_change_identity.h"
#include "app/dashboard/dashboard_widget_control_banner.h"
#include "app/dashboard/dashboard_widget_control_bonus_shop.h"
#include "app/dashboard/dashboard_widget_control_bonus_time.h"
#include "app/dashboard/dashboard_widget_control_cash_games_tickets_to_expire.h"
#include "app/dashboard/dashboard_widget_control_game_lab.h"
#include "app/dashboard/dashboard_widget_control_last_played_cash_game.h"
#include "app/dashboard/dashboard_widget_control_last_played_tridora.h"
#include "app/dashboard/dashboard_widget_control_leaderboard.h"
#include "app/dashboard/dashboard_widget_control_loyalty.h"
#include "app/dashboard/dashboard_widget_control_missions.h"
#include "app/dashboard/dashboard_widget_control_morvik_community.h"
#include "app/dashboard/dashboard_widget_control_mtt.h"
#include "app/dashboard/dashboard_widget_control_opt_in_banner.h"
#include "app/dashboard/dashboard_widget_control_playthrough_bonus.h"
#include "app/dashboard/dashboard_widget_control_sports_predictor.h"
#include "app/dashboard/dashboard_widget_control_tokens_tiers_promo_games.h"
#include "app/dashboard/dashboard_widget_control_tournament_tickets_to_expire.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_manager_accessors.h"

std::shared_ptr<CDashboardViewWidgetControlBase> TndMakeDashboardWidgetControl(int32_t widgetType) {
  tndpokerlib::ITndPokerAppDB* store = tndpokerlib::TndGetPokerDataStore();
  switch (widgetType) {
    case 1:
      return std::make_shared<CDashboardWidgetControlBanner>();
    case 2:
      return std::make_shared<CDashboardWidgetControlMTT>(tndpokerlib::TndLobbyCurrencyFormatter());
    case 3:
      return std::make_shared<CDashboardWidgetControlCashGamesTicketsToExpire>();
    case 4:
      return std::make_shared<CDashboardWidgetControlTournamentTicketsToExpire>();
    case 7:
      return std::make_shared<CDashboardWidgetControlPlaythroughBonus>(tndpokerlib::TndLobbyCurrencyFormatter());
    case 8:
      return std::make_shared<CDashboardWidgetControlBonusShop>(
          tndpokerlib::TndLobbyCurrencyFormatter(),
          tndpokerlib::FindTable<tndpokerlib::ITndPokerDBBalanceTable>(store, tndpokerlib::kBalanceTableGuid));
    case 9:
      return std::make_shared<CDashboardWidgetControlLeaderboard>();
    case 10:
    case 22:
      return std::make_shared<CDashboardWidgetControlTokensTiersPromoGames>();
    case 21:
      return std::make_shared<CDashboardWidgetControlOptInBanner>();
    case 12:
      return std::make_shared<CDashboardWidgetChangeIdentity>(
          tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPlayerProfileTable>(store,
                                                                             tndpokerlib::kPlayerProfileTableGuid),
          tndpokerlib::FindTable<tndpokerlib::ITndPokerTokenData>(store, tndpokerlib::kPokerTokenDataTableGuid));
    case 13:
      return std::make_shared<CDashboardWidgetControlMorvikCommunity>();
    case 14:
      return std::make_shared<CDashboardWidgetControlGameLab>();
    case 15:
      return std::make_shared<CDashboardWidgetControlLoyalty>(tndpokerlib::TndLobbyCurrencyFormatter());
    case 18:
      return std::make_shared<CDashboardWidgetControlLastPlayedTridora>(
          tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(store, tndpokerlib::kSngQueuesTableGuid),
          tndpokerlib::TndLobbyCurrencyFormatter());
    case 19:
    case 20:
      return std::make_shared<CDashboardWidgetControlLastPlayedCashGame>(
          tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(store, tndpokerlib::kCashGamesTableGuid),
          tndpokerlib::TndLobbyCurrencyFormatter());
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
