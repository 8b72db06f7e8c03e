#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "minigames/penalty/penalty_goalie_draw.h"
#include "minigames/penalty/penalty_stage_layout.h"

namespace tandu_penalty {
namespace {

CTndVariant Exclusions(const char* json) {
  CTndObject record((std::string(R"({"list":)") + json + "}").c_str());
  CTndVariant list;
  record.Get("list", list);
  return list;
}

TEST(PenaltyGoalieDrawTest, TheGoalieAvoidsTheShotOnAGoalAndSavesAMiss) {
  struct SCase {
    const char* name;
    const char* exclusions;
    int32_t target;
    // The zones a goal may send him to.
    std::set<int32_t> allowed;
  };
  const SCase cases[] = {
      {"no exclusions", "[]", 2, {0, 1, 3, 4, 5}},
      {"the target's list", "[[],[],[0,1,5],[],[],[]]", 2, {3, 4}},
      {"another target's list does not count", "[[1,2,3,4,5]]", 3, {0, 1, 2, 4, 5}},
      {"a list covering every other zone", "[[1,2,3,4,5]]", 0, {1, 2, 3, 4, 5}},
      {"entries that are no numbers read as zone 0", R"([[],["x",true]])", 1, {2, 3, 4, 5}},
      {"exclusions that are no list", R"("none")", 5, {0, 1, 2, 3, 4}},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    const CTndVariant exclusions = Exclusions(test.exclusions);
    std::set<int32_t> seen;
    for (uint64_t seed : {1ULL, 7ULL, 42ULL, 0xfeedULL}) {
      std::mt19937_64 engine(seed);
      for (int i = 0; i < 50; ++i) {
        const int32_t zone = TndDrawGoalieZone(test.target, true, exclusions, engine);
        EXPECT_TRUE(test.allowed.count(zone)) << "zone " << zone;
        seen.insert(zone);
      }
      EXPECT_EQ(TndDrawGoalieZone(test.target, false, exclusions, engine), test.target);
    }
    EXPECT_EQ(seen, test.allowed) << "every allowed zone comes up";
  }
}

TEST(PenaltyGoalieDrawTest, AFixedSeedGivesTheSameDives) {
  const CTndVariant exclusions = Exclusions("[[1],[2],[3],[4],[5],[0]]");
  std::mt19937_64 first(2026);
  std::mt19937_64 second(2026);
  for (int32_t shot = 0; shot < 20; ++shot) {
    EXPECT_EQ(TndDrawGoalieZone(shot % 6, true, exclusions, first),
              TndDrawGoalieZone(shot % 6, true, exclusions, second));
  }
}

TEST(PenaltyGoalieDrawTest, IdlesComeFromTheEngineAlone) {
  struct SCase {
    const char* name;
    const char* names;
    std::set<std::string> drawn;
  };
  const SCase cases[] = {
      {"several names, each in turn",
       R"(["idle_a","idle_b","idle_c","idle_d"])",
       {"idle_a", "idle_b", "idle_c", "idle_d"}},
      {"a single name, always", R"(["idle"])", {"idle"}},
      {"no names", "[]", {""}},
      {"no array", R"("idle")", {""}},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    const CTndVariant names = Exclusions(test.names);
    std::set<std::string> seen;
    std::vector<std::string> runs[2];
    // The C library's generator, seeded apart, must not change a seeded game's idles.
    for (unsigned run = 0; run < 2; ++run) {
      std::srand(run + 1);
      std::mt19937_64 engine(7);
      for (int i = 0; i < 40; ++i) {
        runs[run].push_back(TndDrawGoalieIdle(names, engine).c_str());
        seen.insert(runs[run].back());
      }
    }
    EXPECT_EQ(runs[0], runs[1]) << "a fixed seed gives the same idles";
    EXPECT_EQ(seen, test.drawn);
  }
}

SPenaltyStageLayoutInput Landscape(int32_t width, int32_t height) {
  SPenaltyStageLayoutInput input;
  input.stageWidth = width;
  input.stageHeight = height;
  input.designedWidth = 2048;
  input.designedHeight = 1152;
  input.extendedHeight = 1536;
  input.minFov = 30.0f;
  input.maxFov = 40.0f;
  input.backgroundYOffset = 100.0f;
  input.hasNet = true;
  return input;
}

TEST(PenaltyStageLayoutTest, WindowSizesPlaceTheGroupAndShapeTheScene) {
  struct SCase {
    const char* name;
    SPenaltyStageLayoutInput input;
    SPenaltyStageLayout expected;
  };
  SPenaltyStageLayoutInput equalHeights = Landscape(2048, 1152);
  equalHeights.extendedHeight = 1152;
  SPenaltyStageLayoutInput noNet = Landscape(2048, 1344);
  noNet.hasNet = false;
  SPenaltyStageLayoutInput portrait;
  portrait.landscape = false;
  portrait.stageWidth = 1152;
  portrait.stageHeight = 2048;
  portrait.designedWidth = 1152;
  portrait.designedHeight = 2048;
  portrait.extendedHeight = 2560;
  portrait.extendedWidth = 1536;
  portrait.minFov = 50.0f;
  portrait.maxFov = 60.0f;
  portrait.backgroundYOffset = 80.0f;
  portrait.hasNet = true;
  // The info bar over the stage's bottom: the ball (bottom 996) clear of a
  // bar from 1100, lifted above one from 900, the lift capped by the goal's
  // top (120) above one from 800; the background follows the group.
  const auto covered = [](int32_t from) {
    SPenaltyStageLayoutInput input = Landscape(2048, 1536);
    input.coveredFromY = from;
    input.ballBottom = 996;
    input.goalTop = 120;
    return input;
  };
  SPenaltyStageLayoutInput portraitNoWidth = portrait;
  portraitNoWidth.stageWidth = 0;
  // y0 = ((H >> 1) - 768) * 0.5; m = (1536 - H) / 384 * 100.
  const SCase cases[] = {
      {"the designed size: full offset, smallest field of view",
       Landscape(2048, 1152),
       {0, -96 - 100, true, 2048, 1152, 30.0f, 1024.0f, -196.0f}},
      {"the extended height: no offset, largest field of view",
       Landscape(2048, 1536),
       {0, 0, true, 2048, 1536, 40.0f, 1024.0f, 0.0f}},
      {"half way", Landscape(2048, 1344), {0, -48 - 50, true, 2048, 1344, 35.0f, 1024.0f, -98.0f}},
      {"a wider window centres the group and caps the scene",
       Landscape(2560, 1152),
       {256, -196, true, 2048, 1152, 30.0f, 1024.0f, -196.0f}},
      {"a narrower window", Landscape(1600, 1152), {-224, -196, true, 1600, 1152, 30.0f, 800.0f, -196.0f}},
      {"equal designed and extended heights keep the designed values",
       equalHeights,
       {0, -100, true, 2048, 1152, 30.0f, 1024.0f, -100.0f}},
      {"without a net the scene keeps its shape", noNet, {0, -98, false, 2048, 1344, 35.0f, 1024.0f, -98.0f}},
      {"the ball clear of the info bar", covered(1100), {0, 0, true, 2048, 1536, 40.0f, 1024.0f, 0.0f}},
      {"the ball on the info bar lifts the group", covered(900), {0, -96, true, 2048, 1536, 40.0f, 1024.0f, -96.0f}},
      {"the goal's top caps the lift", covered(800), {0, -120, true, 2048, 1536, 40.0f, 1024.0f, -120.0f}},
      {"an offset that lifts further stays",
       [&] {
         SPenaltyStageLayoutInput input = Landscape(2048, 1152);
         input.coveredFromY = 944;
         input.ballBottom = 996;
         input.goalTop = 120;
         return input;
       }(),
       {0, -196, true, 2048, 1152, 30.0f, 1024.0f, -196.0f}},
      // The designed portrait aspect lies between the widest (4/3) and the
      // tallest (20/9) ones.
      {"portrait at its designed size",
       portrait,
       {0, 80, true, 1152, 2048, 60.0f - (20.0f / 9.0f - 16.0f / 9.0f) / (20.0f / 9.0f - 4.0f / 3.0f) * 10.0f, 576.0f,
        80.0f}},
      {"portrait of no width keeps the designed values",
       portraitNoWidth,
       {-576, 80, true, 0, 2048, 50.0f, 0.0f, 80.0f}},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    const SPenaltyStageLayout layout = TndLayoutPenaltyStage(test.input);
    EXPECT_EQ(layout.groupX, test.expected.groupX);
    EXPECT_EQ(layout.groupY, test.expected.groupY);
    EXPECT_EQ(layout.sizeScene, test.expected.sizeScene);
    EXPECT_EQ(layout.sceneWidth, test.expected.sceneWidth);
    EXPECT_EQ(layout.sceneHeight, test.expected.sceneHeight);
    EXPECT_NEAR(layout.fieldOfView, test.expected.fieldOfView, 1e-3);
    EXPECT_FLOAT_EQ(layout.backgroundX, test.expected.backgroundX);
    EXPECT_FLOAT_EQ(layout.backgroundY, test.expected.backgroundY);
  }
}

// The goal (424 + 1200 in the group) between side controls reaching 264
// window pixels in from each edge; the goal keeps a pixel clear of them.
TEST(PenaltyStageLayoutTest, ANarrowWindowShrinksTheGoalClearOfTheSideControls) {
  const auto sides = [](int32_t stageWidth, int32_t viewportWidth, int32_t left, int32_t right) {
    SPenaltyStageLayoutInput input = Landscape(stageWidth, 1152);
    input.viewportWidth = viewportWidth;
    input.takenLeft = left;
    input.takenRight = right;
    input.goalLeft = 424;
    input.goalWidth = 1200;
    return input;
  };
  SPenaltyStageLayoutInput noGoal = sides(2048, 1024, 264, 264);
  noGoal.goalWidth = 0;
  const struct {
    const char* name;
    SPenaltyStageLayoutInput input;
    float scale;
  } cases[] = {
      {"1280 pixels: the goal's 750 leave 265 each side", sides(2048, 1280, 264, 264), 1.0f},
      {"1024 pixels: 247 of its 300 each side", sides(2048, 1024, 264, 264), 247.0f / 300.0f},
      {"the side that reaches further rules", sides(2048, 1024, 100, 300), 211.0f / 300.0f},
      {"a wider stage centres the goal in the viewport", sides(2560, 1200, 264, 264), 1.0f},
      {"a viewport narrower than the controls keeps half", sides(2048, 500, 264, 264), kPenaltyMinGoalScale},
      {"no side controls", sides(2048, 800, 0, 0), 1.0f},
      {"no goal", noGoal, 1.0f},
      {"no viewport yet", sides(2048, 0, 264, 264), 1.0f},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_NEAR(TndLayoutPenaltyStage(test.input).goalScale, test.scale, 1e-5);
  }
}

}  // namespace
}  // namespace tandu_penalty
