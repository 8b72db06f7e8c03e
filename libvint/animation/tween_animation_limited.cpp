#include "libvint/animation/tween_animation_limited.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "libvint/display/create.h"
#include "libvint/display/query_kind.h"

namespace libvint {

namespace {

struct SPropertyName {
  const char* name;
  int32_t id;
};

constexpr SPropertyName kPropertyNames[] = {
    {"x", 0},       {"y", 1},
    {"z", 2},       {"width", 3},
    {"height", 4},  {"pivotx", 5},
    {"pivoty", 6},  {"scalex", 7},
    {"scaley", 8},  {"skewx", 9},
    {"skew", 9},    {"skewy", 10},
    {"rot", 11},    {"rotation", 11},
    {"rotx", 12},   {"rotationx", 12},
    {"roty", 13},   {"rotationy", 13},
    {"alpha", 14},  {"visible", 15},
    {"zorder", 16}, {"frame", CTweenAnimationLimited::kPropertyFrame},
};

IAnimation* AnimationOf(CDisplayObject& target) {
  return static_cast<IAnimation*>(target.QueryKind(kQueryKindAnimation));
}

// How a property id below "frame" reaches the object: through a pair of
// int accessors, a pair of float accessors, or (visible) neither.
struct SPropertyAccess {
  int32_t (CDisplayObject::*getInt)() const;
  void (CDisplayObject::*setInt)(int32_t);
  float (CDisplayObject::*getFloat)() const;
  void (CDisplayObject::*setFloat)(float);
};

constexpr SPropertyAccess Int(int32_t (CDisplayObject::*get)() const, void (CDisplayObject::*set)(int32_t)) {
  return {get, set, nullptr, nullptr};
}

constexpr SPropertyAccess Float(float (CDisplayObject::*get)() const, void (CDisplayObject::*set)(float)) {
  return {nullptr, nullptr, get, set};
}

// Indexed by property id, 0 to 16.
constexpr SPropertyAccess kPropertyAccess[] = {
    Int(&CDisplayObject::GetX, &CDisplayObject::SetX),
    Int(&CDisplayObject::GetY, &CDisplayObject::SetY),
    Int(&CDisplayObject::GetZ, &CDisplayObject::SetZ),
    Int(&CDisplayObject::GetWidth, &CDisplayObject::SetWidth),
    Int(&CDisplayObject::GetHeight, &CDisplayObject::SetHeight),
    Int(&CDisplayObject::GetPivotX, &CDisplayObject::SetPivotX),
    Int(&CDisplayObject::GetPivotY, &CDisplayObject::SetPivotY),
    Float(&CDisplayObject::GetScaleX, &CDisplayObject::SetScaleX),
    Float(&CDisplayObject::GetScaleY, &CDisplayObject::SetScaleY),
    Int(&CDisplayObject::GetSkewX, &CDisplayObject::SetSkewX),
    Int(&CDisplayObject::GetSkewY, &CDisplayObject::SetSkewY),
    Float(&CDisplayObject::GetRotation, &CDisplayObject::SetRotation),
    Float(&CDisplayObject::GetRotationX, &CDisplayObject::SetRotationX),
    Float(&CDisplayObject::GetRotationY, &CDisplayObject::SetRotationY),
    Float(&CDisplayObject::GetAlpha, &CDisplayObject::SetAlpha),
    {nullptr, nullptr, nullptr, nullptr},
    Int(&CDisplayObject::GetZOrder, &CDisplayObject::SetZOrder),
};
static_assert(std::size(kPropertyAccess) == CTweenAnimationLimited::kPropertyFrame);

constexpr int32_t kPropertyVisible = 15;

}  // namespace

std::shared_ptr<CTweenAnimationLimited> CTweenAnimationLimited::Create() { return TndCreate<CTweenAnimationLimited>(); }

std::shared_ptr<CDisplayObject> CTweenAnimationLimited::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CTweenAnimationLimited>(&record);
}

CTweenAnimationLimited::CTweenAnimationLimited() = default;

CTweenAnimationLimited::~CTweenAnimationLimited() = default;

void CTweenAnimationLimited::LoadDefinition(const CTndVariant& record) {
  CFrameLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  LoadPlaybackKeys(record);
  LoadTweens(record, m_keepTweensDef);
  LoadRunKeys(record);
}

int32_t CTweenAnimationLimited::GetPropertyId(const char* name) {
  if (!name) return -1;
  for (const SPropertyName& entry : kPropertyNames) {
    if (std::strcmp(entry.name, name) == 0) return entry.id;
  }
  return -1;
}

bool CTweenAnimationLimited::GetPropertyValue(int32_t id, CDisplayObject* target, CTndVariant& value) {
  if (!target || id < 0 || id > kPropertyFrame) return false;
  if (id == kPropertyFrame) {
    IAnimation* animation = AnimationOf(*target);
    if (!animation) return false;
    value.SetInt32(animation->GetCurrentFrame());
    return true;
  }
  const SPropertyAccess& access = kPropertyAccess[id];
  if (access.getFloat) {
    value.SetFloat((target->*access.getFloat)());
  } else if (id == kPropertyVisible) {
    value.SetBool(target->IsVisible());
  } else {
    value.SetInt32((target->*access.getInt)());
  }
  return true;
}

bool CTweenAnimationLimited::SetPropertyValue(int32_t id, CDisplayObject* target, const CTndVariant& value) {
  if (!target || id < 0 || id > kPropertyFrame) return false;
  if (id == kPropertyFrame) {
    IAnimation* animation = AnimationOf(*target);
    if (!animation) return false;
    animation->SetCurrentFrame(value.ToInt32());
    return true;
  }
  const SPropertyAccess& access = kPropertyAccess[id];
  if (access.setFloat) {
    (target->*access.setFloat)(value.ToFloat());
  } else if (id == kPropertyVisible) {
    target->SetVisible(value.ToBool());
  } else {
    (target->*access.setInt)(value.ToInt32());
  }
  return true;
}

void CTweenAnimationLimited::Stop() {
  const bool wasPlaying = m_playing;
  m_playing = false;
  ReportStop(wasPlaying);
}

bool CTweenAnimationLimited::AddKey(int32_t id, int32_t time, const CTndVariant& value,
                                    const TTndString<char>& transitionName, bool continuous) {
  const CTween::TEasing& transition = CachedTransition(transitionName);
  std::unique_ptr<CTweenAnimationLimitedKeyRecordset>& track = m_tracks[id];
  if (!track) track = std::make_unique<CTweenAnimationLimitedKeyRecordset>(this);
  m_duration = std::max(m_duration, time);
  return track->AddKey(time, value, transition, continuous);
}

void CTweenAnimationLimited::Rewind() {
  const int32_t e = m_backward ? m_duration : 0;
  ApplyToChildren([&](CDisplayObject& child) {
    for (auto& [id, track] : m_tracks) {
      CTndVariant scratch;
      if (!GetPropertyValue(id, &child, scratch)) continue;
      track->ApplyAt(e, scratch);
      SetPropertyValue(id, &child, scratch);
    }
  });
}

void CTweenAnimationLimited::Evaluate(int32_t previousTime) {
  ApplyToChildren([&](CDisplayObject& child) {
    for (auto& [id, track] : m_tracks) {
      CTndVariant scratch;
      if (!GetPropertyValue(id, &child, scratch)) continue;
      if (track->EvaluateAt(m_currentTime, previousTime, m_backward, scratch)) SetPropertyValue(id, &child, scratch);
    }
  });
}

bool CTweenAnimationLimited::AddKeyByName(const TTndString<char>& name, int32_t time, const CTndVariant& value,
                                          const TTndString<char>& transitionName, bool continuous) {
  return AddKey(GetPropertyId(name.c_str()), time, value, transitionName, continuous);
}

}  // namespace libvint
