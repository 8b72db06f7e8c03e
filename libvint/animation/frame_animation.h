#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/variant.h"
#include "libvint/animation/animation_playback.h"
#include "libvint/display/frame_layout.h"

namespace libvint {

// A frame layout whose children are the frames of an animation: one child is
// visible at a time, each for its own delay. It can repeat, play forward and
// back (ping-pong), stop at a chosen frame, and be driven by a tween through
// its property "frame". Made by definition files as "animation":
//   {"type": "animation", "delays": [100, 200], "repeat": 0, "play": true, "children": [...]}
// It registers itself as a timer object of its stage, which steps it every
// frame on the render thread with the stage locked; the step reads the
// monotonic clock itself, so frames follow each other without drift.
class CFrameAnimation : public CFrameLayout, public CAnimationPlayback {
 public:
  static std::shared_ptr<CFrameAnimation> Create();
  // The creator of "animation".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  CFrameAnimation();

  // The frame layout's keys, then "delays" (taken only when "children" has
  // as many entries), "repeat", "reverse" and, last, "play".
  void LoadDefinition(const CTndVariant& record) override;
  // "frame" is the current frame; other names are the frame layout's.
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override;
  void* QueryKind(int32_t kind) override;
  void OnAddedToParent() override;
  void SetStage(CStage* stage) override;
  // Shows the frame that is due now; stops at the stop frame or when the
  // passes are used up. The elapsed time is not used.
  void AdvanceTime(int64_t elapsedMs) override;

  // Stops; when it was playing on a stage, posts the completion message and
  // dispatches "animation_stop".
  void Stop();
  // The sum of the first n delays.
  int64_t GetFrameStartTime(int32_t frame) const;

  int32_t GetFrameCount() override;
  int32_t GetCurrentFrame() override;
  int64_t GetDuration() override;
  // Shows only child n (none when out of range); the timing is not touched.
  int32_t SetCurrentFrame(int32_t frame) override;
  int32_t SetStopFrame(int32_t frame) override;
  bool SetPlaying(bool playing) override;

 private:
  // The first visible child; -1 when none is.
  int32_t FirstVisibleFrame() const;
  // The delay of a frame: 0 for a frame without one, never negative.
  int64_t DelayOf(int32_t frame) const;

  int64_t m_frameStartTime = 0;
  std::vector<int64_t> m_delays;
};

}  // namespace libvint
