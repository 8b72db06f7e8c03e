#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/string.h"

namespace tndpokerlib {

inline constexpr const char* kDailySpecialsPromoTableGuid = "bd5a31c0-73d7-447b-bc3b-e9b44ea0d76b";

// The daily-specials calendar: weeks of seven events, Monday first. Any
// thread; events are handed out as copies.
class ITndPokerDBDailySpecialsPromo {
 public:
  // One day's event; id 0 stands for a day without a special.
  struct STndPokerDBDailySpecialsPromoEventRecord {
    int32_t id = 0;
    // Seconds UTC.
    uint64_t start = 0;
    uint64_t end = 0;
    // 00:00:00 UTC of the day of start, 23:59:59 UTC of the day of end.
    int64_t dayStart = 0;
    int64_t dayEnd = 0;
    int32_t tableType = -1;
    std::vector<int32_t> games;
    std::vector<TTndString<char>> gameTags;
    std::map<int32_t, int32_t> backgrounds;
  };

  virtual ~ITndPokerDBDailySpecialsPromo() = default;

  // The event of the server's weekday in week 0; false for a day without one.
  virtual bool GetTodayEvent(STndPokerDBDailySpecialsPromoEventRecord& out) = 0;
  // Tomorrow's event: on a Sunday the Monday of week 1.
  virtual bool GetTomorrowEvent(STndPokerDBDailySpecialsPromoEventRecord& out) = 0;
  // False for a week that is not held.
  virtual bool GetWeekEvents(int32_t weekIndex, std::vector<STndPokerDBDailySpecialsPromoEventRecord>& out) = 0;
};

using STndPokerDBDailySpecialsPromoEventRecord =
    ITndPokerDBDailySpecialsPromo::STndPokerDBDailySpecialsPromoEventRecord;

}  // namespace tndpokerlib
