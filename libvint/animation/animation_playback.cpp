#include "libvint/animation/animation_playback.h"

#include <algorithm>
#include <memory>

#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "platform/clock.h"

namespace libvint {

void CAnimationPlayback::SetRepeatCount(int32_t repeatCount) {
  if (m_playing || repeatCount == m_repeatCount) return;
  m_repeatCount = std::max(repeatCount, 0);
}

void CAnimationPlayback::SetReverse(bool reverse) {
  if (m_playing) return;
  m_reverse = reverse;
}

int64_t CAnimationPlayback::NowMs() { return platform::clock::MonotonicNs() / 1000000; }

void CAnimationPlayback::RegisterAsTimer(CDisplayObject& object) {
  IStage* stage = object.GetStage();
  if (!stage) return;
  if (std::shared_ptr<CDisplayObject> self = object.weak_from_this().lock()) stage->AddTimerObject(self);
}

void CAnimationPlayback::StopPlaying(CDisplayObject& object) {
  const bool wasPlaying = m_playing;
  m_playing = false;
  m_backwards = false;
  if (!wasPlaying || !object.GetStage()) return;
  object.PostMessage(VRM_LIBVINT_ANIMATION_COMPLETE, CTndVariant());
  object.DispatchEventWith("animation_stop", false, nullptr);
}

}  // namespace libvint
