#include "platform/spine/curve.h"

namespace platform::spine {

namespace {

double Bezier(double p0, double p1, double p2, double p3, double s) {
  const double r = 1.0 - s;
  return r * r * r * p0 + 3.0 * r * r * s * p1 + 3.0 * r * s * s * p2 + s * s * s * p3;
}

}  // namespace

float TndCurveValue(float t0, float v0, float t1, float v1, const SCurve& curve, float t) {
  if (!(t < t1)) return v1;
  if (!(t > t0)) return v0;
  switch (curve.kind) {
    case ECurveKind::kStepped:
      return v0;
    case ECurveKind::kLinear:
      return static_cast<float>(v0 + (static_cast<double>(v1) - v0) * (t - t0) / (static_cast<double>(t1) - t0));
    case ECurveKind::kBezier:
      break;
  }
  // The curve's parameter for the time, by halving: the time grows with
  // the parameter while the control points stay within the keys' times,
  // and halving stays bounded even when an editor let them out.
  double low = 0.0;
  double high = 1.0;
  for (int32_t i = 0; i < 48; ++i) {
    const double middle = (low + high) / 2.0;
    if (Bezier(t0, curve.cx1, curve.cx2, t1, middle) < t) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return static_cast<float>(Bezier(v0, curve.cy1, curve.cy2, v1, (low + high) / 2.0));
}

}  // namespace platform::spine
