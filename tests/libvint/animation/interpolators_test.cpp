#include "libvint/animation/interpolators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "libvint/animation/viscous_fluid_interpolator.h"

namespace {

using libvint::IInterpolator;
using libvint::TndGetInterpolator;

TEST(TndGetInterpolatorTest, KnowsExactlyTheTwoNamesAndSharesOneInstanceEach) {
  IInterpolator* linear = TndGetInterpolator("linear");
  IInterpolator* viscous = TndGetInterpolator("viscousFluid");
  ASSERT_NE(linear, nullptr);
  ASSERT_NE(viscous, nullptr);
  EXPECT_NE(linear, viscous);
  EXPECT_EQ(TndGetInterpolator("linear"), linear);
  EXPECT_EQ(TndGetInterpolator("viscousFluid"), viscous);
  for (const char* name : {"Linear", "viscousfluid", "linear ", "", "easeIn"}) {
    EXPECT_EQ(TndGetInterpolator(name), nullptr) << name;
  }
}

TEST(TndGetInterpolatorTest, ThreadsAskingAtOnceGetTheSameInstance) {
  std::vector<IInterpolator*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = TndGetInterpolator("viscousFluid"); });
  }
  for (std::thread& thread : threads) thread.join();
  for (IInterpolator* interpolator : seen) EXPECT_EQ(interpolator, seen.front());
}

TEST(CLinearInterpolatorTest, ReturnsItsInput) {
  IInterpolator* linear = TndGetInterpolator("linear");
  for (float input : {0.0f, 0.3f, 1.0f, 1.5f}) EXPECT_EQ(linear->Interpolate(input), input);
}

TEST(CViscousFluidInterpolatorTest, RunsFromZeroToOneWithAQuickStart) {
  IInterpolator* viscous = TndGetInterpolator("viscousFluid");
  EXPECT_EQ(viscous->Interpolate(0.0f), 0.0f);
  EXPECT_NEAR(viscous->Interpolate(1.0f), 1.0f, 1e-6f);
  // The curve's two pieces meet at x = 1/8: below, x - (1 - e^-x) of 8x.
  EXPECT_NEAR(libvint::TndViscousFluid(0.125f), 1.0f - (1.0f - std::exp(-1.0f)), 1e-6f);
  EXPECT_NEAR(libvint::TndViscousFluid(0.0625f), 0.5f - (1.0f - std::exp(-0.5f)), 1e-6f);
  // Half the time covers most of the way, and the curve never goes back.
  EXPECT_GT(viscous->Interpolate(0.5f), 0.9f);
  float previous = 0.0f;
  for (int i = 1; i <= 100; ++i) {
    const float value = viscous->Interpolate(static_cast<float>(i) / 100.0f);
    EXPECT_GE(value, previous) << i;
    previous = value;
  }
}

}  // namespace
