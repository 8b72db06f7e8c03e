#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tests/tndpokerlib/table/table_module_fixture.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/server_time.h"

namespace tabletest {
namespace {

using tndpokerlib::TndGetUserSettingsTable;

// The cash and fast-fold variants call the list operation; the test calls it
// the same way.
class CPlayedTable : public CTestTable {
 public:
  CPlayedTable() : CTestTable("app:/none.rdf.bin") {}
  using CTndPokerTableBase::RememberLastPlayedGame;
};

// The recently played list as (game id, time) pairs, most recent first.
std::vector<std::pair<int32_t, uint64_t>> Stored(const char* key) {
  CTndVariant list;
  std::vector<std::pair<int32_t, uint64_t>> entries;
  if (!TndGetUserSettingsTable()->GetValue(key, list)) return entries;
  for (const auto& entry : list.GetVector()) {
    CTndVariant* id = nullptr;
    CTndVariant* time = nullptr;
    entry->TryGet("gameId", &id);
    entry->TryGet("time", &time);
    entries.emplace_back(id ? id->ToInt32() : -1, time ? time->ToUInt64() : 0);
  }
  return entries;
}

std::vector<int32_t> StoredIds(const char* key) {
  std::vector<int32_t> ids;
  for (const auto& [id, time] : Stored(key)) ids.push_back(id);
  return ids;
}

TEST(PokerTableLastPlayedTest, KeepsFiveGamesMostRecentFirstEachOnce) {
  tndpokerlib::testing::CLobbyFilterStore store;
  CPlayedTable table;
  const uint64_t before = static_cast<uint64_t>(tndpokerlib::TndGetServerTime());
  for (int32_t id = 1; id <= 7; ++id) ASSERT_TRUE(table.RememberLastPlayedGame("lastPlayedCG", id));
  EXPECT_EQ(StoredIds("lastPlayedCG"), (std::vector<int32_t>{7, 6, 5, 4, 3}));
  for (const auto& [id, time] : Stored("lastPlayedCG")) {
    EXPECT_GE(time, before) << "game " << id << " carries the server time in seconds";
    EXPECT_LE(time, static_cast<uint64_t>(tndpokerlib::TndGetServerTime()));
  }

  ASSERT_TRUE(table.RememberLastPlayedGame("lastPlayedCG", 4));
  EXPECT_EQ(StoredIds("lastPlayedCG"), (std::vector<int32_t>{4, 7, 6, 5, 3})) << "played again: moved, not doubled";
  ASSERT_TRUE(table.RememberLastPlayedGame("lastPlayedLumora20", 4));
  EXPECT_EQ(StoredIds("lastPlayedLumora20"), (std::vector<int32_t>{4})) << "each key keeps its own list";
}

TEST(PokerTableLastPlayedTest, RefusesShortKeysBadIdsAndMissingSettings) {
  {
    tndpokerlib::testing::CLobbyFilterStore store;
    TndGetUserSettingsTable()->SetValue("lastPlayedCG", CTndVariant("not a list"));
    CPlayedTable table;
    const struct {
      const char* key;
      int32_t id;
      bool written;
    } cases[] = {{"short", 3, false},
                 {"lastPlayedCG", 0, false},
                 {"lastPlayedCG", -2, false},
                 {"sixchr", 3, true},
                 {"lastPlayedCG", 9, true}};
    for (const auto& c : cases) {
      EXPECT_EQ(table.RememberLastPlayedGame(c.key, c.id), c.written) << c.key << " " << c.id;
    }
    EXPECT_EQ(StoredIds("lastPlayedCG"), (std::vector<int32_t>{9})) << "a stored value that is no list starts one";
  }
  CPlayedTable table;
  EXPECT_FALSE(table.RememberLastPlayedGame("lastPlayedCG", 3)) << "no data store";
}

}  // namespace
}  // namespace tabletest
