#include "platform/spine/curve.h"

#include <gtest/gtest.h>

namespace {

using platform::spine::ECurveKind;
using platform::spine::SCurve;
using platform::spine::TndCurveValue;

TEST(SpineCurve, LinearSteppedAndBezierBetweenTwoKeys) {
  const SCurve linear;
  const SCurve stepped{ECurveKind::kStepped};
  // Control points on the straight line make the Bezier curve linear.
  const SCurve straight{ECurveKind::kBezier, 2.0f / 3, 20.0f, 4.0f / 3, 30.0f};
  // Ease in and out on [0, 1] x [0, 1]: at s = 1/4 the time is
  // 1.5 s (1 - s) + s^3 = 0.296875 and the value 3 (1 - s) s^2 + s^3 = 0.15625.
  const SCurve ease{ECurveKind::kBezier, 0.5f, 0.0f, 0.5f, 1.0f};
  struct SCase {
    const SCurve* curve;
    float t0, v0, t1, v1, t, expected;
  } cases[] = {
      {&linear, 0, 10, 2, 40, 0.5f, 17.5f},     {&linear, 0, 10, 2, 40, -1, 10}, {&linear, 0, 10, 2, 40, 3, 40},
      {&stepped, 0, 10, 2, 40, 1.99f, 10},      {&stepped, 0, 10, 2, 40, 2, 40}, {&straight, 0, 10, 2, 40, 0.5f, 17.5f},
      {&ease, 0, 0, 1, 1, 0.296875f, 0.15625f}, {&ease, 0, 0, 1, 1, 0.5f, 0.5f}, {&linear, 1, 5, 1, 9, 1, 9},
  };
  for (const SCase& c : cases) {
    EXPECT_NEAR(TndCurveValue(c.t0, c.v0, c.t1, c.v1, *c.curve, c.t), c.expected, 1e-4)
        << static_cast<int>(c.curve->kind) << " at " << c.t;
  }
}

}  // namespace
