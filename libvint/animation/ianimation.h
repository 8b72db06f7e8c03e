#pragma once

#include <cstdint>

namespace libvint {

// The control of every display object that plays an animation by itself
// (kind 6 of CDisplayObject::QueryKind): start, stop, position and configure
// it without knowing its class. Starting resets the passes to the repeat
// count and plays on from the frame shown now; the repeat count and the
// reverse flag are settings for the next play. An animation that stops
// after playing posts VRM_LIBVINT_ANIMATION_COMPLETE (4096) to its window
// with itself as sender, then dispatches "animation_stop" on itself. Call it
// with the stage locked.
class IAnimation {
 public:
  virtual ~IAnimation() = default;

  virtual int32_t GetFrameCount() = 0;
  // -1 when no frame is shown.
  virtual int32_t GetCurrentFrame() = 0;
  // One pass, in milliseconds.
  virtual int64_t GetDuration() = 0;
  // Shows frame n at once: 0, or -1 when refused.
  virtual int32_t SetCurrentFrame(int32_t frame) = 0;
  // -1 when none.
  virtual int32_t GetStopFrame() = 0;
  // 0 when accepted, -1 when refused.
  virtual int32_t SetStopFrame(int32_t frame) = 0;
  virtual bool IsPlaying() = 0;
  // True when the playing state changed.
  virtual bool SetPlaying(bool playing) = 0;
  virtual float GetSpeed() = 0;
  virtual void SetSpeed(float speed) = 0;
  // Passes per play; 0 plays until stopped. Ignored while playing; a
  // negative count is stored as 0.
  virtual int32_t GetRepeatCount() = 0;
  virtual void SetRepeatCount(int32_t repeatCount) = 0;
  // Whether a pass runs forward and then back. Ignored while playing.
  virtual bool IsReverse() = 0;
  virtual void SetReverse(bool reverse) = 0;
};

// Posted by an animation that stops after playing.
inline constexpr uint32_t VRM_LIBVINT_ANIMATION_COMPLETE = 4096;

}  // namespace libvint
