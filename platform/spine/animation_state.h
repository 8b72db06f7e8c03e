#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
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
  // The entry's weight over the pose below it.
  float alpha = 1.0f;
  // How the entry meets the tracks below it; the lowest track playing
  // always starts from the setup pose.
  EMixBlend mixBlend = EMixBlend::kReplace;
  // The cross-fade from the entry this one replaced: over mixDuration
  // seconds of mixTime the old entry's weight goes from 1 to 0 and this
  // one's from 0 to 1. Changing mixDuration before the fade ends changes
  // its length.
  std::shared_ptr<STrackEntry> mixingFrom;
  float mixDuration = 0.0f;
  float mixTime = 0.0f;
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

// Plays animations on tracks over a skeleton. A new animation on a track
// cross-fades from the one it replaces over the mix duration set for the
// pair (or the default mix); with none it replaces it at once. During a
// fade the old entry keeps playing: the properties the new animation keys
// fade from the old pose to the new, the others from the old pose back to
// the setup pose (on the lowest track) or to the tracks below. The old
// entry's attachment and draw-order keys stop at once. A fade interrupted
// by a third animation starts from the interrupted entry alone. Listener
// events are queued and delivered once the operation that queued them is
// done; a faded-out entry ends when its fade does. Used on one thread.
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

  // Cross-fade durations in seconds for a change from one animation to
  // another, and for the pairs without their own.
  void SetMix(const CAnimation* from, const CAnimation* to, float seconds);
  float GetMix(const CAnimation* from, const CAnimation* to) const;
  float defaultMix = 0.0f;

  float timeScale = 1.0f;

 private:
  // Applies the entry after the one it fades from. The lowest track's
  // entry goes over what is already posed this frame as kFirst, the others
  // by their mix blend.
  void ApplyEntry(STrackEntry& entry, CSkeleton& skeleton, bool lowest);
  // The fading-out entry at the fade's share `mix`: the properties `to`
  // keys hold their full weight, the others fade.
  void ApplyFadingOut(STrackEntry& from, CSkeleton& skeleton, EMixBlend blend, float mix,
                      const std::vector<uint64_t>& kept);
  // Applies one timeline; the first to pose a property this frame starts
  // from the setup pose.
  void ApplyTimeline(CSkeleton& skeleton, const STimeline& timeline, float time, float alpha, EMixBlend blend);
  void EndFade(STrackEntry& entry);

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
  std::map<std::pair<const CAnimation*, const CAnimation*>, float> m_mixes;
  // The properties posed so far in the running Apply, sorted.
  std::vector<uint64_t> m_posed;
  std::vector<uint64_t> m_properties;
};

}  // namespace platform::spine
