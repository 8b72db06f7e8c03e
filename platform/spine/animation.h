#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/spine/timeline.h"

namespace platform::spine {

class CSkeleton;

// How an animation's values meet the pose the skeleton holds. kSetup: from
// the setup pose. kFirst: from the current pose, and towards the setup
// pose before a timeline's first key. kReplace: from the current pose,
// leaving it alone before the first key. kAdd: the keyed change from the
// setup pose is added to the current pose (colours replace).
enum class EMixBlend : uint8_t { kSetup, kFirst, kReplace, kAdd };

// A named set of timelines; its duration is its last key time. Read-only
// once loaded, applied to any skeleton of the same data.
class CAnimation {
 public:
  // Poses the skeleton at `time` seconds (wrapped into the duration when
  // looping), blending by `alpha` from the setup or current pose. Event
  // keys in (lastTime, time] are appended to `events` when it is given.
  void Apply(CSkeleton& skeleton, float lastTime, float time, bool loop, std::vector<SEventKey>* events, float alpha,
             EMixBlend blend) const;

  // Poses one timeline at `time` (not wrapped); event timelines pose nothing.
  static void ApplyTimeline(CSkeleton& skeleton, const STimeline& timeline, float time, float alpha, EMixBlend blend);
  // Appends the properties the timeline drives, one number per property
  // (a bone's rotation, a slot's colour, a constraint's mixes ...), so that
  // two timelines driving the same property share a number.
  static void GetProperties(const STimeline& timeline, std::vector<uint64_t>& properties);
  // Puts one property of those numbers back to its setup value.
  static void SetPropertyToSetup(CSkeleton& skeleton, uint64_t property);

  bool operator==(const CAnimation&) const = default;

  std::string name;
  float duration = 0.0f;
  std::vector<STimeline> timelines;
};

}  // namespace platform::spine
