#include "libvint/widgets/velocity_tracker.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/libvint/animation/fake_clock.h"
#include "libvint/widgets/integrating_velocity_tracker_strategy.h"
#include "libvint/widgets/least_squares_velocity_tracker_strategy.h"

namespace {

using libvint::CVelocityTracker;
using libvint::CVelocityTrackerStrategy;
using libvint::SVelocityEstimator;

class CVelocityTrackerTest : public testing::Test {
 protected:
  // Adds a movement stepMs after the previous one (the first one now).
  void Move(int32_t x, int32_t y, int64_t stepMs = 10) {
    if (m_started) m_clock.AdvanceMs(stepMs);
    m_started = true;
    m_tracker.AddMovement(x, y);
  }

  CFakeClock m_clock;
  CVelocityTracker m_tracker;
  bool m_started = false;
};

TEST_F(CVelocityTrackerTest, OneMovementGivesNoVelocity) {
  Move(100, 100);
  m_tracker.ComputeCurrentVelocity(8000.0f);
  EXPECT_EQ(m_tracker.GetXVelocity(), 0.0f);
  EXPECT_EQ(m_tracker.GetYVelocity(), 0.0f);
}

TEST_F(CVelocityTrackerTest, TwoMovementsGiveTheSlopeBetweenThem) {
  Move(0, 0);
  Move(10, -20);
  m_tracker.ComputeCurrentVelocity(8000.0f);
  EXPECT_NEAR(m_tracker.GetXVelocity(), 1000.0f, 0.5f);
  EXPECT_NEAR(m_tracker.GetYVelocity(), -2000.0f, 0.5f);
}

TEST_F(CVelocityTrackerTest, PauseOfEightyMillisecondsStartsAFreshEstimate) {
  struct SCase {
    int64_t pauseMs;
    bool fresh;
  };
  for (const SCase& c : {SCase{79, false}, SCase{80, true}, SCase{200, true}}) {
    CVelocityTracker tracker;
    tracker.AddMovement(0, 0);
    m_clock.AdvanceMs(10);
    tracker.AddMovement(10, 0);
    m_clock.AdvanceMs(c.pauseMs);
    // Still on the line the first two lie on.
    tracker.AddMovement(static_cast<int32_t>(10 + c.pauseMs), 0);
    tracker.ComputeCurrentVelocity(8000.0f);
    if (c.fresh) {
      EXPECT_EQ(tracker.GetXVelocity(), 0.0f) << c.pauseMs;
    } else {
      EXPECT_NEAR(tracker.GetXVelocity(), 1000.0f, 1.0f) << c.pauseMs;
    }
  }
}

TEST_F(CVelocityTrackerTest, OnlyTheNewestTwentySamplesWithinAHundredMillisecondsCount) {
  struct SCase {
    const char* what;
    int64_t stepMs;
    int oldSamples;
    int recentSamples;
  };
  // Old samples move at 5000 px/s, recent ones at 1000 px/s; the recent
  // ones alone lie on a line, so a fit that ignores the old ones is exact.
  const SCase cases[] = {
      {"older than 100 ms", 10, 5, 11},
      {"beyond the newest 20", 2, 6, 20},
  };
  for (const SCase& c : cases) {
    CVelocityTracker tracker;
    int32_t x = 0;
    for (int i = 0; i < c.oldSamples; ++i) {
      tracker.AddMovement(x, 0);
      m_clock.AdvanceMs(c.stepMs);
      x += static_cast<int32_t>(5 * c.stepMs);
    }
    for (int i = 0; i < c.recentSamples; ++i) {
      tracker.AddMovement(x, 0);
      m_clock.AdvanceMs(c.stepMs);
      x += static_cast<int32_t>(c.stepMs);
    }
    tracker.ComputeCurrentVelocity(8000.0f);
    EXPECT_NEAR(tracker.GetXVelocity(), 1000.0f, 1.0f) << c.what;
  }
}

TEST_F(CVelocityTrackerTest, VelocityIsClampedToTheMaximum) {
  Move(0, 0);
  Move(1000, -1000);
  m_tracker.ComputeCurrentVelocity(8000.0f);
  EXPECT_EQ(m_tracker.GetXVelocity(), 8000.0f);
  EXPECT_EQ(m_tracker.GetYVelocity(), -8000.0f);
}

TEST_F(CVelocityTrackerTest, ClearedTrackerReadsZeroUntilItMovesAgain) {
  Move(0, 0);
  Move(30, 30);
  m_tracker.ComputeCurrentVelocity(8000.0f);
  ASSERT_GT(m_tracker.GetXVelocity(), 0.0f);
  m_tracker.Clear();
  EXPECT_EQ(m_tracker.GetXVelocity(), 0.0f);
  m_tracker.ComputeCurrentVelocity(8000.0f);
  EXPECT_EQ(m_tracker.GetYVelocity(), 0.0f);
  // Nothing of the old drag is left in the history.
  Move(40, 40);
  m_tracker.ComputeCurrentVelocity(8000.0f);
  EXPECT_EQ(m_tracker.GetXVelocity(), 0.0f);
}

TEST_F(CVelocityTrackerTest, SamplesAtTheSameTimeFallBackToNoVelocity) {
  Move(0, 0);
  Move(50, 50, 0);
  Move(90, 10, 0);
  m_tracker.ComputeCurrentVelocity(8000.0f);
  EXPECT_EQ(m_tracker.GetXVelocity(), 0.0f);
  EXPECT_EQ(m_tracker.GetYVelocity(), 0.0f);
}

TEST(CVelocityTrackerStrategyTest, NamesAreExact) {
  for (const char* name : {"lsq1", "lsq2", "lsq3", "wlsq2-delta", "wlsq2-central", "wlsq2-recent", "int1", "int2"}) {
    EXPECT_NE(CVelocityTracker::CreateStrategy(name), nullptr) << name;
  }
  for (const char* name : {"LSQ2", "lsq2 ", "lsq", "int", "wlsq2", "lsq4", ""}) {
    EXPECT_EQ(CVelocityTracker::CreateStrategy(name), nullptr) << name;
  }
}

TEST(CVelocityTrackerStrategyTest, EveryStrategyFollowsASteadyDrag) {
  for (const char* name : {"lsq1", "lsq2", "lsq3", "wlsq2-delta", "wlsq2-central", "wlsq2-recent", "int1", "int2"}) {
    auto strategy = CVelocityTracker::CreateStrategy(name);
    CVelocityTrackerStrategy::TPointers pointers;
    pointers.set(0);
    for (int i = 0; i < 12; ++i) {
      // 600 px/s right and 300 px/s up, a sample every 8 ms.
      const CVelocityTrackerStrategy::SPosition position{4.8f * i, -2.4f * i};
      strategy->AddMovement(1'000'000'000 + i * 8'000'000LL, pointers, &position);
    }
    SVelocityEstimator estimator;
    ASSERT_TRUE(strategy->GetEstimator(0, estimator)) << name;
    EXPECT_GE(estimator.degree, 1u) << name;
    EXPECT_NEAR(estimator.xCoefficients[1], 600.0f, 1.0f) << name;
    EXPECT_NEAR(estimator.yCoefficients[1], -300.0f, 1.0f) << name;
    EXPECT_NEAR(estimator.xCoefficients[0], 4.8f * 11, 0.01f) << name;
    EXPECT_FALSE(strategy->GetEstimator(1, estimator)) << name;
    EXPECT_EQ(estimator.degree, 0u);
    EXPECT_THROW(strategy->GetEstimator(32, estimator), std::out_of_range) << name;
  }
}

TEST(CVelocityTrackerStrategyTest, IntegratingStrategiesIgnoreSamplesWithinTwoMilliseconds) {
  for (const char* name : {"int1", "int2"}) {
    auto strategy = CVelocityTracker::CreateStrategy(name);
    CVelocityTrackerStrategy::TPointers pointers;
    pointers.set(0);
    const CVelocityTrackerStrategy::SPosition first{0.0f, 0.0f};
    const CVelocityTrackerStrategy::SPosition second{10.0f, 0.0f};
    const CVelocityTrackerStrategy::SPosition jump{500.0f, 500.0f};
    strategy->AddMovement(0, pointers, &first);
    strategy->AddMovement(10'000'000, pointers, &second);
    SVelocityEstimator before;
    ASSERT_TRUE(strategy->GetEstimator(0, before));
    strategy->AddMovement(12'000'000, pointers, &jump);
    SVelocityEstimator after;
    ASSERT_TRUE(strategy->GetEstimator(0, after));
    EXPECT_EQ(after.xCoefficients[0], 10.0f) << name;
    EXPECT_EQ(after.xCoefficients[1], before.xCoefficients[1]) << name;
    EXPECT_EQ(after.timeNs, 10'000'000) << name;
  }
}

TEST(CVelocityTrackerStrategyTest, ClearForgetsThePointer) {
  for (const char* name : {"lsq2", "int2"}) {
    auto strategy = CVelocityTracker::CreateStrategy(name);
    CVelocityTrackerStrategy::TPointers pointers;
    pointers.set(0);
    const CVelocityTrackerStrategy::SPosition position{1.0f, 2.0f};
    strategy->AddMovement(5, pointers, &position);
    SVelocityEstimator estimator;
    EXPECT_TRUE(strategy->GetEstimator(0, estimator)) << name;
    strategy->ClearPointers(pointers);
    EXPECT_FALSE(strategy->GetEstimator(0, estimator)) << name;
    strategy->AddMovement(10, pointers, &position);
    strategy->Clear();
    EXPECT_FALSE(strategy->GetEstimator(0, estimator)) << name;
  }
}

TEST(TndSolveLeastSquaresTest, FitsAParabolaExactlyAndRefusesDependentColumns) {
  const float t[] = {-0.04f, -0.03f, -0.02f, -0.01f, 0.0f};
  float v[5];
  const float w[] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  for (int i = 0; i < 5; ++i) v[i] = 3.0f + 200.0f * t[i] + 1000.0f * t[i] * t[i];
  float b[3];
  float r2 = 0.0f;
  ASSERT_TRUE(libvint::TndSolveLeastSquares(t, v, w, 5, 3, b, r2));
  EXPECT_NEAR(b[0], 3.0f, 1e-3f);
  EXPECT_NEAR(b[1], 200.0f, 0.1f);
  EXPECT_NEAR(b[2], 1000.0f, 5.0f);
  EXPECT_NEAR(r2, 1.0f, 1e-4f);
  const float same[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(libvint::TndSolveLeastSquares(same, v, w, 5, 2, b, r2));
}

}  // namespace
