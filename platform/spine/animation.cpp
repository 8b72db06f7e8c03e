#include "platform/spine/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/spine/skeleton.h"

namespace platform::spine {

namespace {

// The frame whose key is the last at or before the time; -1 before the first.
int32_t FrameAt(const STimeline& timeline, float time) {
  const auto after = std::upper_bound(timeline.times.begin(), timeline.times.end(), time);
  return static_cast<int32_t>(after - timeline.times.begin()) - 1;
}

float ValueAt(const STimeline& timeline, int32_t frame, int32_t channel, float time) {
  const size_t channels = static_cast<size_t>(timeline.channels);
  const size_t at = static_cast<size_t>(frame);
  const float v0 = timeline.values[at * channels + static_cast<size_t>(channel)];
  if (at + 1 >= timeline.times.size()) return v0;
  const float v1 = timeline.values[(at + 1) * channels + static_cast<size_t>(channel)];
  return TndCurveValue(timeline.times[at], v0, timeline.times[at + 1], v1,
                       timeline.curves[at * channels + static_cast<size_t>(channel)], time);
}

float Blend(float setup, float current, float target, float alpha, EMixBlend blend) {
  switch (blend) {
    case EMixBlend::kSetup:
      return setup + (target - setup) * alpha;
    case EMixBlend::kAdd:
      return current + (target - setup) * alpha;
    case EMixBlend::kFirst:
    case EMixBlend::kReplace:
      break;
  }
  return current + (target - current) * alpha;
}

// The difference between two angles in degrees, the short way round.
float Turn(float from, float to) {
  float turn = std::fmod(to - from, 360.0f);
  if (turn > 180.0f) turn -= 360.0f;
  if (turn < -180.0f) turn += 360.0f;
  return turn;
}

class CApplier {
 public:
  CApplier(CSkeleton& skeleton, float time, float alpha, EMixBlend blend)
      : m_skeleton(skeleton), m_data(skeleton.GetData()), m_time(time), m_alpha(alpha), m_blend(blend) {}

  void Apply(const STimeline& timeline) {
    if (timeline.times.empty()) return;
    if (static_cast<size_t>(timeline.channels) * timeline.times.size() > timeline.values.size() &&
        UsesValues(timeline.type))
      return;
    const int32_t frame = FrameAt(timeline, m_time);
    // Layered blends keep the pose below until their first key.
    if (frame < 0 && (m_blend == EMixBlend::kReplace || m_blend == EMixBlend::kAdd)) return;
    switch (timeline.type) {
      case ETimelineType::kRotate:
      case ETimelineType::kTranslate:
      case ETimelineType::kTranslateX:
      case ETimelineType::kTranslateY:
      case ETimelineType::kScale:
      case ETimelineType::kScaleX:
      case ETimelineType::kScaleY:
      case ETimelineType::kShear:
      case ETimelineType::kShearX:
      case ETimelineType::kShearY:
        return ApplyBone(timeline, frame);
      case ETimelineType::kAttachment:
        return ApplyAttachment(timeline, frame);
      case ETimelineType::kRgba:
      case ETimelineType::kRgb:
      case ETimelineType::kAlpha:
      case ETimelineType::kRgba2:
      case ETimelineType::kRgb2:
        return ApplyColor(timeline, frame);
      case ETimelineType::kIk:
        return ApplyIk(timeline, frame);
      case ETimelineType::kTransform:
        return ApplyTransform(timeline, frame);
      case ETimelineType::kPathPosition:
      case ETimelineType::kPathSpacing:
      case ETimelineType::kPathMix:
        return ApplyPath(timeline, frame);
      case ETimelineType::kDeform:
        return ApplyDeform(timeline, frame);
      case ETimelineType::kSequence:
        return ApplySequence(timeline, frame);
      case ETimelineType::kDrawOrder:
        return ApplyDrawOrder(timeline, frame);
      case ETimelineType::kEvent:
        return;
    }
  }

 private:
  static bool UsesValues(ETimelineType type) {
    return type != ETimelineType::kAttachment && type != ETimelineType::kDeform && type != ETimelineType::kDrawOrder &&
           type != ETimelineType::kEvent && type != ETimelineType::kSequence;
  }

  bool Valid(int32_t index, size_t size) const { return index >= 0 && static_cast<size_t>(index) < size; }

  // Before the first key the setup pose shows (or is blended towards).
  float Channel(const STimeline& timeline, int32_t frame, int32_t channel, float setup, float current) const {
    if (frame < 0) return Blend(setup, current, setup, m_alpha, m_blend);
    return Blend(setup, current, ValueAt(timeline, frame, channel, m_time), m_alpha, m_blend);
  }

  void ApplyBone(const STimeline& timeline, int32_t frame) {
    if (!Valid(timeline.target, m_data.bones.size())) return;
    const SBoneLocal& setup = m_data.bones[static_cast<size_t>(timeline.target)].setup;
    SBoneLocal& bone = m_skeleton.locals[static_cast<size_t>(timeline.target)];
    // Rotations, translations and shears key offsets from the setup pose,
    // scales key factors of it.
    const auto offset = [&](int32_t channel, float setupValue, float& value) {
      const float keyed = frame < 0 ? 0.0f : ValueAt(timeline, frame, channel, m_time);
      value = Blend(setupValue, value, setupValue + keyed, m_alpha, m_blend);
    };
    const auto factor = [&](int32_t channel, float setupValue, float& value) {
      const float keyed = frame < 0 ? 1.0f : ValueAt(timeline, frame, channel, m_time);
      value = Blend(setupValue, value, setupValue * keyed, m_alpha, m_blend);
    };
    switch (timeline.type) {
      case ETimelineType::kRotate:
        if (m_blend == EMixBlend::kFirst || m_blend == EMixBlend::kReplace) {
          // Mixing two rotations turns the short way.
          const float keyed = frame < 0 ? 0.0f : ValueAt(timeline, frame, 0, m_time);
          bone.rotation += Turn(bone.rotation, setup.rotation + keyed) * m_alpha;
          return;
        }
        return offset(0, setup.rotation, bone.rotation);
      case ETimelineType::kTranslate:
        offset(0, setup.x, bone.x);
        return offset(1, setup.y, bone.y);
      case ETimelineType::kTranslateX:
        return offset(0, setup.x, bone.x);
      case ETimelineType::kTranslateY:
        return offset(0, setup.y, bone.y);
      case ETimelineType::kScale:
        factor(0, setup.scaleX, bone.scaleX);
        return factor(1, setup.scaleY, bone.scaleY);
      case ETimelineType::kScaleX:
        return factor(0, setup.scaleX, bone.scaleX);
      case ETimelineType::kScaleY:
        return factor(0, setup.scaleY, bone.scaleY);
      case ETimelineType::kShear:
        offset(0, setup.shearX, bone.shearX);
        return offset(1, setup.shearY, bone.shearY);
      case ETimelineType::kShearX:
        return offset(0, setup.shearX, bone.shearX);
      case ETimelineType::kShearY:
        return offset(0, setup.shearY, bone.shearY);
      default:
        return;
    }
  }

  void ApplyAttachment(const STimeline& timeline, int32_t frame) {
    if (!Valid(timeline.target, m_data.slots.size())) return;
    if (frame < 0) {
      if (m_blend == EMixBlend::kSetup)
        m_skeleton.SetAttachment(timeline.target, m_data.slots[static_cast<size_t>(timeline.target)].attachment);
      return;
    }
    if (static_cast<size_t>(frame) >= timeline.names.size()) return;
    const std::optional<std::string>& name = timeline.names[static_cast<size_t>(frame)];
    m_skeleton.SetAttachment(timeline.target, name ? *name : std::string());
  }

  void ApplyColor(const STimeline& timeline, int32_t frame) {
    if (!Valid(timeline.target, m_data.slots.size())) return;
    const SSlotData& data = m_data.slots[static_cast<size_t>(timeline.target)];
    SSlotState& slot = m_skeleton.slots[static_cast<size_t>(timeline.target)];
    // Colours do not add up: an additive layer replaces them.
    const EMixBlend blend = m_blend == EMixBlend::kAdd ? EMixBlend::kReplace : m_blend;
    const auto channel = [&](int32_t at, float setup, float& value) {
      const float keyed = frame < 0 ? setup : ValueAt(timeline, frame, at, m_time);
      value = Blend(setup, value, keyed, m_alpha, blend);
    };
    const bool light = timeline.type != ETimelineType::kAlpha;
    const bool alpha = timeline.type == ETimelineType::kRgba || timeline.type == ETimelineType::kAlpha ||
                       timeline.type == ETimelineType::kRgba2;
    const int32_t alphaChannel = timeline.type == ETimelineType::kAlpha ? 0 : 3;
    if (light) {
      channel(0, data.color.r, slot.color.r);
      channel(1, data.color.g, slot.color.g);
      channel(2, data.color.b, slot.color.b);
    }
    if (alpha) channel(alphaChannel, data.color.a, slot.color.a);
    if (timeline.type != ETimelineType::kRgba2 && timeline.type != ETimelineType::kRgb2) return;
    const int32_t dark = alpha ? 4 : 3;
    channel(dark, data.dark.r, slot.dark.r);
    channel(dark + 1, data.dark.g, slot.dark.g);
    channel(dark + 2, data.dark.b, slot.dark.b);
  }

  void ApplyIk(const STimeline& timeline, int32_t frame) {
    if (!Valid(timeline.target, m_data.ik.size())) return;
    const SIkConstraintData& data = m_data.ik[static_cast<size_t>(timeline.target)];
    SIkState& state = m_skeleton.ik[static_cast<size_t>(timeline.target)];
    state.mix = Channel(timeline, frame, 0, data.mix, state.mix);
    state.softness = Channel(timeline, frame, 1, data.softness, state.softness);
    const size_t flags = static_cast<size_t>(frame) * 3;
    if (frame < 0 || flags + 2 >= timeline.ints.size()) {
      if (m_blend == EMixBlend::kSetup)
        state = {state.mix, state.softness, data.bendDirection, data.compress, data.stretch};
      return;
    }
    state.bendDirection = timeline.ints[flags];
    state.compress = timeline.ints[flags + 1] != 0;
    state.stretch = timeline.ints[flags + 2] != 0;
  }

  void ApplyTransform(const STimeline& timeline, int32_t frame) {
    if (!Valid(timeline.target, m_data.transform.size())) return;
    const STransformConstraintData& data = m_data.transform[static_cast<size_t>(timeline.target)];
    STransformState& state = m_skeleton.transform[static_cast<size_t>(timeline.target)];
    state.mixRotate = Channel(timeline, frame, 0, data.mixRotate, state.mixRotate);
    state.mixX = Channel(timeline, frame, 1, data.mixX, state.mixX);
    state.mixY = Channel(timeline, frame, 2, data.mixY, state.mixY);
    state.mixScaleX = Channel(timeline, frame, 3, data.mixScaleX, state.mixScaleX);
    state.mixScaleY = Channel(timeline, frame, 4, data.mixScaleY, state.mixScaleY);
    state.mixShearY = Channel(timeline, frame, 5, data.mixShearY, state.mixShearY);
  }

  void ApplyPath(const STimeline& timeline, int32_t frame) {
    if (!Valid(timeline.target, m_data.path.size())) return;
    const SPathConstraintData& data = m_data.path[static_cast<size_t>(timeline.target)];
    SPathState& state = m_skeleton.path[static_cast<size_t>(timeline.target)];
    if (timeline.type == ETimelineType::kPathPosition) {
      state.position = Channel(timeline, frame, 0, data.position, state.position);
    } else if (timeline.type == ETimelineType::kPathSpacing) {
      state.spacing = Channel(timeline, frame, 0, data.spacing, state.spacing);
    } else {
      state.mixRotate = Channel(timeline, frame, 0, data.mixRotate, state.mixRotate);
      state.mixX = Channel(timeline, frame, 1, data.mixX, state.mixX);
      state.mixY = Channel(timeline, frame, 2, data.mixY, state.mixY);
    }
  }

  // The slot's attachment when the timeline drives it, directly or as the
  // parent of a linked mesh that shares its parent's timelines.
  const SAttachment* Driven(const STimeline& timeline) const {
    if (!Valid(timeline.target, m_data.slots.size())) return nullptr;
    if (!Valid(timeline.skin, m_data.skins.size()) ||
        m_data.skins[static_cast<size_t>(timeline.skin)].name != "default")
      return nullptr;
    const SSlotState& slot = m_skeleton.slots[static_cast<size_t>(timeline.target)];
    const SAttachment* attachment = slot.attachment;
    if (!attachment) return nullptr;
    if (slot.attachmentKey == timeline.attachment) return attachment;
    const bool linked = attachment->type == EAttachmentType::kLinkedMesh && attachment->inheritTimelines;
    return linked && attachment->parentKey == timeline.attachment ? attachment : nullptr;
  }

  void ApplyDeform(const STimeline& timeline, int32_t frame) {
    const SAttachment* attachment = Driven(timeline);
    if (!attachment || timeline.deforms.size() != timeline.times.size()) return;
    const size_t length = attachment->DeformLength();
    std::vector<float>& deform = m_skeleton.slots[static_cast<size_t>(timeline.target)].deform;
    if (deform.size() != length) deform.assign(length, 0.0f);
    std::vector<float> keyed(length, 0.0f);
    if (frame >= 0) {
      const size_t at = static_cast<size_t>(frame);
      const std::vector<float>& from = timeline.deforms[at];
      const std::vector<float>* to = at + 1 < timeline.times.size() ? &timeline.deforms[at + 1] : nullptr;
      float share = 0.0f;
      if (to && at < timeline.curves.size())
        share = TndCurveValue(timeline.times[at], 0.0f, timeline.times[at + 1], 1.0f, timeline.curves[at], m_time);
      for (size_t i = 0; i < length; ++i) {
        const float start = i < from.size() ? from[i] : 0.0f;
        const float end = to && i < to->size() ? (*to)[i] : start;
        keyed[i] = start + (end - start) * share;
      }
    }
    for (size_t i = 0; i < length; ++i) deform[i] = Blend(0.0f, deform[i], keyed[i], m_alpha, m_blend);
  }

  void ApplySequence(const STimeline& timeline, int32_t frame) {
    const SAttachment* attachment = Driven(timeline);
    if (!attachment || !attachment->hasSequence) return;
    SSlotState& slot = m_skeleton.slots[static_cast<size_t>(timeline.target)];
    const size_t at = static_cast<size_t>(frame);
    if (frame < 0 || at * 2 + 1 >= timeline.ints.size() || at >= timeline.values.size()) {
      if (m_blend == EMixBlend::kSetup) slot.sequenceIndex = -1;
      return;
    }
    const int32_t count = attachment->sequence.count;
    if (count <= 0) return;
    const auto mode = static_cast<ESequenceMode>(timeline.ints[at * 2]);
    int32_t index = timeline.ints[at * 2 + 1];
    const float delay = timeline.values[at];
    if (mode != ESequenceMode::kHold && delay > 0.0f) {
      const double steps = std::floor((m_time - timeline.times[at]) / delay + 1e-4);
      index += static_cast<int32_t>(std::min(steps, 1e6));
    }
    slot.sequenceIndex = SequenceFrame(mode, index, count);
  }

  static int32_t SequenceFrame(ESequenceMode mode, int32_t index, int32_t count) {
    const int32_t last = count - 1;
    switch (mode) {
      case ESequenceMode::kHold:
        return std::clamp(index, 0, last);
      case ESequenceMode::kOnce:
        return std::min(index, last);
      case ESequenceMode::kLoop:
        return index % count;
      case ESequenceMode::kPingpong:
      case ESequenceMode::kPingpongReverse: {
        const int32_t period = std::max(1, count * 2 - 2);
        int32_t at = index % period;
        if (at >= count) at = period - at;
        return mode == ESequenceMode::kPingpong ? at : last - at;
      }
      case ESequenceMode::kOnceReverse:
        return std::max(last - index, 0);
      case ESequenceMode::kLoopReverse:
        return last - index % count;
    }
    return 0;
  }

  void ApplyDrawOrder(const STimeline& timeline, int32_t frame) {
    std::vector<int32_t>& order = m_skeleton.drawOrder;
    const std::vector<int32_t>* keyed = nullptr;
    if (frame >= 0 && static_cast<size_t>(frame) < timeline.drawOrders.size())
      keyed = &timeline.drawOrders[static_cast<size_t>(frame)];
    if (frame < 0 && m_blend != EMixBlend::kSetup) return;
    if (keyed && keyed->size() == order.size()) {
      order = *keyed;
      return;
    }
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  }

  CSkeleton& m_skeleton;
  const CSkeletonData& m_data;
  float m_time;
  float m_alpha;
  EMixBlend m_blend;
};

// Kinds of property; a timeline of several channels drives several.
enum EProperty : uint64_t {
  kRotation,
  kX,
  kY,
  kScaleX,
  kScaleY,
  kShearX,
  kShearY,
  kAttachment,
  kRgb,
  kAlphaValue,
  kDark,
  kIkMix,
  kTransformMix,
  kPathPosition,
  kPathSpacing,
  kPathMix,
  kDeform,
  kSequence,
  kDrawOrder,
};

void CollectEvents(const STimeline& timeline, float from, float to, std::vector<SEventKey>& events) {
  for (const SEventKey& key : timeline.events) {
    if (key.time > from && key.time <= to) events.push_back(key);
  }
}

}  // namespace

void CAnimation::ApplyTimeline(CSkeleton& skeleton, const STimeline& timeline, float time, float alpha,
                               EMixBlend blend) {
  if (timeline.type == ETimelineType::kEvent) return;
  CApplier(skeleton, time, alpha, blend).Apply(timeline);
}

void CAnimation::GetProperties(const STimeline& timeline, std::vector<uint64_t>& properties) {
  const auto add = [&](EProperty kind) {
    properties.push_back(static_cast<uint64_t>(kind) << 32 | static_cast<uint32_t>(timeline.target));
  };
  switch (timeline.type) {
    case ETimelineType::kRotate:
      return add(kRotation);
    case ETimelineType::kTranslate:
      add(kX);
      return add(kY);
    case ETimelineType::kTranslateX:
      return add(kX);
    case ETimelineType::kTranslateY:
      return add(kY);
    case ETimelineType::kScale:
      add(kScaleX);
      return add(kScaleY);
    case ETimelineType::kScaleX:
      return add(kScaleX);
    case ETimelineType::kScaleY:
      return add(kScaleY);
    case ETimelineType::kShear:
      add(kShearX);
      return add(kShearY);
    case ETimelineType::kShearX:
      return add(kShearX);
    case ETimelineType::kShearY:
      return add(kShearY);
    case ETimelineType::kAttachment:
      return add(kAttachment);
    case ETimelineType::kRgba:
      add(kRgb);
      return add(kAlphaValue);
    case ETimelineType::kRgb:
      return add(kRgb);
    case ETimelineType::kAlpha:
      return add(kAlphaValue);
    case ETimelineType::kRgba2:
      add(kRgb);
      add(kAlphaValue);
      return add(kDark);
    case ETimelineType::kRgb2:
      add(kRgb);
      return add(kDark);
    case ETimelineType::kIk:
      return add(kIkMix);
    case ETimelineType::kTransform:
      return add(kTransformMix);
    case ETimelineType::kPathPosition:
      return add(kPathPosition);
    case ETimelineType::kPathSpacing:
      return add(kPathSpacing);
    case ETimelineType::kPathMix:
      return add(kPathMix);
    case ETimelineType::kDeform:
      return add(kDeform);
    case ETimelineType::kSequence:
      return add(kSequence);
    case ETimelineType::kDrawOrder:
      properties.push_back(static_cast<uint64_t>(kDrawOrder) << 32);
      return;
    case ETimelineType::kEvent:
      return;
  }
}

void CAnimation::SetPropertyToSetup(CSkeleton& skeleton, uint64_t property) {
  const CSkeletonData& data = skeleton.GetData();
  const auto target = static_cast<size_t>(static_cast<uint32_t>(property));
  const auto kind = static_cast<EProperty>(property >> 32);
  if (kind <= kShearY) {
    if (target >= data.bones.size()) return;
    const SBoneLocal& setup = data.bones[target].setup;
    SBoneLocal& bone = skeleton.locals[target];
    switch (kind) {
      case kRotation:
        bone.rotation = setup.rotation;
        return;
      case kX:
        bone.x = setup.x;
        return;
      case kY:
        bone.y = setup.y;
        return;
      case kScaleX:
        bone.scaleX = setup.scaleX;
        return;
      case kScaleY:
        bone.scaleY = setup.scaleY;
        return;
      case kShearX:
        bone.shearX = setup.shearX;
        return;
      default:
        bone.shearY = setup.shearY;
        return;
    }
  }
  if (kind != kRgb && kind != kAlphaValue && kind != kDark) return;
  if (target >= data.slots.size()) return;
  const SSlotData& setup = data.slots[target];
  SSlotState& slot = skeleton.slots[target];
  if (kind == kRgb) {
    slot.color = {setup.color.r, setup.color.g, setup.color.b, slot.color.a};
  } else if (kind == kAlphaValue) {
    slot.color.a = setup.color.a;
  } else {
    slot.dark = setup.dark;
  }
}

void CAnimation::Apply(CSkeleton& skeleton, float lastTime, float time, bool loop, std::vector<SEventKey>* events,
                       float alpha, EMixBlend blend) const {
  bool wrapped = false;
  if (loop && duration > 0.0f) {
    wrapped = std::fmod(time, duration) < std::fmod(lastTime, duration) || time - lastTime >= duration;
    time = std::fmod(time, duration);
    lastTime = std::fmod(lastTime, duration);
  }
  CApplier applier(skeleton, time, alpha, blend);
  for (const STimeline& timeline : timelines) {
    if (timeline.type == ETimelineType::kEvent) {
      if (!events) continue;
      if (wrapped) {
        CollectEvents(timeline, lastTime, duration, *events);
        CollectEvents(timeline, -1.0f, time, *events);
      } else {
        CollectEvents(timeline, lastTime, time, *events);
      }
      continue;
    }
    applier.Apply(timeline);
  }
}

}  // namespace platform::spine
