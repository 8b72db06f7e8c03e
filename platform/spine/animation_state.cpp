#include "platform/spine/animation_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/spine/skeleton.h"

namespace platform::spine {

namespace {

// Tracks far past any use would only make the state allocate.
constexpr int32_t kMaxTracks = 64;

// The entry's animation time: wrapped when looping, else held at its end.
float AnimationTime(const STrackEntry& entry) {
  const double duration = static_cast<double>(entry.animationEnd) - entry.animationStart;
  double time = entry.animationStart + static_cast<double>(entry.trackTime);
  if (entry.loop && duration > 0.0) {
    time = entry.animationStart + std::fmod(static_cast<double>(entry.trackTime), duration);
  } else if (time > entry.animationEnd) {
    time = entry.animationEnd;
  }
  return static_cast<float>(time);
}

}  // namespace

void CAnimationState::SetMix(const CAnimation* from, const CAnimation* to, float seconds) {
  m_mixes[{from, to}] = std::max(seconds, 0.0f);
}

float CAnimationState::GetMix(const CAnimation* from, const CAnimation* to) const {
  const auto found = m_mixes.find({from, to});
  return found == m_mixes.end() ? defaultMix : found->second;
}

std::shared_ptr<STrackEntry> CAnimationState::SetAnimation(int32_t trackIndex, const CAnimation* animation, bool loop) {
  if (!animation || trackIndex < 0 || trackIndex >= kMaxTracks) return nullptr;
  auto entry = std::make_shared<STrackEntry>();
  entry->animation = animation;
  entry->trackIndex = trackIndex;
  entry->loop = loop;
  entry->animationEnd = animation->duration;
  if (const std::shared_ptr<STrackEntry> old = GetCurrent(trackIndex))
    entry->mixDuration = GetMix(old->animation, animation);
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
  if (old->mixingFrom) EndFade(*old);
  const std::shared_ptr<STrackEntry>& next = m_tracks[track];
  if (next) Queue(ETrackEvent::kInterrupt, old);
  if (next && next->mixDuration > 0.0f) {
    next->mixingFrom = old;
    return;
  }
  Queue(ETrackEvent::kEnd, old);
  Queue(ETrackEvent::kDispose, old);
}

void CAnimationState::EndFade(STrackEntry& entry) {
  const std::shared_ptr<STrackEntry> from = std::move(entry.mixingFrom);
  entry.mixingFrom.reset();
  Queue(ETrackEvent::kEnd, from);
  Queue(ETrackEvent::kDispose, from);
}

void CAnimationState::Update(float deltaSeconds) {
  const float delta = deltaSeconds * timeScale;
  for (size_t i = 0; i < m_tracks.size(); ++i) {
    const std::shared_ptr<STrackEntry> entry = m_tracks[i];
    if (!entry) continue;
    const float last = entry->trackTime;
    entry->trackTime += delta * entry->timeScale;
    if (entry->mixingFrom) {
      entry->mixTime += delta * entry->timeScale;
      entry->mixingFrom->trackTime += delta * entry->mixingFrom->timeScale;
    }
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
  m_posed.clear();
  for (const std::shared_ptr<STrackEntry>& entry : m_tracks) {
    if (!entry || !entry->animation) continue;
    ApplyEntry(*entry, skeleton, !applied);
    applied = true;
  }
  Drain();
  return applied;
}

void CAnimationState::ApplyEntry(STrackEntry& entry, CSkeleton& skeleton, bool lowest) {
  float alpha = entry.alpha;
  if (entry.mixingFrom && entry.mixingFrom->animation) {
    const float mix = entry.mixDuration > 0.0f ? std::min(entry.mixTime / entry.mixDuration, 1.0f) : 1.0f;
    std::vector<uint64_t> kept;
    for (const STimeline& timeline : entry.animation->timelines) CAnimation::GetProperties(timeline, kept);
    std::sort(kept.begin(), kept.end());
    STrackEntry& from = *entry.mixingFrom;
    ApplyFadingOut(from, skeleton, lowest ? EMixBlend::kFirst : from.mixBlend, mix, kept);
    alpha *= mix;
    // The old entry is posed once more at no weight, so that what only it
    // keyed is back where the fade leads.
    if (mix >= 1.0f) EndFade(entry);
  }
  const float time = AnimationTime(entry);
  const EMixBlend blend = lowest ? EMixBlend::kFirst : entry.mixBlend;
  for (const STimeline& timeline : entry.animation->timelines) ApplyTimeline(skeleton, timeline, time, alpha, blend);
  entry.animationLast = time;
}

void CAnimationState::ApplyFadingOut(STrackEntry& from, CSkeleton& skeleton, EMixBlend blend, float mix,
                                     const std::vector<uint64_t>& kept) {
  const float time = AnimationTime(from);
  for (const STimeline& timeline : from.animation->timelines) {
    if (timeline.type == ETimelineType::kAttachment || timeline.type == ETimelineType::kDrawOrder) continue;
    m_properties.clear();
    CAnimation::GetProperties(timeline, m_properties);
    const bool held = std::any_of(m_properties.begin(), m_properties.end(), [&](uint64_t property) {
      return std::binary_search(kept.begin(), kept.end(), property);
    });
    ApplyTimeline(skeleton, timeline, time, from.alpha * (held ? 1.0f : 1.0f - mix), blend);
  }
  from.animationLast = time;
}

void CAnimationState::ApplyTimeline(CSkeleton& skeleton, const STimeline& timeline, float time, float alpha,
                                    EMixBlend blend) {
  m_properties.clear();
  CAnimation::GetProperties(timeline, m_properties);
  size_t fresh = 0;
  for (uint64_t& property : m_properties) {
    const auto at = std::lower_bound(m_posed.begin(), m_posed.end(), property);
    if (at != m_posed.end() && *at == property) continue;
    m_posed.insert(at, property);
    std::swap(property, m_properties[fresh++]);
  }
  if (fresh == 0 || fresh == m_properties.size()) {
    CAnimation::ApplyTimeline(skeleton, timeline, time, alpha, fresh > 0 ? EMixBlend::kSetup : blend);
    return;
  }
  // Some channels were posed before and some not (translate after
  // translatex): the new ones start from setup, the others go on.
  for (size_t i = 0; i < fresh; ++i) CAnimation::SetPropertyToSetup(skeleton, m_properties[i]);
  CAnimation::ApplyTimeline(skeleton, timeline, time, alpha, blend);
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
