#include "libvint/animation/tween_animation.h"

#include <algorithm>

#include "libvint/display/create.h"

namespace libvint {

namespace {

bool HasPrefix(const TTndString<char>& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::shared_ptr<CTweenAnimation> CTweenAnimation::Create() { return TndCreate<CTweenAnimation>(); }

std::shared_ptr<CDisplayObject> CTweenAnimation::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CTweenAnimation>(&record);
}

CTweenAnimation::CTweenAnimation() = default;

CTweenAnimation::~CTweenAnimation() = default;

void CTweenAnimation::LoadDefinition(const CTndVariant& record) {
  CFrameLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  LoadPlaybackKeys(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("evalSpecialKeyOnPlayOnly", &value)) m_evalSpecialKeyOnPlayOnly = value->ToBool();
  LoadTweens(record, true);
  LoadRunKeys(record);
}

void CTweenAnimation::Stop() {
  const bool wasPlaying = m_playing;
  m_playing = false;
  m_backward = false;
  ReportStop(wasPlaying);
}

bool CTweenAnimation::AddKey(const TTndString<char>& name, int32_t time, const CTndVariant& value,
                             const TTndString<char>& transitionName, bool continuous) {
  CTweenAnimationKey key;
  key.time = time;
  key.value = value;
  if (HasPrefix(name, "__sendMsg")) {
    key.specialKind = CTweenAnimationKey::kKindMessage;
  } else if (HasPrefix(name, "__startAnimation")) {
    key.specialKind = CTweenAnimationKey::kKindStartAnimation;
  }
  key.special = key.specialKind != CTweenAnimationKey::kKindProperty;
  key.continuous = continuous && !key.special;
  if (!key.special) key.transition = CachedTransition(transitionName);
  std::unique_ptr<CTweenAnimationKeyRecordset>& track = m_tracks[name];
  if (!track) track = std::make_unique<CTweenAnimationKeyRecordset>(this, name);
  m_duration = std::max(m_duration, time);
  track->InsertKey(key);
  return true;
}

void CTweenAnimation::Rewind() {
  const int32_t e = m_backward ? m_duration : 0;
  ApplyToChildren([&](CDisplayObject& child) {
    for (auto& [name, track] : m_tracks) RewindTrack(*track, child, e);
  });
}

void CTweenAnimation::Evaluate(int32_t previousTime) {
  ApplyToChildren([&](CDisplayObject& child) {
    for (auto& [name, track] : m_tracks) EvaluateTrack(*track, child, previousTime);
  });
}

std::shared_ptr<CDisplayObject> CTweenAnimation::FirstChild() const {
  return std::dynamic_pointer_cast<CDisplayObject>(GetChildAt(0));
}

bool CTweenAnimation::AddKeyByName(const TTndString<char>& name, int32_t time, const CTndVariant& value,
                                   const TTndString<char>& transitionName, bool continuous) {
  return AddKey(name, time, value, transitionName, continuous);
}

void CTweenAnimation::EvaluateTrack(CTweenAnimationKeyRecordset& track, CDisplayObject& child, int32_t previousTime) {
  if (track.IsSpecial() && m_evalSpecialKeyOnPlayOnly && !m_playing) {
    if (!m_backward && previousTime <= m_currentTime) track.MarkFiredUpTo(m_currentTime);
    return;
  }
  CTndVariant scratch;
  child.GetProperty(track.name, scratch);
  if (track.EvaluateAt(m_currentTime, previousTime, m_backward, scratch)) child.SetProperty(track.name, scratch);
}

void CTweenAnimation::RewindTrack(CTweenAnimationKeyRecordset& track, CDisplayObject& child, int32_t e) {
  if (track.IsSpecial()) {
    if (!m_backward) track.MarkFiredUpTo(0);
    return;
  }
  CTndVariant scratch;
  child.GetProperty(track.name, scratch);
  track.ApplyAt(e, scratch);
  child.SetProperty(track.name, scratch);
}

}  // namespace libvint
