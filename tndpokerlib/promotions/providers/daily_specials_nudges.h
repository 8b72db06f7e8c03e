#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"

namespace tndpokerlib {

class CDailySpecialsGameMatcher;
class ITndCommonDBUserSettingsTable;
class ITndPokerDBTournamentsDataTable;

// The timed notifications of the daily-specials events ("nudges"): their
// schedule, read at Init from a compiled definition file, the choice of the
// nudge due next over the rest of the week and the next Monday, the checks
// when it fires, and the 110295 object with the day's shown list. Owned by
// the daily-specials provider, which keeps the one timer and loads missing
// icons; called under the provider's mutex.
//   int32_t key = 0;
//   int64_t due = 0;
//   if (nudges.FindNext(days, key, due)) armTimer(due - now, key);
class CDailySpecialsNudges {
 public:
  using SEvent = STndPokerDBDailySpecialsPromoEventRecord;
  // A whole number drawn uniformly from [0, n].
  using TRandom = std::function<uint64_t(uint64_t n)>;

  struct SSettings {
    ITndCommonDBUserSettingsTable* userSettings = nullptr;
    ITndPokerDBTournamentsDataTable* tournaments = nullptr;
    const CDailySpecialsGameMatcher* matcher = nullptr;
    std::function<int64_t()> serverNow;
    // Server seconds of the login.
    std::function<int64_t()> loginTime;
    std::function<int64_t()> nextUniqueId;
    std::function<TTndString<char>(const TTndString<char>& langId)> localize;
    // The lobby's link to the event's games (TndMakeGameLinkMessage).
    std::function<bool(const SEvent* event, uint32_t& messageId, CTndVariant& payload)> gameLink;
    // The user's zone now: offset in minutes and abbreviation.
    std::function<void(int32_t& offsetMinutes, TTndString<char>& abbreviation)> userZone;
    // Unset: a Mersenne twister seeded from the process's seed provider at each scheduling.
    TRandom random;
  };

  static constexpr const char* kShownSetting = "dailySpecialsProviderShownDayNudges";

  CDailySpecialsNudges() = default;
  explicit CDailySpecialsNudges(SSettings settings);

  // Reads the schedule under `keyName` from the compiled definition file;
  // false (no nudges) for a refused name or a file that does not load.
  bool Load(const CTndVariant& entry);
  // The schedule itself, for tests and tools.
  void SetSchedule(const CTndVariant& schedule);
  bool HasSchedule() const { return m_hasSchedule; }

  // (event id << 16) | index; 0 for an event id outside 1-32767, which no
  // positive int32 key can carry.
  static int32_t MakeKey(int32_t eventId, int32_t index);
  static void SplitKey(int32_t key, int32_t& eventId, int32_t& index);

  // The nudge due next among `days` (today first, in scan order); false
  // when none is due.
  bool FindNext(const std::vector<SEvent>& days, int32_t& key, int64_t& dueTime);
  // The checks made when the nudge's timer fired.
  bool ShouldShow(int32_t key, const SEvent* event) const;
  // The icon the event gives an entry without one; empty when the entry
  // has its own or the event has none.
  TTndString<char> EventIconFor(int32_t key) const;
  // The 110295 object; false when the key names no entry.
  bool Build(int32_t key, const SEvent* event, CTndVariant& nudge) const;
  // Adds the key to today's shown list, dropping earlier days.
  void RecordShown(int32_t key);
  TTndString<char> FormatText(const TTndString<char>& text, const SEvent* event) const;
  // "%" PRId32 of 00:00 UTC of today's server date.
  TTndString<char> TodayKey() const;

 private:
  const CTndVariant* Entry(int32_t key) const;
  std::vector<int32_t> ShownToday() const;
  // The reference time of a tournament or other event entry; 0 when none.
  int64_t ReferenceTime(const CTndVariant& entry, const SEvent& event, int64_t startOffset, bool& fromGames) const;
  bool DueTime(const CTndVariant& entry, const SEvent& event, int64_t reference, int64_t startOffset, int64_t now,
               int64_t sessionLength, int64_t tzOffsetSeconds, const TRandom& random, int64_t& due) const;
  int64_t Now() const { return m_settings.serverNow ? m_settings.serverNow() : 0; }

  SSettings m_settings;
  CTndVariant m_schedule;
  bool m_hasSchedule = false;
};

}  // namespace tndpokerlib
