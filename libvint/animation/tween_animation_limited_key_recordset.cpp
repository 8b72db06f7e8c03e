#include "libvint/animation/tween_animation_limited_key_recordset.h"

#include "libvint/animation/key_frame_track.h"
#include "libvint/animation/tween_animation_limited.h"

namespace libvint {

CTweenAnimationLimitedKeyRecordset::CTweenAnimationLimitedKeyRecordset(CTweenAnimationLimited* owner) : owner(owner) {}

bool CTweenAnimationLimitedKeyRecordset::AddKey(int32_t time, const CTndVariant& value,
                                                const CTween::TEasing& transition, bool continuous) {
  CTweenAnimationLimitedKey key;
  key.time = time;
  key.value = value;
  key.transition = transition;
  key.continuous = continuous;
  return InsertKey(key);
}

bool CTweenAnimationLimitedKeyRecordset::InsertKey(const CTweenAnimationLimitedKey& key) {
  keyframetrack::InsertInOrder(keys, key);
  return true;
}

bool CTweenAnimationLimitedKeyRecordset::EvaluateAt(int32_t c, int32_t, bool backward, CTndVariant& value) {
  if (keys.empty()) return false;
  const int32_t n = static_cast<int32_t>(keys.size());
  int32_t d = 0;
  if (!backward) {
    if (c < keys.front().time) return false;
    if (c >= keys.back().time || n == 1) {
      ResolveValue(keys.back(), value);
      return true;
    }
    d = keyframetrack::FindForward(keys, lastIndex, c);
  } else {
    if (c > keys.back().time) return false;
    if (c <= keys.front().time || n == 1) {
      ResolveValue(keys.front(), value);
      return true;
    }
    d = keyframetrack::FindBackward(keys, lastIndex, c);
  }
  lastIndex = d;
  const CTweenAnimationLimitedKey& k = keys[static_cast<size_t>(d)];
  if (!k.continuous) {
    ResolveValue(k, value);
    return true;
  }
  keyframetrack::Interpolate(
      keys, d, c, backward, value,
      [this](const CTweenAnimationLimitedKey& key, CTndVariant& out) { ResolveValue(key, out); });
  return true;
}

void CTweenAnimationLimitedKeyRecordset::ApplyAt(int32_t e, CTndVariant& value) {
  const int32_t j = keyframetrack::FindInEffect(keys, e);
  if (j >= 0) ResolveValue(keys[static_cast<size_t>(j)], value);
}

void CTweenAnimationLimitedKeyRecordset::ResolveValue(const CTweenAnimationLimitedKey& key, CTndVariant& value) const {
  if (!owner) return;
  if (key.value.GetType() != CTndVariant::TYPE_STRING) {
    value = key.value;
    return;
  }
  const TTndString<char>& text = key.value.GetStringRef();
  if (text.rfind("var/", 0) == 0 && owner->GetVariable(text.substr(4), value)) return;
  owner->GetPropertyValue(owner->GetPropertyId(text.c_str()), owner, value);
}

}  // namespace libvint
