#pragma once

#include <string>
#include <vector>

#include "platform/spine/timeline.h"

namespace platform::spine {

class CSkeleton;

// Where an animation's values start from: the setup pose, or the pose the
// skeleton holds now (the first animation applied over an earlier one).
enum class EMixBlend : uint8_t { kSetup, kFirst };

// A named set of timelines; its duration is its last key time. Read-only
// once loaded, applied to any skeleton of the same data.
class CAnimation {
 public:
  // Poses the skeleton at `time` seconds (wrapped into the duration when
  // looping), blending by `alpha` from the setup or current pose. Event
  // keys in (lastTime, time] are appended to `events` when it is given.
  void Apply(CSkeleton& skeleton, float lastTime, float time, bool loop, std::vector<SEventKey>* events, float alpha,
             EMixBlend blend) const;

  bool operator==(const CAnimation&) const = default;

  std::string name;
  float duration = 0.0f;
  std::vector<STimeline> timelines;
};

}  // namespace platform::spine
