#pragma once

#include <vector>

#include "platform/spine/attachment.h"

namespace platform::spine {

// A place on a path: world position and the direction the path runs
// there, in radians counter-clockwise from the world x axis.
struct SPathPoint {
  double x = 0.0;
  double y = 0.0;
  double angle = 0.0;
};

// The curves of a path attachment in world space, measured so that places
// can be found by their distance from the path's start. Built per pose by
// the skeleton that owns it, on that skeleton's thread.
//   CPathShape shape;
//   if (shape.Build(attachment, worldVertices)) point = shape.At(shape.GetLength() / 2);
class CPathShape {
 public:
  // The world vertices hold, per knot, its incoming handle, the knot and
  // its outgoing handle. A closed path joins its last knot to its first.
  // A constant-speed path is measured on the world curves, so that equal
  // distances are equal lengths; the others take the attachment's stored
  // lengths (at the end of each curve) and map each curve's share of a
  // distance straight to the curve's parameter. False without a curve.
  bool Build(const SAttachment& path, const std::vector<float>& world);

  double GetLength() const { return m_ends.empty() ? 0.0 : m_ends.back(); }
  // Distances wrap around a closed path; an open one runs on straight past
  // its ends, along the direction it has there.
  SPathPoint At(double distance) const;

 private:
  struct SBezier {
    double x[4];
    double y[4];
  };

  SPathPoint OnCurve(size_t curve, double t) const;
  // The curve's parameter at the length from its start.
  double ParameterAt(size_t curve, double length) const;
  SPathPoint PastStart(double distance) const;
  SPathPoint PastEnd(double distance) const;

  std::vector<SBezier> m_curves;
  // The distance from the start to the end of each curve.
  std::vector<double> m_ends;
  // Constant speed: per curve, the length from its start to each sample.
  std::vector<double> m_samples;
  bool m_closed = false;
};

}  // namespace platform::spine
