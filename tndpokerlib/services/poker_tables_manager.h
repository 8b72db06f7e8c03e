#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/guarded_delayed_call.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/services/table_services_context.h"
#include "tndpokerlib/tablecore/poker_table.h"

namespace libvint {
class CEventListener;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

class CPokerTablesPriorityQueue;
class ITndCommonDBUserSettingsTable;

// The tables manager of ITndPokerTablesManager. The application derives
// CTalmirTablesManager, which names the game modules (GetTableModuleName).
//
// Threads: OnMessage and the server messages' routes on the main window's
// message thread (they come through the container's registry);
// OnTableCreated and OnGameModuleDestroyed on the thread that raises the
// game-modules manager's events; the settle call and the top-scores timer on
// the main window's render thread; the interface on any thread.
// Locks, all recursive: m_tablesMutex guards the open tables, the server
// records, the pending messages, the confirmed instances and the deferred
// notices; m_loadingMutex the loading tables; m_buyInsMutex the stored initial
// buy-ins; m_topStacksMutex the top stacks, their subscribers and timer;
// m_deliveryMutex is held while messages are handed to tables. Lock order:
// m_deliveryMutex, then m_tablesMutex, then m_buyInsMutex; m_loadingMutex is
// never held with m_tablesMutex; the top-scores timer runs under
// m_topStacksMutex.
// Messages reach tables after m_tablesMutex is released, except the pending
// ones, which are handed over under it at registration so that they come before any
// later message; tables never call the manager while holding their own lock.
// The delayed calls are never armed or stopped while m_tablesMutex is held.
class CTndPokerTablesManager : public ITndPokerTablesManager {
 public:
  static constexpr const char* kSectionKey = "pokerTablesManager";
  static constexpr const char* kStoredBuyInsKey = "tempStoredCashGamesInitialBuyIns";
  static constexpr uint64_t kDefaultMaxTables = 21;
  static constexpr size_t kPendingMessagesPerInstance = 5;
  static constexpr int64_t kPendingLifetimeNs = 301'000'000'000;
  // Unknown instances whose messages are held at most; the least recently
  // touched goes first.
  static constexpr size_t kMaxPendingInstances = 64;
  static constexpr int64_t kSettleDelayMs = 2000;

  // A record the server keeps of one of the player's tables.
  struct SServerTableRecord {
    bool opened = false;
    // From a waiting-list notice: never reopened by ReopenPendingTables.
    bool waiting = false;
    int32_t kind = kTndRecordKindUnknown;
    TTndString<char> instanceId;
    uint64_t gameId = 0;
    uint64_t referenceId = 0;
    uint64_t tableId = 0;
    uint64_t resumeHandId = 0;
    TTndString<char> tableJid;
    TTndString<char> handJid;
    bool mysteryProgressive = false;
  };

  explicit CTndPokerTablesManager(const STndTableServicesContext& context);
  ~CTndPokerTablesManager() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  uint64_t GetMaxTablesCount() override;
  int64_t GetOpenedTablesCount(bool withoutReplayers, bool withoutRails) override;
  int64_t GetOpenedTablesCountByType(int32_t tableType) override;
  int64_t GetPendingTablesCount() override;
  int64_t GetLoadingTablesCount() override;
  TTndString<char> GenerateInstanceId() override;
  bool CheckSpecificTablesLimit(int32_t tablesToAdd) override;
  int32_t GetSpecificTablesLimit() override;
  int32_t OpenTableByKind(int32_t openKind, const CTndVariant& request) override;
  std::shared_ptr<ITndPokerTable> GetTableByTableId(uint64_t tableId) override;
  std::shared_ptr<ITndPokerTable> GetTableByInstance(const TTndString<char>& instanceId) override;
  CPokerTablesPriorityQueue* GetTablesPriorityQueue() override;
  bool IsAnyTableBusy() override;
  bool ReplaceTableInstance(const TTndString<char>& oldInstanceId, const TTndString<char>& newInstanceId) override;
  void RefreshServerTables() override;
  bool SubscribeCashGamesTopScoresUpdate(const TTndString<char>& subscriberId) override;
  bool UnsubscribeCashGamesTopScoresUpdate(const TTndString<char>& subscriberId) override;
  bool GetTopStackList(uint32_t id, std::vector<int64_t>& values) override;
  void StoreCashGameInitialBuyIn(const TTndString<char>& instanceId, int64_t amount) override;
  int64_t GetCashGameInitialBuyIn(const TTndString<char>& instanceId) override;

  // The game-module name of an open kind; empty for a kind without a table.
  virtual TTndString<char> GetTableModuleName(int32_t openKind,
                                              const ITndPokerTable::CPokerTableParameters& parameters);
  // Leaves the tables that only wait in a queue; true when there were any.
  virtual bool LeaveWaitingTables();
  // Server table records, by instance id.
  bool AddServerTableRecord(const TTndString<char>& instanceId, const SServerTableRecord& record);
  bool AddEmptyServerTableRecord(const TTndString<char>& instanceId, bool waiting);
  bool RemoveServerTableRecord(const TTndString<char>& instanceId);
  bool HasServerTableRecord(const TTndString<char>& instanceId);
  // Whether the settle step that follows a "getbuyins" reply is still to come.
  bool IsSettlePending() { return m_settleCall.IsArmed(); }
  // The instances whose messages are held, least recently touched first.
  std::vector<TTndString<char>> GetPendingInstances();

 protected:
  virtual int32_t OpenCashGameTable(const CTndVariant& request);
  virtual int32_t OpenMttTable(const CTndVariant& request);
  virtual int32_t OpenSngTable(const CTndVariant& request, bool jackpot);
  virtual int32_t OpenRailTable(const CTndVariant& request);
  virtual int32_t OpenReplayerTable(const CTndVariant& request);
  virtual void ResumeTable(const CTndVariant& request, ITndPokerTable::CPokerTableParameters& parameters);
  virtual int32_t CreateTableModule(const TTndString<char>& moduleName,
                                    ITndPokerTable::CPokerTableParameters& parameters, int32_t category);
  bool IsTableRegisteredOrLoading(const TTndString<char>& instanceId);
  void NotifyPendingTablesChanged();

  // Server replies and notices; false when the message is not theirs.
  virtual bool OnGetBuyInsReply(const CTndVariant& data);
  virtual bool OnHelloReply(const CTndVariant& data, const TTndString<char>& senderJid);
  virtual bool OnLeaveReply(const CTndVariant& data);
  virtual bool OnQueueNotify(const CTndVariant& data, bool replay);
  virtual bool OnSngQueueNotify(const CTndVariant& data, bool replay);
  virtual bool OnRailReply(const CTndVariant& data);
  virtual bool OnUnrailReply(const CTndVariant& data);
  virtual bool OnGetRailInfoReply(const CTndVariant& data);
  virtual void OnTopStackListReply(const CTndVariant& data);
  virtual void OnXmppConnected();
  virtual void OnXmppDisconnected();
  virtual void OnXmppConnectionState(const CTndVariant& data);
  virtual void OnBuyInsSettled();
  virtual void OnAppPause();
  virtual void OnAppResume();
  virtual void OnUserLogoutInitiated();
  void OnTableCreated(int64_t gameModuleId);
  void OnGameModuleDestroyed(int64_t gameModuleId);
  void CheckForFinishedOpenedTables();
  void ReopenPendingTables();
  bool ReopenTable(const SServerTableRecord& record);
  void RequestServerTables();
  void RequestLobbyLists();
  void PruneStoredInitialBuyIns();

  const STndTableServicesContext& Context() const { return m_context; }

 private:
  // The container's mode manager, asked each time: the container may have
  // destroyed the one it had.
  ITndPokerAppOneWindowModeManager* OneWindow() const {
    return m_context.oneWindowModeManager ? m_context.oneWindowModeManager() : nullptr;
  }
  struct SOpenedTableRecord {
    int64_t gameModuleId = 0;
    TTndString<char> instanceId;
    std::weak_ptr<ITndPokerTable> table;
  };
  struct SLoadingTableRecord {
    int64_t gameModuleId = 0;
    TTndString<char> instanceId;
  };
  struct SPendingTableMessages {
    int64_t lastTouchNs = 0;
    std::vector<std::shared_ptr<const CTndObject>> messages;
  };
  // A message for a table, delivered after m_tablesMutex is released.
  struct SDelivery {
    std::shared_ptr<ITndPokerTable> table;
    std::shared_ptr<const CTndObject> message;
  };

  using TMessage = std::shared_ptr<const CTndObject>;

  // The manager's own answers to server messages (m_ownReplies, never handed
  // to a table) and the part it takes after the tables (m_tableReplies).
  void DeclareServerRoutes();
  // A server message (108996) of any tag but a promo game's or the table
  // chat's: its own answer, else to its table (by instance; a hand's by its
  // "p"), then the manager's part.
  void RouteServerMessage(const STndRoutedServerMessage& message);
  void RouteHandMessage(const TMessage& message, const TTndString<char>& tag);
  void RouteTableMessage(const TMessage& message, const CTndVariant& data, const TTndString<char>& tag);
  // A table message no table takes is logged, once for each reason, so a
  // hostile server cannot fill the log.
  void LogDroppedOnce(const char* reason, const TTndString<char>& tag, const TTndString<char>& instance);
  // Caller holds m_tablesMutex.
  void QueuePendingTableMessage(const TTndString<char>& instanceId, const TMessage& message);
  void PurgeExpiredPendingMessages();
  void ReopenRailTable(const TTndString<char>& instanceId, const CTndVariant& data, const TTndString<char>& tag);
  int64_t FreeTables();
  void Post(uint32_t id, const CTndVariant& data);
  void Deliver(const std::vector<SDelivery>& deliveries);
  // The live open tables, in instance order, collected under m_tablesMutex.
  std::vector<std::shared_ptr<ITndPokerTable>> LiveTables();
  void ArmSettleCall();
  void RegisterGameModuleListeners();
  // Top scores; caller holds m_topStacksMutex.
  void SendTopScoresRequest();
  void ArmTopScoresTimer(int64_t delayMs);
  CTndVariant ReadStoredBuyIns();
  void WriteStoredBuyIns(const CTndVariant& stored);
  ITndCommonDBUserSettingsTable* UserSettings();
  int64_t SteadyNs() const;
  std::shared_ptr<ITndPokerTable> TableOfModule(int64_t gameModuleId);

  STndTableServicesContext m_context;
  // Declared at construction and only read afterwards.
  CTndDataStoreRoutes m_ownReplies;
  CTndDataStoreRoutes m_tableReplies;
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
  std::atomic<bool> m_initialised{false};
  std::atomic<bool> m_appRestore{false};
  std::atomic<bool> m_waitingTablesLeft{false};
  std::atomic<bool> m_reconnect{false};
  std::atomic<bool> m_buyInsReceived{false};
  std::atomic<bool> m_uiBlocked{false};

  std::recursive_mutex m_tablesMutex;
  // Held while messages are handed to tables; the registration takes it
  // before m_tablesMutex, so that a table gets its held messages before later
  // ones.
  std::recursive_mutex m_deliveryMutex;
  std::recursive_mutex m_loadingMutex;
  std::recursive_mutex m_buyInsMutex;
  std::shared_ptr<std::recursive_mutex> m_topStacksMutex = std::make_shared<std::recursive_mutex>();
  std::map<TTndString<char>, SOpenedTableRecord> m_openTables;
  std::map<TTndString<char>, SServerTableRecord> m_serverRecords;
  std::map<TTndString<char>, SPendingTableMessages> m_pending;
  // The reasons already logged by LogDroppedOnce; under m_tablesMutex.
  std::set<std::string> m_droppedReasons;
  std::vector<TTndString<char>> m_confirmed;
  std::vector<CTndVariant> m_deferredNotices;
  std::vector<SLoadingTableRecord> m_loading;
  std::unique_ptr<CPokerTablesPriorityQueue> m_priorityQueue;

  std::shared_ptr<libvint::CEventListener> m_pauseListener;
  std::shared_ptr<libvint::CEventListener> m_resumeListener;
  std::shared_ptr<libvint::CEventListener> m_destroyListener;
  std::shared_ptr<libvint::CEventListener> m_readyListener;
  std::once_flag m_gameModuleListenersOnce;

  CTndVariant m_specificLimitEntries;
  std::atomic<int32_t> m_specificLimit{-1};

  std::map<uint32_t, std::vector<int64_t>> m_topStacks;
  uint64_t m_topScoresRepeatSeconds = 60;
  int64_t m_lastTopScoresRequest = 0;
  std::vector<TTndString<char>> m_topScoresSubscribers;

  // Declared last: they stop before the members their work uses go.
  CTndGuardedDelayedCall m_settleCall;
  CTndGuardedDelayedCall m_topScoresTimer{m_topStacksMutex};
};

}  // namespace tndpokerlib
