#include "libvint/animation/frame_animation.h"

#include <algorithm>

#include "libvint/display/create.h"
#include "libvint/display/query_kind.h"

namespace libvint {

namespace {

// A ping-pong pass over n frames steps at most 2n times; more steps that
// consumed no time would never end.
int32_t MaxStepsWithoutTime(int32_t frameCount) { return 2 * frameCount + 2; }

}  // namespace

std::shared_ptr<CFrameAnimation> CFrameAnimation::Create() { return TndCreate<CFrameAnimation>(); }

std::shared_ptr<CDisplayObject> CFrameAnimation::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CFrameAnimation>(&record);
}

CFrameAnimation::CFrameAnimation() = default;

void CFrameAnimation::LoadDefinition(const CTndVariant& record) {
  CFrameLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CTndVariant* value = nullptr;
  if (record.TryGet("delays", &value) && value->GetType() == CTndVariant::TYPE_VECTOR) {
    m_delays.clear();
    CTndVariant* children = nullptr;
    if (record.TryGet("children", &children) && children->GetType() == CTndVariant::TYPE_VECTOR &&
        children->Count() == value->Count()) {
      for (const TndVariantPtr& delay : value->GetVector()) m_delays.push_back(delay ? delay->ToInt32() : 0);
    }
  }
  if (record.TryGet("repeat", &value)) SetRepeatCount(value->ToInt32());
  if (record.TryGet("reverse", &value) && value->GetType() == CTndVariant::TYPE_BOOL) SetReverse(value->ToBool());
  if (record.TryGet("play", &value) && value->GetType() == CTndVariant::TYPE_BOOL) SetPlaying(value->ToBool());
}

bool CFrameAnimation::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  if (name != "frame") return CFrameLayout::GetProperty(name, value);
  value = CTndVariant(FirstVisibleFrame());
  return true;
}

bool CFrameAnimation::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  if (name != "frame") return CFrameLayout::SetProperty(name, value);
  SetCurrentFrame(value.ToInt32());
  return true;
}

void* CFrameAnimation::QueryKind(int32_t kind) {
  if (kind == kQueryKindAnimation) return static_cast<IAnimation*>(this);
  return CFrameLayout::QueryKind(kind);
}

void CFrameAnimation::OnAddedToParent() {
  CFrameLayout::OnAddedToParent();
  RegisterAsTimer(*this);
}

void CFrameAnimation::SetStage(CStage* stage) {
  CFrameLayout::SetStage(stage);
  RegisterAsTimer(*this);
}

void CFrameAnimation::AdvanceTime(int64_t) {
  const int32_t count = GetFrameCount();
  if (!m_playing || count == 0) return;
  const int32_t start = std::max(GetCurrentFrame(), 0);
  int32_t frame = start;
  const int64_t nowMs = NowMs();
  bool stop = false;
  int32_t stepsWithoutTime = 0;
  for (;;) {
    if (frame == m_stopFrame) {
      stop = true;
      break;
    }
    const int64_t delayMs = DelayOf(frame);
    const int64_t endMs = m_frameStartTime + delayMs;
    if (endMs > nowMs) break;
    const bool forward = !m_reverse || !m_backwards;
    if (forward && frame + 1 >= count && m_remainingPasses == 1 && !m_reverse) {
      stop = true;
      break;
    }
    if (m_reverse && m_backwards && frame - 1 < 0 && m_remainingPasses == 1) {
      stop = true;
      break;
    }
    stepsWithoutTime = delayMs == 0 ? stepsWithoutTime + 1 : 0;
    if (stepsWithoutTime > MaxStepsWithoutTime(count)) break;
    m_frameStartTime = endMs;
    frame = ((m_backwards ? frame - 1 : frame + 1) % count + count) % count;
    if (frame > 0) continue;
    if (!m_reverse) {
      if (m_remainingPasses > 1) --m_remainingPasses;
    } else if (m_backwards) {
      m_backwards = false;
      if (m_remainingPasses == 1) {
        stop = true;
        break;
      }
      if (m_remainingPasses > 1) --m_remainingPasses;
    } else {
      // The last frame is not shown twice.
      m_backwards = true;
      frame = std::max(count - 2, 0);
    }
  }
  if (stop) Stop();
  if (frame != start) SetCurrentFrame(frame);
}

void CFrameAnimation::Stop() { StopPlaying(*this); }

int64_t CFrameAnimation::GetFrameStartTime(int32_t frame) const {
  int64_t startMs = 0;
  const int64_t last = std::min<int64_t>(frame, static_cast<int64_t>(m_delays.size()));
  for (int64_t i = 0; i < last; ++i) startMs += DelayOf(static_cast<int32_t>(i));
  return startMs;
}

int32_t CFrameAnimation::GetFrameCount() { return GetNumChildren(); }

int32_t CFrameAnimation::GetCurrentFrame() { return FirstVisibleFrame(); }

int64_t CFrameAnimation::GetDuration() { return GetFrameStartTime(static_cast<int32_t>(m_delays.size())); }

int32_t CFrameAnimation::SetCurrentFrame(int32_t frame) {
  const int32_t count = GetNumChildren();
  for (int32_t i = 0; i < count; ++i) {
    const std::shared_ptr<IDisplayObject> child = GetChildAt(i);
    if (child) static_cast<CDisplayObject*>(child.get())->SetVisible(i == frame);
  }
  return 0;
}

int32_t CFrameAnimation::SetStopFrame(int32_t frame) {
  if (frame >= GetNumChildren()) return -1;
  m_stopFrame = frame < 0 ? -1 : frame;
  return 0;
}

bool CFrameAnimation::SetPlaying(bool playing) {
  if (playing == m_playing) return false;
  if (!playing) {
    Stop();
    return true;
  }
  m_remainingPasses = m_repeatCount;
  m_playing = true;
  if (GetCurrentFrame() < 0) SetCurrentFrame(0);
  m_frameStartTime = NowMs();
  return true;
}

int32_t CFrameAnimation::FirstVisibleFrame() const {
  const int32_t count = GetNumChildren();
  for (int32_t i = 0; i < count; ++i) {
    const std::shared_ptr<IDisplayObject> child = GetChildAt(i);
    if (child && child->IsVisible()) return i;
  }
  return -1;
}

int64_t CFrameAnimation::DelayOf(int32_t frame) const {
  if (frame < 0 || static_cast<size_t>(frame) >= m_delays.size()) return 0;
  return std::max<int64_t>(m_delays[static_cast<size_t>(frame)], 0);
}

}  // namespace libvint
