#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/poker_db_game_lab_data_table.h"

namespace gamelabtest {

using tndpokerlib::testing::ParseJson;

// The "labgetdata" and "labgetavailabledata" requests the game-lab table sends.
struct CLabRequests {
  std::mutex mutex;
  std::vector<std::pair<std::string, int32_t>> data;
  int32_t available = 0;

  std::vector<std::pair<std::string, int32_t>> Data() {
    std::lock_guard<std::mutex> lock(mutex);
    return data;
  }
};

// A real game-lab table whose requests are recorded and whose replies the
// test applies as the data store would.
class CRecordedGameLabTable {
 public:
  CRecordedGameLabTable()
      : table(
            nullptr, Context(), [this] { return RecordAvailable(); },
            [this](const TTndString<char>& name, int32_t level) { return RecordData(name, level); },
            [this] { return now; }) {}

  void SetLoyaltyLevel(int32_t level) {
    table.ApplyLabData(ParseJson("{\"loyaltyLevel\": " + std::to_string(level) + "}"), "labgetavailabledata");
  }
  void SetData(const std::string& category, int32_t level, const std::string& dataJson) {
    table.ApplyLabData(ParseJson("{\"dataCategory\": \"" + category + "\", \"level\": " + std::to_string(level) +
                                 ", \"data\": " + dataJson + "}"),
                       "labgetdata");
  }

  tndpokerlib::testing::CRecordingPoster poster;
  CLabRequests requests;
  int64_t now = 1790000000;
  tndpokerlib::CTndPokerDBGameLabDataTable table;

 private:
  tndpokerlib::STndDataStoreContext Context() {
    tndpokerlib::STndDataStoreContext context;
    context.poster = &poster;
    return context;
  }
  bool RecordAvailable() {
    std::lock_guard<std::mutex> lock(requests.mutex);
    ++requests.available;
    return true;
  }
  bool RecordData(const TTndString<char>& name, int32_t level) {
    std::lock_guard<std::mutex> lock(requests.mutex);
    requests.data.emplace_back(name.c_str(), level);
    return true;
  }
};

}  // namespace gamelabtest
