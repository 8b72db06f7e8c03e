#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/promogames/tridora21/tridora21_spin_builder.h"

namespace {

using tandu_tridora21::CTridora21SpinBuilder;

// A program of up to four keys at fuzzed times.
CTndVariant Program(FuzzedDataProvider& input) {
  CTndVariant program;
  const int32_t keys = input.ConsumeIntegralInRange<int32_t>(0, 4);
  for (int32_t index = 0; index < keys; ++index) {
    CTndVariant key(TndVariantMap{});
    key.SetKey("time", input.ConsumeFloatingPoint<float>());
    key.SetKey("alpha", 1.0f);
    program.PushBack(key);
  }
  return program;
}

void SetFloat(CTndVariant& definition, const char* key, FuzzedDataProvider& input) {
  if (input.ConsumeBool()) definition.SetKey(key, input.ConsumeFloatingPoint<float>());
}

void SetInt(CTndVariant& definition, const char* key, FuzzedDataProvider& input) {
  if (input.ConsumeBool()) definition.SetKey(key, input.ConsumeIntegral<int32_t>());
}

}  // namespace

// A tuning definition, a frame rate, the definition's programs, the draws and
// a result into the spin builder: every program stays within the key-frame
// cap, every time is finite and the result's highlight ends on its opening.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  CTndVariant definition(TndVariantMap{});
  SetFloat(definition, "timeDiffSpinSectorAnimationStart", input);
  SetInt(definition, "timeMinSpinLimit", input);
  SetInt(definition, "timeMaxSpinLimit", input);
  SetFloat(definition, "spinSlowdownRotations", input);
  SetFloat(definition, "spinSlowdownMinSpeed", input);
  SetFloat(definition, "timeBattleSectorLit", input);
  SetFloat(definition, "timeBattleEdgesStartDelay", input);
  if (input.ConsumeBool()) {
    CTndVariant battles;
    battles.PushBack(CTndVariant(input.ConsumeIntegral<int32_t>()));
    battles.PushBack(CTndVariant(input.ConsumeIntegral<int32_t>()));
    definition.SetKey("numberOfBattles", battles);
  }
  const auto tuning = tandu_tridora21::STridora21SpinTuning::Read(definition, input.ConsumeFloatingPoint<float>());
  if (tuning.battlesMin < 1 || tuning.battlesMax > tandu_tridora21::STridora21SpinTuning::kMaxBattles) __builtin_trap();
  if (!(tuning.stepFloorMs > 0.0f) || tuning.minSpinTimeMs > tuning.maxSpinTimeMs) __builtin_trap();

  CTndVariant programs[10];
  for (CTndVariant& program : programs) program = Program(input);
  tandu_tridora21::STridora21SpinSources sources;
  const CTndVariant** slots[] = {&sources.highlight,
                                 &sources.edges,
                                 &sources.runningEdge,
                                 &sources.firstBattleAppear,
                                 &sources.firstBattleEdgeAppear,
                                 &sources.secondBattleAppear,
                                 &sources.secondBattleEdgeAppear,
                                 &sources.battleDisappear,
                                 &sources.battleEdgeDisappear,
                                 &sources.battlePass};
  for (size_t index = 0; index < 10; ++index) {
    if (input.ConsumeBool()) *slots[index] = &programs[index];
  }
  tandu_tridora21::STridora21SpinDraws draws;
  draws.startSector = input.ConsumeIntegralInRange<int32_t>(0, 5);
  draws.direction = input.ConsumeBool() ? 1 : -1;
  draws.nearMissStep = input.ConsumeIntegralInRange<int32_t>(0, 1);
  draws.spinTimeMs = input.ConsumeIntegralInRange<int32_t>(tuning.minSpinTimeMs, tuning.maxSpinTimeMs);
  draws.battleCount = input.ConsumeIntegralInRange<int32_t>(tuning.battlesMin, tuning.battlesMax);
  const int32_t result = input.ConsumeIntegralInRange<int32_t>(0, 5);

  CTridora21SpinBuilder builder(sources, tuning, nullptr);
  builder.Build(draws, result);
  for (const auto& sector : builder.GetPrograms()) {
    for (const auto* program : {&sector.highlight, &sector.edges, &sector.runningEdge, &sector.secondRunningEdge}) {
      if (program->size() > CTridora21SpinBuilder::kMaxKeyFrames + 1) __builtin_trap();
      for (const auto& key : *program) {
        if (!std::isfinite(TndRecord::DoubleMember(*key, "time", 0.0))) __builtin_trap();
      }
    }
  }
  const auto& landing = builder.GetPrograms()[result].highlight;
  if (landing.empty() || TndRecord::DoubleMember(*landing.back(), "alpha") != 1.0) __builtin_trap();
  return 0;
}
