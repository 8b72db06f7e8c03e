#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/data_store_tables.h"
#include "tndpokerlib/data/internal/owner_guard.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/server_message_registry.h"

namespace libvint {
class IAnimateable;
}

namespace tndpokerlib {

class CTalmirDBUserSettingsTable;
class CTndCommonDBAppConfigTable;
class CTndCommonDBUserLocalSettingsTable;
class CTndPokerDBSNGQueuesTable;
class CTndPokerTokenData;

// The client's in-memory data store: owns the data tables and hands them out
// by GUID, keeps the process-wide counters, follows the login session through
// the numbered messages it is given, and applies the server messages (108996)
// one at a time, in arrival order, on a worker thread of its own. The worker
// starts at construction and stops, after finishing its drain, at destruction.
// Each table declares the messages it applies when the store adds it
// (AddTables, in talmir_db_tables.cpp); the store only looks the route up.
//   CTalmirDB store(TndEngineDataStoreContext());
//   auto* settings = FindTable<ITndCommonDBUserSettingsTable>(&store, kUserSettingsTableGuid);
class CTalmirDB : public ITndPokerAppDB, public libvint::IWindowMessageCallback {
 public:
  // The delay of the profile refresh after a "bonus" push.
  static constexpr int64_t kBonusRefreshDelayMs = 1000;
  static constexpr const char* kUserSettingsPath = "cache:/settings.dat";

  // Adds tables after the store's own, before its worker starts: a test seam.
  using TableAdder = std::function<void(CTndDataStoreTables& tables, ITndPokerAppDB& store)>;

  // Throws std::system_error when the worker cannot start.
  explicit CTalmirDB(const STndDataStoreContext& context, const TableAdder& moreTables = nullptr);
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
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Registers the server messages its routes apply, and the promo games'
  // messages, with the container's registry: the container hands those to
  // the worker instead of every 108996. Once, before the container
  // dispatches; the routes go with the store.
  void SubscribeServerMessages(CTndServerMessageRegistry& registry);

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
  void DispatchServerMessage(const CTndVariant& body, const TTndString<char>& tag0, const TTndString<char>& tag1,
                             bool promoGame);

 private:
  // Adds the tables in their order; each may look up those before it.
  void AddTables();
  // The messages the store applies itself, the session's among them.
  void DeclareRoutes(CTndDataStoreRoutes& routes);
  void QueueServerMessage(const CTndVariant& data);
  void RaiseInstanceCounter(const CTndVariant& payload);
  void PostUnreadMessagesCount(const CTndVariant& payload);
  void ArmBonusRefresh();
  void ClearQueue();
  void ClearSessionData();
  void SeedInstanceCounter();
  bool PostToAllWindows(uint32_t id, const CTndVariant& data);
  bool PostToMainWindow(uint32_t id, const CTndVariant& data);

  STndDataStoreContext m_context;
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
  CTndDataStoreTables m_tables{*this};
  // The tables whose own operations the store calls; owned by m_tables.
  CTalmirDBUserSettingsTable* m_userSettings = nullptr;
  CTndCommonDBUserLocalSettingsTable* m_localSettings = nullptr;
  CTndCommonDBAppConfigTable* m_appConfig = nullptr;
  CTndPokerTokenData* m_session = nullptr;
  CTndPokerDBSNGQueuesTable* m_sngQueues = nullptr;
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
};

}  // namespace tndpokerlib
