#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/internal/owner_guard.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/xmpp_messages.h"

namespace libvint {
class IAnimateable;
}

namespace tndpokerlib {

class CTalmirDBUserSettingsTable;
class CTndPokerContentValidationHelperTable;
class CTndPokerDBBalanceTable;
class CTndPokerDBHandHistoryTable;
class CTndPokerDBPlaythroughBonusTable;
class CTndPokerDBBonusShopBundlesTable;
class CTndPokerDBChallengesTable;
class CTndPokerDBGameLabDataTable;
class CTndPokerDBLoyaltyFrTable;
class CTndPokerDBNotificationsListTable;
class CTndPokerDBTimeLimitFr;
class CTndCommonDBAppConfigTable;
class CTndCommonDBUserLocalSettingsTable;
class CTndPokerTokenData;
class CTndPokerDBTournamentsDataTable;
class CTndPokerDBTournamentTicketsTable;
class CTndPokerDBCashGamesTicketsTable;
class CTndPokerDBCashGamesTable;
class CTndPokerDBPlayerProfileTable;
class CTndPokerDBSNGQueuesTable;
class CTndPokerDBJPSNGAuxiliaryDataTable;
class CTndPokerGamesExclusionByJurisdictionHelperTable;
class CTndPokerPromoEligibilityTable;
class CTndPokerDBLeaderboardsTable;
class CTndPokerDBMissionsTable;
class CTndPokerDBMissionsCampaignsTable;
class CTndPokerDBDailySpecialsPromo;
class CTndPokerDBHighHandPromoTable;
class CTndPokerDBPrizeDropPromoTable;
class CTndPokerDBBingoPromoTable;
class CTndPokerDBTridoraLaunchPromoTable;
class CTndPokerDBPromoGamesContainerTable;
class CTndPokerDBServerNotificationHelperTable;

// Numbered messages the store handles and posts, besides those of the
// connection (xmpp_messages.h).
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_BALANCE_UPDATED = 108692;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED = 108693;
inline constexpr uint32_t VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED = 108694;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED = 108701;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED = 108709;
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED = 108710;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER = 108702;
inline constexpr uint32_t VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED = 108705;
inline constexpr uint32_t VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED = 108708;
inline constexpr uint32_t VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT = 109011;
inline constexpr uint32_t VRM_TNDPOKERLIB_APP_CONFIG_LOADED = 208194;

// The client's in-memory data store: owns the data tables and hands them out
// by GUID, keeps the process-wide counters, follows the login session through
// the numbered messages it is given, and applies the server messages (108996)
// one at a time, in arrival order, on a worker thread of its own. The worker
// starts at construction and stops, after finishing its drain, at destruction.
//   CTalmirDB store(TndEngineDataStoreContext());
//   ITndCommonDBUserSettingsTable* settings = nullptr;
//   store.QueryTable(kUserSettingsTableGuid, reinterpret_cast<void**>(&settings));
class CTalmirDB : public ITndPokerAppDB, public libvint::IWindowMessageCallback {
 public:
  // The delay of the profile refresh after a "bonus" push.
  static constexpr int64_t kBonusRefreshDelayMs = 1000;

  // Throws std::system_error when the worker cannot start.
  explicit CTalmirDB(const STndDataStoreContext& context);
  ~CTalmirDB() override;
  CTalmirDB(const CTalmirDB&) = delete;
  CTalmirDB& operator=(const CTalmirDB&) = delete;

  bool QueryTable(const char* guid, void** out) override;
  TTndString<char> NewLocalInstanceId(bool sitAndGo) override;
  int64_t GetSessionStartTime() override { return m_sessionStartTime; }
  int64_t NextFlashNotificationId() override { return ++m_flashNotificationCounter; }

  bool IsTridoraEnabled();
  bool IsAnySeatSngEnabled();
  bool IsSngGameTypeEnabled(const TTndString<char>& name);
  bool IsLumoraEnabled();

  // The "databaseConfiguration" section of the client configuration; false
  // when it has no "tablesConfiguration".
  bool ApplyDatabaseConfiguration(const CTndVariant& config);

  // Messages with a sender are ignored.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                    const CTndVariant& data) override;

  // Test seam: the instance counter's current value.
  uint32_t GetInstanceCounterForTests() const { return m_instanceCounter; }
  void SetInstanceCounterForTests(uint32_t value) { m_instanceCounter = value; }

 protected:
  void StartWorker();
  void RunWorker();
  // The stop signal; the worker ends after finishing the drain it is in.
  void SignalStop();
  void JoinWorker();
  void HandleServerMessage(const CTndVariant& record);
  void DispatchServerMessage(const CTndVariant& body, const TTndString<char>& tag0,
                             const TTndString<char>& tag1, bool promoGame);

 private:
  void RegisterTable(const char* guid, void* table);
  // The lobby tables: tournaments, tickets, queues, cash games, profile, exclusion.
  void CreateLobbyTables();
  void ClearLobbyTables();
  void OnLobbyMessage(uint32_t id, const CTndVariant& data);
  // True when the message was a lobby table's.
  bool DispatchLobbyMessage(const CTndVariant& payload, const TTndString<char>& tag0, const TTndString<char>& tag1);
  bool DispatchLobbyNotify(const CTndVariant& payload, const TTndString<char>& tag1);
  // The promotion, mission and reward tables.
  void CreatePromotionTables();
  void ClearPromotionTables();
  void OnPromotionMessage(uint32_t id, const CTndVariant& data);
  // True when the message was a promotion table's.
  bool DispatchPromotionMessage(const CTndVariant& payload, const TTndString<char>& tag0,
                                const TTndString<char>& tag1, bool promoGame);
  void QueueServerMessage(const CTndVariant& data);
  void DispatchNotify(const CTndVariant& payload, const TTndString<char>& tag1);
  void RaiseInstanceCounter(const CTndVariant& payload);
  void ArmBonusRefresh();
  void ClearQueue();
  void ClearSessionData();
  void SeedInstanceCounter();
  bool PostToAllWindows(uint32_t id, const CTndVariant& data);
  bool PostToMainWindow(uint32_t id, const CTndVariant& data);

  STndDataStoreContext m_context;
  std::unique_ptr<CTndPokerDBBalanceTable> m_balance;
  std::unique_ptr<CTndPokerDBHandHistoryTable> m_handHistory;
  std::unique_ptr<CTndPokerContentValidationHelperTable> m_contentValidation;
  std::unique_ptr<CTndPokerDBTimeLimitFr> m_timeLimit;
  std::unique_ptr<CTndPokerDBNotificationsListTable> m_notifications;
  std::unique_ptr<CTndPokerDBLoyaltyFrTable> m_loyalty;
  std::unique_ptr<CTndPokerDBGameLabDataTable> m_gameLab;
  std::unique_ptr<CTndPokerDBChallengesTable> m_challenges;
  std::unique_ptr<CTndPokerDBPlaythroughBonusTable> m_playthroughBonus;
  std::unique_ptr<CTndPokerDBBonusShopBundlesTable> m_bonusShopBundles;
  std::map<TTndString<char>, void*> m_tables;
  std::atomic<uint32_t> m_instanceCounter{0};
  std::atomic<int64_t> m_sessionStartTime{0};
  std::atomic<int64_t> m_flashNotificationCounter{0};
  // Lets a fired bonus refresh find the store only while it lives.
  TTndOwnerGuard<CTalmirDB> m_refreshGuard{this};
  std::mutex m_bonusRefreshMutex;
  std::shared_ptr<libvint::IAnimateable> m_bonusRefresh;
  std::recursive_mutex m_clearMutex;
  std::deque<TndVariantPtr> m_queue;
  std::recursive_mutex m_queueMutex;
  // The two worker signals; the stop signal wins when both are set.
  std::mutex m_signalMutex;
  std::condition_variable m_signal;
  bool m_stopSignalled = false;
  bool m_workSignalled = false;
  std::thread m_worker;
  std::unique_ptr<CTalmirDBUserSettingsTable> m_userSettings;
  std::unique_ptr<CTndCommonDBUserLocalSettingsTable> m_localSettings;
  std::unique_ptr<CTndPokerTokenData> m_session;
  std::unique_ptr<CTndCommonDBAppConfigTable> m_appConfig;
  std::unique_ptr<CTndPokerDBTournamentsDataTable> m_tournaments;
  std::unique_ptr<CTndPokerDBTournamentTicketsTable> m_tournamentTickets;
  std::unique_ptr<CTndPokerDBCashGamesTicketsTable> m_cashGameTickets;
  std::unique_ptr<CTndPokerDBCashGamesTable> m_cashGames;
  std::unique_ptr<CTndPokerDBPlayerProfileTable> m_playerProfile;
  std::unique_ptr<CTndPokerGamesExclusionByJurisdictionHelperTable> m_gamesExclusion;
  std::unique_ptr<CTndPokerDBSNGQueuesTable> m_sngQueues;
  std::unique_ptr<CTndPokerDBJPSNGAuxiliaryDataTable> m_jpsngAuxiliary;
  // Last, so that they go before the tables they point into.
  std::unique_ptr<CTndPokerPromoEligibilityTable> m_promoEligibility;
  std::unique_ptr<CTndPokerDBMissionsTable> m_missions;
  std::unique_ptr<CTndPokerDBMissionsCampaignsTable> m_missionsCampaigns;
  std::unique_ptr<CTndPokerDBLeaderboardsTable> m_leaderboards;
  std::unique_ptr<CTndPokerDBDailySpecialsPromo> m_dailySpecials;
  std::unique_ptr<CTndPokerDBHighHandPromoTable> m_highHand;
  std::unique_ptr<CTndPokerDBPrizeDropPromoTable> m_prizeDrop;
  std::unique_ptr<CTndPokerDBBingoPromoTable> m_bingo;
  std::unique_ptr<CTndPokerDBTridoraLaunchPromoTable> m_tridoraLaunch;
  std::unique_ptr<CTndPokerDBPromoGamesContainerTable> m_promoGames;
  std::unique_ptr<CTndPokerDBServerNotificationHelperTable> m_serverNotificationHelper;
};

}  // namespace tndpokerlib
