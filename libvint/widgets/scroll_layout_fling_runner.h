#pragma once

#include <cstdint>

#include "libvint/animation/over_scroller.h"

namespace libvint {

class CScrollLayout;

// Keeps a scroll layout's content moving after a fast release on touch
// platforms (a layout on the desktop has none): the decelerating motion of
// an over-scroller applied one step per frame, the spring-back and edge
// motions after an over-scroll, and a new press that catches a fling and
// continues it when the pointer keeps going the same way (the flywheel).
// Owned by its layout; runs on the layout's render thread, taking the stage
// lock for each change.
class CScrollLayoutFlingRunner {
 public:
  explicit CScrollLayoutFlingRunner(CScrollLayout& layout);

  // Back to idle: the scroller is aborted and nothing is pending.
  void StopFling();
  // A press caught the fling; whether it goes on is decided 40 ms later.
  void ArmFlywheel();
  // A drag inside the scroll range was released at that y velocity.
  void ReleaseDrag(int32_t velocity);
  // A drag that caught an over-scroll was released at that y velocity.
  void ReleaseOverScroll(int32_t velocity);
  // The frame step: a due step of the motion, then a due flywheel check.
  void Tick();
  // Applies one step of the scroller's motion by the layout's state.
  void Step();

 private:
  void StepFling();
  void CheckFlywheel();
  void HitEdge();

  CScrollLayout& m_layout;
  COverScroller m_scroller;
  int32_t m_lastFlingY = 0;
  bool m_stepPending = false;
  bool m_flywheelArmed = false;
  int64_t m_flywheelTime = 0;
};

}  // namespace libvint
