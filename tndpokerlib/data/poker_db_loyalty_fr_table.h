#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/internal/owner_guard.h"
#include "tndpokerlib/data/ipoker_db_loyalty_fr_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class IAnimateable;
}

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndPokerAppDB;
class ITndPokerTokenData;

// The "getnewloyalty" replies: level, retained level, step and points, with
// 108731 on a level change after the first reply and 108726 on any change.
// Refresh throttles the requests to one per "loyaltyUpdateInterval" seconds
// (60 by default) with one deferred request on the main window's juggler.
// Inert unless the session's programme is "newloyalty".
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBLoyaltyFrTable : public ITndPokerDBLoyaltyFrTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  static constexpr int32_t kDefaultUpdateInterval = 60;

  // `sendGetNewLoyalty` sends the request; `now` reads the server clock in
  // seconds (the session's server time when empty).
  CTndPokerDBLoyaltyFrTable(ITndPokerAppDB* store, const STndDataStoreContext& context,
                            std::function<bool()> sendGetNewLoyalty, std::function<int64_t()> now = {});
  ~CTndPokerDBLoyaltyFrTable() override;
  CTndPokerDBLoyaltyFrTable(const CTndPokerDBLoyaltyFrTable&) = delete;
  CTndPokerDBLoyaltyFrTable& operator=(const CTndPokerDBLoyaltyFrTable&) = delete;

  bool IsEnabled() override;
  int32_t GetLoyaltyLevel() override { return m_level; }
  int32_t GetLoyaltyLevelRetained() override { return m_levelRetained; }
  bool GetData(CTndVariant& out) override;
  void Refresh(bool force) override;

  int32_t GetCurrentStep() const { return m_currentStep; }
  int64_t GetPoints() const { return m_points; }
  int64_t GetPaidPoints() const { return m_paidPoints; }
  void Clear();
  void ApplyLoyalty(const CTndVariant& payload);

 private:
  void ScheduleRefresh();
  void SendNow();
  void DropRefresh();
  void ReadUpdateInterval();
  ITndPokerTokenData* Session();
  void Post(uint32_t id, const CTndVariant& data);

  ITndPokerAppDB* m_store;
  STndDataStoreContext m_context;
  std::function<bool()> m_send;
  std::function<int64_t()> m_now;
  TTndOwnerGuard<CTndPokerDBLoyaltyFrTable> m_guard{this};
  std::recursive_mutex m_mutex;
  CTndVariant m_data;
  std::atomic<bool> m_firstReply{true};
  std::atomic<bool> m_enabled{false};
  std::atomic<int32_t> m_level{0};
  std::atomic<int32_t> m_levelRetained{0};
  std::atomic<int32_t> m_currentStep{-1};
  std::atomic<int64_t> m_points{-1};
  std::atomic<int64_t> m_paidPoints{-1};
  std::atomic<int64_t> m_lastUpdateTime{0};
  std::atomic<int32_t> m_updateInterval{kDefaultUpdateInterval};
  std::atomic<bool> m_intervalRead{false};
  std::atomic<ITndPokerTokenData*> m_session{nullptr};
  std::mutex m_refreshMutex;
  std::shared_ptr<libvint::IAnimateable> m_refresh;
};

}  // namespace tndpokerlib
