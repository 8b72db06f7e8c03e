#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"
#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"

namespace libvint {
class IAnimateable;
}

namespace tndpokerlib {

class ITndNetMessagePoster;

// The leaderboards of the daily-specials events the provider went live
// with: each event's leaderboard is its prefix and the ISO week of its
// start; before the start the week before's leader is shown. Subscribes to
// the leaderboards table while an event is watched or about to start and
// announces a new leader with 109036. Owned by the daily-specials provider;
// any thread. The table is never called while the entries' mutex is held:
// what a pass needs is read first and the subscriptions it decides are made
// after the mutex is released, so a table that calls the item back from
// inside its own lock cannot deadlock with it.
class CDailySpecialsEventLeaderboards {
 public:
  using SEvent = STndPokerDBDailySpecialsPromoEventRecord;
  // A one-shot call after delayMs; the handle cancels it when dropped. The
  // owner guards the call against its own destruction.
  using TDelay = std::function<std::shared_ptr<libvint::IAnimateable>(int64_t delayMs, std::function<void()> call)>;

  struct SSettings {
    ITndPokerDBLeaderboardsTable* table = nullptr;
    ITndNetMessagePoster* poster = nullptr;
    TTndString<char> subscriberId;
    std::function<int64_t()> serverNow;
    TDelay delay;
    uint64_t detailsLeadSeconds = 300;
  };

  explicit CDailySpecialsEventLeaderboards(SSettings settings);
  ~CDailySpecialsEventLeaderboards();

  // "%G%V" of the UTC date: ISO week-based year and week, "202501".
  static TTndString<char> IsoWeekText(uint64_t seconds);

  void SetDetailsLeadSeconds(uint64_t seconds) { m_settings.detailsLeadSeconds = seconds; }
  // Gone live with `event`: its entry made or kept (same leaderboard id).
  void Setup(const SEvent& event, const TTndString<char>& prefix, const TTndString<char>& commonName);
  void UpdateEventLeader(int32_t eventId, const STndPokerDBLeaderboardRecord& leaderboard);
  void ClearEventLeader(int32_t eventId);
  bool CheckAndSubscribe(int32_t eventId);
  // The table's standings changed (108706).
  void OnStandingsUpdated();
  // Every entry dropped without unsubscribing (logout).
  void Clear();

  bool GetEventLeader(int32_t eventId, TTndString<char>& alias, uint64_t& amount);
  bool GetLeaderboard(int32_t eventId, TTndString<char>& id, TTndString<char>& commonName);
  // `todayCashGame`: gameId is one of today's cash games. The event id
  // now followed by the watcher; 0 when none.
  int32_t AddWatcher(const TTndString<char>& watcher, int32_t gameId, int32_t todayEventId, bool todayCashGame);
  bool RemoveWatcher(const TTndString<char>& watcher);
  bool HasEntry(int32_t eventId);

 private:
  struct SEntry {
    int32_t firstGameId = 0;
    uint64_t start = 0;
    uint64_t end = 0;
    TTndString<char> previousLeaderboardId;
    TTndString<char> leaderboardId;
    bool listSubscribed = false;
    bool detailsSubscribed = false;
    std::vector<TTndString<char>> watchers;
    std::shared_ptr<libvint::IAnimateable> detailsTimer;
    TTndString<char> leaderAlias;
    uint64_t leaderAmount = 0;
    TTndString<char> commonName;
  };
  // The table's leaderboards as read before the mutex was taken.
  using TSnapshot = std::map<TTndString<char>, std::optional<STndPokerDBLeaderboardRecord>>;
  // What a locked pass decided: table calls and posts made after unlocking.
  struct SEffects {
    std::vector<TTndString<char>> subscribe;
    std::vector<TTndString<char>> unsubscribe;
    std::vector<int32_t> leaderChanged;
  };

  TSnapshot Read(std::vector<TTndString<char>> ids) const;
  std::vector<TTndString<char>> EntryIds();
  void Apply(SEffects& effects);
  static const STndPokerDBLeaderboardRecord* Known(const TSnapshot& snapshot, const TTndString<char>& id);
  void UpdateLocked(int32_t eventId, const STndPokerDBLeaderboardRecord& leaderboard, SEffects& effects);
  bool CheckLocked(int32_t eventId, const TSnapshot& snapshot, SEffects& effects);
  void ArmDetailsTimer(int32_t eventId, SEntry& entry, int64_t now);
  // False when the entry is to be removed.
  bool PassEntry(int32_t eventId, SEntry& entry, int64_t now, const TSnapshot& snapshot, SEffects& effects);
  void DropSubscriptions(SEntry& entry, SEffects& effects);
  int64_t Now() const { return m_settings.serverNow ? m_settings.serverNow() : 0; }

  SSettings m_settings;
  std::recursive_mutex m_mutex;
  std::map<int32_t, SEntry> m_entries;
};

}  // namespace tndpokerlib
