#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/internal/texel_span.h"
#include "platform/gpu/texture.h"

namespace platform::gpu {
namespace {

constexpr int64_t kTexel = int64_t{1} << 32;

// Noise with every seventh byte 0 or 255, so that opaque and clear texels
// and the ends of the channel range all occur.
std::shared_ptr<const STextureImage> NoiseImage(int32_t width, int32_t height, ETextureFormat format, uint32_t seed) {
  const size_t bytes =
      static_cast<size_t>(width) * static_cast<size_t>(height) * (format == ETextureFormat::A8 ? 1 : 4);
  std::vector<uint8_t> pixels(bytes);
  for (size_t i = 0; i < bytes; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    pixels[i] = static_cast<uint8_t>(i % 7 == 3 ? ((seed >> 7) & 1) * 255 : seed >> 24);
  }
  return CTexture::Create(width, height, format, pixels.data())->GetImage();
}

// A walk from texel coordinate (x, y) (texels, centres at .5) by (dx, dy) texels a pixel.
STexelWalk WalkOf(double x, double y, double dx, double dy) {
  const auto fixed = [](double texels) { return static_cast<int64_t>((texels - 0.5) * static_cast<double>(kTexel)); };
  return {fixed(x), fixed(y), static_cast<int64_t>(dx * static_cast<double>(kTexel)),
          static_cast<int64_t>(dy * static_cast<double>(kTexel))};
}

void ExpectVectorMatchesScalar(const STextureImage& image, const STexelWalk& walk, const SModulation& modulation,
                               uint32_t count) {
  for (const ETextureFilter filter : {ETextureFilter::Bilinear, ETextureFilter::Nearest}) {
    std::vector<uint8_t> vector(static_cast<size_t>(count) * 4, 0xcd);
    std::vector<uint8_t> scalar(static_cast<size_t>(count) * 4, 0x5a);
    SampleTexelSpan(image, filter, walk, modulation, count, vector.data());
    SampleTexelSpanScalar(image, filter, walk, modulation, count, scalar.data());
    for (uint32_t i = 0; i < count; ++i) {
      ASSERT_EQ(std::vector<uint8_t>(vector.begin() + i * 4, vector.begin() + i * 4 + 4),
                std::vector<uint8_t>(scalar.begin() + i * 4, scalar.begin() + i * 4 + 4))
          << "pixel " << i << " of " << count << ", filter " << static_cast<int>(filter);
    }
  }
}

struct SWalkCase {
  const char* name;
  int32_t width;
  int32_t height;
  double x, y, dx, dy;
  uint32_t count;
};

// Row walks (the vector loop's: a texel or less per pixel along one row)
// and every other kind, inside the image and over its edges.
const SWalkCase kWalkCases[] = {
    {"one texel a pixel on the centres", 40, 9, 3.5, 4.5, 1, 0, 30},
    {"one texel a pixel between the centres", 40, 9, 3.0, 4.0, 1, 0, 41},
    {"one texel a pixel from left of the image", 40, 9, -2.5, 4.5, 1, 0, 45},
    {"scaled up twice", 40, 9, 0.25, 2.3, 0.5, 0, 70},
    {"scaled up by an odd factor", 97, 5, 1.1, 1.9, 0.37, 0, 200},
    {"scaled up from left of the image to right of it", 23, 6, -4.2, 3.1, 0.29, 0, 120},
    {"backwards row", 64, 4, 60.2, 1.7, -0.61, 0, 90},
    {"on the last row", 30, 6, 2.0, 5.9, 0.5, 0, 40},
    {"longer than a piece", 700, 3, 0.7, 1.2, 0.93, 0, 700},
    {"odd count over the piece end", 300, 3, 0.6, 1.4, 1.0, 0, 259},
    {"shorter than the vector loop's start", 20, 4, 2.2, 1.6, 0.5, 0, 7},
    {"one texel wide", 1, 5, 0.5, 2.2, 0.3, 0, 12},
    {"two texels wide", 2, 2, 0.2, 0.8, 0.1, 0, 17},
    {"scaled down", 200, 5, 0.3, 2.5, 1.7, 0, 100},
    {"diagonal", 60, 60, 1.3, 2.7, 0.8, 0.45, 60},
    {"column", 5, 90, 2.6, 0.1, 0, 0.9, 80},
    {"row drifting off its row", 80, 8, 1.0, 3.5, 0.9, 0.003, 80},
};

TEST(GpuTexelSpan, VectorLoopsGiveTheScalarBytesOverTheCaseTable) {
  SModulation tinted;
  ASSERT_TRUE(SModulation::FromColour(0.8f, 0.3f, 1.0f, 0.55f, &tinted));
  SModulation clear;
  ASSERT_TRUE(SModulation::FromColour(0.0f, 0.0f, 0.0f, 0.0f, &clear));
  const SModulation identity;
  for (const ETextureFormat format : {ETextureFormat::RGBA8, ETextureFormat::A8}) {
    for (const SWalkCase& c : kWalkCases) {
      SCOPED_TRACE(testing::Message() << c.name << ", format " << static_cast<int>(format));
      const auto image = NoiseImage(c.width, c.height, format, 2463534242u);
      for (const SModulation& modulation : {identity, tinted, clear}) {
        ExpectVectorMatchesScalar(*image, WalkOf(c.x, c.y, c.dx, c.dy), modulation, c.count);
      }
    }
  }
}

TEST(GpuTexelSpan, VectorLoopsGiveTheScalarBytesOnRandomWalks) {
  uint32_t seed = 88172645u;
  const auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  const auto unit = [&] { return static_cast<double>(next() % 100000) / 100000.0; };
  for (int round = 0; round < 400; ++round) {
    const auto width = static_cast<int32_t>(1 + next() % 300);
    const auto height = static_cast<int32_t>(1 + next() % 6);
    const auto image = NoiseImage(width, height, ETextureFormat::RGBA8, next() | 1u);
    // Mostly row walks of a texel or less a pixel, some steeper or turned.
    const double dx = (unit() * 2.0 - 1.0) * (round % 5 == 0 ? 3.0 : 1.0);
    const double dy = round % 7 == 0 ? unit() * 0.1 : 0.0;
    const double x = unit() * (width + 8) - 4;
    const double y = unit() * (height + 2) - 1;
    SModulation modulation;
    if (round % 3 == 0) {
      ASSERT_TRUE(SModulation::FromColour(static_cast<float>(unit()), static_cast<float>(unit()),
                                          static_cast<float>(unit()), round % 2 ? 1.0f : 0.0f, &modulation));
    }
    const auto count = static_cast<uint32_t>(1 + next() % 520);
    SCOPED_TRACE(testing::Message() << "round " << round << ": " << width << " x " << height << " from (" << x << ", "
                                    << y << ") by (" << dx << ", " << dy << "), " << count << " pixels");
    ExpectVectorMatchesScalar(*image, WalkOf(x, y, dx, dy), modulation, count);
  }
}

}  // namespace
}  // namespace platform::gpu
