#pragma once

#include <cstdint>

#include "libvint/animation/over_scroller.h"

namespace libvint {

class CListView;

// Keeps a list's items moving after a fast release on touch platforms (a
// list on the desktop has none): the decelerating motion of an over-scroller
// applied one step per frame, a new touch that catches and continues it (the
// flywheel), and the spring-back and edge motions of the over-fling mode.
// Owned by its list and used only from the list's thread, under the stage lock.
class CListViewFlingRunner {
 public:
  explicit CListViewFlingRunner(CListView& list);

  // Starts a fling with minus the release velocity.
  void Start(int32_t velocity);
  // The over-fling after an over-drag released at velocity along the axis.
  void StartOverFling(int32_t velocity);
  void SpringBackAfterOverDrag();
  void HitEdge();
  void StopFling();
  // A press caught the fling; whether it goes on is decided 40 ms later.
  void ArmFlywheel();
  // The per-frame work: a due step, then a due flywheel check.
  void Tick();
  bool IsStepPending() const { return m_stepPending; }

 private:
  void Step();
  void StepFling();
  void CheckFlywheel();

  CListView& m_list;
  int32_t m_orientation;
  COverScroller m_scroller;
  int32_t m_lastFlingX = 0;
  int32_t m_lastFlingY = 0;
  bool m_stepPending = false;
  bool m_flywheelArmed = false;
  int64_t m_flywheelTime = 0;
};

}  // namespace libvint
