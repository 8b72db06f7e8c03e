#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_animation_scene.h"
#include "tndpokerlib/table/tournament/mtt_jp_pko_elimination_scenario.h"

namespace {

using tndpokerlib::CMttJpPkoEliminationAnimationScene;
using SPlan = CMttJpPkoEliminationAnimationScene::SWinAmountPlan;

struct SKey {
  double time;
  bool text;
  std::string value;
};

// The key list as (time, kind, value) in list order; every key is checked
// to carry its property's "_continuous" false.
std::vector<SKey> KeysOf(const CTndVariant& keys) {
  std::vector<SKey> out;
  for (const TndVariantPtr& key : keys.GetVector()) {
    CTndVariant* time = nullptr;
    CTndVariant* value = nullptr;
    CTndVariant* continuous = nullptr;
    EXPECT_TRUE(key->TryGet("time", &time));
    const bool text = key->TryGet("text", &value);
    if (!text) {
      EXPECT_TRUE(key->TryGet("alpha", &value));
    }
    EXPECT_TRUE(key->TryGet(text ? "text_continuous" : "alpha_continuous", &continuous));
    EXPECT_FALSE(continuous->ToBool());
    out.push_back(
        {time->ToDouble(), text,
         text ? std::string(value->ToString().c_str()) : std::to_string(static_cast<int>(value->ToDouble()))});
  }
  return out;
}

std::vector<SKey> Texts(const std::vector<SKey>& keys) {
  std::vector<SKey> texts;
  std::copy_if(keys.begin(), keys.end(), std::back_inserter(texts), [](const SKey& k) { return k.text; });
  return texts;
}

std::vector<double> TimesOf(const std::vector<SKey>& keys) {
  std::vector<double> times;
  for (const SKey& key : keys) times.push_back(key.time);
  return times;
}

CTndVariant Build(const SPlan& plan, uint32_t seed) {
  std::mt19937 random(seed);
  return CMttJpPkoEliminationAnimationScene::BuildWinAmountKeys(
      plan, random, [](int64_t amount) { return TTndString<char>::Format("#%lld", static_cast<long long>(amount)); });
}

SPlan FourDraws() {
  SPlan plan;
  plan.draws = {900, 1500, 2400, 3100};
  plan.frameDurations = {100.0f, 200.0f};
  plan.value = 1500;
  return plan;
}

// Four draws with [100, 200]: one pass at 100 ms steps from 2000, then
// 200 ms passes from 2400 up to 7000, where the real value shows; the
// alpha keys frame it. Every pass shows each draw once, and no two passes
// in a row end on the same amount, whatever the seed.
TEST(MttJpPkoEliminationKeysTest, FourDrawsRunThroughPassesUntilTheWinTime) {
  std::vector<double> expected = {2000, 2100, 2200, 2300};
  for (double t = 2400; t < 7000; t += 200) expected.push_back(t);
  expected.push_back(7000);
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<SKey> keys = KeysOf(Build(FourDraws(), seed));
    const std::vector<SKey> texts = Texts(keys);
    ASSERT_EQ(TimesOf(texts), expected);
    EXPECT_EQ(texts.back().value, "#1500");
    std::vector<std::string> previousPass;
    for (size_t start = 0; start + 4 <= texts.size() - 1; start += 4) {
      std::vector<std::string> pass;
      for (size_t i = start; i < start + 4; ++i) pass.push_back(texts[i].value);
      std::vector<std::string> sorted = pass;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, (std::vector<std::string>{"#1500", "#2400", "#3100", "#900"})) << "each draw once per pass";
      if (!previousPass.empty()) {
        EXPECT_NE(pass.back(), previousPass.back()) << "pass at " << texts[start].time;
      }
      previousPass = pass;
    }
    std::vector<std::pair<double, std::string>> alphas;
    for (const SKey& key : keys) {
      if (!key.text) alphas.emplace_back(key.time, key.value);
    }
    EXPECT_EQ(alphas, (std::vector<std::pair<double, std::string>>{{0, "0"}, {1999, "1"}, {9000, "0"}}));
  }
}

// Frame durations and draw lists that the pass rule cannot meet or that
// would grow the list without end: each ends with the value at the win
// time, within the cap of keys.
TEST(MttJpPkoEliminationKeysTest, UnusableDrawsAndDurationsStayBounded) {
  const struct {
    const char* name;
    std::vector<int64_t> draws;
    std::vector<float> durations;
    size_t texts;
    double firstStep;
  } cases[] = {
      {"no draws: no passes", {}, {100.0f, 200.0f}, 1, 0},
      {"one distinct value: passes without the end rule", {5, 5, 5}, {100.0f}, 51, 100},
      {"a zero duration counts as 100", {1, 2, 3}, {0.0f}, 51, 100},
      {"a negative duration counts as 100", {1, 2, 3}, {-5.0f}, 51, 100},
      {"a tiny duration is at least 1 ms", {1, 2, 3}, {0.001f}, 4092, 1},
      {"a huge draw list is cut at the cap", std::vector<int64_t>(10000, 0), {200.0f}, 26, 200},
  };
  std::vector<int64_t> many(10000);
  for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int64_t>(i);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SPlan plan;
    plan.draws = c.draws;
    if (std::string(c.name).find("huge") != std::string::npos) plan.draws = many;
    plan.frameDurations = c.durations;
    plan.value = 77;
    const CTndVariant list = Build(plan, 3);
    EXPECT_LE(list.Count(), CMttJpPkoEliminationAnimationScene::kMaxGeneratedKeys);
    const std::vector<SKey> texts = Texts(KeysOf(list));
    ASSERT_EQ(texts.size(), c.texts);
    EXPECT_EQ(texts.back().time, 7000);
    EXPECT_EQ(texts.back().value, "#77");
    if (texts.size() > 2) {
      EXPECT_EQ(texts[0].time, 2000);
      EXPECT_EQ(texts[1].time - texts[0].time, c.firstStep);
    }
  }
}

// With an eliminated-text animation its duration closes the list with an
// alpha key of its own; other times move every key with them.
TEST(MttJpPkoEliminationKeysTest, ConfiguredTimesAndTheEliminatedTextDuration) {
  SPlan plan = FourDraws();
  plan.textShowTime = 1000;
  plan.winShowTime = 1400;
  plan.fadeOutTime = 3000;
  plan.eliminatedTextDuration = 8500;
  const std::vector<SKey> keys = KeysOf(Build(plan, 9));
  EXPECT_EQ(TimesOf(Texts(keys)), (std::vector<double>{1000, 1100, 1200, 1300, 1400}));
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[1].time, 999);
  EXPECT_EQ(keys[keys.size() - 2].time, 3000);
  EXPECT_EQ(keys.back().time, 8500);
  EXPECT_EQ(keys.back().value, "0");
}

}  // namespace

namespace {

CTndVariant Eliminations(int first, int count) {
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR);
  for (int i = first; i < first + count; ++i) {
    CTndVariant winner;
    winner.SetKey("alias", TTndString<char>::Format("p%d", i));
    CTndVariant winners;
    winners.SetType(CTndVariant::TYPE_VECTOR);
    winners.PushBack(winner);
    CTndVariant record;
    record.SetKey("winners", winners);
    record.SetKey("value", i);
    list.PushBack(record);
  }
  return list;
}

// A flood of reveals never grows the queue beyond its cap, and a
// non-array or empty reveal is ignored.
TEST(MttJpPkoEliminationQueueTest, TheQueueKeepsAtMostItsCap) {
  tndpokerlib::CMttJpPkoEliminationScenario scenario(nullptr);
  EXPECT_FALSE(scenario.Start(CTndVariant()));
  EXPECT_FALSE(scenario.Start(Eliminations(0, 0)));
  EXPECT_FALSE(scenario.IsRunning());
  ASSERT_TRUE(scenario.Start(Eliminations(0, 70)));
  EXPECT_TRUE(scenario.IsRunning());
  EXPECT_EQ(scenario.GetQueuedCount(), tndpokerlib::CMttJpPkoEliminationScenario::kMaxQueued);
  ASSERT_TRUE(scenario.Start(Eliminations(70, 10)));
  EXPECT_EQ(scenario.GetQueuedCount(), tndpokerlib::CMttJpPkoEliminationScenario::kMaxQueued);
}

}  // namespace
