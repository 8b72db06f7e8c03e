#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/internal/owner_guard.h"
#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"
#include "tndpokerlib/data/poker_db_promotion_base_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class IAnimateable;
}

namespace tndpokerlib {

class CTndHttpListener2;
class IDailySpecialsPromotionProviderItem;
class ITndCommonDBAppConfigTable;
class IPromotionsHelperService;

// The leaderboards promotion table: POSTs the session's player id and token
// (in the body only) to "pokercapi" + "poker/leaderboard/myleaderboards" for
// the list and ".../get" for one leaderboard's details, keeps the records,
// and re-fetches on the main juggler ((r + 2) s after the data age out) for
// as long as somebody subscribes. Replies arrive on the HTTP client's thread.
// One recursive mutex guards the records, the pending requests, the
// subscriptions and the timers; the daily-specials item is asked before that
// mutex is taken, since the item takes its provider's lock and the provider
// calls into this table while holding it.
// Loads over HTTP: replies applied on the HTTP client's thread, timers on the
// main juggler's; read from any thread.
class CTndPokerDBLeaderboardsTable : public CTndPokerDBPromotionBaseTable, public ITndPokerDBLeaderboardsTable {
 public:
  static constexpr int32_t kRefreshIntervalSeconds = 300;

  CTndPokerDBLeaderboardsTable(ITndPokerAppDB* store, const STndDataStoreContext& context);
  ~CTndPokerDBLeaderboardsTable() override;

  // Whether any leaderboard is active.
  bool IsRunning() override { return HasActiveLeaderboards(-1); }
  // The earliest end among the running leaderboards; 0 without one.
  uint64_t GetEndTime() override;

  bool SubscribeListUpdates(const TTndString<char>& name) override;
  bool UnsubscribeListUpdates(const TTndString<char>& name) override;
  bool SubscribeLeadeboardDetailsUpdate(const TTndString<char>& id, const TTndString<char>& name,
                                        int32_t flags) override;
  bool UnsubscribeLeadeboardDetailsUpdate(const TTndString<char>& id, const TTndString<char>& name) override;
  void UnsubscribeAll() override;
  uint32_t GetActiveLeaderboardsCount(int32_t gameType) override;
  bool HasActiveLeaderboards(int32_t gameType) override { return GetActiveLeaderboardsCount(gameType) > 0; }
  std::vector<STndPokerDBLeaderboardRecord> GetLeaderboards(int32_t gameType) override;
  bool GetLeaderboard(const TTndString<char>& id, STndPokerDBLeaderboardRecord& out) override;

  // Aborts the requests in flight, drops every subscription, timer and record.
  int Reset() override;

  // Test seams: requests in flight; no request in flight and no reply being
  // handled; whether a list timer is armed.
  size_t GetPendingRequestCountForTests();
  bool IsIdleForTests();
  bool IsListTimerPendingForTests();

 protected:
  // Accepts every list entry.
  virtual bool AcceptLeaderboardEntry(const CTndVariant& entry);
  void OnHttpOperationCompleted(CTndHttpListener2* client, int32_t httpStatus);
  void OnHttpOperationFailed(CTndHttpListener2* client, int32_t errorCode, int32_t httpStatus);
  void PostStandingUpdated();
  void FinishHttpOperation(CTndHttpListener2* client);
  bool RequestLeaderboardsList();
  bool ScheduleListUpdate();
  bool ScheduleDetailsUpdates();
  bool RequestLeaderboardDetails(const TTndString<char>& id);
  void BuildBaseUrl();

 private:
  struct SPendingRequest {
    std::shared_ptr<CTndHttpListener2> client;
    // Empty for the list request.
    TTndString<char> leaderboardId;
  };
  struct SDetailsSubscription {
    std::shared_ptr<libvint::IAnimateable> timer;
    std::vector<TTndString<char>> subscribers;
  };
  struct SCurrentEvent {
    bool known = false;
    TTndString<char> id;
    TTndString<char> title;
  };

  bool SendRequest(const TTndString<char>& leaderboardId);
  void ApplyListReply(const CTndVariant& reply, int64_t now);
  void ApplyDetailsReply(const CTndVariant& reply, const SCurrentEvent& currentEvent);
  SCurrentEvent AskCurrentEvent();
  uint32_t CountLoginFeeds(int64_t now);
  std::shared_ptr<libvint::IAnimateable> Schedule(int64_t remainingSeconds, const TTndString<char>& leaderboardId);
  void OnTimer(const TTndString<char>& leaderboardId);
  bool IsListFresh(int64_t now) const;

  STndDataStoreContext m_context;
  ITndCommonDBAppConfigTable* m_config = nullptr;
  TTndOwnerGuard<CTndPokerDBLeaderboardsTable> m_guard{this};
  std::recursive_mutex m_mutex;
  std::map<TTndString<char>, STndPokerDBLeaderboardRecord> m_records;
  std::map<int64_t, SPendingRequest> m_pending;
  bool m_changed = false;
  int32_t m_interval = kRefreshIntervalSeconds;
  int64_t m_listLastUpdate = 0;
  int64_t m_listNextUpdate = 0;
  std::vector<TTndString<char>> m_listSubscribers;
  std::shared_ptr<libvint::IAnimateable> m_listTimer;
  std::map<TTndString<char>, SDetailsSubscription> m_detailsSubscriptions;
  TTndString<char> m_baseUrl;
  // Guards only the two cached pointers, never held while calling out.
  std::mutex m_hubMutex;
  IPromotionsHelperService* m_hub = nullptr;
  IDailySpecialsPromotionProviderItem* m_dailySpecialsItem = nullptr;
};

}  // namespace tndpokerlib
