#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/promotions/providers/promotion_single_item_provider.h"

namespace tndpokerlib {

class ITndPokerDBLeaderboardsTable;

// The leaderboards promotion ("leaderboard"): one item for every running
// leaderboard of the leaderboards table. It reports whether any runs (111243
// on the table's change message), keeps their earliest end, subscribes the
// table to list updates while the configured views are open, and answers
// opt-ins per running leaderboard. Made and owned by the hub; the table
// locks itself and answers copies.
class CPromotionProviderLeaderboards : public TPromotionSingleItemProvider<IPromotionProviderItem> {
 public:
  // The subscriber name the provider uses with the table.
  static constexpr const char* kSubscriberKey = "CPromotionProviderLeaderboards";

  using TPromotionSingleItemProvider::TPromotionSingleItemProvider;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& entry) override;
  bool Start() override { return StartWithTable(); }
  void Shutdown() override;
  virtual void UpdateEndTime();
  virtual void RefreshActiveState();

  bool IsAvailable(const SPromotionTableFilter* filter) override;
  int64_t GetEndTime() override { return m_endTime.load(); }
  SPromotionProgress GetProgress() override;
  bool IsOptInAllowed() override;
  bool CanOptIn(const TTndString<char>& category, bool fromBanner) override;
  bool OptIn(const TTndString<char>& category) override;

 protected:
  bool ListsItselfInAll() const override { return false; }

 private:
  // A running leaderboard's "optInCategory", else the hub's category for its id.
  TTndString<char> CategoryOf(const TTndString<char>& optInCategory, const TTndString<char>& id) const;

  ITndPokerDBLeaderboardsTable* m_leaderboards = nullptr;
  std::atomic<int64_t> m_endTime{0};
  std::vector<uint32_t> m_subscribeMessageIds;
  std::vector<uint32_t> m_unsubscribeMessageIds;
};

}  // namespace tndpokerlib
