#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings/settings_tabbed_view_page_lang_time_zone.h"

// The time-zone list of the language and time-zone page: 400 rows of the
// system's zones, each labelled by its offset at the instant from its TZif
// file. The first pass reads every file (the zones are then kept for the
// process); later passes find them kept. Beside them, 400 names the
// database does not know, which cost the label alone. Per zone: the time
// divided by 400 ("items" per second).
namespace {

constexpr size_t kZones = 400;
constexpr uint64_t kInstant = 1768478400;

std::vector<std::string> SystemZones() {
  std::vector<std::string> zones;
  std::ifstream table("/usr/share/zoneinfo/zone.tab");
  std::string line;
  while (zones.size() < kZones && std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string code, coordinates, zone;
    if (fields >> code >> coordinates >> zone) zones.push_back(zone);
  }
  return zones;
}

void Label(benchmark::State& state, const std::vector<std::string>& zones) {
  if (zones.size() < kZones) {
    state.SkipWithError("the system lists fewer than 400 zones");
    return;
  }
  for (auto _ : state) {
    for (const std::string& zone : zones) {
      benchmark::DoNotOptimize(CSettingsTabbedViewPageLangTimeZone::TimeZoneLabel(zone.c_str(), "label", kInstant));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * zones.size()));
}

void BM_ZoneListFirstRead(benchmark::State& state) { Label(state, SystemZones()); }

void BM_ZoneListKept(benchmark::State& state) { Label(state, SystemZones()); }

void BM_ZoneListUnknownNames(benchmark::State& state) {
  std::vector<std::string> unknown;
  for (size_t i = 0; i < kZones; ++i) unknown.push_back("Nowhere/Zone_" + std::to_string(i));
  Label(state, unknown);
}

}  // namespace

BENCHMARK(BM_ZoneListFirstRead)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoneListKept)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoneListUnknownNames)->Unit(benchmark::kMicrosecond);
