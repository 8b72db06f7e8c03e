#include "platform/spine/animation_state.h"

#include <cmath>

#include "platform/spine/skeleton.h"

namespace platform::spine {

namespace {

// Tracks far past any use would only make the state allocate.
constexpr int32_t kMaxTracks = 64;

}  // namespace

std::shared_ptr<STrackEntry> CAnimationState::SetAnimation(int32_t trackIndex, const CAnimation* animation, bool loop) {
  if (!animation || trackIndex < 0 || trackIndex >= kMaxTracks) return nullptr;
  auto entry = std::make_shared<STrackEntry>();
  entry->animation = animation;
  entry->trackIndex = trackIndex;
  entry->loop = loop;
  entry->animationEnd = animation->duration;
  Replace(static_cast<size_t>(trackIndex), entry);
  Queue(ETrackEvent::kStart, entry);
  Drain();
  return entry;
}

std::shared_ptr<STrackEntry> CAnimationState::GetCurrent(int32_t trackIndex) const {
  if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= m_tracks.size()) return nullptr;
  return m_tracks[static_cast<size_t>(trackIndex)];
}

void CAnimationState::ClearTrack(int32_t trackIndex) {
  if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= m_tracks.size()) return;
  Replace(static_cast<size_t>(trackIndex), nullptr);
  Drain();
}

void CAnimationState::ClearTracks() {
  for (size_t i = 0; i < m_tracks.size(); ++i) Replace(i, nullptr);
  Drain();
}

void CAnimationState::Replace(size_t track, std::shared_ptr<STrackEntry> entry) {
  if (track >= m_tracks.size()) {
    m_tracks.resize(track + 1);
    m_completed.resize(track + 1, false);
  }
  const std::shared_ptr<STrackEntry> old = m_tracks[track];
  m_tracks[track] = std::move(entry);
  m_completed[track] = false;
  if (!old) return;
  if (m_tracks[track]) Queue(ETrackEvent::kInterrupt, old);
  Queue(ETrackEvent::kEnd, old);
  Queue(ETrackEvent::kDispose, old);
}

void CAnimationState::Update(float deltaSeconds) {
  const float delta = deltaSeconds * timeScale;
  for (size_t i = 0; i < m_tracks.size(); ++i) {
    const std::shared_ptr<STrackEntry> entry = m_tracks[i];
    if (!entry) continue;
    const float last = entry->trackTime;
    entry->trackTime += delta * entry->timeScale;
    const double duration = static_cast<double>(entry->animationEnd) - entry->animationStart;
    if (!entry->loop) {
      if (!m_completed[i] && entry->trackTime >= duration) {
        m_completed[i] = true;
        Queue(ETrackEvent::kComplete, entry);
      }
      continue;
    }
    // A looping entry completes at every pass over its end.
    if (duration <= 0.0 || std::floor(entry->trackTime / duration) > std::floor(last / duration))
      Queue(ETrackEvent::kComplete, entry);
  }
  Drain();
}

bool CAnimationState::Apply(CSkeleton& skeleton) {
  bool applied = false;
  for (const std::shared_ptr<STrackEntry>& entry : m_tracks) {
    if (!entry || !entry->animation) continue;
    const double duration = static_cast<double>(entry->animationEnd) - entry->animationStart;
    double time = entry->animationStart + static_cast<double>(entry->trackTime);
    if (entry->loop && duration > 0.0) {
      time = entry->animationStart + std::fmod(static_cast<double>(entry->trackTime), duration);
    } else if (time > entry->animationEnd) {
      time = entry->animationEnd;
    }
    const float animationTime = static_cast<float>(time);
    const EMixBlend blend = applied ? EMixBlend::kFirst : EMixBlend::kSetup;
    entry->animation->Apply(skeleton, entry->animationLast, animationTime, false, nullptr, 1.0f, blend);
    entry->animationLast = animationTime;
    applied = true;
  }
  Drain();
  return applied;
}

void CAnimationState::Queue(ETrackEvent event, const std::shared_ptr<STrackEntry>& entry) {
  m_queue.emplace_back(event, entry);
}

void CAnimationState::Drain() {
  if (m_draining) return;
  m_draining = true;
  while (!m_queue.empty()) {
    const auto [event, entry] = m_queue.front();
    m_queue.pop_front();
    if (const std::shared_ptr<ITrackListener> listener = m_listener.lock()) listener->OnTrackEvent(event, entry);
  }
  m_draining = false;
}

}  // namespace platform::spine
