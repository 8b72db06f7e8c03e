#include "tndpokerlib/promotions/providers/daily_specials_event_leaderboards.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "libvint/animation/animateable.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

constexpr uint64_t kSecondsPerWeek = 604800;
constexpr int32_t kCreateIfMissing = 1;

}  // namespace

CDailySpecialsEventLeaderboards::CDailySpecialsEventLeaderboards(SSettings settings)
    : m_settings(std::move(settings)) {}

CDailySpecialsEventLeaderboards::~CDailySpecialsEventLeaderboards() { Clear(); }

TTndString<char> CDailySpecialsEventLeaderboards::IsoWeekText(uint64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[8] = {};
  if (std::strftime(text, sizeof(text), "%G%V", &utc) == 0) return TTndString<char>();
  return text;
}

CDailySpecialsEventLeaderboards::TSnapshot CDailySpecialsEventLeaderboards::Read(
    std::vector<TTndString<char>> ids) const {
  TSnapshot snapshot;
  for (const TTndString<char>& id : ids) {
    if (id.empty() || snapshot.count(id) != 0) continue;
    STndPokerDBLeaderboardRecord record;
    if (m_settings.table != nullptr && m_settings.table->GetLeaderboard(id, record))
      snapshot[id] = std::move(record);
    else
      snapshot[id] = std::nullopt;
  }
  return snapshot;
}

std::vector<TTndString<char>> CDailySpecialsEventLeaderboards::EntryIds() {
  std::vector<TTndString<char>> ids;
  const std::lock_guard lock(m_mutex);
  for (const auto& [eventId, entry] : m_entries) {
    ids.push_back(entry.leaderboardId);
    ids.push_back(entry.previousLeaderboardId);
  }
  return ids;
}

const STndPokerDBLeaderboardRecord* CDailySpecialsEventLeaderboards::Known(const TSnapshot& snapshot,
                                                                           const TTndString<char>& id) {
  const auto found = snapshot.find(id);
  return found != snapshot.end() && found->second ? &*found->second : nullptr;
}

void CDailySpecialsEventLeaderboards::Apply(SEffects& effects) {
  ITndPokerDBLeaderboardsTable* table = m_settings.table;
  if (table != nullptr) {
    for (const TTndString<char>& id : effects.unsubscribe)
      table->UnsubscribeLeadeboardDetailsUpdate(id, m_settings.subscriberId);
    for (const TTndString<char>& id : effects.subscribe)
      table->SubscribeLeadeboardDetailsUpdate(id, m_settings.subscriberId, kCreateIfMissing);
  }
  if (m_settings.poster == nullptr) return;
  for (int32_t eventId : effects.leaderChanged) {
    CTndVariant payload;
    payload.SetKey("eventId", eventId);
    m_settings.poster->PostToAllWindows(VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED, payload);
  }
}

void CDailySpecialsEventLeaderboards::Setup(const SEvent& event, const TTndString<char>& prefix,
                                            const TTndString<char>& commonName) {
  if (m_settings.table == nullptr) return;
  const TTndString<char> leaderboardId = prefix + IsoWeekText(event.start);
  const TTndString<char> previousId = prefix + IsoWeekText(event.start - kSecondsPerWeek);
  std::vector<TTndString<char>> ids = EntryIds();
  ids.push_back(leaderboardId);
  ids.push_back(previousId);
  const TSnapshot snapshot = Read(std::move(ids));
  SEffects effects;
  {
    const std::lock_guard lock(m_mutex);
    const auto old = m_entries.find(event.id);
    if (old != m_entries.end()) {
      if (old->second.leaderboardId == leaderboardId) return;
      DropSubscriptions(old->second, effects);
      m_entries.erase(old);
    }
    SEntry entry;
    entry.firstGameId = event.games.empty() ? 0 : event.games.front();
    entry.start = event.start;
    entry.end = event.end;
    entry.leaderboardId = leaderboardId;
    entry.commonName = commonName;
    bool subscribeNow = true;
    const int64_t now = Now();
    if (now < static_cast<int64_t>(event.start)) {
      const STndPokerDBLeaderboardRecord* previous = Known(snapshot, previousId);
      if (previous == nullptr || previous->players.empty()) {
        entry.previousLeaderboardId = previousId;
        entry.listSubscribed = true;
        effects.subscribe.push_back(previousId);
        subscribeNow = false;
      } else if (event.start - static_cast<uint64_t>(now) > m_settings.detailsLeadSeconds) {
        ArmDetailsTimer(event.id, entry, now);
        subscribeNow = false;
      }
      m_entries.emplace(event.id, std::move(entry));
      if (previous != nullptr && !previous->players.empty()) UpdateLocked(event.id, *previous, effects);
    } else {
      m_entries.emplace(event.id, std::move(entry));
    }
    if (subscribeNow) CheckLocked(event.id, snapshot, effects);
  }
  Apply(effects);
}

void CDailySpecialsEventLeaderboards::ArmDetailsTimer(int32_t eventId, SEntry& entry, int64_t now) {
  if (!m_settings.delay) return;
  const int64_t delaySeconds =
      static_cast<int64_t>(entry.start) - now - static_cast<int64_t>(m_settings.detailsLeadSeconds);
  entry.detailsTimer =
      m_settings.delay(std::max<int64_t>(delaySeconds, 0) * 1000, [this, eventId] { CheckAndSubscribe(eventId); });
}

void CDailySpecialsEventLeaderboards::UpdateEventLeader(int32_t eventId,
                                                        const STndPokerDBLeaderboardRecord& leaderboard) {
  SEffects effects;
  {
    const std::lock_guard lock(m_mutex);
    UpdateLocked(eventId, leaderboard, effects);
  }
  Apply(effects);
}

void CDailySpecialsEventLeaderboards::UpdateLocked(int32_t eventId, const STndPokerDBLeaderboardRecord& leaderboard,
                                                   SEffects& effects) {
  if (leaderboard.players.empty()) return;
  const auto found = m_entries.find(eventId);
  if (found == m_entries.end()) return;
  const STndPokerDBLeaderboardPlayerRecord& first = leaderboard.players.front();
  SEntry& entry = found->second;
  if (entry.leaderAlias == first.alias && entry.leaderAmount == first.amount) return;
  entry.leaderAlias = first.alias;
  entry.leaderAmount = first.amount;
  effects.leaderChanged.push_back(eventId);
}

void CDailySpecialsEventLeaderboards::ClearEventLeader(int32_t eventId) {
  const std::lock_guard lock(m_mutex);
  const auto found = m_entries.find(eventId);
  if (found == m_entries.end()) return;
  found->second.leaderAlias.clear();
  found->second.leaderAmount = 0;
}

bool CDailySpecialsEventLeaderboards::CheckAndSubscribe(int32_t eventId) {
  const TSnapshot snapshot = Read(EntryIds());
  SEffects effects;
  bool known = false;
  {
    const std::lock_guard lock(m_mutex);
    known = CheckLocked(eventId, snapshot, effects);
  }
  Apply(effects);
  return known;
}

bool CDailySpecialsEventLeaderboards::CheckLocked(int32_t eventId, const TSnapshot& snapshot, SEffects& effects) {
  const auto found = m_entries.find(eventId);
  if (found == m_entries.end()) return false;
  SEntry& entry = found->second;
  entry.detailsTimer.reset();
  bool need = !entry.detailsSubscribed;
  if (const STndPokerDBLeaderboardRecord* current = Known(snapshot, entry.leaderboardId)) {
    if (!current->players.empty()) UpdateLocked(eventId, *current, effects);
    need = need && !entry.watchers.empty();
  }
  if (need) {
    entry.detailsSubscribed = true;
    effects.subscribe.push_back(entry.leaderboardId);
  }
  return true;
}

void CDailySpecialsEventLeaderboards::OnStandingsUpdated() {
  const TSnapshot snapshot = Read(EntryIds());
  SEffects effects;
  {
    const std::lock_guard lock(m_mutex);
    const int64_t now = Now();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
      if (PassEntry(it->first, it->second, now, snapshot, effects))
        ++it;
      else
        it = m_entries.erase(it);
    }
  }
  Apply(effects);
}

bool CDailySpecialsEventLeaderboards::PassEntry(int32_t eventId, SEntry& entry, int64_t now, const TSnapshot& snapshot,
                                                SEffects& effects) {
  const auto forgetPrevious = [&] {
    if (entry.listSubscribed) effects.unsubscribe.push_back(entry.previousLeaderboardId);
    entry.listSubscribed = false;
    entry.previousLeaderboardId.clear();
  };
  if (now < static_cast<int64_t>(entry.start)) {
    if (!entry.previousLeaderboardId.empty()) {
      const bool knownId =
          snapshot.count(entry.previousLeaderboardId) != 0 && snapshot.at(entry.previousLeaderboardId).has_value();
      const STndPokerDBLeaderboardRecord* previous = Known(snapshot, entry.previousLeaderboardId);
      if (knownId && previous->players.empty()) {
        if (!entry.listSubscribed) {
          entry.listSubscribed = true;
          effects.subscribe.push_back(entry.previousLeaderboardId);
        }
        return true;
      }
      if (previous != nullptr) UpdateLocked(eventId, *previous, effects);
      forgetPrevious();
    }
    if (entry.start - static_cast<uint64_t>(now) <= m_settings.detailsLeadSeconds)
      CheckLocked(eventId, snapshot, effects);
    else if (entry.detailsTimer == nullptr)
      ArmDetailsTimer(eventId, entry, now);
    return true;
  }
  if (!entry.previousLeaderboardId.empty()) forgetPrevious();
  if (now <= static_cast<int64_t>(entry.end)) {
    if (!entry.watchers.empty()) {
      CheckLocked(eventId, snapshot, effects);
    } else if (entry.detailsSubscribed) {
      effects.unsubscribe.push_back(entry.leaderboardId);
      entry.detailsSubscribed = false;
    }
    return true;
  }
  const STndPokerDBLeaderboardRecord* current = Known(snapshot, entry.leaderboardId);
  if (current != nullptr && !entry.watchers.empty()) {
    UpdateLocked(eventId, *current, effects);
    return true;
  }
  DropSubscriptions(entry, effects);
  return false;
}

void CDailySpecialsEventLeaderboards::DropSubscriptions(SEntry& entry, SEffects& effects) {
  if (entry.listSubscribed && !entry.previousLeaderboardId.empty())
    effects.unsubscribe.push_back(entry.previousLeaderboardId);
  if (entry.detailsSubscribed) effects.unsubscribe.push_back(entry.leaderboardId);
  entry.listSubscribed = false;
  entry.detailsSubscribed = false;
}

void CDailySpecialsEventLeaderboards::Clear() {
  std::map<int32_t, SEntry> dropped;
  {
    const std::lock_guard lock(m_mutex);
    dropped.swap(m_entries);
  }
}

bool CDailySpecialsEventLeaderboards::GetEventLeader(int32_t eventId, TTndString<char>& alias, uint64_t& amount) {
  const std::lock_guard lock(m_mutex);
  const auto found = m_entries.find(eventId);
  if (found == m_entries.end()) return false;
  alias = found->second.leaderAlias;
  amount = found->second.leaderAmount;
  return true;
}

bool CDailySpecialsEventLeaderboards::GetLeaderboard(int32_t eventId, TTndString<char>& id,
                                                     TTndString<char>& commonName) {
  const std::lock_guard lock(m_mutex);
  const auto found = m_entries.find(eventId);
  if (found == m_entries.end() || found->second.leaderboardId.empty()) return false;
  id = found->second.leaderboardId;
  commonName = found->second.commonName;
  return true;
}

bool CDailySpecialsEventLeaderboards::HasEntry(int32_t eventId) {
  const std::lock_guard lock(m_mutex);
  return m_entries.count(eventId) != 0;
}

int32_t CDailySpecialsEventLeaderboards::AddWatcher(const TTndString<char>& watcher, int32_t gameId,
                                                    int32_t todayEventId, bool todayCashGame) {
  if (watcher.empty()) return 0;
  const TSnapshot snapshot = Read(EntryIds());
  SEffects effects;
  int32_t added = 0;
  {
    const std::lock_guard lock(m_mutex);
    if (gameId > 0 && !todayCashGame && std::none_of(m_entries.begin(), m_entries.end(), [gameId](const auto& each) {
          return each.second.firstGameId == gameId;
        }))
      return 0;
    int32_t target = todayEventId;
    for (const auto& [eventId, entry] : m_entries) {
      for (const TTndString<char>& each : entry.watchers) {
        if (each == watcher) return eventId;
        if (gameId > 0 && entry.firstGameId == gameId) {
          target = eventId;
          break;
        }
      }
    }
    const auto found = m_entries.find(target);
    if (found == m_entries.end()) return 0;
    found->second.watchers.push_back(watcher);
    CheckLocked(target, snapshot, effects);
    added = target;
  }
  Apply(effects);
  return added;
}

bool CDailySpecialsEventLeaderboards::RemoveWatcher(const TTndString<char>& watcher) {
  if (watcher.empty()) return false;
  SEffects effects;
  {
    const std::lock_guard lock(m_mutex);
    auto holder = m_entries.begin();
    std::vector<TTndString<char>>::iterator at;
    for (; holder != m_entries.end(); ++holder) {
      std::vector<TTndString<char>>& watchers = holder->second.watchers;
      at = std::find(watchers.begin(), watchers.end(), watcher);
      if (at != watchers.end()) break;
    }
    if (holder == m_entries.end()) return false;
    SEntry& entry = holder->second;
    if (at + 1 != entry.watchers.end()) *at = std::move(entry.watchers.back());
    entry.watchers.pop_back();
    if (entry.watchers.empty() && entry.detailsSubscribed) {
      effects.unsubscribe.push_back(entry.leaderboardId);
      entry.detailsSubscribed = false;
      if (Now() >= static_cast<int64_t>(entry.end)) m_entries.erase(holder);
    }
  }
  Apply(effects);
  return true;
}

}  // namespace tndpokerlib
