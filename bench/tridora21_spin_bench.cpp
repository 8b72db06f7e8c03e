#include <benchmark/benchmark.h>

#include <string>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "tndpokerlib/promogames/tridora21/tridora21_spin_builder.h"

namespace {

using tandu_tridora21::CTridora21SpinBuilder;
using tandu_tridora21::STridora21SpinTuning;

// Programs shaped like the wheel's: a few keys per step, a battle pass of two.
const char* const kPrograms = R"({
  "step": [{"time":0,"alpha":0},{"time":60,"alpha":1},{"time":200,"alpha":0}],
  "appear": [{"time":0,"alpha":1},{"time":100,"alpha":1}],
  "pass": [{"time":0,"alpha":1},{"time":300,"alpha":0}]})";

// One spin at the default tuning (range 0) and at the largest the clamps
// allow (range 1): ten seconds of light at one frame per step, ten battles,
// ten slowdown rotations. The counter gives the cost per key frame.
void BM_Tridora21BuildSpin(benchmark::State& state) {
  CTndObject record(kPrograms);
  const CTndVariant programs(record.GetEntries());
  const CTndVariant* step = TndRecord::MemberPointer(programs, "step");
  const CTndVariant* appear = TndRecord::MemberPointer(programs, "appear");
  tandu_tridora21::STridora21SpinSources sources;
  sources.highlight = sources.edges = sources.runningEdge = step;
  sources.firstBattleAppear = sources.firstBattleEdgeAppear = sources.secondBattleAppear = appear;
  sources.secondBattleEdgeAppear = sources.battleDisappear = sources.battleEdgeDisappear = appear;
  sources.battlePass = TndRecord::MemberPointer(programs, "pass");
  sources.stopSectorSound = CTndVariant("battle1");
  sources.opponentSound = CTndVariant("battle2");
  STridora21SpinTuning tuning;
  tandu_tridora21::STridora21SpinDraws draws{1, 1, 1, 5000, 4};
  if (state.range(0) == 1) {
    tuning = STridora21SpinTuning::Read(CTndObject(R"({"timeDiffSpinSectorAnimationStart":0,"timeMinSpinLimit":5000,)"
                                                   R"("timeMaxSpinLimit":10000,"spinSlowdownRotations":10,)"
                                                   R"("numberOfBattles":[10,10]})")
                                            .GetEntries(),
                                        30.0f);
    draws = {1, 1, 1, 10000, 10};
  }
  size_t keys = 0;
  for (auto _ : state) {
    CTridora21SpinBuilder builder(sources, tuning, nullptr);
    builder.Build(draws, 4);
    keys = 0;
    for (const auto& sector : builder.GetPrograms()) {
      keys +=
          sector.highlight.size() + sector.edges.size() + sector.runningEdge.size() + sector.secondRunningEdge.size();
    }
    benchmark::DoNotOptimize(keys);
  }
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(keys) * state.iterations(),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Tridora21BuildSpin)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
