#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/gpu/rgba_image.h"
#include "tests/libvint/render/driver_test_support.h"

// A picture of four one-texel stripes (red, green, blue, white) 32 units
// wide, turned about its vertical middle line so that its right half comes
// nearer, and seen by a pinhole camera standing `distance` in front of its
// middle, which shows at screen x 32 where one unit at that distance is one
// pixel. The tests of perspective drawing compute from it where each
// stripe must show.
namespace turned_stripes {

inline const SPixel kStripes[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
constexpr double kHalfWidth = 16.0;
constexpr double kMiddleX = 32.0;

// The texels, left to right, as RGBA bytes.
inline std::vector<uint8_t> Pixels() {
  std::vector<uint8_t> pixels;
  for (const SPixel& stripe : kStripes) {
    pixels.insert(pixels.end(), {stripe.r, stripe.g, stripe.b, 255});
  }
  return pixels;
}

// The picture's own x (from its middle) that shows at screen x: a point at
// X lies at (X cos, -X sin) across and along the view, so it shows at
// 32 + X cos d / (d - X sin); solved for X.
inline double LocalXAt(double screenX, double degrees, double distance) {
  const double c = std::cos(degrees * std::numbers::pi / 180.0);
  const double s = std::sin(degrees * std::numbers::pi / 180.0);
  const double offset = screenX - kMiddleX;
  return offset * distance / (c * distance + offset * s);
}

// Expects each pixel of row y from firstX to lastX to show the stripe the
// camera sees at its centre, skipping pixels within a tenth of a texel of
// a stripe edge (they could go either way); answers how many it checked.
inline int32_t CheckRow(const platform::gpu::SRgbaImage& image, int32_t y, int32_t firstX, int32_t lastX,
                        double degrees, double distance) {
  int32_t checked = 0;
  for (int32_t x = firstX; x <= lastX; ++x) {
    const double local = LocalXAt(x + 0.5, degrees, distance);
    const double u = (local + kHalfWidth) / (2.0 * kHalfWidth) * 4.0;
    if (std::abs(u - std::round(u)) < 0.1) continue;
    const auto stripe = static_cast<int32_t>(std::floor(u));
    if (stripe < 0 || stripe > 3) {
      ADD_FAILURE() << "x " << x << " lies off the picture (u " << u << ")";
      continue;
    }
    EXPECT_EQ(PixelAt(image, x, y), kStripes[stripe]) << "x " << x << " u " << u;
    ++checked;
  }
  return checked;
}

}  // namespace turned_stripes
