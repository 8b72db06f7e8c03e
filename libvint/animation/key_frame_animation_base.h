#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/animation/tween.h"
#include "libvint/display/frame_layout.h"

namespace libvint {

// What the two key-frame animations share: the key-frame list format and
// its composites, the transition cache, variables, and the playback in
// passes (speed, repeat, reverse, stop position) on the stage's frame step.
// A derived class owns its tracks and applies them to its targets.
class CKeyFrameAnimationBase : public CFrameLayout, public ITweenAnimation, public IAnimation {
 public:
  CKeyFrameAnimationBase();
  ~CKeyFrameAnimationBase() override;

  // 1, 2 and 10 the frame layout's; 6 IAnimation; 7 ITweenAnimation.
  void* QueryKind(int32_t kind) override;
  void OnAddedToParent() override;
  void SetStage(CStage* stage) override;
  void AdvanceTime(int64_t elapsedMs) override;

  // Ends a run; reports completion when it was playing on a stage.
  virtual void Stop() = 0;
  virtual void ParseKeyFrame(const CTndVariant& keyFrame, int32_t index);
  // The frame's name + "_tr" string; "" for another type; the default when absent.
  virtual const TTndString<char>& GetKeyTransitionName(const TTndString<char>& name, const CTndVariant& keyFrame);
  virtual bool IsKeyContinuous(const TTndString<char>& name, const CTndVariant& keyFrame);
  // The default transition of later keys; false ("linear") for a name that
  // is not registered.
  virtual bool SetTransition(const TTndString<char>& name);
  // Applies the values in effect at the start of a pass.
  virtual void Rewind() = 0;
  // Applies every track at the current time, coming from previousTime.
  virtual void Evaluate(int32_t previousTime) = 0;
  virtual bool GetVariable(const TTndString<char>& name, CTndVariant& value);

  int32_t SetTweens(const TndVariantVector& keyFrames) override;
  int32_t SetTweensVariant(const CTndVariant& keyFrames) override;
  bool GetTweens(CTndVariant& keyFrames) override;
  bool IsPlayingBackward() override { return m_backward; }
  bool SetPlayingBackward(bool backward) override;
  bool SetVariable(const TTndString<char>& name, const CTndVariant& value) override;
  void ClearVariables() override;

  int32_t GetFrameCount() override { return m_duration; }
  int32_t GetCurrentFrame() override { return m_currentTime; }
  int64_t GetDuration() override { return m_duration; }
  int32_t SetCurrentFrame(int32_t time) override;
  int32_t GetStopFrame() override { return m_stopTime; }
  int32_t SetStopFrame(int32_t time) override;
  bool IsPlaying() override { return m_playing; }
  bool SetPlaying(bool playing) override;
  float GetSpeed() override { return m_speed; }
  // Refused while playing; a NaN is stored too and moves nothing.
  void SetSpeed(float speed) override;
  int32_t GetRepeatCount() override { return m_repeatCount; }
  void SetRepeatCount(int32_t repeatCount) override;
  bool IsReverse() override { return m_reverse; }
  void SetReverse(bool reverse) override;

 protected:
  // Adds one key of a named property of a key frame.
  virtual bool AddKeyByName(const TTndString<char>& name, int32_t time, const CTndVariant& value,
                            const TTndString<char>& transitionName, bool continuous) = 0;
  virtual bool HasTracks() const = 0;
  virtual void ClearTracks() = 0;

  // "keepTweensDef", "transition" and "speed".
  void LoadPlaybackKeys(const CTndVariant& record);
  // "tweens": replaces the tracks, seeding the random times; keeps a deep
  // copy of the list when keepCopy is set.
  void LoadTweens(const CTndVariant& record, bool keepCopy);
  // "repeat", "reverse" and "play".
  void LoadRunKeys(const CTndVariant& record);
  // The transition of an ordinary key named so, through the one-entry cache.
  const CTween::TEasing& CachedTransition(const TTndString<char>& transitionName);
  // Posts the completion message and dispatches "animation_stop".
  void ReportStop(bool wasPlaying);
  // Calls apply(child) for every display-object child with the tracks marked
  // as walked, then redraws.
  template <typename TApply>
  void ApplyToChildren(TApply&& apply);

 private:
  void ReplaceTracks(const TndVariantVector& keyFrames);
  void AddComposite(const TTndString<char>& name, const CTndVariant& value, int32_t time, const CTndVariant& keyFrame);
  int32_t KeyFrameTime(const CTndVariant& keyFrame);
  void ResetTransitionCache();
  void StartBackwardPass();
  void EndPass();
  // 0 to 32767, seeded from the calendar time when "tweens" are loaded.
  int32_t NextRandom();
  void RegisterAsTimer();

 protected:
  int32_t m_repeatCount = 1;
  int32_t m_remainingPasses = 1;
  bool m_playing = false;
  int32_t m_stopTime = -1;
  bool m_reverse = false;
  float m_speed = 1.0f;
  CTndVariant m_tweensDef;
  bool m_keepTweensDef = false;
  int32_t m_duration = 0;
  int32_t m_currentTime = 0;
  bool m_backward = false;
  // Set while tracks are walked, so that code reached from the walk cannot
  // replace them under it.
  bool m_walkingTracks = false;

 private:
  CTween::TEasing m_defaultTransition;
  TTndString<char> m_defaultTransitionName = "linear";
  TTndString<char> m_cachedTransitionName = "linear";
  CTween::TEasing m_cachedTransition;
  TTndString<char> m_keyTransitionName;
  std::map<TTndString<char>, CTndVariant, STndKeyLess> m_variables;
  uint32_t m_randomState = 1;
};

template <typename TApply>
void CKeyFrameAnimationBase::ApplyToChildren(TApply&& apply) {
  const bool outerWalk = m_walkingTracks;
  m_walkingTracks = true;
  for (int32_t i = 0; i < GetNumChildren(); ++i) {
    const std::shared_ptr<CDisplayObject> child = std::dynamic_pointer_cast<CDisplayObject>(GetChildAt(i));
    if (child) apply(*child);
  }
  m_walkingTracks = outerWalk;
  Invalidate(true);
}

}  // namespace libvint
