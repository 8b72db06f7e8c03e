#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/animation/tween.h"
#include "libvint/display/display_object.h"

namespace {

// One frame of a juggler with N live tweens, each moving its own object.
void BM_JugglerAdvance(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  libvint::CJuggler juggler;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> targets;
  std::vector<std::shared_ptr<libvint::CTween>> tweens;
  for (size_t i = 0; i < count; ++i) {
    auto target = std::make_shared<libvint::CDisplayObject>();
    auto tween = std::make_shared<libvint::CTween>(target, 1000, "easeInOut");
    tween->MoveTo(500.0, 300.0);
    tween->FadeTo(0.5);
    tween->SetRepeatCount(0);
    tween->SetReverse(true);
    juggler.Add(tween);
    targets.push_back(std::move(target));
    tweens.push_back(std::move(tween));
  }
  juggler.AdvanceTime(16);
  for (auto _ : state) juggler.AdvanceTime(16);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}
BENCHMARK(BM_JugglerAdvance)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N tweens added to an empty juggler and advanced once: the additions join
// the list on that first frame.
void BM_JugglerAddAndAdvanceOnce(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<std::shared_ptr<libvint::CDisplayObject>> targets;
  std::vector<std::shared_ptr<libvint::CTween>> tweens;
  for (size_t i = 0; i < count; ++i) {
    auto target = std::make_shared<libvint::CDisplayObject>();
    auto tween = std::make_shared<libvint::CTween>(target, 1000, "easeInOut");
    tween->MoveTo(500.0, 300.0);
    targets.push_back(std::move(target));
    tweens.push_back(std::move(tween));
  }
  for (auto _ : state) {
    libvint::CJuggler juggler;
    for (const auto& tween : tweens) juggler.Add(tween);
    juggler.AdvanceTime(16);
    state.PauseTiming();
    juggler.Purge();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}
BENCHMARK(BM_JugglerAddAndAdvanceOnce)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
