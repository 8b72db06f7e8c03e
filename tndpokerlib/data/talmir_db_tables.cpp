#include "foundation/external_log.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/data/empty_object_map.h"
#include "tndpokerlib/data/poker_content_validation_helper_table.h"
#include "tndpokerlib/data/poker_db_balance_table.h"
#include "tndpokerlib/data/poker_db_bingo_promo_table.h"
#include "tndpokerlib/data/poker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/poker_db_challenges_table.h"
#include "tndpokerlib/data/poker_db_daily_specials_promo.h"
#include "tndpokerlib/data/poker_db_game_lab_data_table.h"
#include "tndpokerlib/data/poker_db_hand_history_table.h"
#include "tndpokerlib/data/poker_db_high_hand_promo_table.h"
#include "tndpokerlib/data/poker_db_jpsng_auxiliary_data_table.h"
#include "tndpokerlib/data/poker_db_leaderboards_table.h"
#include "tndpokerlib/data/poker_db_loyalty_fr_table.h"
#include "tndpokerlib/data/poker_db_missions_campaigns_table.h"
#include "tndpokerlib/data/poker_db_missions_table.h"
#include "tndpokerlib/data/poker_db_notifications_list_table.h"
#include "tndpokerlib/data/poker_db_player_profile_table.h"
#include "tndpokerlib/data/poker_db_playthrough_bonus_table.h"
#include "tndpokerlib/data/poker_db_prize_drop_promo_table.h"
#include "tndpokerlib/data/poker_db_promo_games_container_table.h"
#include "tndpokerlib/data/poker_db_server_notification_helper_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_db_time_limit_fr.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/data/poker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/data/poker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/data/poker_promo_eligibility_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/data/talmir_db_user_settings_table.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/poker_token_data.h"

namespace tndpokerlib {

namespace {

constexpr const char* kLocalSettingsPath = "cache:/local.dat";

// The application's log sink as the engine holds it: lines go where the
// engine's own go, and nowhere while the application installed none.
class CEngineLogForwarder : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override { libvint::TndEngineLog(line); }
};

libvint::ILibVintaroExternalLog* EngineLogForwarder() {
  static CEngineLogForwarder forwarder;
  return &forwarder;
}

}  // namespace

// One statement per table, in the order of creation: a table finds the ones
// above it from its constructor on, and the routes of one message run in this
// order. Later tables go first at destruction.
void CTalmirDB::AddTables() {
  ITndNetMessagePoster* poster = m_context.poster;
  CTndDataStoreTables& tables = m_tables;
  libvint::CDevice* device = libvint::CDevice::GetInstance();
  tables.Add<ITndPokerDBBalanceTable>(kBalanceTableGuid, std::make_unique<CTndPokerDBBalanceTable>(poster))
      .SetChangeMessageIds(VRM_TNDPOKERLIB_DB_BALANCE_UPDATED, VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED);
  tables.Add<ITndPokerDBHandHistoryTable>(kHandHistoryTableGuid, std::make_unique<CTndPokerDBHandHistoryTable>(poster));
  tables
      .Add<ITndPokerContentValidationHelperTable>(
          kContentValidationTableGuid,
          std::make_unique<CTndPokerContentValidationHelperTable>(device->GetDeviceClass(), device->GetOSType()))
      .SetLogSink(EngineLogForwarder());
  tables.Add<ITndPokerDBTimeLimitFr>(kTimeLimitFrTableGuid, std::make_unique<CTndPokerDBTimeLimitFr>(poster));
  tables
      .Add<ITndPokerDBNotificationsListTable>(
          kNotificationsListTableGuid,
          std::make_unique<CTndPokerDBNotificationsListTable>(poster, m_context.sendGetNotisCount))
      .SetChangeMessageIds(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED,
                           VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED);
  tables.Add<ITndPokerDBLoyaltyFrTable>(
      kLoyaltyFrTableGuid,
      std::make_unique<CTndPokerDBLoyaltyFrTable>(this, m_context, [] { return TndSendGetNewLoyalty(); }));
  tables.Add<ITndPokerDBGameLabDataTable>(
      kGameLabDataTableGuid,
      std::make_unique<CTndPokerDBGameLabDataTable>(
          this, m_context, [] { return TndSendLabGetAvailableData(); },
          [](const TTndString<char>& name, int32_t level) { return TndSendLabGetData(name, level); }));
  tables.Add<ITndPokerDBChallengesTable>(kChallengesTableGuid, std::make_unique<CTndPokerDBChallengesTable>(poster));
  tables.Add<ITndPokerDBPlaythroughBonusTable>(kPlaythroughBonusTableGuid,
                                               std::make_unique<CTndPokerDBPlaythroughBonusTable>(poster));
  tables.Add<ITndPokerDBBonusShopBundlesTable>(kBonusShopBundlesTableGuid,
                                               std::make_unique<CTndPokerDBBonusShopBundlesTable>(poster));
  // Before the settings, which read it while they save and sync.
  m_session = &tables.Add<ITndPokerTokenData>(kPokerTokenDataTableGuid, std::make_unique<CTndPokerTokenData>());
  m_userSettings = &tables.Add<ITndCommonDBUserSettingsTable>(
      kUserSettingsTableGuid, std::make_unique<CTalmirDBUserSettingsTable>(this, m_context));
  m_userSettings->SetChangeMessageId(VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED);
  m_userSettings->Initialize(CTndVariant(TndEmptyObjectMap()), kUserSettingsPath);
  m_localSettings = &tables.Add<ITndCommonDBUserLocalSettingsTable>(
      kLocalSettingsTableGuid, std::make_unique<CTndCommonDBUserLocalSettingsTable>(m_context));
  m_localSettings->SetChangeMessageId(VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED);
  m_localSettings->Initialize(CTndVariant(), kLocalSettingsPath);
  m_appConfig = &tables.Add<ITndCommonDBAppConfigTable>(kAppConfigTableGuid,
                                                        std::make_unique<CTndCommonDBAppConfigTable>(this, m_context));
  m_appConfig->SetChangeMessageId(VRM_TNDPOKERLIB_APP_CONFIG_LOADED);

  tables
      .Add<ITndPokerDBTournamentsDataTable>(
          kTournamentsDataTableGuid,
          std::make_unique<CTndPokerDBTournamentsDataTable>(poster, this, TTndString<char>()))
      .SetDefaultHeroEyeMode(true);
  tables
      .Add<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid,
                                              std::make_unique<CTndPokerDBTournamentTicketsTable>(poster))
      .SetChangeMessageId(VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED);
  tables
      .Add<ITndPokerDBCashGamesTicketsTable>(kCashGamesTicketsTableGuid,
                                             std::make_unique<CTndPokerDBCashGamesTicketsTable>(poster))
      .SetChangeMessageIds(VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED,
                           VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_DETAILS_UPDATED);
  tables.Add<ITndPokerDBCashGamesTable>(kCashGamesTableGuid, std::make_unique<CTndPokerDBCashGamesTable>(poster))
      .SetChangeMessageIds(VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED);
  tables
      .Add<ITndPokerDBPlayerProfileTable>(kPlayerProfileTableGuid, std::make_unique<CTndPokerDBPlayerProfileTable>(
                                                                       poster, m_context.sendGetPlayerProfile))
      .SetChangeMessageIds(VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED, VRM_TNDPOKERLIB_DB_PLAYER_IDENTITY_CREATE_FAILED);
  tables.Add<ITndPokerGamesExclusionByJurisdictionHelperTable>(
      kGamesExclusionTableGuid, std::make_unique<CTndPokerGamesExclusionByJurisdictionHelperTable>());
  m_sngQueues = &tables.Add<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid,
                                                       std::make_unique<CTndPokerDBSNGQueuesTable>(poster, this));
  m_sngQueues->SetChangeMessageIds(
      VRM_TNDPOKERLIB_DB_SNG_QUEUES_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED,
      VRM_TNDPOKERLIB_DB_SNG_QUEUE_RULES_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_4,
      VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_5, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED);
  tables
      .Add<ITndPokerDBJPSNGAuxiliaryDataTable>(kJPSNGAuxiliaryDataTableGuid,
                                               std::make_unique<CTndPokerDBJPSNGAuxiliaryDataTable>(this, m_context))
      .SetChangeMessageId(VRM_TNDPOKERLIB_DB_JPSNG_AUX_DATA_UPDATED);

  tables.Add<ITndPokerPromoEligibilityTable>(
      kPromoEligibilityTableGuid, std::make_unique<CTndPokerPromoEligibilityTable>(device->GetDeviceClass()));
  tables.Add<ITndPokerDBPromoGamesContainerTable>(kPromoGamesContainerTableGuid,
                                                  std::make_unique<CTndPokerDBPromoGamesContainerTable>(this, poster));
  tables
      .Add<ITndPokerDBTridoraLaunchPromoTable>(kTridoraLaunchPromoTableGuid,
                                               std::make_unique<CTndPokerDBTridoraLaunchPromoTable>(this, poster))
      .SetChangeMessageId(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED);
  tables.Add<ITndPokerDBMissionsTable>(kMissionsTableGuid, std::make_unique<CTndPokerDBMissionsTable>(this, poster))
      .SetChangeMessageId(VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED);
  tables.Add<ITndPokerDBMissionsCampaignsTable>(kMissionsCampaignsTableGuid,
                                                std::make_unique<CTndPokerDBMissionsCampaignsTable>(this, poster));
  tables
      .Add<ITndPokerDBLeaderboardsTable>(kLeaderboardsTableGuid,
                                         std::make_unique<CTndPokerDBLeaderboardsTable>(this, m_context))
      .SetChangeMessageId(VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED);
  tables.Add<ITndPokerDBDailySpecialsPromo>(kDailySpecialsPromoTableGuid,
                                            std::make_unique<CTndPokerDBDailySpecialsPromo>(poster));
  tables
      .Add<ITndPokerDBHighHandPromoTable>(kHighHandPromoTableGuid,
                                          std::make_unique<CTndPokerDBHighHandPromoTable>(this, poster))
      .SetChangeMessageId(VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED);
  tables
      .Add<ITndPokerDBPrizeDropPromoTable>(kPrizeDropPromoTableGuid,
                                           std::make_unique<CTndPokerDBPrizeDropPromoTable>(this, poster))
      .SetChangeMessageId(VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED);
  tables.Add<ITndPokerDBServerNotificationHelperTable>(
      kServerNotificationHelperTableGuid, std::make_unique<CTndPokerDBServerNotificationHelperTable>(this));
  auto& bingo = tables.Add<ITndPokerBingoPromoTable>(kBingoPromoTableGuid,
                                                     std::make_unique<CTndPokerDBBingoPromoTable>(this, poster));
  bingo.SetChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED);
  bingo.SetSecondChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED);
}

}  // namespace tndpokerlib
