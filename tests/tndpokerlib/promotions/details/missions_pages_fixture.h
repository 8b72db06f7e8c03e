#pragma once

#include <cstdint>
#include <string>

#include "foundation/string.h"
#include "tests/libvint/widgets/widget_test_support.h"
#include "tests/tndpokerlib/promotions/views/views_doubles.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/poker_db_missions_table.h"

namespace missionstest {

using namespace tndpokerlib;

// The data store's missions table, fed "getmissions" replies as the client
// applies them.
class CMissionsStore : public ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (!withTable || std::string(guid) != kMissionsTableGuid) return false;
    *out = &table;
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "sg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }
  void Apply(const std::string& missions) { table.ApplyMissions(widgettest::Def("{ missions: " + missions + " }")); }

  bool withTable = true;
  CTndPokerDBMissionsTable table{this, nullptr};
};

class CLinkItem : public viewstest::CItem {
 public:
  CLinkItem() : TItem("missions7", 1, 0) {}
  bool GetReadMoreLinkId(TTndString<char>& out) override {
    if (link.empty()) return false;
    out = link.c_str();
    return true;
  }
  std::string link;
};

// A mission's phase as the server sends it.
inline std::string Phase(int number, int phaseId, const std::string& steps, const std::string& progress = "[]",
                         int64_t expires = 0, int done = 0) {
  return "{ phase: " + std::to_string(number) + ", phaseid: " + std::to_string(phaseId) +
         ", done: " + std::to_string(done) + ", doneSteps: 0, totalSteps: 3, steps: " + steps +
         ", stepProgress: " + progress + ", expires: " + std::to_string(expires) + " }";
}

inline std::string Mission(const std::string& phases) { return "[ { missionid: 7, phases: [ " + phases + " ] } ]"; }

}  // namespace missionstest
