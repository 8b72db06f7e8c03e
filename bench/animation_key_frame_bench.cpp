#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "libvint/animation/tween_animation.h"
#include "libvint/animation/tween_animation_limited.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"

namespace {

// Ten tracks of five keys each over a 10 s pass, endless.
CTndVariant KeyFrames() {
  static const char* kProperties[] = {"x",      "y",      "z",      "width",  "height",
                                      "pivotx", "pivoty", "scalex", "scaley", "alpha"};
  CTndVariant frames;
  frames.SetType(CTndVariant::TYPE_VECTOR);
  for (int32_t k = 0; k < 5; ++k) {
    CTndVariant frame;
    frame.SetKey("time", k * 2500);
    for (const char* property : kProperties) {
      CTndVariant value;
      value.SetFloat(k % 2 == 0 ? static_cast<float>(k) : 100.0f * static_cast<float>(k));
      frame.SetKey(property, value);
      frame.SetKey((std::string(property) + "_tr").c_str(), "easeInOut");
    }
    frames.PushBack(frame);
  }
  return frames;
}

// One 16 ms frame of an animation that moves 100 children along 10 tracks.
template <class TAnimation>
void BM_KeyFrameEvaluate(benchmark::State& state) {
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->Lock();
  auto animation = std::make_shared<TAnimation>();
  for (int i = 0; i < 100; ++i) animation->AddChild(std::make_shared<libvint::CDisplayObject>());
  stage->AddChild(animation);
  animation->SetTweensVariant(KeyFrames());
  animation->SetRepeatCount(0);
  animation->SetPlaying(true);
  for (auto _ : state) stage->AdvanceTime(16);
  state.SetItemsProcessed(state.iterations() * 100 * 10);
  stage->Unlock();
}

BENCHMARK_TEMPLATE(BM_KeyFrameEvaluate, libvint::CTweenAnimation);
BENCHMARK_TEMPLATE(BM_KeyFrameEvaluate, libvint::CTweenAnimationLimited);

}  // namespace
