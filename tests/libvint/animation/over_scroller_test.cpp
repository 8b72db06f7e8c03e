#include "libvint/animation/over_scroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/libvint/animation/fake_clock.h"
#include "libvint/animation/interpolators.h"

namespace {

using libvint::COverScroller;
using libvint::TndGetInterpolator;

class COverScrollerTest : public testing::Test {
 protected:
  // Frames of 16 ms until ComputeOffset answers false; returns the frames
  // that answered true.
  int RunToEnd() {
    int frames = 0;
    for (;;) {
      m_clock.AdvanceMs(16);
      if (!m_scroller.ComputeOffset()) return frames;
      if (++frames > 10000) return frames;
    }
  }

  CFakeClock m_clock;
  COverScroller m_scroller;
};

TEST_F(COverScrollerTest, FinishedScrollerComputesNothing) {
  EXPECT_TRUE(m_scroller.IsFinished());
  EXPECT_FALSE(m_scroller.ComputeOffset());
  EXPECT_EQ(m_scroller.GetCurrentX(), 0);
  EXPECT_EQ(m_scroller.GetCurrentY(), 0);
}

TEST_F(COverScrollerTest, TimedScrollFollowsTheViscousCurveAndEndsOnItsLastCall) {
  m_scroller.StartScroll(0, 0, 100, 0);
  m_clock.AdvanceMs(125);
  ASSERT_TRUE(m_scroller.ComputeOffset());
  const float expected = TndGetInterpolator("viscousFluid")->Interpolate(0.5f) * 100.0f;
  EXPECT_EQ(m_scroller.GetCurrentX(), static_cast<int32_t>(expected + 0.5f));
  EXPECT_EQ(m_scroller.GetCurrentY(), 0);
  m_clock.AdvanceMs(125);
  EXPECT_TRUE(m_scroller.ComputeOffset());
  EXPECT_EQ(m_scroller.GetCurrentX(), 100);
  EXPECT_TRUE(m_scroller.IsFinished());
  EXPECT_FALSE(m_scroller.ComputeOffset());
}

TEST_F(COverScrollerTest, TimedScrollWithoutDurationEndsAtOnce) {
  m_scroller.StartScroll(5, 5, -20, 30, 0);
  EXPECT_TRUE(m_scroller.ComputeOffset());
  EXPECT_EQ(m_scroller.GetCurrentX(), -15);
  EXPECT_EQ(m_scroller.GetCurrentY(), 35);
  EXPECT_FALSE(m_scroller.ComputeOffset());
}

TEST_F(COverScrollerTest, YAxisOfATimedScrollFollowsTheXClock) {
  m_scroller.SetInterpolator(TndGetInterpolator("linear"));
  m_scroller.StartScroll(0, 0, 200, 400, 100);
  m_clock.AdvanceMs(25);
  ASSERT_TRUE(m_scroller.ComputeOffset());
  EXPECT_EQ(m_scroller.GetCurrentX(), 50);
  EXPECT_EQ(m_scroller.GetCurrentY(), 100);
}

TEST_F(COverScrollerTest, SecondFlingInTheSameDirectionAddsTheRunningVelocity) {
  struct SCase {
    const char* what;
    int32_t velocityX;
    int32_t velocityY;
    bool accumulates;
  };
  const SCase cases[] = {
      {"same direction", 1000, 0, true},
      {"opposite on x", -1000, 0, false},
      // The running fling's y stands still, so a moving y does not match.
      {"y moves", 1000, 500, false},
  };
  for (const SCase& c : cases) {
    COverScroller scroller;
    scroller.Fling(0, 0, 2000, 0, -100000, 100000, -100000, 100000);
    m_clock.AdvanceMs(200);
    ASSERT_TRUE(scroller.ComputeOffset());
    const float running = scroller.GetCurrentVelocity();
    ASSERT_GT(running, 0.0f);
    scroller.Fling(scroller.GetCurrentX(), 0, c.velocityX, c.velocityY, -100000, 100000, -100000, 100000);
    const float newX =
        c.accumulates ? static_cast<float>(static_cast<int32_t>(1000.0f + running)) : static_cast<float>(c.velocityX);
    EXPECT_EQ(scroller.GetCurrentVelocity(), std::hypot(newX, static_cast<float>(c.velocityY))) << c.what;
  }
}

TEST_F(COverScrollerTest, FlingWhileFinishedOrWithoutAccumulationUsesTheNewVelocity) {
  m_scroller.Fling(0, 0, 1500, 0, 0, 100000, 0, 0);
  EXPECT_EQ(m_scroller.GetCurrentVelocity(), 1500.0f);
  m_scroller.Configure(nullptr, false);
  m_clock.AdvanceMs(100);
  ASSERT_TRUE(m_scroller.ComputeOffset());
  m_scroller.Fling(m_scroller.GetCurrentX(), 0, 1500, 0, 0, 100000, 0, 0);
  EXPECT_EQ(m_scroller.GetCurrentVelocity(), 1500.0f);
}

TEST_F(COverScrollerTest, SpringBackRunsOnlyTheAxesOutsideTheirRange) {
  EXPECT_FALSE(m_scroller.SpringBack(10, 20, 0, 100, 0, 100));
  EXPECT_TRUE(m_scroller.IsFinished());

  ASSERT_TRUE(m_scroller.SpringBack(10, 250, 0, 100, 0, 100));
  EXPECT_TRUE(m_scroller.IsOverScrolled());
  EXPECT_GT(RunToEnd(), 0);
  EXPECT_EQ(m_scroller.GetCurrentX(), 10);
  EXPECT_EQ(m_scroller.GetCurrentY(), 100);
  EXPECT_FALSE(m_scroller.IsOverScrolled());
}

TEST_F(COverScrollerTest, OverScrolledOnlyWhileBouncingOrSpringingBack) {
  m_scroller.Fling(0, 0, 0, 3000, 0, 0, 0, 500, 0, 40);
  EXPECT_FALSE(m_scroller.IsOverScrolled());
  bool sawBounce = false;
  int32_t farthest = 0;
  while (m_clock.AdvanceMs(4), m_scroller.ComputeOffset()) {
    sawBounce = sawBounce || m_scroller.IsOverScrolled();
    farthest = std::max(farthest, m_scroller.GetCurrentY());
  }
  EXPECT_TRUE(sawBounce);
  EXPECT_LE(farthest, 540);
  EXPECT_GT(farthest, 500);
  EXPECT_EQ(m_scroller.GetCurrentY(), 500);

  // A timed scroll keeps the axis's last phase, so it reads as over-scrolled.
  m_scroller.SpringBack(0, 600, 0, 0, 0, 500);
  m_scroller.StartScroll(0, 0, 0, 100);
  EXPECT_TRUE(m_scroller.IsOverScrolled());
}

TEST_F(COverScrollerTest, AbortJumpsToTheEndAndSetFinishedStopsWhereItIs) {
  m_scroller.StartScroll(0, 0, 300, 0, 1000);
  m_clock.AdvanceMs(100);
  m_scroller.ComputeOffset();
  const int32_t midway = m_scroller.GetCurrentX();
  m_scroller.SetFinished(true);
  EXPECT_TRUE(m_scroller.IsFinished());
  EXPECT_EQ(m_scroller.GetCurrentX(), midway);

  m_scroller.StartScroll(0, 0, 300, 0, 1000);
  m_scroller.Abort();
  EXPECT_EQ(m_scroller.GetCurrentX(), 300);
  EXPECT_FALSE(m_scroller.ComputeOffset());
}

TEST_F(COverScrollerTest, DirectionMatchesOnlyWhileRunning) {
  m_scroller.Fling(0, 0, 2000, 0, -100000, 100000, -100000, 100000);
  EXPECT_TRUE(m_scroller.IsScrollingInDirection(5.0f, 0.0f));
  EXPECT_FALSE(m_scroller.IsScrollingInDirection(-5.0f, 0.0f));
  EXPECT_FALSE(m_scroller.IsScrollingInDirection(5.0f, 1.0f));
  m_scroller.Abort();
  EXPECT_FALSE(m_scroller.IsScrollingInDirection(5.0f, 0.0f));
}

TEST_F(COverScrollerTest, EarliestStartTimeIsTheEarlierAxis) {
  m_scroller.StartScroll(0, 0, 10, 10);
  const int32_t first = m_scroller.GetEarliestStartTime();
  EXPECT_EQ(first, static_cast<int32_t>(m_clock.NowMs()));
  m_clock.AdvanceMs(50);
  m_scroller.NotifyEdgeReachedX(0, 0, 0);
  EXPECT_EQ(m_scroller.GetEarliestStartTime(), first);
}

TEST_F(COverScrollerTest, NullInterpolatorSelectsTheSharedViscousOne) {
  m_scroller.SetInterpolator(TndGetInterpolator("linear"));
  m_scroller.SetInterpolator(nullptr);
  m_scroller.StartScroll(0, 0, 1000, 0, 100);
  m_clock.AdvanceMs(50);
  m_scroller.ComputeOffset();
  const float viscous = TndGetInterpolator("viscousFluid")->Interpolate(0.5f);
  EXPECT_EQ(m_scroller.GetCurrentX(), static_cast<int32_t>(viscous * 1000.0f + 0.5f));
}

}  // namespace
