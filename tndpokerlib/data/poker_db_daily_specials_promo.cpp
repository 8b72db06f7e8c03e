#include "tndpokerlib/data/poker_db_daily_specials_promo.h"

#include <cstdlib>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::Text;
using SEvent = STndPokerDBDailySpecialsPromoEventRecord;

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int32_t Integer(const CTndVariant& value) {
  const bool readable =
      value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL || value.GetType() == CTndVariant::TYPE_STRING;
  return readable ? value.ToInt32() : 0;
}

int64_t DayStartOf(uint64_t seconds) {
  const int64_t time = static_cast<int64_t>(seconds);
  return time - time % kSecondsPerDay;
}

SEvent ParseEvent(const CTndVariant& element) {
  SEvent event;
  if (!IsMap(element) || !element.HasKey("id")) return event;
  event.id = Integer(Member(element, "id"));
  event.start = Member(element, "start").ToUInt64();
  event.dayStart = DayStartOf(event.start);
  event.end = Member(element, "end").ToUInt64();
  event.dayEnd = DayStartOf(event.end) + kSecondsPerDay - 1;
  if (element.HasKey("tableType")) event.tableType = Integer(Member(element, "tableType"));
  for (const auto& [key, value] : Member(element, "backgrounds").GetMap())
    event.backgrounds[std::atoi(key.c_str())] = value ? Integer(*value) : 0;
  for (const TndVariantPtr& game : Elements(Member(element, "games"))) event.games.push_back(game ? Integer(*game) : 0);
  for (const TndVariantPtr& tag : Elements(Member(element, "gameTags")))
    event.gameTags.push_back(tag ? Text(*tag) : TTndString<char>());
  return event;
}

}  // namespace

bool CTndPokerDBDailySpecialsPromo::GetTodayEvent(SEvent& out) {
  const int weekday = TndGetServerWeekday();
  return GetEvent(0, weekday == 0 ? 6 : static_cast<size_t>(weekday - 1), out);
}

bool CTndPokerDBDailySpecialsPromo::GetTomorrowEvent(SEvent& out) {
  const int weekday = TndGetServerWeekday();
  return weekday == 0 ? GetEvent(1, 0, out) : GetEvent(0, static_cast<size_t>(weekday), out);
}

bool CTndPokerDBDailySpecialsPromo::GetWeekEvents(int32_t weekIndex, std::vector<SEvent>& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (weekIndex < 0 || static_cast<size_t>(weekIndex) >= m_weeks.size()) return false;
  out = m_weeks[static_cast<size_t>(weekIndex)];
  return true;
}

void CTndPokerDBDailySpecialsPromo::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_weeks.clear();
}

void CTndPokerDBDailySpecialsPromo::ApplyDailySpecials(const CTndVariant& payload) {
  if (!payload.HasKey("events")) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_weeks.clear();
  for (const TndVariantPtr& week : Elements(Member(payload, "events"))) {
    std::vector<SEvent>& events = m_weeks.emplace_back();
    for (const TndVariantPtr& day : Elements(week ? *week : TndEmptyVariant()))
      events.push_back(ParseEvent(day ? *day : TndEmptyVariant()));
  }
  if (m_poster != nullptr) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_DB_DAILY_SPECIALS_UPDATED, CTndVariant());
}

bool CTndPokerDBDailySpecialsPromo::GetEvent(size_t week, size_t day, SEvent& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (week >= m_weeks.size() || day >= m_weeks[week].size() || m_weeks[week][day].id <= 0) return false;
  out = m_weeks[week][day];
  return true;
}

void CTndPokerDBDailySpecialsPromo::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("getdailyspecials", nullptr,
                         [this](const STndServerMessage& m) { ApplyDailySpecials(m.payload); });
}

}  // namespace tndpokerlib
