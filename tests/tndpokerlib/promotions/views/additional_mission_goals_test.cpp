#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/libvint/widgets/widget_test_support.h"
#include "tndpokerlib/promotions/views/additional_mission_goals.h"

namespace tndpokerlib {
namespace {

constexpr int64_t kNow = 1767268800;

// Missions 101 ... 107, in order.
CTndVariant Week() {
  return widgettest::Def(R"([ { missionid: 101 }, { missionid: 102 }, { missionid: 103 }, { missionid: 104 },
                              { missionid: 105 }, { missionid: 106 }, { missionid: 107 } ])");
}

enum ECaller { kCalendar, kDaysOfPage, kFullView };

STndAdditionalMissionGoalsOptions OptionsOf(ECaller caller, bool monetary = true) {
  STndAdditionalMissionGoalsOptions options;
  options.testMonetaryOnly = caller == kDaysOfPage;
  options.monetary = monetary;
  options.reachabilityNeedsCompleted = caller == kFullView;
  options.progressInline = caller == kFullView;
  return options;
}

// The prefixes of the goals shown, with their progress.
std::vector<std::string> Shown(const std::string& goals, int64_t completed, int64_t current, ECaller caller,
                               size_t slots = 4, bool monetary = true) {
  const CTndVariant missions = Week();
  std::vector<std::string> out;
  for (const STndAdditionalMissionGoal& goal : TndEvaluateAdditionalMissionGoals(
           widgettest::Def(goals), kNow, completed, &missions, current, slots, OptionsOf(caller, monetary))) {
    std::string text = goal.prefix.c_str();
    if (goal.hasProgress) text += " " + std::to_string(goal.done) + "/" + std::to_string(goal.required);
    if (goal.reached) text += " reached";
    out.push_back(text);
  }
  return out;
}

using TShown = std::vector<std::string>;

TEST(AdditionalMissionGoalsTest, EveryCallerReadsPrefixesWindowsAndCountsAlike) {
  struct SCase {
    const char* name;
    std::string goals;
    int64_t completed;
    TShown shown;
  };
  const std::string now = std::to_string(kNow);
  const SCase cases[] = {
      {"a prefix of 8 or 9 characters is skipped",
       R"([ { prefixLangId: "abcdefgh" }, { prefixLangId: "abcdefghi" } ])",
       0,
       {}},
      {"ten characters get a final dot", R"([ { prefixLangId: "promo.goal" } ])", 0, {"promo.goal."}},
      {"a final dot stays single", R"([ { prefixLangId: "promo.goal." } ])", 0, {"promo.goal."}},
      {"a prefix of another type", R"([ { prefixLangId: 1234567890 } ])", 0, {}},
      {"start one second after now",
       R"([ { prefixLangId: "promo.goal", start: )" + std::to_string(kNow + 1) + " } ]",
       0,
       {}},
      {"end equal to now", R"([ { prefixLangId: "promo.goal", end: )" + now + " } ]", 0, {"promo.goal."}},
      {"an end that has passed takes no slot",
       R"([ { prefixLangId: "promo.past", end: 1000 }, { prefixLangId: "promo.next" } ])",
       0,
       {"promo.next."}},
      {"hideIfCompleted, 3 of 3",
       R"([ { prefixLangId: "promo.goal", missionsComplete: 3, hideIfCompleted: true } ])",
       3,
       {}},
      {"hideIfCompleted, 2 of 3",
       R"([ { prefixLangId: "promo.goal", missionsComplete: 3, hideIfCompleted: true } ])",
       2,
       {"promo.goal. 2/3"}},
      {"4 of 3 without hiding",
       R"([ { prefixLangId: "promo.goal", missionsComplete: 3 } ])",
       4,
       {"promo.goal. 3/3 reached"}},
      {"counts as text and float",
       R"([ { prefixLangId: "promo.goal", missionsComplete: "3", hideIfCompleted: 1.9 } ])",
       3,
       {}},
      {"a count of another type reads 0",
       R"([ { prefixLangId: "promo.goal", missionsComplete: [ 3 ] } ])",
       3,
       {"promo.goal."}},
      {"goals of other shapes are passed over",
       R"([ 5, "promo.goal", { prefixLangId: "promo.goal" } ])",
       0,
       {"promo.goal."}},
  };
  for (ECaller caller : {kCalendar, kDaysOfPage, kFullView}) {
    for (const SCase& c : cases)
      EXPECT_EQ(Shown(c.goals, c.completed, 105, caller), c.shown) << c.name << " " << caller;
  }
}

TEST(AdditionalMissionGoalsTest, ReachabilityCountsTheMissionsLeftFromTheCurrentOne) {
  const std::string goal =
      R"([ { prefixLangId: "promo.goal", missionsComplete: 5, hideIfNotPossibleToComplete: true } ])";
  struct SCase {
    const char* name;
    std::string goals;
    int64_t completed;
    int64_t current;
    TShown calendar;
    TShown fullView;
  };
  const SCase cases[] = {
      {"1 + (107 - 105 + 1) < 5", goal, 1, 105, {}, {}},
      {"2 + 3 reaches 5", goal, 2, 105, {"promo.goal. 2/5"}, {"promo.goal. 2/5"}},
      {"the first mission changes nothing", goal, 1, 101, {"promo.goal. 1/5"}, {"promo.goal. 1/5"}},
      {"a current mission not in the list counts as not first", goal, 1, 110, {}, {}},
      {"an end changes nothing",
       R"([ { prefixLangId: "promo.goal", missionsComplete: 5, hideIfNotPossibleToComplete: true, end: 1800000000 } ])",
       1,
       105,
       {"promo.goal. 1/5"},
       {"promo.goal. 1/5"}},
      {"nothing completed: the pages test, the full view does not", goal, 0, 106, {}, {"promo.goal. 0/5"}},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Shown(c.goals, c.completed, c.current, kCalendar), c.calendar) << c.name;
    EXPECT_EQ(Shown(c.goals, c.completed, c.current, kDaysOfPage), c.calendar) << c.name;
    EXPECT_EQ(Shown(c.goals, c.completed, c.current, kFullView), c.fullView) << c.name;
  }
  // Ten required, two completed, the third of nine consecutive missions.
  const CTndVariant nine = widgettest::Def(R"([ { missionid: 1 }, { missionid: 2 }, { missionid: 3 }, { missionid: 4 },
      { missionid: 5 }, { missionid: 6 }, { missionid: 7 }, { missionid: 8 }, { missionid: 9 } ])");
  const CTndVariant ten =
      widgettest::Def(R"([ { prefixLangId: "promo.goal", missionsComplete: 10, hideIfNotPossibleToComplete: true } ])");
  EXPECT_TRUE(TndEvaluateAdditionalMissionGoals(ten, kNow, 2, &nine, 3, 4, OptionsOf(kCalendar)).empty());
  EXPECT_EQ(TndEvaluateAdditionalMissionGoals(ten, kNow, 2, &nine, 1, 4, OptionsOf(kCalendar)).size(), 1u);
  EXPECT_EQ(TndEvaluateAdditionalMissionGoals(ten, kNow, 2, nullptr, 3, 4, OptionsOf(kCalendar)).size(), 1u)
      << "no missions list: no test";
  // Server ids at the ends of the int32 range: the count of missions left
  // is taken in 64 bits, where 32 would wrap to 0 and hide the goal.
  const CTndVariant far = widgettest::Def(R"([ { missionid: 2147483600 }, { missionid: 2147483647 } ])");
  const CTndVariant three =
      widgettest::Def(R"([ { prefixLangId: "promo.goal", missionsComplete: 3, hideIfNotPossibleToComplete: true } ])");
  EXPECT_EQ(TndEvaluateAdditionalMissionGoals(three, kNow, 1, &far, INT32_MIN, 4, OptionsOf(kCalendar)).size(), 1u);
}

TEST(AdditionalMissionGoalsTest, SlotsMarketAndInlineProgressDifferByCaller) {
  const std::string two = R"([ { prefixLangId: "promo.first" }, { prefixLangId: "promo.second" } ])";
  EXPECT_EQ(Shown(two, 0, 105, kCalendar, 1), (TShown{"promo.first."})) << "one slot";
  EXPECT_EQ(Shown(two, 0, 105, kCalendar, 0), TShown{});
  EXPECT_EQ(Shown("{ prefixLangId: \"promo.first\" }", 0, 105, kCalendar), TShown{}) << "goals not a list";

  const std::string monetary =
      R"([ { prefixLangId: "promo.money", monetaryOnly: true }, { prefixLangId: "promo.anyone" } ])";
  EXPECT_EQ(Shown(monetary, 0, 105, kDaysOfPage, 4, false), (TShown{"promo.anyone."}));
  EXPECT_EQ(Shown(monetary, 0, 105, kDaysOfPage, 4, true), (TShown{"promo.money.", "promo.anyone."}));
  EXPECT_EQ(Shown(monetary, 0, 105, kCalendar, 4, false), (TShown{"promo.money.", "promo.anyone."}));
  EXPECT_EQ(Shown(monetary, 0, 105, kFullView, 4, false), (TShown{"promo.money.", "promo.anyone."}));

  STndAdditionalMissionGoal goal;
  goal.required = 5;
  goal.done = 2;
  goal.hasProgress = true;
  EXPECT_EQ(std::string(TndAdditionalMissionGoalDescription(goal, "Win {0} %d", OptionsOf(kFullView)).c_str()),
            "Win {0} %d: {c2}2{c1}/5");
  EXPECT_EQ(std::string(TndAdditionalMissionGoalDescription(goal, "Win {0} %d", OptionsOf(kCalendar)).c_str()),
            "Win {0} %d");
  goal.hasProgress = false;
  EXPECT_EQ(std::string(TndAdditionalMissionGoalDescription(goal, "Win", OptionsOf(kFullView)).c_str()), "Win");
}

}  // namespace
}  // namespace tndpokerlib
