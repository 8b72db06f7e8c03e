#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/promotions/providers/daily_specials_game_matcher.h"
#include "tndpokerlib/promotions/providers/daily_specials_nudges.h"

namespace {

using tndpokerlib::CDailySpecialsGameMatcher;
using tndpokerlib::CDailySpecialsNudges;
using SEvent = CDailySpecialsNudges::SEvent;

// Wednesday 2025-01-01, 12:00 UTC.
constexpr int64_t kNow = 1735732800;
constexpr int64_t kDay = 86400;

class CQuietPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return true; }
};

CTndVariant Json(const std::string& text) {
  const CTndObject object(text.c_str());
  return CTndVariant(object.GetEntries());
}

// The rest of a week of cash events, each with `entries` nudges of mixed
// kinds, of which only the last few are still ahead.
void ScheduleNextNudge(benchmark::State& state) {
  const int64_t entries = state.range(0);
  std::string schedule = "{";
  std::vector<SEvent> days;
  for (int32_t day = 0; day < 6; ++day) {
    const int32_t id = 10 + day;
    std::string list;
    for (int64_t i = 0; i < entries; ++i) {
      list += list.empty() ? "" : ",";
      list += i % 2 == 0 ? R"({"start": )" + std::to_string(-30 * (i + 1)) + "}"
                         : R"({"start": -5, "startInterval": 30, "showOnce": false})";
    }
    schedule += (day == 0 ? "\"" : ",\"") + std::to_string(id) + R"(": {"icon": "i", "schedule": [)" + list + "]}";
    SEvent event;
    event.id = id;
    event.tableType = 0;
    event.start = static_cast<uint64_t>(kNow + day * kDay + 6 * 3600);
    event.end = event.start + 7200;
    event.dayStart = static_cast<int64_t>(event.start) - static_cast<int64_t>(event.start) % kDay;
    event.dayEnd = event.dayStart + kDay - 1;
    days.push_back(event);
  }
  schedule += "}";
  CDailySpecialsNudges::SSettings settings;
  settings.serverNow = [] { return kNow; };
  settings.loginTime = [] { return kNow; };
  settings.random = [](uint64_t n) { return n / 2; };
  CDailySpecialsNudges nudges(settings);
  nudges.SetSchedule(Json(schedule));
  for (auto _ : state) {
    int32_t key = 0;
    int64_t due = 0;
    benchmark::DoNotOptimize(nudges.FindNext(days, key, due));
  }
  state.SetItemsProcessed(state.iterations() * entries * static_cast<int64_t>(days.size()));
}
BENCHMARK(ScheduleNextNudge)->Arg(5)->Arg(20);

// A tournament event none of whose tagged tournaments starts inside it:
// every listed tournament is looked at.
void AreEventGamesAvailable(benchmark::State& state) {
  CQuietPoster poster;
  tndpokerlib::CTndPokerDBTournamentsDataTable tournaments(&poster, nullptr, "", [] { return kNow; });
  for (int64_t id = 1; id <= state.range(0); ++id)
    tournaments.ApplyTournamentsUpdate(
        Json(R"({"trid": )" + std::to_string(id) + R"(, "tname": "Daily", "tournamentType": "MTT", "time": )" +
             std::to_string(kNow + kDay + id * 60) + R"(, "tournamentTags": ["ds", "t)" + std::to_string(id % 7) +
             R"("]})"),
        "");
  CDailySpecialsGameMatcher matcher(nullptr, nullptr, &tournaments, [] { return kNow; }, {});
  SEvent event;
  event.id = 5;
  event.tableType = 1;
  event.start = kNow;
  event.end = kNow + 7200;
  event.gameTags = {"ds"};
  for (auto _ : state) benchmark::DoNotOptimize(matcher.AreEventGamesAvailable(&event));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AreEventGamesAvailable)->Arg(200)->Arg(2000);

}  // namespace
