#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/object.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "tndpokerlib/table/promowidgets/tridora21_token_win_animation.h"

namespace {

using tndpokerlib::CTridora21TokenWinAnimation;

// The definition's frames with every variable at its default: cycles of
// 250 ms, three slow-down steps, a spin of 1000 to 1500 ms.
CTndVariant Definitions() {
  const CTndObject wrapper(R"({"winAnimTweenDefinitions": {
    "greyTokenTweens": [{"time": 0, "frame": 0}, {"time": 125, "frame": 5}, {"time": 250, "frame": 10}],
    "coloredTokenTweenDefinitions": [
      [{"time": 0, "frame": 0}, {"time": 125, "frame": 5}, {"time": 250, "frame": 10}],
      [{"time": 0, "frame": 1}, {"time": 125, "frame": 5}, {"time": 250, "frame": 10}],
      [{"time": 0, "frame": 2}, {"time": 125, "frame": 5}, {"time": 250, "frame": 10}],
      [{"time": 0, "frame": 3}, {"time": 125, "frame": 5}, {"time": 250, "frame": 10}]],
    "glowWinAnimationTweens": [{"time": 0, "color": 1, "alpha": 1}, {"time": 400, "alpha": 0}],
    "tierWinTextAnimationTweens": [{"time": 0, "alpha": 0}, {"time": 300, "alpha": 1}]},
    "winAnimVariables": {"tierGlowColors": [1, 2, 3, 4], "tierPrizeTextColors": [1, 2, 3, 4]}})");
  return CTndVariant(wrapper.GetEntries());
}

// One spin's key frames for each tier in turn, the spin time drawn anew.
void BM_BuildSpin(benchmark::State& state) {
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->Lock();
  auto root = std::make_shared<libvint::CDisplayObject>();
  root->SetName("winAnim");
  stage->AddChild(root);
  CTridora21TokenWinAnimation animation;
  if (!animation.Create(root, Definitions())) {
    state.SkipWithError("the definitions were refused");
    return;
  }
  animation.SeedRandom(1);
  int64_t frames = 0;
  int32_t tier = 0;
  for (auto _ : state) {
    animation.SetSpinTime(-1);
    animation.SetTier(tier);
    tier = (tier + 1) % CTridora21TokenWinAnimation::kColourCount;
    animation.BuildSpin(false);
    for (int part = 0; part < 4; ++part) {
      frames += static_cast<int64_t>(animation.GetBuilt(static_cast<CTridora21TokenWinAnimation::EPart>(part)).size());
    }
  }
  state.counters["key_frames_per_spin"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  stage->RemoveChild(root.get());
  stage->Unlock();
}
BENCHMARK(BM_BuildSpin);

}  // namespace
