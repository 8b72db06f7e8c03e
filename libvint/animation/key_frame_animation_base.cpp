#include "libvint/animation/key_frame_animation_base.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "foundation/numeric_cast.h"
#include "libvint/animation/key_frame_track.h"
#include "libvint/core/istage.h"
#include "libvint/display/query_kind.h"

namespace libvint {

namespace {

// True when the first occurrence of the suffix ends the name.
bool EndsWithFirst(const TTndString<char>& name, const TTndString<char>& suffix) {
  const size_t at = name.find(suffix);
  return at != TTndString<char>::npos && at + suffix.size() == name.size();
}

bool IsFloatingType(int32_t type) { return type == CTndVariant::TYPE_FLOAT || type == CTndVariant::TYPE_DOUBLE; }

const CTndVariant& Element(const CTndVariant& vector, size_t index) {
  static const CTndVariant kEmpty{};
  const TndVariantPtr& element = vector.GetVector()[index];
  return element ? *element : kEmpty;
}

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

CKeyFrameAnimationBase::CKeyFrameAnimationBase()
    : m_defaultTransition(CTween::GetTransitionSlot("linear")),
      m_cachedTransition(CTween::GetTransitionSlot("linear")) {}

CKeyFrameAnimationBase::~CKeyFrameAnimationBase() = default;

void* CKeyFrameAnimationBase::QueryKind(int32_t kind) {
  switch (kind) {
    case kQueryKindAnimation:
      return static_cast<IAnimation*>(this);
    case kQueryKindTweenAnimation:
      return static_cast<ITweenAnimation*>(this);
    case kQueryKindDisplayObject:
    case kQueryKindQuad:
    case kQueryKindFrameLayout:
      return CFrameLayout::QueryKind(kind);
    default:
      return nullptr;
  }
}

void CKeyFrameAnimationBase::OnAddedToParent() {
  CFrameLayout::OnAddedToParent();
  RegisterAsTimer();
}

void CKeyFrameAnimationBase::SetStage(CStage* stage) {
  CFrameLayout::SetStage(stage);
  RegisterAsTimer();
}

void CKeyFrameAnimationBase::AdvanceTime(int64_t elapsedMs) {
  CFrameLayout::AdvanceTime(elapsedMs);
  if (!m_playing || elapsedMs <= 0) return;
  if (m_remainingPasses == 1 && m_currentTime == (m_backward ? 0 : m_duration)) return;
  const int32_t step = TndClampToInteger<int32_t>(static_cast<float>(elapsedMs) * m_speed);
  const int32_t old = m_currentTime;
  if (m_backward) {
    const int64_t next = int64_t{old} - step;
    m_currentTime = next > 0 ? ClampToInt32(next) : 0;
  } else {
    m_currentTime = ClampToInt32(std::min<int64_t>(int64_t{old} + step, m_duration));
    if (m_currentTime < 0) return;
  }
  const bool crossedStop = m_stopTime >= 0 && (m_backward ? m_currentTime <= m_stopTime && m_stopTime < old
                                                          : old < m_stopTime && m_stopTime <= m_currentTime);
  if (crossedStop) {
    m_currentTime = m_stopTime;
    Evaluate(old);
    Stop();
    return;
  }
  Evaluate(old);
  const bool passEnded = m_backward ? m_currentTime == 0 : old < m_duration && m_currentTime >= m_duration;
  if (passEnded) EndPass();
}

void CKeyFrameAnimationBase::ParseKeyFrame(const CTndVariant& keyFrame, int32_t) {
  if (keyFrame.GetType() != CTndVariant::TYPE_MAP) return;
  const int32_t time = KeyFrameTime(keyFrame);
  static const CTndVariant kEmpty{};
  for (const auto& [name, element] : keyFrame.GetMap()) {
    if (name == "time" || EndsWithFirst(name, "_continuous") || EndsWithFirst(name, "_tr")) continue;
    const CTndVariant& value = element ? *element : kEmpty;
    if (name == "pos" || name == "size" || name == "scale" || name == "skew" || name == "pivot") {
      AddComposite(name, value, time, keyFrame);
      continue;
    }
    AddKeyByName(name, time, value, GetKeyTransitionName(name, keyFrame), IsKeyContinuous(name, keyFrame));
  }
}

const TTndString<char>& CKeyFrameAnimationBase::GetKeyTransitionName(const TTndString<char>& name,
                                                                     const CTndVariant& keyFrame) {
  CTndVariant* value = nullptr;
  if (!keyFrame.TryGet(name + "_tr", &value)) {
    m_keyTransitionName = m_defaultTransitionName;
  } else {
    m_keyTransitionName = value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
  }
  return m_keyTransitionName;
}

bool CKeyFrameAnimationBase::IsKeyContinuous(const TTndString<char>& name, const CTndVariant& keyFrame) {
  CTndVariant* value = nullptr;
  return !keyFrame.TryGet(name + "_continuous", &value) || value->ToBool();
}

bool CKeyFrameAnimationBase::SetTransition(const TTndString<char>& name) {
  const CTween::TEasing& easing = name.empty() ? CTween::TEasing() : CTween::GetTransitionSlot(name);
  if (!easing) {
    m_defaultTransitionName = "linear";
    m_defaultTransition = CTween::GetTransitionSlot("linear");
    return false;
  }
  m_defaultTransitionName = name;
  m_defaultTransition = easing;
  m_cachedTransitionName = name;
  m_cachedTransition = easing;
  return true;
}

bool CKeyFrameAnimationBase::GetVariable(const TTndString<char>& name, CTndVariant& value) {
  const auto found = m_variables.find(name);
  if (found == m_variables.end()) return false;
  value = found->second;
  return true;
}

int32_t CKeyFrameAnimationBase::SetTweens(const TndVariantVector& keyFrames) {
  if (m_playing || m_walkingTracks) return -1;
  if (m_keepTweensDef) m_tweensDef.SetVector(keyFrames);
  ReplaceTracks(keyFrames);
  return 0;
}

int32_t CKeyFrameAnimationBase::SetTweensVariant(const CTndVariant& keyFrames) {
  if (keyFrames.GetType() != CTndVariant::TYPE_VECTOR) return -1;
  return SetTweens(keyFrames.GetVector());
}

bool CKeyFrameAnimationBase::GetTweens(CTndVariant& keyFrames) {
  const int32_t type = m_tweensDef.GetType();
  if ((type != CTndVariant::TYPE_VECTOR && type != CTndVariant::TYPE_MAP) || m_tweensDef.Count() == 0) return false;
  keyFrames.DeepCopyFrom(m_tweensDef);
  return true;
}

bool CKeyFrameAnimationBase::SetPlayingBackward(bool backward) {
  if (m_playing || backward == m_backward) return false;
  m_backward = backward;
  return true;
}

bool CKeyFrameAnimationBase::SetVariable(const TTndString<char>& name, const CTndVariant& value) {
  if (m_playing) return false;
  m_variables[name] = value;
  return true;
}

void CKeyFrameAnimationBase::ClearVariables() {
  if (!m_playing) m_variables.clear();
}

int32_t CKeyFrameAnimationBase::SetCurrentFrame(int32_t time) {
  // Refused during a walk: a start key that reaches this animation again,
  // itself or through others, would seek it without end.
  if (time < 0 || time > m_duration || m_playing || m_walkingTracks) return -1;
  m_remainingPasses = m_repeatCount;
  m_currentTime = time;
  Evaluate(m_backward ? m_duration : 0);
  return 0;
}

int32_t CKeyFrameAnimationBase::SetStopFrame(int32_t time) {
  m_stopTime = time < 0 || time > m_duration ? -1 : time;
  return 0;
}

bool CKeyFrameAnimationBase::SetPlaying(bool playing) {
  if (playing == m_playing || !HasTracks()) return false;
  if (!playing) {
    Stop();
    return true;
  }
  m_remainingPasses = m_repeatCount;
  m_playing = true;
  return true;
}

void CKeyFrameAnimationBase::SetSpeed(float speed) {
  if (!m_playing) m_speed = speed;
}

void CKeyFrameAnimationBase::SetRepeatCount(int32_t repeatCount) {
  if (m_playing || repeatCount == m_repeatCount) return;
  m_repeatCount = std::max(repeatCount, 0);
}

void CKeyFrameAnimationBase::SetReverse(bool reverse) {
  if (m_playing) return;
  if (reverse != m_reverse) {
    m_reverse = reverse;
    m_backward = false;
  } else if (reverse) {
    m_backward = true;
  }
}

void CKeyFrameAnimationBase::LoadPlaybackKeys(const CTndVariant& record) {
  CTndVariant* value = nullptr;
  if (record.TryGet("keepTweensDef", &value)) m_keepTweensDef = value->ToBool();
  if (record.TryGet("transition", &value)) SetTransition(value->GetStringRef());
  if (record.TryGet("speed", &value)) SetSpeed(value->ToFloat());
}

void CKeyFrameAnimationBase::LoadTweens(const CTndVariant& record, bool keepCopy) {
  CTndVariant* value = nullptr;
  if (!record.TryGet("tweens", &value) || value->GetType() != CTndVariant::TYPE_VECTOR || m_walkingTracks) return;
  m_randomState = static_cast<uint32_t>(std::time(nullptr));
  if (keepCopy) m_tweensDef.DeepCopyFrom(*value);
  ReplaceTracks(value->GetVector());
}

void CKeyFrameAnimationBase::LoadRunKeys(const CTndVariant& record) {
  CTndVariant* value = nullptr;
  if (record.TryGet("repeat", &value)) SetRepeatCount(value->ToInt32());
  if (record.TryGet("reverse", &value) && value->GetType() == CTndVariant::TYPE_BOOL) SetReverse(value->ToBool());
  if (record.TryGet("play", &value) && value->GetType() == CTndVariant::TYPE_BOOL) SetPlaying(value->ToBool());
}

const CTween::TEasing& CKeyFrameAnimationBase::CachedTransition(const TTndString<char>& transitionName) {
  if (transitionName != m_cachedTransitionName) {
    const CTween::TEasing& easing =
        transitionName.empty() ? CTween::TEasing() : CTween::GetTransitionSlot(transitionName);
    if (easing) {
      m_cachedTransitionName = transitionName;
      m_cachedTransition = easing;
    } else {
      ResetTransitionCache();
    }
  } else if (transitionName.empty()) {
    ResetTransitionCache();
  }
  return m_cachedTransition;
}

void CKeyFrameAnimationBase::ReportStop(bool wasPlaying) {
  if (!wasPlaying || !GetStage()) return;
  PostMessage(VRM_LIBVINT_ANIMATION_COMPLETE, CTndVariant());
  DispatchEventWith("animation_stop", false, nullptr);
}

void CKeyFrameAnimationBase::ReplaceTracks(const TndVariantVector& keyFrames) {
  ClearTracks();
  m_duration = 0;
  // The frames may be shared with the caller, who may change them later.
  const TndVariantVector frames = keyFrames;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i]) ParseKeyFrame(*frames[i], static_cast<int32_t>(i));
  }
}

void CKeyFrameAnimationBase::AddComposite(const TTndString<char>& name, const CTndVariant& value, int32_t time,
                                          const CTndVariant& keyFrame) {
  const TTndString<char> transition = GetKeyTransitionName(name, keyFrame);
  const bool continuous = IsKeyContinuous(name, keyFrame);
  const auto add = [&](const char* component, const CTndVariant& v) {
    AddKeyByName(component, time, v, transition, continuous);
  };
  const size_t count = value.GetType() == CTndVariant::TYPE_VECTOR ? value.Count() : 0;
  if (name == "pos") {
    if (count < 2) return;
    add("x", Element(value, 0));
    add("y", Element(value, 1));
    if (count == 3) add("z", Element(value, 2));
    return;
  }
  const char* first = "width";
  const char* second = "height";
  bool scalar = false;
  if (name == "scale") {
    first = "scalex";
    second = "scaley";
    scalar = IsFloatingType(value.GetType());
  } else if (name != "size") {
    first = name == "skew" ? "skewx" : "pivotx";
    second = name == "skew" ? "skewy" : "pivoty";
    scalar = keyframetrack::IsIntegerType(value.GetType());
  }
  if (count == 2) {
    add(first, Element(value, 0));
    add(second, Element(value, 1));
  } else if (scalar) {
    add(first, value);
    add(second, value);
  }
}

int32_t CKeyFrameAnimationBase::KeyFrameTime(const CTndVariant& keyFrame) {
  CTndVariant* value = nullptr;
  if (keyFrame.TryGet("time", &value)) return value->ToInt32();
  if (!keyFrame.TryGet("maxtime", &value)) return 0;
  const int64_t max = value->ToInt32();
  const int64_t min = keyFrame.TryGet("mintime", &value) ? value->ToInt32() : 0;
  const int64_t range = max > min ? max - min : min - max;
  // An empty range has nothing to draw from: the lower end.
  if (range == 0) return ClampToInt32(min);
  return ClampToInt32(min + NextRandom() % range);
}

void CKeyFrameAnimationBase::ResetTransitionCache() {
  if (m_cachedTransitionName == m_defaultTransitionName) return;
  m_cachedTransitionName = m_defaultTransitionName;
  m_cachedTransition = m_defaultTransition;
}

void CKeyFrameAnimationBase::StartBackwardPass() {
  m_currentTime = m_duration;
  Evaluate(m_duration);
  m_backward = true;
}

void CKeyFrameAnimationBase::EndPass() {
  const bool wasBackward = m_backward;
  if (m_remainingPasses == 1) {
    if (!m_reverse || wasBackward) {
      Stop();
    } else {
      StartBackwardPass();
    }
    return;
  }
  if (wasBackward || !m_reverse) {
    m_currentTime = 0;
    if (m_remainingPasses > 1) --m_remainingPasses;
    m_backward = false;
    Rewind();
    return;
  }
  StartBackwardPass();
}

int32_t CKeyFrameAnimationBase::NextRandom() {
  m_randomState = m_randomState * 214013u + 2531011u;
  return static_cast<int32_t>((m_randomState >> 16) & 0x7fffu);
}

void CKeyFrameAnimationBase::RegisterAsTimer() {
  IStage* stage = GetStage();
  if (!stage) return;
  if (std::shared_ptr<CDisplayObject> self = weak_from_this().lock()) stage->AddTimerObject(self);
}

}  // namespace libvint
