#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "platform/spine/animation_state.h"
#include "platform/spine/skeleton.h"

namespace fuzzspine {

// Poses every animation of a model that a reader accepted, at its start,
// middle and end and through the animation state, and takes every slot's
// world vertices, then cross-fades and layers them: the readers' checks
// must keep all of it in bounds.
inline void PoseEveryAnimation(const std::shared_ptr<const platform::spine::CSkeletonData>& model) {
  platform::spine::CSkeleton skeleton(model);
  skeleton.placement = {10.0f, 20.0f, 1.5f, -1.0f};
  std::vector<float> vertices;
  std::vector<platform::spine::SEventKey> events;
  const auto walk = [&] {
    skeleton.UpdateWorldTransform();
    for (size_t slot = 0; slot < skeleton.slots.size(); ++slot) {
      skeleton.ComputeWorldVertices(static_cast<int32_t>(slot), nullptr, vertices);
    }
    float x, y, width, height;
    skeleton.GetBounds(x, y, width, height);
  };
  walk();
  for (const platform::spine::CAnimation& animation : model->animations) {
    for (const float share : {0.0f, 0.5f, 1.0f}) {
      const float time = std::isfinite(animation.duration) ? animation.duration * share : share;
      animation.Apply(skeleton, -1.0f, time, true, &events, 0.5f, platform::spine::EMixBlend::kFirst);
      animation.Apply(skeleton, -1.0f, time, false, &events, 1.0f, platform::spine::EMixBlend::kSetup);
      walk();
    }
  }
  if (model->animations.empty()) return;
  platform::spine::CAnimationState state;
  state.SetAnimation(0, &model->animations.front(), true);
  state.Update(0.25f);
  state.Apply(skeleton);
  walk();
  // A cross-fade to the last animation with the first layered over it.
  state.defaultMix = 0.5f;
  state.SetAnimation(0, &model->animations.back(), false);
  const auto layer = state.SetAnimation(1, &model->animations.front(), true);
  layer->mixBlend = platform::spine::EMixBlend::kAdd;
  layer->alpha = 0.5f;
  for (int step = 0; step < 3; ++step) {
    state.Update(0.25f);
    state.Apply(skeleton);
    walk();
  }
}

}  // namespace fuzzspine
