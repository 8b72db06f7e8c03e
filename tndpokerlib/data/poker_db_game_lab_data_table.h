#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/internal/owner_guard.h"
#include "tndpokerlib/data/ipoker_db_game_lab_data_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class IAnimateable;
}

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndPokerAppDB;

// The "labgetdata" and "labgetavailabledata" replies: section data by
// (category, subcategory, level) and the loyalty level (108732 on a change,
// 108733 after new section data). RequestData throttles the requests per key
// to one per "gameLabUpdateInterval" seconds (60 by default); refused ones
// are sent again by one deferred refresh on the main window's juggler.
// Applied on the store's worker thread and its requests sent from any thread; read from any thread.
class CTndPokerDBGameLabDataTable : public ITndPokerDBGameLabDataTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  static constexpr int32_t kDefaultUpdateInterval = 60;

  using TSendAvailableData = std::function<bool()>;
  using TSendData = std::function<bool(const TTndString<char>& dataCategory, int32_t level)>;

  // `now` reads the server clock in seconds (the session's server time when empty).
  CTndPokerDBGameLabDataTable(ITndPokerAppDB* store, const STndDataStoreContext& context,
                              TSendAvailableData sendAvailableData, TSendData sendData,
                              std::function<int64_t()> now = {});
  ~CTndPokerDBGameLabDataTable() override;
  CTndPokerDBGameLabDataTable(const CTndPokerDBGameLabDataTable&) = delete;
  CTndPokerDBGameLabDataTable& operator=(const CTndPokerDBGameLabDataTable&) = delete;

  int32_t GetLoyaltyLevel() override { return m_loyaltyLevel; }
  TndVariantPtr GetData(int32_t category, int32_t subcategory, int32_t level) override;
  void RequestData(int32_t category, int32_t subcategory, int32_t level) override;

  void Clear();
  void ApplyLabData(const CTndVariant& payload, const TTndString<char>& action);
  // (0, 0) and false for an unknown or empty name.
  bool ParseDataCategory(const TTndString<char>& name, int32_t& category, int32_t& subcategory);
  // An unlisted pair leaves `name` as passed; true when `name` is non-empty.
  bool GetDataCategoryName(int32_t category, int32_t subcategory, TTndString<char>& name);

 private:
  using TKey = std::tuple<int32_t, int32_t, int32_t>;

  struct SRequest {
    int64_t lastRequestTime = 0;
    bool pending = false;
  };

  void ScheduleRefresh();
  void RunRefresh();
  void SendRequest(const TKey& key);
  void DropRefresh();
  void ReadUpdateInterval();
  void Post(uint32_t id, const CTndVariant& data);

  ITndPokerAppDB* m_store;
  STndDataStoreContext m_context;
  TSendAvailableData m_sendAvailableData;
  TSendData m_sendData;
  std::function<int64_t()> m_now;
  TTndOwnerGuard<CTndPokerDBGameLabDataTable> m_guard{this};
  std::atomic<int32_t> m_loyaltyLevel{0};
  std::recursive_mutex m_mutex;
  std::map<TKey, TndVariantPtr> m_data;
  std::map<TKey, SRequest> m_requests;
  std::atomic<int32_t> m_updateInterval{kDefaultUpdateInterval};
  std::atomic<bool> m_intervalRead{false};
  std::mutex m_refreshMutex;
  std::shared_ptr<libvint::IAnimateable> m_refresh;
};

}  // namespace tndpokerlib
