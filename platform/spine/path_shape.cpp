#include "platform/spine/path_shape.h"

#include <algorithm>
#include <cmath>

namespace platform::spine {

namespace {

// Straight pieces each curve is measured by: on a quarter circle they fall
// short of its length by about a ten-thousandth.
constexpr size_t kSamples = 32;
constexpr double kTiny = 1e-9;

double Cubic(const double p[4], double t) {
  const double u = 1.0 - t;
  return u * u * u * p[0] + 3.0 * u * u * t * p[1] + 3.0 * u * t * t * p[2] + t * t * t * p[3];
}

double Slope(const double p[4], double t) {
  const double u = 1.0 - t;
  return 3.0 * u * u * (p[1] - p[0]) + 6.0 * u * t * (p[2] - p[1]) + 3.0 * t * t * (p[3] - p[2]);
}

bool Increasing(const std::vector<double>& ends) {
  double last = 0.0;
  for (const double end : ends) {
    if (!std::isfinite(end) || end < last) return false;
    last = end;
  }
  return true;
}

}  // namespace

bool CPathShape::Build(const SAttachment& path, const std::vector<float>& world) {
  m_curves.clear();
  m_ends.clear();
  m_samples.clear();
  m_closed = path.closed;
  const size_t vertices = world.size() / 2 / 3 * 3;
  const size_t knots = vertices / 3;
  const size_t count = m_closed ? knots : (knots > 0 ? knots - 1 : 0);
  if (count == 0) return false;
  for (size_t i = 0; i < count; ++i) {
    SBezier curve{};
    // Knot i, its outgoing handle, the next knot's incoming handle, the next knot.
    for (size_t k = 0; k < 4; ++k) {
      const size_t at = (i * 3 + 1 + k) % vertices;
      curve.x[k] = world[at * 2];
      curve.y[k] = world[at * 2 + 1];
    }
    m_curves.push_back(curve);
  }
  if (!path.constantSpeed && path.lengths.size() >= count) {
    m_ends.assign(path.lengths.begin(), path.lengths.begin() + static_cast<std::ptrdiff_t>(count));
    if (Increasing(m_ends)) return true;
    m_ends.clear();
  }
  // Measured: also the fallback for stored lengths that cannot be right.
  double total = 0.0;
  m_samples.reserve(count * (kSamples + 1));
  for (const SBezier& curve : m_curves) {
    double length = 0.0;
    double lastX = curve.x[0], lastY = curve.y[0];
    m_samples.push_back(0.0);
    for (size_t j = 1; j <= kSamples; ++j) {
      const double t = static_cast<double>(j) / kSamples;
      const double x = Cubic(curve.x, t), y = Cubic(curve.y, t);
      length += std::hypot(x - lastX, y - lastY);
      lastX = x;
      lastY = y;
      m_samples.push_back(length);
    }
    total += length;
    m_ends.push_back(total);
  }
  return true;
}

SPathPoint CPathShape::At(double distance) const {
  const double total = GetLength();
  if (m_curves.empty()) return {};
  if (m_closed) {
    if (total <= kTiny) return OnCurve(0, 0.0);
    distance = std::fmod(distance, total);
    if (distance < 0.0) distance += total;
  } else if (distance < 0.0) {
    return PastStart(distance);
  } else if (distance > total) {
    return PastEnd(distance - total);
  }
  const size_t curve =
      std::min<size_t>(static_cast<size_t>(std::lower_bound(m_ends.begin(), m_ends.end(), distance) - m_ends.begin()),
                       m_ends.size() - 1);
  const double start = curve > 0 ? m_ends[curve - 1] : 0.0;
  const double span = m_ends[curve] - start;
  if (!m_samples.empty()) return OnCurve(curve, ParameterAt(curve, distance - start));
  return OnCurve(curve, span > kTiny ? std::clamp((distance - start) / span, 0.0, 1.0) : 0.0);
}

double CPathShape::ParameterAt(size_t curve, double length) const {
  const auto first = m_samples.begin() + static_cast<std::ptrdiff_t>(curve * (kSamples + 1));
  const auto last = first + static_cast<std::ptrdiff_t>(kSamples);
  const auto after = std::upper_bound(first, last, length);
  if (after == first) return 0.0;
  if (after > last) return 1.0;
  // Within the sample's piece the curve is close to straight: the place
  // whose distance from the piece's start is what is left.
  const SBezier& b = m_curves[curve];
  const double step = 1.0 / kSamples;
  double low = static_cast<double>(after - first - 1) * step;
  double high = low + step;
  const double startX = Cubic(b.x, low), startY = Cubic(b.y, low);
  const double left = length - *(after - 1);
  for (int i = 0; i < 30; ++i) {
    const double middle = (low + high) / 2.0;
    if (std::hypot(Cubic(b.x, middle) - startX, Cubic(b.y, middle) - startY) < left) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return (low + high) / 2.0;
}

SPathPoint CPathShape::OnCurve(size_t curve, double t) const {
  const SBezier& b = m_curves[curve];
  double dx = Slope(b.x, t), dy = Slope(b.y, t);
  // A handle on its knot gives no slope there: the curve leaves towards
  // the other handle.
  if (std::hypot(dx, dy) < kTiny) {
    dx = t < 0.5 ? b.x[2] - b.x[0] : b.x[3] - b.x[1];
    dy = t < 0.5 ? b.y[2] - b.y[0] : b.y[3] - b.y[1];
  }
  if (std::hypot(dx, dy) < kTiny) {
    dx = b.x[3] - b.x[0];
    dy = b.y[3] - b.y[0];
  }
  return {Cubic(b.x, t), Cubic(b.y, t), std::atan2(dy, dx)};
}

SPathPoint CPathShape::PastStart(double distance) const {
  SPathPoint point = OnCurve(0, 0.0);
  point.x += std::cos(point.angle) * distance;
  point.y += std::sin(point.angle) * distance;
  return point;
}

SPathPoint CPathShape::PastEnd(double distance) const {
  SPathPoint point = OnCurve(m_curves.size() - 1, 1.0);
  point.x += std::cos(point.angle) * distance;
  point.y += std::sin(point.angle) * distance;
  return point;
}

}  // namespace platform::spine
