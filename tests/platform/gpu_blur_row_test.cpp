#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/gpu/builtin_programs.h"
#include "platform/gpu/float_conversion.h"
#include "platform/gpu/internal/blur_row.h"
#include "platform/gpu/internal/texture_sampler.h"
#include "platform/gpu/texture.h"

namespace platform::gpu {
namespace {

CTextureSampler NoiseSamplerWithExtremes(int32_t width, int32_t height, ETextureFormat format, ETextureFilter filter) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height * (format == ETextureFormat::A8 ? 1 : 4)));
  uint32_t seed = 2463534242u;
  for (size_t i = 0; i < pixels.size(); ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    pixels[i] = static_cast<uint8_t>(i % 5 == 2 ? ((seed >> 3) & 1) * 255 : seed >> 24);
  }
  CTextureSampler sampler;
  sampler.Bind(CTexture::Create(width, height, format, pixels.data())->GetImage(), {filter});
  return sampler;
}

// The scalar form: each pixel's coordinates as the device interpolates them,
// BlurFilterPixel there, each component through ToUnorm8.
std::vector<uint8_t> ReferenceRow(float startU, float startV, float stepU, float stepV, uint32_t count,
                                  const SBlurBuffer& blur, const ITextureSlot* texture) {
  std::vector<uint8_t> out;
  for (uint32_t i = 0; i < count; ++i) {
    const auto at = static_cast<float>(i);
    const SFloat4 colour = BlurFilterPixel({{}, {startU + stepU * at, startV + stepV * at}}, blur, texture);
    out.insert(out.end(), {ToUnorm8(colour.x), ToUnorm8(colour.y), ToUnorm8(colour.z), ToUnorm8(colour.w)});
  }
  return out;
}

struct SRowCase {
  const char* name;
  SFloat4 weights;
  SFloat4 texelOffsets;  // inner x, y and outer x, y in texels
  double startTexel;     // the first pixel's u, in texels
  double rowTexel;       // v, in texels
  double stepTexels;     // u per pixel, in texels
  uint32_t count;
};

constexpr SFloat4 kGauss{0.4026f, 0.2442f, 0.0545f, 0.0f};
const float kNan = std::numeric_limits<float>::quiet_NaN();

// Whole-texel rows (the vector loop's) with taps over both edges, sums at
// and beyond 1, negative weights, rows above, below and on the edge, rows
// that step over texels or repeat them (read apart, not side by side), and
// rows the vector loop leaves to the scalar form.
const SRowCase kRowCases[] = {
    {"across on the texel centres", kGauss, {1, 0, 2, 0}, 0.5, 3.5, 1, 61},
    {"down on the texel centres", kGauss, {0, 1, 0, 2}, 0.5, 0.5, 1, 61},
    {"two texels a tap", kGauss, {2, 0, 4, 0}, 0.5, 5.5, 1, 61},
    {"sums past one", {0.9f, 0.6f, 0.5f, 0}, {1, 0, 2, 0}, 0.5, 2.5, 1, 61},
    {"negative weights", {1.2f, -0.3f, 0.2f, 0}, {1, 0, 2, 0}, 0.5, 2.5, 1, 61},
    {"starting left of the picture", kGauss, {1, 0, 2, 0}, -6.5, 1.5, 1, 40},
    {"running past the right", kGauss, {1, 0, 2, 0}, 40.5, 1.5, 1, 40},
    {"above the picture", kGauss, {0, 1, 0, 2}, 0.5, -1.5, 1, 30},
    {"below the picture", kGauss, {0, 1, 0, 2}, 0.5, 9.5, 1, 30},
    {"on the last row", kGauss, {0, 1, 0, 2}, 0.5, 8.5, 1, 30},
    {"odd count", kGauss, {1, 0, 2, 0}, 0.5, 4.5, 1, 7},
    {"one vector and a remainder", kGauss, {1, 0, 2, 0}, 0.5, 4.5, 1, 13},
    {"off the texel centres across", kGauss, {0.6f, 0, 1.2f, 0}, 0.5, 4.5, 1, 45},
    {"off the centres along the row", kGauss, {1, 0, 2, 0}, 0.3, 4.5, 0.7, 45},
    {"two texels a pixel across", kGauss, {1, 0, 2, 0}, 0.5, 3.5, 2, 30},
    {"two texels a pixel down", kGauss, {0, 1, 0, 2}, 0.5, 3.5, 2, 30},
    {"half a texel a pixel", kGauss, {1, 0, 2, 0}, 0.5, 3.5, 0.5, 120},
    {"one weight for every tap", {0.2f, 0.2f, 0.2f, 0}, {1, 0, 2, 0}, 0.5, 3.5, 1, 61},
    {"taps past both edges at once", kGauss, {30, 0, 60, 0}, 0.5, 3.5, 1, 61},
    {"no offsets", kGauss, {0, 0, 0, 0}, 0.5, 4.5, 1, 20},
    {"NaN offset", kGauss, {kNan, 0, 2, 0}, 0.5, 4.5, 1, 20},
};

TEST(GpuBlurRow, GivesThePixelFunctionsBytes) {
  constexpr int32_t kWidth = 53;
  constexpr int32_t kHeight = 9;
  const CTextureSampler bilinear =
      NoiseSamplerWithExtremes(kWidth, kHeight, ETextureFormat::RGBA8, ETextureFilter::Bilinear);
  const CTextureSampler nearest =
      NoiseSamplerWithExtremes(kWidth, kHeight, ETextureFormat::RGBA8, ETextureFilter::Nearest);
  const CTextureSampler alpha = NoiseSamplerWithExtremes(kWidth, kHeight, ETextureFormat::A8, ETextureFilter::Bilinear);
  const ITextureSlot* const textures[] = {&bilinear, &nearest, &alpha, nullptr};
  for (const SRowCase& c : kRowCases) {
    SCOPED_TRACE(c.name);
    const SBlurBuffer blur{
        c.weights,
        {c.texelOffsets.x / kWidth, c.texelOffsets.y / kHeight, c.texelOffsets.z / kWidth, c.texelOffsets.w / kHeight}};
    const auto startU = static_cast<float>(c.startTexel / kWidth);
    const auto startV = static_cast<float>(c.rowTexel / kHeight);
    const auto stepU = static_cast<float>(c.stepTexels / kWidth);
    for (size_t t = 0; t < std::size(textures); ++t) {
      SCOPED_TRACE(testing::Message() << "texture " << t);
      std::vector<uint8_t> row(static_cast<size_t>(c.count) * 4, 0xee);
      BlurRowToRgba8(startU, startV, stepU, 0.0f, c.count, blur, textures[t], row.data());
      EXPECT_EQ(row, ReferenceRow(startU, startV, stepU, 0.0f, c.count, blur, textures[t]));
    }
  }
}

// Rows of a pass share where their taps fall, kept from one row to the
// next: rows of other pictures at the same start and step (one of another
// width among them) still read their own texels and edges.
TEST(GpuBlurRow, RowsOfOtherPicturesAtTheSameStartAndStepReadTheirOwnTexels) {
  const CTextureSampler first = NoiseSamplerWithExtremes(53, 9, ETextureFormat::RGBA8, ETextureFilter::Bilinear);
  const CTextureSampler second = NoiseSamplerWithExtremes(53, 12, ETextureFormat::RGBA8, ETextureFilter::Bilinear);
  const CTextureSampler wider = NoiseSamplerWithExtremes(61, 9, ETextureFormat::RGBA8, ETextureFilter::Bilinear);
  const ITextureSlot* const textures[] = {&first, &second, &wider, &first, &second};
  const SBlurBuffer blur{kGauss, {1.0f / 53, 0, 2.0f / 53, 0}};
  const float startU = -1.5f / 53;
  const float stepU = 1.0f / 53;
  for (size_t t = 0; t < std::size(textures); ++t) {
    for (const double rowTexel : {0.5, 4.5, 8.5}) {
      SCOPED_TRACE(testing::Message() << "texture " << t << ", row " << rowTexel);
      const auto v = static_cast<float>(rowTexel / 9);
      std::vector<uint8_t> row(56 * 4, 0xee);
      BlurRowToRgba8(startU, v, stepU, 0.0f, 56, blur, textures[t], row.data());
      EXPECT_EQ(row, ReferenceRow(startU, v, stepU, 0.0f, 56, blur, textures[t]));
    }
  }
}

// A row at v = -0 or 0 with a -0 or 0 step (its taps test and read alike),
// and one that moves along v, which the vector loop does not take.
TEST(GpuBlurRow, KeepsTheEdgeRulesOnSignedZerosAndSlantedRows) {
  const CTextureSampler texture = NoiseSamplerWithExtremes(16, 4, ETextureFormat::RGBA8, ETextureFilter::Bilinear);
  const SBlurBuffer blur{kGauss, {0, 0, 0, 0}};
  for (const float v : {0.0f, -0.0f}) {
    for (const float stepV : {0.0f, -0.0f, 0.01f}) {
      SCOPED_TRACE(testing::Message() << "v " << v << ", step " << stepV);
      std::vector<uint8_t> row(16 * 4);
      BlurRowToRgba8(0.5f / 16, v, 1.0f / 16, stepV, 16, blur, &texture, row.data());
      EXPECT_EQ(row, ReferenceRow(0.5f / 16, v, 1.0f / 16, stepV, 16, blur, &texture));
    }
  }
}

}  // namespace
}  // namespace platform::gpu
