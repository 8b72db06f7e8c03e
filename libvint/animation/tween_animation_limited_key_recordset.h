#pragma once

#include <cstdint>
#include <vector>

#include "foundation/variant.h"
#include "libvint/animation/tween.h"
#include "libvint/animation/tween_animation_limited_key.h"

namespace libvint {

class CTweenAnimationLimited;

// The track of one property id of a limited key-frame animation: its keys in
// time order (equal times in the order they were added) and the value at a
// time. Its operations are virtual so that derived animations can drive
// tracks of their own.
class CTweenAnimationLimitedKeyRecordset {
 public:
  explicit CTweenAnimationLimitedKeyRecordset(CTweenAnimationLimited* owner);
  virtual ~CTweenAnimationLimitedKeyRecordset() = default;

  virtual bool AddKey(int32_t time, const CTndVariant& value, const CTween::TEasing& transition, bool continuous);
  // Inserts after every key whose time is at most the new key's; true.
  virtual bool InsertKey(const CTweenAnimationLimitedKey& key);
  virtual int32_t GetKeyCount() const { return static_cast<int32_t>(keys.size()); }
  // The value at time c, in the type value holds (the target's current
  // value); true when value is to be written. The previous time is unused.
  virtual bool EvaluateAt(int32_t c, int32_t previousTime, bool backward, CTndVariant& value);
  // The value of the key in effect at the start e of a pass, without
  // interpolation; value is untouched when none is.
  virtual void ApplyAt(int32_t e, CTndVariant& value);

  // A key's value: a non-string as it is; "var/" + an existing variable's
  // value; any other string names a property of the animation itself, and
  // leaves value as it was when that cannot be read.
  void ResolveValue(const CTweenAnimationLimitedKey& key, CTndVariant& value) const;

  CTweenAnimationLimited* owner;
  std::vector<CTweenAnimationLimitedKey> keys;
  // The key of the last evaluation: where the next search starts.
  int32_t lastIndex = 0;
};

}  // namespace libvint
