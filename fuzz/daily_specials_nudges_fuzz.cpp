#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/providers/daily_specials_nudges.h"

namespace {

// Wednesday 2025-01-01, 12:00 UTC.
constexpr int64_t kNow = 1735732800;
constexpr int64_t kDay = 86400;

CTndVariant Parse(const char* text, size_t size) {
  CTndVariant value;
  try {
    // A copy with its terminating zero, which the parser reads for an empty text.
    const std::string terminated(text, size);
    tnddefparser::CTndDefinitionParser2 parser(terminated.c_str(), static_cast<int>(terminated.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

}  // namespace

// A nudges schedule as definition text (event id -> {"icon", "schedule"}):
// the next nudge is chosen over a week of events of every table type, and
// every entry of events 1 to 3 is checked and built, its click parameter
// text parsed with the event's template. A chosen nudge must lie ahead.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CTndVariant schedule = Parse(reinterpret_cast<const char*>(data), size);
  tndpokerlib::CDailySpecialsNudges::SSettings settings;
  settings.serverNow = [] { return kNow; };
  settings.loginTime = [] { return kNow - 600; };
  settings.random = [](uint64_t n) { return n; };
  settings.userZone = [](int32_t& offset, TTndString<char>& abbreviation) {
    offset = 60;
    abbreviation = "CET";
  };
  tndpokerlib::CDailySpecialsNudges nudges(settings);
  nudges.SetSchedule(schedule);
  std::vector<tndpokerlib::CDailySpecialsNudges::SEvent> days;
  for (int32_t id = 1; id <= 4; ++id) {
    tndpokerlib::CDailySpecialsNudges::SEvent event;
    event.id = id == 4 ? 40000 : id;
    event.tableType = id - 1;
    event.start = static_cast<uint64_t>(kNow + (id - 1) * kDay + 3600);
    event.end = event.start + 7200;
    event.dayStart = static_cast<int64_t>(event.start) - static_cast<int64_t>(event.start) % kDay;
    event.dayEnd = event.dayStart + kDay - 1;
    event.games = {101};
    event.gameTags = {"ds"};
    days.push_back(event);
  }
  int32_t key = 0;
  int64_t due = 0;
  if (nudges.FindNext(days, key, due) && (due <= kNow || key <= 0)) __builtin_trap();
  for (int32_t id = 1; id <= 3; ++id) {
    for (int32_t index = 0; index < 4; ++index) {
      const int32_t each = tndpokerlib::CDailySpecialsNudges::MakeKey(id, index);
      nudges.ShouldShow(each, &days[static_cast<size_t>(id - 1)]);
      nudges.EventIconFor(each);
      CTndVariant nudge;
      nudges.Build(each, &days[static_cast<size_t>(id - 1)], nudge);
      nudges.Build(each, nullptr, nudge);
    }
  }
  return 0;
}
