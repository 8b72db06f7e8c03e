#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "libvint/animation/tween.h"

namespace {

using libvint::CTween;

struct SGolden {
  const char* name;
  // At t = 0.1, 0.25, 0.5 and 0.75.
  std::array<double, 4> values;
};

// Computed apart from this code from the easing formulas in double
// precision (single-precision constants widened) with the C library's pow,
// sin and cos.
const SGolden kGoldenValues[] = {
    {"linear", {0.1, 0.25, 0.5, 0.75}},
    {"easeIn", {0.0010000000000000002, 0.015625, 0.125, 0.421875}},
    {"easeOut", {0.2709999999999999, 0.578125, 0.875, 0.984375}},
    {"easeInOut", {0.004000000000000001, 0.0625, 0.5, 0.9375}},
    {"easeOutIn", {0.24399999999999994, 0.4375, 0.5, 0.5625}},
    {"easeInBack", {-0.0143142204284668, -0.0641365647315979, -0.08769750595092773, 0.1825903058052063}},
    {"easeOutBack", {0.4088279800000001, 0.8174096875000001, 1.0876975, 1.0641365625}},
    {"easeInOutBack", {-0.023225280761718755, -0.04384875297546387, 0.5000000000000001, 1.04384875}},
    {"easeOutInBack", {0.35290111999999996, 0.54384875, 0.5, 0.45615124702453613}},
    {"easeInElastic", {0.001953124999999452, -0.0055242717280188265, -0.015625011261546844, 0.08838831579584813}},
    {"easeOutElastic", {1.249999963963045, 0.9116116842041518, 1.0156250112615468, 1.0055242717280188}},
    {"easeInOutElastic", {-0.0009765636261546014, -0.007812505630773422, 0.5, 1.0078125056307734}},
    {"easeOutInElastic", {0.5625000180184763, 0.5078125056307734, 0.5, 0.4921874943692266}},
    {"easeInBounce", {0.01187500000000008, 0.02734375, 0.234375, 0.52734375}},
    {"easeOutBounce", {0.07562500000000001, 0.47265625, 0.765625, 0.97265625}},
    {"easeInOutBounce", {0.030000000000000027, 0.1171875, 0.5, 0.8828125}},
    {"easeOutInBounce", {0.15125000000000002, 0.3828125, 0.5, 0.6171875}},
    {"easeInCubic", {0.0010000000000000002, 0.015625, 0.125, 0.421875}},
    {"easeOutCubic", {0.2709999999999999, 0.578125, 0.875, 0.984375}},
    {"easeInOutCubic", {0.004000000000000001, 0.0625, 0.5, 0.9375}},
    {"easeInOutSine", {0.024471741852423234, 0.1464466094067262, 0.49999999999999994, 0.8535533905932737}},
    {"easeInQuint", {1.0000000000000004e-05, 0.0009765625, 0.03125, 0.2373046875}},
    {"easeOutQuint", {0.4095099999999998, 0.7626953125, 0.96875, 0.9990234375}},
    {"easeInOutQuint", {0.00016000000000000007, 0.015625, 0.5, 0.984375}},
};

TEST(CTweenTransitionsTest, EveryNamedEasingMatchesItsGoldenValuesAndIsExactAtBothEnds) {
  constexpr std::array<double, 4> kTimes = {0.1, 0.25, 0.5, 0.75};
  for (const SGolden& golden : kGoldenValues) {
    const CTween::TEasing& easing = CTween::GetTransitionSlot(golden.name);
    ASSERT_TRUE(easing) << golden.name;
    EXPECT_EQ(easing(0.0), 0.0) << golden.name;
    EXPECT_EQ(easing(1.0), 1.0) << golden.name;
    for (size_t i = 0; i < kTimes.size(); ++i) {
      EXPECT_DOUBLE_EQ(easing(kTimes[i]), golden.values[i]) << golden.name << " at " << kTimes[i];
    }
  }
}

TEST(CTweenTransitionsTest, BackEasingsDipAndOvershootByATenth) {
  const CTween::TEasing& in = CTween::GetTransitionSlot("easeInBack");
  const CTween::TEasing& out = CTween::GetTransitionSlot("easeOutBack");
  double lowest = 1.0;
  double highest = 0.0;
  for (int i = 0; i <= 1000; ++i) {
    lowest = std::min(lowest, in(i / 1000.0));
    highest = std::max(highest, out(i / 1000.0));
  }
  EXPECT_NEAR(lowest, -0.1, 1e-4);
  EXPECT_NEAR(highest, 1.1, 1e-4);
}

TEST(CTweenTransitionsTest, CombinedEasingTakesItsSecondHalfAtTheMiddle) {
  // 0.5 × B(0) + 0.5 for each combination, whatever A gives near 1.
  for (const char* name : {"easeInOutElastic", "easeOutInBounce", "easeInOutCubic"}) {
    EXPECT_EQ(CTween::GetTransitionSlot(name)(0.5), 0.5) << name;
  }
  EXPECT_EQ(CTween::GetTransitionSlot("easeOutInBack")(0.5), 0.5);
}

TEST(CTweenTransitionsTest, NamesAreCaseSensitiveAndUnknownOnesGiveNoEasing) {
  for (const char* name : {"Linear", "easein", "easeInOut ", "", "viscousFluid"}) {
    EXPECT_FALSE(CTween::GetTransitionSlot(name)) << name;
  }
}

TEST(CTweenTransitionsTest, FirstUseFromManyThreadsFillsTheRegistryOnce) {
  std::vector<const CTween::TEasing*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] {
      CTween::RegisterTransitions();
      seen[i] = &CTween::GetTransitionSlot("easeOutBounce");
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const CTween::TEasing* easing : seen) EXPECT_EQ(easing, seen.front());
  ASSERT_TRUE(*seen.front());
  EXPECT_EQ((*seen.front())(1.0), 1.0);
}

}  // namespace
