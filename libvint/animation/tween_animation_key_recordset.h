#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/tween_animation_key.h"

namespace libvint {

class CTweenAnimation;

// The track of one property of a key-frame animation: its keys in time
// order (equal times in the order they were added), the value at a time,
// and, for message and animation-start tracks, the firing of the keys that
// a step passes.
class CTweenAnimationKeyRecordset {
 public:
  CTweenAnimationKeyRecordset(CTweenAnimation* owner, const TTndString<char>& name);
  virtual ~CTweenAnimationKeyRecordset() = default;

  // Inserts after every key whose time is at most the new key's.
  void InsertKey(const CTweenAnimationKey& key);
  bool IsSpecial() const { return !keys.empty() && keys.front().special; }
  // The value of the track at time c for a step from p, in the type value
  // holds (the target's current value); true when value is to be written.
  // Special tracks fire the keys the step reached and never write.
  bool EvaluateAt(int32_t c, int32_t p, bool backward, CTndVariant& value);
  // The value of the key in effect at time e, without interpolation; false
  // when no key is (a single key never is).
  bool ApplyAt(int32_t e, CTndVariant& value);
  // Marks as fired the keys whose time is at most t.
  void MarkFiredUpTo(int32_t t);
  void FireSpecialKey(const CTweenAnimationKey& key);
  void ResolveValue(CTweenAnimationKey& key, CTndVariant& value);

 private:
  void FireForward(int32_t c, int32_t p);
  bool Interpolate(int32_t d, int32_t c, bool backward, CTndVariant& value);
  void FireMessage(const CTndVariant& value);
  void StartAnimation(const CTndVariant& value);

 public:
  CTweenAnimation* owner;
  TTndString<char> name;
  std::vector<CTweenAnimationKey> keys;
  // The key of the last evaluation: where the next search starts.
  int32_t lastIndex = 0;
  // The last special key already fired in the current forward pass.
  int32_t lastFired = -1;
};

}  // namespace libvint
