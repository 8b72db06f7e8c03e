#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CPokerTablesPriorityQueue;
class ITndPokerTable;

inline constexpr const char* kTablesManagerGuid = "c798481a-bf6a-435e-849d-9718e79dec99";

// Open kinds: what OpenTableByKind and GetTableModuleName take.
inline constexpr int32_t kTndOpenKindCash = 0;
inline constexpr int32_t kTndOpenKindSng = 1;
inline constexpr int32_t kTndOpenKindMtt = 2;
inline constexpr int32_t kTndOpenKindJackpotSng = 3;
inline constexpr int32_t kTndOpenKindRail = 100;
inline constexpr int32_t kTndOpenKindReplayer = 101;

// Record kinds: the server's numbering ("tabletype", buy-in kinds), also the
// table categories of the limits (-1: rail or replayer, no specific limit).
inline constexpr int32_t kTndRecordKindUnknown = -1;
inline constexpr int32_t kTndRecordKindCash = 0;
inline constexpr int32_t kTndRecordKindMtt = 1;
inline constexpr int32_t kTndRecordKindSng = 2;
inline constexpr int32_t kTndRecordKindJackpotSng = 3;
inline constexpr int32_t kTndRecordKindRail = 4;

// Results of the open operations.
inline constexpr int32_t kTndOpenLoading = 0;
inline constexpr int32_t kTndOpenLimitReached = 1;
inline constexpr int32_t kTndOpenAlreadyOpen = 3;
inline constexpr int32_t kTndOpenSpecificLimitReached = 4;
inline constexpr int32_t kTndOpenFailed = -1;

// "rl" + table id + "m" + tournament id: the instance id of a rail table.
TTndString<char> TndMakeRailInstanceId(uint64_t tableId, uint64_t tournamentId);

// The player's game tables: opens them as game modules within the table
// limits, routes the server's table messages to them, keeps the server's
// view of the player's tables and reopens them, and carries the cash-game
// top scores and the stored initial buy-ins. The service container owns it
// (kTablesManagerGuid); lobby pages, popups, services and the tables call it
// from their own threads. A table never calls the manager while it holds its
// own lock: the manager reaches tables under its lock only to look them up,
// and hands them messages after releasing it.
class ITndPokerTablesManager : public ITndPokerLibService {
 public:
  ~ITndPokerTablesManager() override = default;

  // 21, or the one-window mode manager's maximum when that manager exists.
  virtual uint64_t GetMaxTablesCount() = 0;
  // Open tables, less the live rail tables (second flag) or else the live
  // replayers (first flag).
  virtual int64_t GetOpenedTablesCount(bool withoutReplayers, bool withoutRails) = 0;
  // Live open tables whose game state reports the type (the server's
  // numbering: 0 cash, 1 MTT, 2 SNG, 3 jackpot SNG); 0 for -1.
  virtual int64_t GetOpenedTablesCountByType(int32_t tableType) = 0;
  // Server table records whose instance is not open.
  virtual int64_t GetPendingTablesCount() = 0;
  // Table modules created but not ready yet.
  virtual int64_t GetLoadingTablesCount() = 0;
  // Decimal text of a process-wide counter from 1000.
  virtual TTndString<char> GenerateInstanceId() = 0;
  // Whether `tablesToAdd` more playing tables stay within the specific limit.
  virtual bool CheckSpecificTablesLimit(int32_t tablesToAdd) = 0;
  // -1 when none applies.
  virtual int32_t GetSpecificTablesLimit() = 0;
  // Opens a table of the open kind from an open request (the payloads of
  // 111192-111197); one of the kTndOpen... results.
  virtual int32_t OpenTableByKind(int32_t openKind, const CTndVariant& request) = 0;
  // Empty for id 0 or when no live table carries the table id.
  virtual std::shared_ptr<ITndPokerTable> GetTableByTableId(uint64_t tableId) = 0;
  virtual std::shared_ptr<ITndPokerTable> GetTableByInstance(const TTndString<char>& instanceId) = 0;
  virtual CPokerTablesPriorityQueue* GetTablesPriorityQueue() = 0;
  // True while the UI is blocked (113193) or a live table reports itself busy.
  virtual bool IsAnyTableBusy() = 0;
  // Moves an open table to a new instance id; false unless the old id is
  // open and the new one is not.
  virtual bool ReplaceTableInstance(const TTndString<char>& oldInstanceId, const TTndString<char>& newInstanceId) = 0;
  // Forgets the confirmed tables and asks the server for them again.
  virtual void RefreshServerTables() = 0;
  virtual bool SubscribeCashGamesTopScoresUpdate(const TTndString<char>& subscriberId) = 0;
  // False when the id was not subscribed.
  virtual bool UnsubscribeCashGamesTopScoresUpdate(const TTndString<char>& subscriberId) = 0;
  // False when the id is not in the last top stack list.
  virtual bool GetTopStackList(uint32_t id, std::vector<int64_t>& values) = 0;
  virtual void StoreCashGameInitialBuyIn(const TTndString<char>& instanceId, int64_t amount) = 0;
  // 0 when nothing is stored for the instance.
  virtual int64_t GetCashGameInitialBuyIn(const TTndString<char>& instanceId) = 0;

  // Other names of the operations above.
  uint64_t GetMaxTableWindows() { return GetMaxTablesCount(); }
  uint64_t GetMaxTables() { return GetMaxTablesCount(); }
  int64_t GetOpenTableCount() { return GetOpenedTablesCount(false, false); }
  int64_t GetOpenTablesCount() { return GetOpenedTablesCount(false, false); }
  int64_t CountTablesOfKind(int32_t tableType) { return GetOpenedTablesCountByType(tableType); }
  bool RenameTable(const TTndString<char>& oldInstanceId, const TTndString<char>& newInstanceId) {
    return ReplaceTableInstance(oldInstanceId, newInstanceId);
  }
  int32_t OpenTableOfKind(int32_t openKind, const CTndVariant& request) { return OpenTableByKind(openKind, request); }
  std::shared_ptr<ITndPokerTable> FindTable(const TTndString<char>& instanceId) {
    return GetTableByInstance(instanceId);
  }
  bool IsTableSwitchBlocked() { return IsAnyTableBusy(); }
  void RefreshQueues() { RefreshServerTables(); }
  void RestoreTables() { RefreshServerTables(); }
  bool CanOpenTables(int32_t tablesToAdd) { return CheckSpecificTablesLimit(tablesToAdd); }
  void StoreInitialBuyIn(const TTndString<char>& instanceId, int64_t amount) {
    StoreCashGameInitialBuyIn(instanceId, amount);
  }
  int64_t GetInitialBuyIn(const TTndString<char>& instanceId) { return GetCashGameInitialBuyIn(instanceId); }
  int64_t GetStoredInitialBuyIn(const TTndString<char>& instanceId) { return GetCashGameInitialBuyIn(instanceId); }
};

}  // namespace tndpokerlib
