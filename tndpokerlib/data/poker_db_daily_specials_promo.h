#pragma once

#include <mutex>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// The calendar of "getdailyspecials": each reply holding "events" replaces
// every week and posts 108736 (also when "events" is no array).
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBDailySpecialsPromo : public ITndPokerDBDailySpecialsPromo {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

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
