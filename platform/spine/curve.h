#pragma once

#include <cstdint>

namespace platform::spine {

enum class ECurveKind : uint8_t { kLinear, kStepped, kBezier };

// How a timeline's value moves from one key to the next; a Bezier curve's
// two control points are in the keys' own time and value units.
struct SCurve {
  ECurveKind kind = ECurveKind::kLinear;
  float cx1 = 0.0f;
  float cy1 = 0.0f;
  float cx2 = 0.0f;
  float cy2 = 0.0f;
  bool operator==(const SCurve&) const = default;
};

// The value at time t between the key (t0, v0) and the next key (t1, v1);
// v0 before t0 and v1 from t1 on (also when the keys share their time).
float TndCurveValue(float t0, float v0, float t1, float v1, const SCurve& curve, float t);

}  // namespace platform::spine
