#pragma once

#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"

namespace tndpokerlib {

class ITndNetMessagePoster;

inline constexpr const char* kDailySpecialsPromoTableGuid = "bd5a31c0-73d7-447b-bc3b-e9b44ea0d76b";
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_DAILY_SPECIALS_UPDATED = 108736;

// The calendar of "getdailyspecials": each reply holding "events" replaces
// every week and posts 108736 (also when "events" is no array).
class CTndPokerDBDailySpecialsPromo : public ITndPokerDBDailySpecialsPromo {
 public:
  explicit CTndPokerDBDailySpecialsPromo(ITndNetMessagePoster* poster) : m_poster(poster) {}

  bool GetTodayEvent(STndPokerDBDailySpecialsPromoEventRecord& out) override;
  bool GetTomorrowEvent(STndPokerDBDailySpecialsPromoEventRecord& out) override;
  bool GetWeekEvents(int32_t weekIndex, std::vector<STndPokerDBDailySpecialsPromoEventRecord>& out) override;

  void Clear();
  void ApplyDailySpecials(const CTndVariant& payload);
  // The name the promotion providers use for the same operation.
  void Update(const CTndVariant& payload) { ApplyDailySpecials(payload); }

 private:
  bool GetEvent(size_t week, size_t day, STndPokerDBDailySpecialsPromoEventRecord& out);

  ITndNetMessagePoster* m_poster;
  std::recursive_mutex m_mutex;
  std::vector<std::vector<STndPokerDBDailySpecialsPromoEventRecord>> m_weeks;
};

}  // namespace tndpokerlib
