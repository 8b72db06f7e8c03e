#include "tests/support/json_variant.h"
#include "tndpokerlib/promogames/tridora21/tridora21_spin_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/record_members.h"

namespace tandu_tridora21 {
namespace {

using jsontest::Json;

// The definition's programs, each key tagged with the program it came from.
struct SSpinFixture {
  CTndVariant definition = Json(R"({
    "highlight": [{"time":0,"alpha":0,"tag":"h"},{"time":60,"alpha":1,"tag":"h"},{"time":420,"alpha":0,"tag":"h"}],
    "edges": [{"time":0,"alpha":0,"tag":"e"},{"time":420,"alpha":0,"tag":"e"}],
    "running": [{"time":0,"alpha":1,"tag":"r"},{"time":420,"alpha":0,"tag":"r"}],
    "first": [{"time":0,"alpha":1,"tag":"first"},{"time":100,"alpha":1,"tag":"first"}],
    "firstEdge": [{"time":0,"alpha":1,"tag":"firstEdge"}],
    "second": [{"time":0,"alpha":1,"tag":"second"},{"time":100,"alpha":1,"tag":"second"}],
    "secondEdge": [{"time":0,"alpha":1,"tag":"secondEdge"}],
    "gone": [{"time":0,"alpha":1,"tag":"gone"},{"time":200,"alpha":0,"tag":"gone"}],
    "goneEdge": [{"time":0,"alpha":1,"tag":"goneEdge"}],
    "pass": [{"time":0,"alpha":1,"tag":"pass"},{"time":300,"alpha":0,"tag":"pass"}],
    "flat": [{"time":0,"alpha":1},{"time":0,"alpha":0}]
  })");

  const CTndVariant* Program(const char* name) const { return TndRecord::MemberPointer(definition, name); }

  STridora21SpinSources Sources() const {
    STridora21SpinSources sources;
    sources.highlight = Program("highlight");
    sources.edges = Program("edges");
    sources.runningEdge = Program("running");
    sources.firstBattleAppear = Program("first");
    sources.firstBattleEdgeAppear = Program("firstEdge");
    sources.secondBattleAppear = Program("second");
    sources.secondBattleEdgeAppear = Program("secondEdge");
    sources.battleDisappear = Program("gone");
    sources.battleEdgeDisappear = Program("goneEdge");
    sources.battlePass = Program("pass");
    sources.stopSectorSound = Json(R"({"soundId":"battle1"})");
    sources.opponentSound = Json(R"({"soundId":"battle2"})");
    return sources;
  }
};

double Time(const TndVariantPtr& key) { return TndRecord::DoubleMember(*key, "time", -1.0); }

int32_t CountTagged(const TndVariantVector& program, const char* tag) {
  int32_t count = 0;
  for (const auto& key : program) count += TndRecord::TextMember(*key, "tag") == tag;
  return count;
}

int32_t CountSounds(const TndVariantVector& program, const char* sound) {
  int32_t count = 0;
  for (const auto& key : program) {
    count += TndRecord::Text(TndRecord::Member(TndRecord::Member(*key, "__sendMsg"), "soundId")) == sound;
  }
  return count;
}

std::vector<double> Times(const TndVariantVector& program) {
  std::vector<double> times;
  for (const auto& key : program) times.push_back(Time(key));
  return times;
}

void ExpectInTimeOrder(const TndVariantVector& program, const char* part, int32_t sector) {
  for (size_t index = 1; index < program.size(); ++index) {
    EXPECT_LE(Time(program[index - 1]), Time(program[index])) << part << " of sector " << sector << " key " << index;
  }
}

TEST(Tridora21SpinBuilderTest, TheResultSectorWinsTheLastTurn) {
  struct SCase {
    const char* name;
    STridora21SpinDraws draws;
    int32_t result;
    int32_t stop;
    int32_t opponent;
    int32_t stopTurns;
    int32_t opponentTurns;
    // The sector that disappears in the last battle.
    int32_t gone;
  };
  const SCase cases[] = {
      {"on the result, one battle", {0, 1, 0, 3000, 1}, 2, 2, 3, 2, 1, 3},
      {"on the result, four battles, turning back", {4, -1, 0, 2000, 4}, 0, 0, 5, 5, 4, 5},
      {"a near miss beside the result", {1, 1, 1, 2500, 2}, 5, 0, 5, 2, 2, 0},
      {"a near miss turning back", {5, -1, 1, 5000, 3}, 3, 2, 3, 3, 3, 2},
  };
  SSpinFixture fixture;
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    CTridora21SpinBuilder builder(fixture.Sources(), STridora21SpinTuning{}, nullptr);
    builder.Build(test.draws, test.result);
    EXPECT_EQ(builder.GetStopSector(), test.stop);
    EXPECT_EQ(builder.GetOpponent(), test.opponent);
    const auto& programs = builder.GetPrograms();
    EXPECT_EQ(CountSounds(programs[test.stop].runningEdge, "battle1"), test.stopTurns);
    EXPECT_EQ(CountSounds(programs[test.opponent].runningEdge, "battle2"), test.opponentTurns);
    EXPECT_EQ(CountTagged(programs[test.stop].highlight, "first"), 2);
    EXPECT_EQ(CountTagged(programs[test.opponent].highlight, "second"), 2);
    for (int32_t sector = 0; sector < 6; ++sector) {
      EXPECT_EQ(CountTagged(programs[sector].highlight, "gone"), sector == test.gone ? 2 : 0) << sector;
      ExpectInTimeOrder(programs[sector].highlight, "highlight", sector);
      ExpectInTimeOrder(programs[sector].edges, "edges", sector);
      ExpectInTimeOrder(programs[sector].runningEdge, "running edge", sector);
      ExpectInTimeOrder(programs[sector].secondRunningEdge, "second running edge", sector);
    }
    // The result's highlight opens last: its end ends the spin; only the
    // loser's disappearance, which starts with it, may run on.
    const TndVariantVector& landing = programs[test.result].highlight;
    ASSERT_FALSE(landing.empty());
    EXPECT_EQ(TndRecord::DoubleMember(*landing.back(), "alpha"), 1.0);
    const double end = CTridora21SpinBuilder::EndOf(landing);
    for (int32_t sector = 0; sector < 6; ++sector) {
      EXPECT_LE(CTridora21SpinBuilder::EndOf(programs[sector].runningEdge), end) << sector;
      EXPECT_LE(CTridora21SpinBuilder::EndOf(programs[sector].secondRunningEdge), end) << sector;
      if (sector == test.gone) {
        const TndVariantVector& gone = programs[sector].highlight;
        EXPECT_LE(Time(gone[gone.size() - 2]), end) << sector;
        continue;
      }
      EXPECT_LE(CTridora21SpinBuilder::EndOf(programs[sector].highlight), end) << sector;
      EXPECT_LE(CTridora21SpinBuilder::EndOf(programs[sector].edges), end) << sector;
    }
    EXPECT_FALSE(builder.WasCut());
  }
}

TEST(Tridora21SpinBuilderTest, TheLightRunsItsPassesThenSlowsDownOntoTheStopSector) {
  SSpinFixture fixture;
  CTridora21SpinBuilder builder(fixture.Sources(), STridora21SpinTuning{}, nullptr);
  // Step 70 ms: 3000 / 420 = 7 full passes; one rotation of slowdown onto
  // sector 2 starts on sector 3, so sectors 0 to 2 lead by one more pass.
  builder.Build({0, 1, 0, 3000, 1}, 2);
  const auto& programs = builder.GetPrograms();
  for (int32_t sector = 0; sector < 6; ++sector) {
    const int32_t spinPasses = sector < 3 ? 8 : 7;
    const int32_t leadingZero = sector > 0 ? 1 : 0;
    const int32_t spinKeys = spinPasses * 3 + leadingZero;
    ASSERT_GE(programs[sector].highlight.size(), static_cast<size_t>(spinKeys)) << sector;
    EXPECT_DOUBLE_EQ(Time(programs[sector].highlight[spinKeys - 1]), 420.0 + sector * 70.0 + 420.0 * (spinPasses - 1))
        << sector;
    // Each sector takes one slowdown step; the eased keys that would not
    // come after its spin are dropped, never placed before it.
    const int32_t slowdownKeys = CountTagged(programs[sector].highlight, "h") - spinPasses * 3 - leadingZero;
    EXPECT_LE(slowdownKeys, 3) << sector;
  }
  // The stop sector's slowdown step is its first battle appearance.
  EXPECT_EQ(CountTagged(programs[2].highlight, "h"), 8 * 3 + 1);
}

TEST(Tridora21SpinBuilderTest, KeyFrameCopiesPlaceEveryKey) {
  SSpinFixture fixture;
  CTridora21SpinBuilder builder(fixture.Sources(), STridora21SpinTuning{}, nullptr);
  const CTndVariant* highlight = fixture.Program("highlight");

  TndVariantVector repeated;
  EXPECT_TRUE(builder.AppendRepeatedKeyframes(highlight, 10.0, 2, 2, repeated));
  EXPECT_EQ(Times(repeated), (std::vector<double>{0, 20, 80, 440, 80, 140, 500}));
  // A later append continues from the end without a leading key.
  EXPECT_TRUE(builder.AppendRepeatedKeyframes(fixture.Program("edges"), 10.0, 1, 1, repeated));
  EXPECT_EQ(Times(repeated).back(), 500.0 + 10.0 + 420.0);
  EXPECT_EQ(Times(repeated)[7], 510.0);

  TndVariantVector delayed;
  EXPECT_TRUE(builder.AppendDelayedKeyframes(highlight, 5.0, 3, delayed));
  EXPECT_EQ(Times(delayed), (std::vector<double>{0, 15, 75, 435}));
  TndVariantVector undelayed;
  EXPECT_TRUE(builder.AppendDelayedKeyframes(highlight, 5.0, 0, undelayed));
  EXPECT_EQ(Times(undelayed), (std::vector<double>{0, 60, 420}));
  EXPECT_FALSE(builder.AppendDelayedKeyframes(nullptr, 5.0, 3, delayed));
  EXPECT_FALSE(builder.AppendRepeatedKeyframes(nullptr, 5.0, 3, 1, delayed));

  const CTndVariant untimed = Json(R"({"keys":[{"alpha":1},{"time":5,"alpha":0}]})");
  TndVariantVector at;
  builder.AppendKeyframesAt(TndRecord::MemberPointer(untimed, "keys"), 100.0, at);
  EXPECT_EQ(Times(at), (std::vector<double>{105}));
  // The copies are the builder's: the definition keeps its times.
  EXPECT_EQ(TndRecord::DoubleMember(*TndRecord::Elements(*highlight)[1], "time"), 60.0);

  struct STrimCase {
    double time;
    bool boundary;
    std::vector<double> kept;
  };
  const STrimCase trims[] = {
      {100.0, true, {0, 60, 100}},
      {100.0, false, {0, 60}},
      {420.0, true, {0, 60, 420}},
      {-1.0, true, {}},
  };
  for (const STrimCase& trim : trims) {
    TndVariantVector program;
    builder.AppendKeyframesAt(highlight, 0.0, program);
    builder.TrimKeyframesAfter(trim.time, trim.boundary, program);
    EXPECT_EQ(Times(program), trim.kept) << trim.time << " " << trim.boundary;
  }
}

TEST(Tridora21SpinBuilderTest, FaultyDefinitionsBuildBoundedSpins) {
  SSpinFixture fixture;
  struct SCase {
    const char* name;
    void (*change)(STridora21SpinSources&, STridora21SpinTuning&, const SSpinFixture&);
    int32_t battles;
    // Expected battle-1 sounds on the stop sector; -1 leaves them unchecked.
    int32_t stopTurns;
    bool cut;
  };
  const SCase cases[] = {
      {"no highlight program: no spin phase",
       [](STridora21SpinSources& s, STridora21SpinTuning&, const SSpinFixture&) { s.highlight = nullptr; }, 1, 2,
       false},
      {"a highlight program ending at 0: no spin phase",
       [](STridora21SpinSources& s, STridora21SpinTuning&, const SSpinFixture& f) { s.highlight = f.Program("flat"); },
       1, 2, false},
      {"a battle pass ending at 0: turns without passes",
       [](STridora21SpinSources& s, STridora21SpinTuning&, const SSpinFixture& f) { s.battlePass = f.Program("flat"); },
       1, 0, false},
      {"a battle pass past the float range: its far key is left out",
       [](STridora21SpinSources& s, STridora21SpinTuning&, const SSpinFixture&) {
         static const CTndVariant far = Json(R"({"keys":[{"time":0},{"time":1e30}]})");
         s.battlePass = TndRecord::MemberPointer(far, "keys");
       },
       1, 0, false},
      {"a battle count past the cap plays ten battles",
       [](STridora21SpinSources&, STridora21SpinTuning&, const SSpinFixture&) {}, 1000000, 11, false},
      {"a step of a thousandth of a millisecond is cut at the key-frame cap",
       [](STridora21SpinSources& s, STridora21SpinTuning& t, const SSpinFixture&) {
         static const CTndVariant tiny = Json(R"({"keys":[{"time":0},{"time":0.001}]})");
         s.highlight = TndRecord::MemberPointer(tiny, "keys");
         t.stepFloorMs = 0.0001f;
       },
       1, -1, true},
      {"a slowdown of many rotations is cut at the key-frame cap",
       [](STridora21SpinSources&, STridora21SpinTuning& t, const SSpinFixture&) { t.slowdownRotations = 1.0e6f; }, 1,
       -1, true},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    STridora21SpinSources sources = fixture.Sources();
    STridora21SpinTuning tuning;
    test.change(sources, tuning, fixture);
    CTridora21SpinBuilder builder(sources, tuning, nullptr);
    builder.Build({0, 1, 0, 10000, test.battles}, 4);
    EXPECT_EQ(builder.WasCut(), test.cut);
    const auto& programs = builder.GetPrograms();
    if (test.stopTurns >= 0) {
      EXPECT_EQ(CountSounds(programs[4].runningEdge, "battle1"), test.stopTurns);
    }
    ASSERT_FALSE(programs[4].highlight.empty());
    EXPECT_EQ(TndRecord::DoubleMember(*programs[4].highlight.back(), "alpha"), 1.0);
    for (const auto& sector : programs) {
      for (const auto* program : {&sector.highlight, &sector.edges, &sector.runningEdge, &sector.secondRunningEdge}) {
        EXPECT_LE(program->size(), CTridora21SpinBuilder::kMaxKeyFrames + 1);
        for (const auto& key : *program) ASSERT_TRUE(std::isfinite(Time(key)));
      }
    }
  }
}

TEST(Tridora21SpinBuilderTest, TheTuningIsClampedToPlayableValues) {
  struct SCase {
    const char* definition;
    float frameRate;
    STridora21SpinTuning expected;
  };
  auto tuning = [](float floor, int32_t low, int32_t high, float rotations, float speed, float lit, float delay,
                   int32_t battlesMin, int32_t battlesMax) {
    STridora21SpinTuning t;
    t.stepFloorMs = floor;
    t.minSpinTimeMs = low;
    t.maxSpinTimeMs = high;
    t.slowdownRotations = rotations;
    t.slowdownMinSpeed = speed;
    t.battleSectorLitMs = lit;
    t.battleEdgesStartDelay = delay;
    t.battlesMin = battlesMin;
    t.battlesMax = battlesMax;
    return t;
  };
  const SCase cases[] = {
      {"{}", 30.0f, tuning(70, 2000, 5000, 1.0f, 0.3f, 750, 0.5f, 1, 4)},
      {R"({"timeDiffSpinSectorAnimationStart":10})", 30.0f, tuning(1000.0f / 30, 2000, 5000, 1, 0.3f, 750, 0.5f, 1, 4)},
      {R"({"timeDiffSpinSectorAnimationStart":10})", 0.0f, tuning(1000.0f / 30, 2000, 5000, 1, 0.3f, 750, 0.5f, 1, 4)},
      {R"({"timeDiffSpinSectorAnimationStart":10})", 60.0f, tuning(1000.0f / 60, 2000, 5000, 1, 0.3f, 750, 0.5f, 1, 4)},
      {R"({"timeMinSpinLimit":500,"timeMaxSpinLimit":1200})", 30.0f, tuning(70, 1000, 2000, 1, 0.3f, 750, 0.5f, 1, 4)},
      {R"({"timeMinSpinLimit":"3000","timeMaxSpinLimit":20000})", 30.0f,
       tuning(70, 3000, 4000, 1, 0.3f, 750, 0.5f, 1, 4)},
      {R"({"timeMinSpinLimit":2500.9,"timeMaxSpinLimit":10000})", 30.0f,
       tuning(70, 2500, 10000, 1, 0.3f, 750, 0.5f, 1, 4)},
      {R"({"spinSlowdownRotations":0.1,"spinSlowdownMinSpeed":0.95})", 30.0f,
       tuning(70, 2000, 5000, 0.5f, 0.3f, 750, 0.5f, 1, 4)},
      {R"({"spinSlowdownRotations":"x","spinSlowdownMinSpeed":0.1})", 30.0f,
       tuning(70, 2000, 5000, 1, 0.1f, 750, 0.5f, 1, 4)},
      {R"({"timeBattleSectorLit":-5,"timeBattleEdgesStartDelay":-1})", 30.0f,
       tuning(70, 2000, 5000, 1, 0.3f, 750, 0.5f, 1, 4)},
      {R"({"numberOfBattles":[0,0]})", 30.0f, tuning(70, 2000, 5000, 1, 0.3f, 750, 0.5f, 1, 2)},
      {R"({"numberOfBattles":[3]})", 30.0f, tuning(70, 2000, 5000, 1, 0.3f, 750, 0.5f, 1, 4)},
      {R"({"numberOfBattles":[1,1]})", 30.0f, tuning(70, 2000, 5000, 1, 0.3f, 750, 0.5f, 1, 1)},
      {R"({"numberOfBattles":{"a":2,"b":3}})", 30.0f, tuning(70, 2000, 5000, 1, 0.3f, 750, 0.5f, 2, 3)},
      {R"({"numberOfBattles":[1,1000000]})", 30.0f, tuning(70, 2000, 5000, 1, 0.3f, 750, 0.5f, 1, 10)},
      {R"({"numberOfBattles":[40,2]})", 30.0f, tuning(70, 2000, 5000, 1, 0.3f, 750, 0.5f, 10, 10)},
      {R"({"numberOfBattles":[2147483647,0]})", 30.0f, tuning(70, 2000, 5000, 1, 0.3f, 750, 0.5f, 10, 10)},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.definition);
    const STridora21SpinTuning read = STridora21SpinTuning::Read(Json(test.definition), test.frameRate);
    EXPECT_FLOAT_EQ(read.stepFloorMs, test.expected.stepFloorMs);
    EXPECT_EQ(read.minSpinTimeMs, test.expected.minSpinTimeMs);
    EXPECT_EQ(read.maxSpinTimeMs, test.expected.maxSpinTimeMs);
    EXPECT_FLOAT_EQ(read.slowdownRotations, test.expected.slowdownRotations);
    EXPECT_FLOAT_EQ(read.slowdownMinSpeed, test.expected.slowdownMinSpeed);
    EXPECT_FLOAT_EQ(read.battleSectorLitMs, test.expected.battleSectorLitMs);
    EXPECT_FLOAT_EQ(read.battleEdgesStartDelay, test.expected.battleEdgesStartDelay);
    EXPECT_EQ(read.battlesMin, test.expected.battlesMin);
    EXPECT_EQ(read.battlesMax, test.expected.battlesMax);
  }
}

TEST(Tridora21SpinBuilderTest, DrawsFillOnlyWhatIsUnsetWithinTheTuning) {
  STridora21SpinTuning tuning;
  tuning.battlesMin = 2;
  tuning.battlesMax = 3;
  std::mt19937_64 engine(7);
  for (int32_t round = 0; round < 200; ++round) {
    STridora21SpinDraws draws;
    draws.DrawUnset(tuning, engine);
    EXPECT_GE(draws.startSector, 0);
    EXPECT_LE(draws.startSector, 5);
    EXPECT_TRUE(draws.direction == 1 || draws.direction == -1);
    EXPECT_TRUE(draws.nearMissStep == 0 || draws.nearMissStep == 1);
    EXPECT_GE(draws.spinTimeMs, 2000);
    EXPECT_LE(draws.spinTimeMs, 5000);
    EXPECT_GE(draws.battleCount, 2);
    EXPECT_LE(draws.battleCount, 3);
  }
  STridora21SpinDraws fixed{4, -1, 1, 2222, 9};
  fixed.DrawUnset(tuning, engine);
  EXPECT_EQ(fixed.startSector, 4);
  EXPECT_EQ(fixed.direction, -1);
  EXPECT_EQ(fixed.nearMissStep, 1);
  EXPECT_EQ(fixed.spinTimeMs, 2222);
  EXPECT_EQ(fixed.battleCount, 9);
}

}  // namespace
}  // namespace tandu_tridora21
