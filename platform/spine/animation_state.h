#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/spine/animation.h"

namespace platform::spine {

class CSkeleton;

// One animation playing on a track. Times are in seconds; the track time
// counts from the entry's start and the animation time is
// animationStart + track time, held at animationEnd unless looping.
struct STrackEntry {
  const CAnimation* animation = nullptr;
  int32_t trackIndex = 0;
  bool loop = false;
  float trackTime = 0.0f;
  float animationStart = 0.0f;
  float animationEnd = 0.0f;
  // The animation time last applied; -1 before the first apply.
  float animationLast = -1.0f;
  float timeScale = 1.0f;
  uintptr_t userData = 0;
};

enum class ETrackEvent : uint8_t { kStart, kInterrupt, kEnd, kComplete, kDispose };

class ITrackListener {
 public:
  virtual ~ITrackListener() = default;
  // Called after the state's update, apply or change that caused it, never
  // inside them, so that the listener may set a new animation.
  virtual void OnTrackEvent(ETrackEvent event, const std::shared_ptr<STrackEntry>& entry) = 0;
};

// Plays animations on tracks over a skeleton. A new animation replaces the
// track's entry at once, without cross-fading. Listener events are queued
// and delivered once the operation that queued them is done. Used on one
// thread.
//   state.SetAnimation(0, animation, false);
//   state.Update(deltaSeconds);  state.Apply(skeleton);  skeleton.UpdateWorldTransform();
class CAnimationState {
 public:
  void SetListener(std::weak_ptr<ITrackListener> listener) { m_listener = std::move(listener); }

  // The new entry, already current on the track; null for no animation or
  // a negative track.
  std::shared_ptr<STrackEntry> SetAnimation(int32_t trackIndex, const CAnimation* animation, bool loop);
  std::shared_ptr<STrackEntry> GetCurrent(int32_t trackIndex) const;
  void ClearTrack(int32_t trackIndex);
  void ClearTracks();

  // Advances every track by seconds × the state's time scale × the entry's.
  void Update(float deltaSeconds);
  // Poses the skeleton with every track, lower tracks first; false when no
  // track holds an animation.
  bool Apply(CSkeleton& skeleton);

  float timeScale = 1.0f;

 private:
  void Queue(ETrackEvent event, const std::shared_ptr<STrackEntry>& entry);
  // Delivers queued events; events queued meanwhile (a listener setting an
  // animation) are delivered in the same run.
  void Drain();
  void Replace(size_t track, std::shared_ptr<STrackEntry> entry);

  std::vector<std::shared_ptr<STrackEntry>> m_tracks;
  // Per track: whether a non-looping entry has reported its completion.
  std::vector<bool> m_completed;
  std::deque<std::pair<ETrackEvent, std::shared_ptr<STrackEntry>>> m_queue;
  std::weak_ptr<ITrackListener> m_listener;
  bool m_draining = false;
};

}  // namespace platform::spine
