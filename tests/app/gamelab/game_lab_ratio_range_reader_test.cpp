#include "app/gamelab/game_lab_ratio_range_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/tndpokerlib/parse_json.h"

namespace {

using SRange = CGameLabRatioRangeReader::SRange;
using TRanges = CGameLabRatioRangeReader::TRanges;
using tndpokerlib::testing::ParseJson;

TRanges Landscape(const std::string& entries) {
  TRanges lists[2];
  CGameLabRatioRangeReader::Read(ParseJson(R"({"landscape": )" + entries + "}"), lists);
  return lists[1];
}

TEST(GameLabRatioRangeReaderTest, DropsTheEntriesThatBreakARule) {
  struct SCase {
    const char* entry;
    bool kept;
    int32_t channel;
  };
  const SCase cases[] = {
      {R"({"channel": 2, "range": [0.2, 0.2]})", false, 0},
      {R"({"channel": 2, "range": [0.5, 1.2]})", false, 0},
      {R"({"channel": 2, "range": [-0.1, 0.5]})", false, 0},
      {R"({"channel": 2, "range": [0.1, 0.2, 0.3]})", false, 0},
      {R"({"channel": 2, "range": [0.4]})", false, 0},
      {R"({"channel": 2, "range": ["a", 0.5]})", false, 0},
      {R"({"channel": 2})", false, 0},
      {R"({"channel": -1, "range": [0.0, 1.0]})", false, 0},
      {R"({"range": [0.0, 1.0]})", false, 0},
      {R"(7)", false, 0},
      {R"({"channel": "3", "range": [0.0, 1.0]})", true, 3},
      {R"({"channel": 4.9, "range": [0.0, 1.0]})", true, 4},
      {R"({"channel": [], "range": [0.0, 1.0]})", true, 0},
      {R"({"channel": 11, "range": [0, 1]})", true, 11},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.entry);
    const TRanges ranges = Landscape(std::string("[") + c.entry + "]");
    ASSERT_EQ(ranges.size(), c.kept ? 1u : 0u);
    if (c.kept) {
      EXPECT_EQ(ranges[0].channel, c.channel);
    }
  }
}

TEST(GameLabRatioRangeReaderTest, ReadsBothOrientationsFlagsValuesAndTransitions) {
  TRanges lists[2];
  CGameLabRatioRangeReader::Read(ParseJson(R"({
      "portrait": [{"channel": 1, "range": [0.0, 0.5], "transition": "easeIn"}],
      "landscape": [{"channel": 11, "range": [0.25, 0.75], "reverseRatio": true, "value": 0.5},
                    {"channel": 0, "range": [0.0, 1.0], "transition": "noSuchEasing"},
                    {"channel": 0, "range": [0.0, 1.0]}]})"),
                                 lists);
  ASSERT_EQ(lists[0].size(), 1u);
  ASSERT_EQ(lists[1].size(), 3u);
  EXPECT_LT(lists[0][0].transition(0.5), 0.5) << "easeIn starts slowly";
  const SRange& slide = lists[1][0];
  EXPECT_FLOAT_EQ(slide.length, 0.5f);
  EXPECT_TRUE(slide.reverse);
  EXPECT_EQ(slide.value.GetType(), CTndVariant::TYPE_DOUBLE);
  EXPECT_DOUBLE_EQ(lists[1][1].transition(0.3), 0.3) << "an unknown name eases linearly";
  EXPECT_DOUBLE_EQ(lists[1][2].transition(0.3), 0.3) << "no name eases linearly";
  EXPECT_FALSE(lists[1][2].reverse);
}

// The calls one step makes, as (entry index, value).
std::vector<std::pair<size_t, float>> Steps(const TRanges& ranges, float previous, float ratio) {
  std::vector<std::pair<size_t, float>> applied;
  CGameLabRatioRangeReader::Step(ranges, previous, ratio, [&](const SRange& range, float x) {
    applied.emplace_back(static_cast<size_t>(&range - ranges.data()), x);
  });
  return applied;
}

TEST(GameLabRatioRangeReaderTest, StepsApplyJumpedRangesOnceAtOneAndTheRangeHoldingTheRatio) {
  const TRanges ranges = Landscape(R"([{"channel": 1, "range": [0.4, 0.6]}, {"channel": 2, "range": [0.0, 0.5]},
                                      {"channel": 3, "range": [0.9, 1.0]}])");
  struct SCase {
    const char* what;
    float previous;
    float ratio;
    std::vector<std::pair<size_t, float>> applied;
  };
  const SCase cases[] = {
      {"jumped from before the range", 0.3f, 0.9f, {{0, 1.0f}, {1, 1.0f}, {2, 0.0f}}},
      {"already passed: nothing again", 0.9f, 0.95f, {{2, 0.5f}}},
      {"at the end: the eased value of 1", 0.45f, 0.6f, {{0, 1.0f}, {1, 1.0f}}},
      {"from the end of a range it had finished", 0.5f, 0.55f, {{0, 0.75f}, {1, 1.0f}}},
      {"the first step of a change", 0.0f, 0.0001f, {{1, 0.0002f}}},
      {"jumped from inside", 0.45f, 0.7f, {{0, 1.0f}, {1, 1.0f}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto applied = Steps(ranges, c.previous, c.ratio);
    ASSERT_EQ(applied.size(), c.applied.size());
    for (size_t i = 0; i < applied.size(); ++i) {
      EXPECT_EQ(applied[i].first, c.applied[i].first);
      EXPECT_NEAR(applied[i].second, c.applied[i].second, 1e-5f);
    }
  }
}

TEST(GameLabRatioRangeReaderTest, DrivenValuesAreReversedAndClamped) {
  TRanges ranges = Landscape(R"([{"channel": 1, "range": [0.0, 1.0]}, {"channel": 1, "range": [0.0, 1.0],
                                 "reverseRatio": true}])");
  struct SCase {
    float x;
    float plain;
    float reversed;
  };
  const SCase cases[] = {{0.25f, 0.25f, 0.75f}, {1.5f, 1.0f, 0.0f}, {-0.5f, 0.0f, 1.0f}, {NAN, 0.0f, 0.0f}};
  for (const SCase& c : cases) {
    EXPECT_FLOAT_EQ(CGameLabRatioRangeReader::Driven(ranges[0], c.x), c.plain) << c.x;
    EXPECT_FLOAT_EQ(CGameLabRatioRangeReader::Driven(ranges[1], c.x), c.reversed) << c.x;
  }
}

}  // namespace
