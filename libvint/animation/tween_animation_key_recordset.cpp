#include "libvint/animation/tween_animation_key_recordset.h"

#include <memory>

#include "foundation/numeric_cast.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/key_frame_track.h"
#include "libvint/animation/tween_animation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"

namespace libvint {

namespace {

bool HasPrefix(const TTndString<char>& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

CTweenAnimationKeyRecordset::CTweenAnimationKeyRecordset(CTweenAnimation* owner, const TTndString<char>& name)
    : owner(owner), name(name) {}

void CTweenAnimationKeyRecordset::InsertKey(const CTweenAnimationKey& key) { keyframetrack::InsertInOrder(keys, key); }

bool CTweenAnimationKeyRecordset::EvaluateAt(int32_t c, int32_t p, bool backward, CTndVariant& value) {
  if (keys.empty()) return false;
  const int32_t n = static_cast<int32_t>(keys.size());
  const bool special = IsSpecial();
  int32_t d = 0;
  if (!backward) {
    if (c < keys.front().time) return false;
    if (special) {
      FireForward(c, p);
      return false;
    }
    if (c >= keys.back().time || n == 1) {
      ResolveValue(keys.back(), value);
      return true;
    }
    d = keyframetrack::FindForward(keys, lastIndex, c);
  } else {
    if (c > keys.back().time) return false;
    if (c <= keys.front().time || n == 1) {
      if (special) {
        if (keys.front().time < p) FireSpecialKey(keys.front());
        return false;
      }
      ResolveValue(keys.front(), value);
      return true;
    }
    d = keyframetrack::FindBackward(keys, lastIndex, c);
  }
  lastIndex = d;
  return Interpolate(d, c, backward, value);
}

bool CTweenAnimationKeyRecordset::ApplyAt(int32_t e, CTndVariant& value) {
  const int32_t j = keyframetrack::FindInEffect(keys, e);
  if (j < 0) return false;
  ResolveValue(keys[static_cast<size_t>(j)], value);
  return true;
}

void CTweenAnimationKeyRecordset::MarkFiredUpTo(int32_t t) {
  lastFired = -1;
  for (size_t i = 0; i < keys.size() && keys[i].time <= t; ++i) lastFired = static_cast<int32_t>(i);
}

void CTweenAnimationKeyRecordset::FireSpecialKey(const CTweenAnimationKey& key) {
  if (!owner) return;
  if (key.specialKind == CTweenAnimationKey::kKindMessage) FireMessage(key.value);
  if (key.specialKind == CTweenAnimationKey::kKindStartAnimation) StartAnimation(key.value);
}

void CTweenAnimationKeyRecordset::ResolveValue(CTweenAnimationKey& key, CTndVariant& value) {
  if (key.value.GetType() != CTndVariant::TYPE_STRING) {
    value = key.value;
    return;
  }
  if (!owner) return;
  const TTndString<char>& text = key.value.GetStringRef();
  const std::shared_ptr<CDisplayObject> first = owner->FirstChild();
  if (HasPrefix(text, "child/")) {
    if (first) first->GetProperty(text.substr(6), value);
    return;
  }
  if (HasPrefix(text, "getchild/")) {
    if (first && first->GetProperty(text.substr(9), value)) key.value = value;
    return;
  }
  if (HasPrefix(text, "var/") && owner->GetVariable(text.substr(4), value)) return;
  CTndVariant current;
  if (first && first->GetProperty(name, current)) {
    value = key.value;
    return;
  }
  owner->GetProperty(text, value);
}

void CTweenAnimationKeyRecordset::FireForward(int32_t c, int32_t p) {
  const int32_t n = static_cast<int32_t>(keys.size());
  int32_t i = 0;
  if (p != 0 && p >= keys.front().time) {
    i = lastFired + 1;
  } else {
    lastFired = -1;
  }
  for (; i < n; ++i) {
    const CTweenAnimationKey& key = keys[static_cast<size_t>(i)];
    if (key.time > c) break;
    lastFired = i;
    // A copy: firing may reach code that replaces this animation's tracks.
    if (key.time >= p) FireSpecialKey(CTweenAnimationKey(key));
  }
}

bool CTweenAnimationKeyRecordset::Interpolate(int32_t d, int32_t c, bool backward, CTndVariant& value) {
  CTweenAnimationKey& k = keys[static_cast<size_t>(d)];
  if (!k.continuous) {
    if (k.special) return false;
    ResolveValue(k, value);
    return true;
  }
  keyframetrack::Interpolate(keys, d, c, backward, value,
                             [this](CTweenAnimationKey& key, CTndVariant& out) { ResolveValue(key, out); });
  return true;
}

void CTweenAnimationKeyRecordset::FireMessage(const CTndVariant& value) {
  const int32_t type = value.GetType();
  if (keyframetrack::IsIntegerType(type)) {
    owner->PostMessage(static_cast<uint32_t>(value.ToInt32()), CTndVariant());
  } else if (type == CTndVariant::TYPE_FLOAT || type == CTndVariant::TYPE_DOUBLE) {
    owner->PostMessage(static_cast<uint32_t>(TndClampToInteger<int32_t>(value.ToDouble())), CTndVariant());
  } else if (type == CTndVariant::TYPE_MAP) {
    CTndVariant* id = nullptr;
    if (!value.TryGet("__msgId", &id)) return;
    const int32_t messageId = id->ToInt32();
    if (messageId > 0) owner->PostMessage(static_cast<uint32_t>(messageId), value);
  }
}

void CTweenAnimationKeyRecordset::StartAnimation(const CTndVariant& value) {
  IStage* const stage = owner->GetStage();
  if (!stage) return;
  const std::shared_ptr<CDisplayObject> target =
      std::dynamic_pointer_cast<CDisplayObject>(stage->FindObjectByNameShared(value.GetStringRef()));
  if (!target) return;
  auto* animation = static_cast<IAnimation*>(target->QueryKind(kQueryKindAnimation));
  if (!animation) return;
  animation->SetSpeed(1.0f);
  animation->SetCurrentFrame(0);
  animation->SetPlaying(true);
  target->SetVisible(true);
}

}  // namespace libvint
