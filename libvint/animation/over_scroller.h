#pragma once

#include <cstdint>

#include "libvint/animation/spline_over_scroller.h"

namespace libvint {

class IInterpolator;

// The two-axis scroll motion a scrolling widget owns: a timed scroll by a
// distance, a fling with a release velocity that may bounce past the content
// edge and spring back, or a spring-back into the allowed range. The widget
// starts a motion, calls ComputeOffset once per frame while it returns true
// and moves its content to GetCurrentX/GetCurrentY.
//   m_scroller.Fling(0, y, 0, -velocityY, 0, 0, minY, maxY, 0, overY);
//   ... each frame: if (m_scroller.ComputeOffset()) ScrollTo(m_scroller.GetCurrentY());
// No lock: one widget uses it on the thread that runs its input and frames.
class COverScroller {
 public:
  // Both axes finished at 0; the shared "viscousFluid" interpolator; flings
  // accumulate velocity.
  COverScroller();
  virtual ~COverScroller();

  // Null selects the shared "viscousFluid" interpolator. Not owned.
  virtual void SetInterpolator(IInterpolator* interpolator);
  virtual void SetFriction(float friction);
  virtual bool IsFinished() const;
  // Stops both axes (true) where they are, or resumes them.
  virtual void SetFinished(bool finished);
  virtual int32_t GetCurrentX() const { return m_x.GetCurrent(); }
  virtual int32_t GetCurrentY() const { return m_y.GetCurrent(); }
  virtual float GetCurrentVelocity() const;
  virtual int32_t GetStartX() const { return m_x.GetStart(); }
  virtual int32_t GetStartY() const { return m_y.GetStart(); }
  virtual int32_t GetFinalX() const { return m_x.GetFinal(); }
  virtual int32_t GetFinalY() const { return m_y.GetFinal(); }
  // Advances the motion to now; false only when both axes were already
  // finished, so the call in which the motion ends still answers true.
  virtual bool ComputeOffset();
  virtual void StartScroll(int32_t startX, int32_t startY, int32_t dx, int32_t dy, int32_t durationMs);
  // The same over 250 ms.
  virtual void StartScroll(int32_t startX, int32_t startY, int32_t dx, int32_t dy);
  // True when either axis started outside its range and springs back.
  virtual bool SpringBack(int32_t startX, int32_t startY, int32_t minX, int32_t maxX, int32_t minY, int32_t maxY);
  // A fling that follows a running one in the same direction on both axes
  // (with velocity accumulation on) adds the running velocity to the new one.
  virtual void Fling(int32_t startX, int32_t startY, int32_t velocityX, int32_t velocityY, int32_t minX, int32_t maxX,
                     int32_t minY, int32_t maxY, int32_t overX, int32_t overY);
  virtual void Fling(int32_t startX, int32_t startY, int32_t velocityX, int32_t velocityY, int32_t minX, int32_t maxX,
                     int32_t minY, int32_t maxY);
  // During a fling's spline phase, makes that axis bounce at finalX/finalY.
  virtual void NotifyEdgeReachedX(int32_t startX, int32_t finalX, int32_t overX);
  virtual void NotifyEdgeReachedY(int32_t startY, int32_t finalY, int32_t overY);
  // True while some axis runs a phase other than the spline: bouncing or
  // springing back.
  virtual bool IsOverScrolled() const;
  // Finishes both axes at their final positions.
  virtual void Abort();
  // The earlier of the axes' start times, in monotonic milliseconds cut to 32 bits.
  virtual int32_t GetEarliestStartTime() const;
  // True while running and each velocity's sign matches its axis's direction.
  virtual bool IsScrollingInDirection(float velocityX, float velocityY) const;
  virtual void Configure(IInterpolator* interpolator, bool accumulateVelocity);

 private:
  enum EMode : int32_t { kTimedScroll = 0, kFling = 1 };

  CSplineOverScroller m_x;
  CSplineOverScroller m_y;
  IInterpolator* m_interpolator = nullptr;
  bool m_accumulateVelocity = false;
  int32_t m_mode = kTimedScroll;
};

}  // namespace libvint
