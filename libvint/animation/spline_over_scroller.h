#pragma once

#include <cstdint>

namespace libvint {

// The scroll motion of one axis in whole pixels: a timed scroll (the owner
// feeds it interpolated fractions), a fling that decelerates along a
// precomputed spline, a ballistic bounce past an edge no further than the
// over-scroll distance, and a cubic spring-back to the edge. Time is the
// monotonic clock in milliseconds. COverScroller owns two and drives them;
// widgets use that, never this directly. No lock: the owning widget uses it
// on one thread.
class CSplineOverScroller {
 public:
  // The phases of a fling-type motion.
  enum EState : int32_t { kSpline = 0, kCubic = 1, kBallistic = 2 };

  // The first construction in the process builds the shared spline tables
  // (and makes the device, for its DPI).
  CSplineOverScroller();
  virtual ~CSplineOverScroller() = default;

  virtual int32_t GetState() const { return m_state; }
  virtual int32_t GetStart() const { return m_start; }
  virtual int32_t GetFinal() const { return m_final; }
  virtual int32_t GetCurrent() const { return m_current; }
  virtual bool IsFinished() const { return m_finished; }
  virtual int64_t GetStartTime() const { return m_startTime; }
  virtual float GetCurrentVelocity() const { return m_currentVelocity; }
  virtual int32_t GetDuration() const { return m_duration; }
  // Stops or resumes the motion where it is.
  virtual void SetFinished(bool finished) { m_finished = finished; }
  // Scales the deceleration of later flings (0.015 by default).
  virtual void SetFriction(float friction) { m_friction = friction; }
  // Moves current to that fraction of the way from start to final.
  virtual void SetPositionByFraction(float fraction);
  // A timed scroll from start by distance; the state is left as it was.
  virtual void StartScroll(int32_t start, int32_t distance, int32_t durationMs);
  // Jumps to final and finishes.
  virtual void Finish();
  virtual void SetFinalPosition(int32_t position);
  // Makes the motion end extensionMs after now.
  virtual void ExtendDuration(int32_t extensionMs);
  // Springs back into [min, max] from a start outside it; false (finished at
  // start) when the start is inside.
  virtual bool SpringBack(int32_t start, int32_t min, int32_t max);
  // Flings from start with a velocity in pixels per second; the motion ends
  // in [min, max], bouncing up to `over` pixels past an edge it reaches.
  virtual void Fling(int32_t start, int32_t velocity, int32_t min, int32_t max, int32_t over);
  // During the spline phase, turns the fling into a bounce at `end`.
  virtual void NotifyEdgeReached(int32_t start, int32_t end, int32_t over);
  // Called when the current phase ran out: starts the following one (true),
  // or false when the motion is over.
  virtual bool StartNextPhase();
  // Computes current and the current velocity for now; false, changing
  // nothing, once the phase's time has run out.
  virtual bool UpdatePosition();

 private:
  static void BuildSplineTables();
  static int64_t NowMs();

  void StartSpringBack(int32_t start, int32_t end);
  void ShortenDuration(int32_t start, int32_t oldFinal, int32_t newFinal);
  void StartFromOutside(int32_t start, int32_t min, int32_t max, int32_t velocity);
  void StartEdgeBounce();
  int32_t SplineFlingDuration(int32_t velocity) const;
  double SplineFlingDistance(int32_t velocity) const;
  double SplineDeceleration(int32_t velocity) const;

  int32_t m_start = 0;
  int32_t m_current = 0;
  int32_t m_final = 0;
  int32_t m_velocity = 0;
  float m_currentVelocity = 0.0f;
  float m_deceleration = 0.0f;
  int64_t m_startTime = 0;
  int32_t m_duration = 0;
  int32_t m_splineDuration = 0;
  int32_t m_splineDistance = 0;
  bool m_finished = true;
  float m_friction = 0.015f;
  // Before a bounce: how far the motion may pass an edge; during one: the
  // bounce distance.
  int32_t m_over = 0;
  int32_t m_state = kSpline;
};

}  // namespace libvint
