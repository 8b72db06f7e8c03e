#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace buyintest {

// The tables manager as the buy-in popups ask it: limits and counts the
// test sets, the initial buy-ins it is given.
class CTablesManagerDouble : public tndpokerlib::ITndPokerTablesManager {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  uint64_t GetMaxTablesCount() override { return maxTables; }
  int64_t GetOpenedTablesCount(bool, bool) override { return openTables; }
  int64_t GetOpenedTablesCountByType(int32_t) override { return 0; }
  int64_t GetPendingTablesCount() override { return 0; }
  int64_t GetLoadingTablesCount() override { return 0; }
  TTndString<char> GenerateInstanceId() override { return "1000"; }
  bool CheckSpecificTablesLimit(int32_t tablesToAdd) override {
    return specificLimit < 0 || openTables + tablesToAdd <= specificLimit;
  }
  int32_t GetSpecificTablesLimit() override { return specificLimit; }
  int32_t OpenTableByKind(int32_t, const CTndVariant&) override { return tndpokerlib::kTndOpenFailed; }
  std::shared_ptr<tndpokerlib::ITndPokerTable> GetTableByTableId(uint64_t) override { return nullptr; }
  std::shared_ptr<tndpokerlib::ITndPokerTable> GetTableByInstance(const TTndString<char>&) override { return nullptr; }
  tndpokerlib::CPokerTablesPriorityQueue* GetTablesPriorityQueue() override { return nullptr; }
  bool IsAnyTableBusy() override { return false; }
  bool ReplaceTableInstance(const TTndString<char>&, const TTndString<char>&) override { return false; }
  void RefreshServerTables() override {}
  bool SubscribeCashGamesTopScoresUpdate(const TTndString<char>&) override { return false; }
  bool UnsubscribeCashGamesTopScoresUpdate(const TTndString<char>&) override { return false; }
  bool GetTopStackList(uint32_t, std::vector<int64_t>&) override { return false; }
  void StoreCashGameInitialBuyIn(const TTndString<char>&, int64_t amount) override { storedBuyIns.push_back(amount); }
  int64_t GetCashGameInitialBuyIn(const TTndString<char>&) override { return 0; }

  uint64_t maxTables = 21;
  int64_t openTables = 0;
  int32_t specificLimit = -1;
  std::vector<int64_t> storedBuyIns;
};

}  // namespace buyintest
