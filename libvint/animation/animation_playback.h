#pragma once

#include <cstdint>

#include "libvint/animation/ianimation.h"

namespace libvint {

class CDisplayObject;

// The play state of the display objects that step their own frames on the
// stage's clock (frame, packed frame and reel animations): whether they
// play, the passes, the stop frame, the speed and the direction, with the
// parts of the animation control that only read or store them.
class CAnimationPlayback : public IAnimation {
 public:
  int32_t GetStopFrame() override { return m_stopFrame; }
  bool IsPlaying() override { return m_playing; }
  // Stored and reported; the frames keep their own timing.
  float GetSpeed() override { return m_speed; }
  void SetSpeed(float speed) override { m_speed = speed; }
  int32_t GetRepeatCount() override { return m_repeatCount; }
  void SetRepeatCount(int32_t repeatCount) override;
  bool IsReverse() override { return m_reverse; }
  void SetReverse(bool reverse) override;

 protected:
  // The monotonic clock in whole milliseconds.
  static int64_t NowMs();
  // Makes the object a timer object of its stage, when it has one.
  static void RegisterAsTimer(CDisplayObject& object);
  // Ends play; when it was playing on a stage, the object posts the
  // completion message and dispatches "animation_stop".
  void StopPlaying(CDisplayObject& object);

  int32_t m_repeatCount = 1;
  int32_t m_remainingPasses = 1;
  bool m_playing = false;
  int32_t m_stopFrame = -1;
  float m_speed = 1.0f;
  bool m_reverse = false;
  // True while a ping-pong pass runs back.
  bool m_backwards = false;
};

}  // namespace libvint
