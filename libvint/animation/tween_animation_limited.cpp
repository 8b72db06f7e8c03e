#include "libvint/animation/tween_animation_limited.h"

#include <algorithm>
#include <cstring>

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

bool ReadFloat(int32_t id, const CDisplayObject& t, float& out) {
  switch (id) {
    case 7:
      out = t.GetScaleX();
      return true;
    case 8:
      out = t.GetScaleY();
      return true;
    case 11:
      out = t.GetRotation();
      return true;
    case 12:
      out = t.GetRotationX();
      return true;
    case 13:
      out = t.GetRotationY();
      return true;
    case 14:
      out = t.GetAlpha();
      return true;
    default:
      return false;
  }
}

int32_t ReadInt(int32_t id, const CDisplayObject& t) {
  switch (id) {
    case 0:
      return t.GetX();
    case 1:
      return t.GetY();
    case 2:
      return t.GetZ();
    case 3:
      return t.GetWidth();
    case 4:
      return t.GetHeight();
    case 5:
      return t.GetPivotX();
    case 6:
      return t.GetPivotY();
    case 9:
      return t.GetSkewX();
    case 10:
      return t.GetSkewY();
    default:
      return t.GetZOrder();
  }
}

void WriteFloat(int32_t id, CDisplayObject& t, float v) {
  switch (id) {
    case 7:
      t.SetScaleX(v);
      break;
    case 8:
      t.SetScaleY(v);
      break;
    case 11:
      t.SetRotation(v);
      break;
    case 12:
      t.SetRotationX(v);
      break;
    case 13:
      t.SetRotationY(v);
      break;
    default:
      t.SetAlpha(v);
      break;
  }
}

void WriteInt(int32_t id, CDisplayObject& t, int32_t v) {
  switch (id) {
    case 0:
      t.SetX(v);
      break;
    case 1:
      t.SetY(v);
      break;
    case 2:
      t.SetZ(v);
      break;
    case 3:
      t.SetWidth(v);
      break;
    case 4:
      t.SetHeight(v);
      break;
    case 5:
      t.SetPivotX(v);
      break;
    case 6:
      t.SetPivotY(v);
      break;
    case 9:
      t.SetSkewX(v);
      break;
    case 10:
      t.SetSkewY(v);
      break;
    default:
      t.SetZOrder(v);
      break;
  }
}

bool IsFloatProperty(int32_t id) { return (id >= 7 && id <= 8) || (id >= 11 && id <= 14); }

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
  float number = 0.0f;
  if (ReadFloat(id, *target, number)) {
    value.SetFloat(number);
  } else if (id == 15) {
    value.SetBool(target->IsVisible());
  } else {
    value.SetInt32(ReadInt(id, *target));
  }
  return true;
}

bool CTweenAnimationLimited::SetPropertyValue(int32_t id, CDisplayObject* target, const CTndVariant& value) {
  if (!target || id < 0 || id > kPropertyFrame) return false;
  if (id == kPropertyFrame) {
    IAnimation* animation = AnimationOf(*target);
    if (!animation) return false;
    animation->SetCurrentFrame(value.ToInt32());
  } else if (IsFloatProperty(id)) {
    WriteFloat(id, *target, value.ToFloat());
  } else if (id == 15) {
    target->SetVisible(value.ToBool());
  } else {
    WriteInt(id, *target, value.ToInt32());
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
  const bool outerWalk = m_walkingTracks;
  m_walkingTracks = true;
  for (int32_t i = 0; i < GetNumChildren(); ++i) {
    const std::shared_ptr<CDisplayObject> child = std::dynamic_pointer_cast<CDisplayObject>(GetChildAt(i));
    if (!child) continue;
    for (auto& [id, track] : m_tracks) {
      CTndVariant scratch;
      if (!GetPropertyValue(id, child.get(), scratch)) continue;
      track->ApplyAt(e, scratch);
      SetPropertyValue(id, child.get(), scratch);
    }
  }
  m_walkingTracks = outerWalk;
  Invalidate(true);
}

void CTweenAnimationLimited::Evaluate(int32_t previousTime) {
  const bool outerWalk = m_walkingTracks;
  m_walkingTracks = true;
  for (int32_t i = 0; i < GetNumChildren(); ++i) {
    const std::shared_ptr<CDisplayObject> child = std::dynamic_pointer_cast<CDisplayObject>(GetChildAt(i));
    if (!child) continue;
    for (auto& [id, track] : m_tracks) {
      CTndVariant scratch;
      if (!GetPropertyValue(id, child.get(), scratch)) continue;
      if (track->EvaluateAt(m_currentTime, previousTime, m_backward, scratch)) {
        SetPropertyValue(id, child.get(), scratch);
      }
    }
  }
  m_walkingTracks = outerWalk;
  Invalidate(true);
}

bool CTweenAnimationLimited::AddKeyByName(const TTndString<char>& name, int32_t time, const CTndVariant& value,
                                          const TTndString<char>& transitionName, bool continuous) {
  return AddKey(GetPropertyId(name.c_str()), time, value, transitionName, continuous);
}

}  // namespace libvint
