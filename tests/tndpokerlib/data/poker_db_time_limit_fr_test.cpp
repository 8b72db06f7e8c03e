#include <gtest/gtest.h>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/poker_db_time_limit_fr.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

TEST(TimeLimitFrTableTest, PushesUpdateOnlyTheirMembersAndAreAlwaysAnnounced) {
  struct SCase {
    const char* payload;
    bool hasLimit;
    uint32_t limit;
    int32_t left;
    int32_t elapsed;
  };
  const SCase cases[] = {
      {R"({"timelimit": 90, "timeleft": 30})", true, 90, 30, 0},
      {R"({"timeelapsed": 12.9})", true, 90, 30, 12},
      {R"({"timeleft": "45"})", true, 90, 45, 12},
      {R"({"timelimit": "lots", "timeleft": 1})", true, 90, 45, 12},
      {R"("not an object")", true, 90, 45, 12},
      {R"({"timelimit": null})", false, 0, 45, 12},
  };
  CRecordingPoster poster;
  CTndPokerDBTimeLimitFr table(&poster);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.payload);
    const CTndVariant payload = ParseJson(c.payload);
    table.ApplyTimeLimit(payload);
    EXPECT_EQ(c.hasLimit, table.HasTimeLimit());
    EXPECT_EQ(c.limit, table.GetTimeLimit());
    EXPECT_EQ(c.left, table.GetTimeLeft());
    EXPECT_EQ(c.elapsed, table.GetTimeElapsed());
    ASSERT_FALSE(poster.PostedWithId(VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED).empty());
    EXPECT_EQ(ToJson(payload), ToJson(poster.PostedWithId(VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED).back().data));
  }
  EXPECT_EQ(6u, poster.PostedWithId(VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED).size());
  table.Clear();
  EXPECT_FALSE(table.HasTimeLimit());
  EXPECT_EQ(0, table.GetTimeLeft());
  EXPECT_EQ(6u, poster.PostedWithId(VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED).size()) << "Clear posts nothing";
}

}  // namespace
}  // namespace tndpokerlib
