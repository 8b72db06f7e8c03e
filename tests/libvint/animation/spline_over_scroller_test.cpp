#include "libvint/animation/spline_over_scroller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/libvint/animation/fake_clock.h"

namespace {

using libvint::CSplineOverScroller;

// Flings are measured at the device's 96 DPI (the headless window system's).
class CSplineOverScrollerTest : public testing::Test {
 protected:
  // Drives the axis as its owner does, one frame every frameMs, until it is
  // finished; returns the frames used.
  int RunToEnd(int frameMs = 16) {
    int frames = 0;
    while (!m_axis.IsFinished() && frames < 10000) {
      m_clock.AdvanceMs(frameMs);
      if (!m_axis.UpdatePosition() && !m_axis.StartNextPhase()) m_axis.Finish();
      ++frames;
    }
    return frames;
  }

  CFakeClock m_clock;
  CSplineOverScroller m_axis;
};

TEST_F(CSplineOverScrollerTest, NewAxisIsFinishedAtZero) {
  EXPECT_TRUE(m_axis.IsFinished());
  EXPECT_EQ(m_axis.GetCurrent(), 0);
  EXPECT_EQ(m_axis.GetState(), CSplineOverScroller::kSpline);
}

TEST_F(CSplineOverScrollerTest, FlingWithoutVelocityEndsWhereItStarted) {
  m_axis.Fling(40, 0, 0, 100, 0);
  EXPECT_FALSE(m_axis.IsFinished());
  EXPECT_FALSE(m_axis.UpdatePosition());
  EXPECT_FALSE(m_axis.StartNextPhase());
  m_axis.Finish();
  EXPECT_EQ(m_axis.GetCurrent(), 40);
}

TEST_F(CSplineOverScrollerTest, FlingCoversTheSplineDistanceInTheSplineDuration) {
  struct SCase {
    int32_t velocity;
    int32_t durationMs;
    int32_t distance;
  };
  // Golden values at 96 DPI with the default friction.
  for (const SCase& c : {SCase{1000, 808, 283}, SCase{2000, 1347, 943}, SCase{-3000, 1815, -1906}}) {
    m_axis.Fling(5000, c.velocity, 0, 10000, 0);
    EXPECT_EQ(m_axis.GetDuration(), c.durationMs) << c.velocity;
    EXPECT_EQ(m_axis.GetFinal(), 5000 + c.distance) << c.velocity;
    // At its first millisecond it has not moved; at the last it is at the end.
    EXPECT_TRUE(m_axis.UpdatePosition());
    EXPECT_EQ(m_axis.GetCurrent(), 5000);
    m_clock.AdvanceMs(c.durationMs);
    EXPECT_TRUE(m_axis.UpdatePosition());
    // Half a pixel is added before truncating toward zero, so a backward
    // fling's last update stops one pixel short; the owner's Finish closes it.
    EXPECT_EQ(m_axis.GetCurrent(), 5000 + c.distance + (c.distance < 0 ? 1 : 0)) << c.velocity;
    EXPECT_EQ(m_axis.GetCurrentVelocity(), 0.0f);
    m_clock.AdvanceMs(1);
    EXPECT_FALSE(m_axis.UpdatePosition());
    EXPECT_FALSE(m_axis.StartNextPhase());
  }
}

TEST_F(CSplineOverScrollerTest, FlingSlowsDownMonotonically) {
  m_axis.Fling(0, 4000, 0, 100000, 0);
  int32_t previous = 0;
  float previousVelocity = 1e9f;
  for (int t = 16; t < m_axis.GetDuration(); t += 16) {
    m_clock.AdvanceMs(16);
    ASSERT_TRUE(m_axis.UpdatePosition());
    EXPECT_GE(m_axis.GetCurrent(), previous);
    EXPECT_LE(m_axis.GetCurrentVelocity(), previousVelocity);
    previous = m_axis.GetCurrent();
    previousVelocity = m_axis.GetCurrentVelocity();
  }
}

TEST_F(CSplineOverScrollerTest, FlingPastTheEdgeIsClampedAndBouncesNoFurtherThanOver) {
  // Uncut, 4000 px/s would carry 3141 px in 2244 ms.
  m_axis.Fling(0, 4000, 0, 1000, 30);
  EXPECT_EQ(m_axis.GetFinal(), 1000);
  EXPECT_LT(m_axis.GetDuration(), 2244);
  const int32_t cutMs = m_axis.GetDuration();
  m_clock.AdvanceMs(cutMs - 1);
  ASSERT_TRUE(m_axis.UpdatePosition());
  const float velocityAtEdge = m_axis.GetCurrentVelocity();
  EXPECT_GT(velocityAtEdge, 1000.0f);
  m_clock.AdvanceMs(2);
  EXPECT_FALSE(m_axis.UpdatePosition());
  // The edge is met with the speed the fling still had there: a ballistic
  // bounce that a weaker deceleration would carry much further than 30 px.
  ASSERT_TRUE(m_axis.StartNextPhase());
  EXPECT_EQ(m_axis.GetState(), CSplineOverScroller::kBallistic);
  EXPECT_EQ(m_axis.GetStart(), 1000);
  EXPECT_EQ(m_axis.GetFinal(), 1030);
  int32_t farthest = 0;
  while (!m_axis.IsFinished()) {
    m_clock.AdvanceMs(1);
    if (!m_axis.UpdatePosition() && !m_axis.StartNextPhase()) m_axis.Finish();
    farthest = std::max(farthest, m_axis.GetCurrent());
  }
  EXPECT_LE(farthest, 1030);
  EXPECT_GE(farthest, 1029);
  EXPECT_EQ(m_axis.GetCurrent(), 1000);
}

TEST_F(CSplineOverScrollerTest, FlingAgainstAnEdgeWithoutOverStopsAtTheEdge) {
  m_axis.Fling(900, 8000, 0, 1000, 0);
  RunToEnd();
  EXPECT_EQ(m_axis.GetCurrent(), 1000);
}

TEST_F(CSplineOverScrollerTest, SpringBackRunsACubicBackToTheNearestEdge) {
  EXPECT_FALSE(m_axis.SpringBack(50, 0, 100));
  EXPECT_TRUE(m_axis.IsFinished());
  EXPECT_EQ(m_axis.GetCurrent(), 50);

  ASSERT_TRUE(m_axis.SpringBack(250, 0, 100));
  EXPECT_EQ(m_axis.GetState(), CSplineOverScroller::kCubic);
  EXPECT_EQ(m_axis.GetDuration(), 387);  // trunc(sqrt(0.15) × 1000)
  EXPECT_EQ(m_axis.GetFinal(), 100);
  m_clock.AdvanceMs(387);
  ASSERT_TRUE(m_axis.UpdatePosition());
  // Negative distances truncate toward zero rather than rounding half up.
  EXPECT_EQ(m_axis.GetCurrent(), 101);
  RunToEnd();
  EXPECT_EQ(m_axis.GetCurrent(), 100);

  ASSERT_TRUE(m_axis.SpringBack(-40, 0, 100));
  RunToEnd();
  EXPECT_EQ(m_axis.GetCurrent(), 0);
}

TEST_F(CSplineOverScrollerTest, FlingFromOutsideTheRangeChoosesBounceSpringOrFling) {
  // Outward: a bounce that began at the edge, then back to it.
  m_axis.Fling(120, 500, 0, 100, 50);
  EXPECT_EQ(m_axis.GetState(), CSplineOverScroller::kBallistic);
  EXPECT_EQ(m_axis.GetStart(), 100);
  RunToEnd(1);
  EXPECT_EQ(m_axis.GetCurrent(), 100);

  // Inward but too weak to pass the edge: a spring-back.
  m_axis.Fling(400, -100, 0, 100, 0);
  EXPECT_EQ(m_axis.GetState(), CSplineOverScroller::kCubic);
  EXPECT_EQ(m_axis.GetFinal(), 100);

  // Inward and strong: a fling whose range reaches back to the start.
  m_axis.Fling(150, -2000, 0, 100, 0);
  EXPECT_EQ(m_axis.GetState(), CSplineOverScroller::kSpline);
  EXPECT_EQ(m_axis.GetFinal(), 0);
  RunToEnd();
  EXPECT_EQ(m_axis.GetCurrent(), 0);
}

TEST_F(CSplineOverScrollerTest, EdgeReachedDuringASplineTurnsIntoABounce) {
  m_axis.Fling(0, 2000, -100000, 100000, 0);
  m_clock.AdvanceMs(100);
  ASSERT_TRUE(m_axis.UpdatePosition());
  const int32_t at = m_axis.GetCurrent();
  // An edge exactly where the axis is: the distance past it is 0.
  m_axis.NotifyEdgeReached(at, at, 25);
  EXPECT_EQ(m_axis.GetState(), CSplineOverScroller::kBallistic);
  EXPECT_EQ(m_axis.GetStart(), at);
  EXPECT_EQ(m_axis.GetFinal(), at + 25);
  RunToEnd(1);
  EXPECT_EQ(m_axis.GetCurrent(), at);
  // Outside the spline phase it does nothing.
  m_axis.SpringBack(300, 0, 100);
  m_axis.NotifyEdgeReached(300, 300, 25);
  EXPECT_EQ(m_axis.GetState(), CSplineOverScroller::kCubic);
}

TEST_F(CSplineOverScrollerTest, TimedScrollFollowsTheFractionsItIsGiven) {
  m_axis.StartScroll(10, 90, 250);
  EXPECT_FALSE(m_axis.IsFinished());
  EXPECT_EQ(m_axis.GetFinal(), 100);
  m_axis.SetPositionByFraction(0.5f);
  EXPECT_EQ(m_axis.GetCurrent(), 55);
  m_axis.SetPositionByFraction(1.0f);
  EXPECT_EQ(m_axis.GetCurrent(), 100);
  m_axis.SetFinalPosition(200);
  m_axis.Finish();
  EXPECT_EQ(m_axis.GetCurrent(), 200);
}

TEST_F(CSplineOverScrollerTest, ExtremeInputsStayFinite) {
  // No over-scroll room and the largest velocities: nothing overflows or
  // divides by zero, and the motion still ends at an edge.
  m_axis.Fling(0, 2147483647, -2147483647, 2147483647, 0);
  RunToEnd(100000);
  EXPECT_TRUE(m_axis.IsFinished());
  m_axis.Fling(2147483647, 2147483647, 0, 100, 0);
  RunToEnd(100000);
  EXPECT_EQ(m_axis.GetCurrent(), 100);
  m_axis.SpringBack(-2147483647 - 1, 2147483647, 2147483647);
  RunToEnd(100000);
  EXPECT_EQ(m_axis.GetCurrent(), 2147483647);
}

}  // namespace
