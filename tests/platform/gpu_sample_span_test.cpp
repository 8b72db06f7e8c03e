#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "platform/gpu/builtin_cpu_programs.h"
#include "platform/gpu/builtin_programs.h"
#include "platform/gpu/cpu_program_table.h"
#include "platform/gpu/internal/texture_sampler.h"
#include "platform/gpu/texture.h"
#include "tests/platform/gpu_draw_fixture.h"
#include "tests/platform/gpu_test_texture.h"
#include "tests/support/noise_pixels.h"

namespace platform::gpu {
namespace {

bool SameBits(const SFloat4& a, const SFloat4& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

CTextureSampler NoiseSampler(int32_t width, int32_t height, ETextureFormat format, ETextureFilter filter) {
  const std::vector<uint8_t> pixels =
      pixeltest::NoisePixels(static_cast<size_t>(width * height * (format == ETextureFormat::A8 ? 1 : 4)), 2463534242u);
  CTextureSampler sampler;
  sampler.Bind(CTexture::Create(width, height, format, pixels.data())->GetImage(), {filter});
  return sampler;
}

// The coordinate whose filter footprint starts at `fixed` (texels times 256) on a side.
float CoordinateAt(double fixed, int32_t size) { return static_cast<float>((fixed + 128.0) / (256.0 * size)); }

// TexelCoordinate8 as plain float arithmetic with std::floor.
int32_t ReferenceTexelCoordinate8(float coordinate, int32_t size) {
  const float scaled = coordinate * static_cast<float>(size) * 256.0f - 128.0f;
  if (std::isnan(scaled)) return 0;
  constexpr float kLimit = 1073741824.0f;
  return static_cast<int32_t>(std::floor(std::clamp(scaled, -kLimit, kLimit) + 0.5f));
}

TEST(GpuSampleSpan, TexelCoordinatesRoundLikeFloorOfTheClampedValue) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> coordinates = {0.0f,
                                    -0.0f,
                                    1.0f,
                                    -1.0f,
                                    inf,
                                    -inf,
                                    std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::denorm_min(),
                                    -std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::max(),
                                    -std::numeric_limits<float>::max(),
                                    1e-30f,
                                    -1e-30f};
  // Whole and half sub-texel steps and their float neighbours, on both sides of 0.
  for (int32_t step = -2000; step <= 2000; ++step) {
    const float at = (static_cast<float>(step) * 0.5f + 128.0f) / (256.0f * 7.0f);
    coordinates.insert(coordinates.end(), {at, std::nextafter(at, inf), std::nextafter(at, -inf)});
  }
  uint32_t seed = 88172645u;
  for (int i = 0; i < 20000; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    float value = 0.0f;
    std::memcpy(&value, &seed, sizeof(value));
    coordinates.push_back(value);
  }
  for (const int32_t size : {1, 7, 512, 16384}) {
    for (const float coordinate : coordinates) {
      ASSERT_EQ(TexelCoordinate8(coordinate, size), ReferenceTexelCoordinate8(coordinate, size))
          << "coordinate " << coordinate << ", size " << size;
    }
  }
}

struct SRunCase {
  const char* name;
  int32_t width;
  int32_t height;
  double startX;  // first read, texels times 256
  double startY;
  double stepX;  // from one read to the next
  double stepY;
  uint32_t count;
};

const SRunCase kRunCases[] = {
    {"row on texel centres", 9, 5, 256, 512, 256, 0, 6},
    {"row from before the left edge to past the right", 7, 3, -768, 256, 256, 0, 14},
    {"row with fractions on both axes", 11, 4, 589, 456, 256, 0, 8},
    {"row above the image", 6, 3, 0, -482, 256, 0, 6},
    {"row half on the last one", 6, 3, 64, 522, 256, 0, 6},
    {"row below the image", 5, 3, 0, 1280, 256, 0, 5},
    {"one texel wide image", 1, 4, -247, 128, 256, 0, 4},
    {"long row on texel centres", 40, 3, 0, 256, 256, 0, 40},
    {"row longer than a run, across its end", 301, 2, -1277, 100, 256, 0, 300},
    {"column", 4, 9, 128, -256, 0, 256, 12},
    {"half-texel steps", 9, 3, 0, 0, 128, 0, 16},
    {"backwards row", 8, 2, 1792, 0, -256, 0, 8},
    {"diagonal", 8, 8, 30, 40, 256, 256, 8},
    {"steep line over many rows", 8, 40, 0, 0, 16, 256, 32},
    {"row that drifts off its row", 40, 4, 0, 384, 256, 3, 32},
};

std::vector<SFloat2> RunCoordinates(const SRunCase& c) {
  std::vector<SFloat2> uvs;
  for (uint32_t i = 0; i < c.count; ++i) {
    uvs.push_back({CoordinateAt(c.startX + c.stepX * i, c.width), CoordinateAt(c.startY + c.stepY * i, c.height)});
  }
  return uvs;
}

void ExpectSpanMatchesSamples(const CTextureSampler& sampler, const std::vector<SFloat2>& uvs) {
  std::vector<SFloat4> span(uvs.size());
  sampler.SampleSpan(uvs.data(), static_cast<uint32_t>(uvs.size()), span.data());
  for (size_t i = 0; i < uvs.size(); ++i) {
    EXPECT_TRUE(SameBits(span[i], sampler.Sample(uvs[i]))) << "read " << i;
  }
}

TEST(GpuSampleSpan, ReadsWhatSampleReadsBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<SFloat2> unusual = {{nan, 0.5f},   {0.5f, nan},  {inf, -inf},       {-1e30f, 1e30f},
                                        {-0.0f, 1.0f}, {1.0f, 0.0f}, {0.999999f, 1e-7f}};
  for (const ETextureFilter filter : {ETextureFilter::Nearest, ETextureFilter::Bilinear}) {
    for (const ETextureFormat format : {ETextureFormat::RGBA8, ETextureFormat::A8}) {
      SCOPED_TRACE(testing::Message() << "filter " << static_cast<int>(filter) << ", format "
                                      << static_cast<int>(format));
      for (const SRunCase& c : kRunCases) {
        SCOPED_TRACE(c.name);
        ExpectSpanMatchesSamples(NoiseSampler(c.width, c.height, format, filter), RunCoordinates(c));
      }
      ExpectSpanMatchesSamples(NoiseSampler(5, 3, format, filter), unusual);
    }
  }
}

TEST(GpuSampleSpan, UnboundSamplerReadsZero) {
  const CTextureSampler sampler;
  const std::vector<SFloat2> uvs = {{0.5f, 0.5f}, {0.0f, 1.0f}};
  std::vector<SFloat4> span(uvs.size(), SFloat4{1.0f, 1.0f, 1.0f, 1.0f});
  sampler.SampleSpan(uvs.data(), 2, span.data());
  for (const SFloat4& sample : span) EXPECT_TRUE(SameBits(sample, SFloat4{}));
}

constexpr SFloat4 kBlurWeights{0.4026f, 0.2442f, 0.0545f, 0.0f};

struct SBlurSpanCase {
  const char* name;
  SFloat4 offsets;  // in texels of a width x height picture
  bool alongRows;   // the pixels walk a row (else a column)
  float across;     // the row or column, in texels
};

const SBlurSpanCase kBlurSpanCases[] = {
    {"one texel across", {1, 0, 2, 0}, true, 3.5f},
    {"one texel down", {0, 1, 0, 2}, true, 0.5f},
    {"fractional steps across", {0.75f, 0, 1.5f, 0}, true, 6.5f},
    {"two texels down a column", {0, 2, 0, 4}, false, 10.5f},
    {"no offset", {0, 0, 0, 0}, true, 1.5f},
    {"off the texel centres", {1, 0, 2, 0}, true, 2.3f},
};

TEST(GpuSampleSpan, BlurSpanMatchesThePixelFunction) {
  constexpr int32_t kWidth = 13;
  constexpr int32_t kHeight = 7;
  const CTextureSampler bilinear = NoiseSampler(kWidth, kHeight, ETextureFormat::RGBA8, ETextureFilter::Bilinear);
  const CTextureSampler nearest = NoiseSampler(kWidth, kHeight, ETextureFormat::RGBA8, ETextureFilter::Nearest);
  const CTextureSampler alpha = NoiseSampler(kWidth, kHeight, ETextureFormat::A8, ETextureFilter::Bilinear);
  CTestTexture plain(kWidth, kHeight, {0.25f, 0.5f, 0.75f, 1.0f});
  plain.Set(0, 0, {1.0f, 0.0f, 0.0f, 0.5f});
  const ITextureSlot* const textures[] = {&bilinear, &nearest, &alpha, &plain, nullptr};
  for (const SBlurSpanCase& c : kBlurSpanCases) {
    SCOPED_TRACE(c.name);
    const SBlurBuffer blur{kBlurWeights,
                           {c.offsets.x / kWidth, c.offsets.y / kHeight, c.offsets.z / kWidth, c.offsets.w / kHeight}};
    // Pixel centres along the whole row or column, and a little beyond it.
    std::vector<SFloat2> uvs;
    const int32_t length = c.alongRows ? kWidth : kHeight;
    for (int32_t i = -1; i <= length; ++i) {
      const float along = (static_cast<float>(i) + 0.5f) / static_cast<float>(length);
      uvs.push_back(c.alongRows ? SFloat2{along, c.across / kHeight} : SFloat2{c.across / kWidth, along});
    }
    for (size_t t = 0; t < std::size(textures); ++t) {
      SCOPED_TRACE(testing::Message() << "texture " << t);
      std::vector<SFloat4> span(uvs.size());
      BlurFilterSpan(uvs.data(), static_cast<uint32_t>(uvs.size()), blur, textures[t], span.data());
      for (size_t i = 0; i < uvs.size(); ++i) {
        EXPECT_TRUE(SameBits(span[i], BlurFilterPixel({{}, uvs[i]}, blur, textures[t]))) << "pixel " << i;
      }
    }
  }
}

// Runs of taps on the very edges (0, -0 and 1 are inside) or with one NaN of
// either sign among them (never inside), long enough to be checked a block
// at a time.
TEST(GpuSampleSpan, BlurSpanKeepsTheEdgeRulesOfThePixelFunction) {
  const CTextureSampler texture = NoiseSampler(5, 4, ETextureFormat::RGBA8, ETextureFilter::Bilinear);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const SFloat2 edges[] = {{0.0f, 0.0f}, {-0.0f, 1.0f}, {1.0f, -0.0f}, {1.0f, 1.0f}};
  std::vector<std::vector<SFloat2>> runs(4);
  for (int i = 0; i < 37; ++i) runs[0].push_back(edges[i % 4]);
  runs[1] = runs[0];
  runs[1][5] = {0.5f, nan};
  runs[2] = runs[0];
  runs[2][33] = {nan, 0.5f};
  runs[3] = runs[0];
  runs[3][9] = {0.5f, -nan};
  for (const SFloat4 offsets : {SFloat4{}, SFloat4{0.25f, 0.0f, 0.5f, 0.0f}}) {
    const SBlurBuffer blur{kBlurWeights, offsets};
    for (size_t r = 0; r < runs.size(); ++r) {
      SCOPED_TRACE(testing::Message() << "run " << r << ", offset " << offsets.x);
      const std::vector<SFloat2>& uvs = runs[r];
      std::vector<SFloat4> span(uvs.size());
      BlurFilterSpan(uvs.data(), static_cast<uint32_t>(uvs.size()), blur, &texture, span.data());
      for (size_t i = 0; i < uvs.size(); ++i) {
        EXPECT_TRUE(SameBits(span[i], BlurFilterPixel({{}, uvs[i]}, blur, &texture))) << "pixel " << i;
      }
    }
  }
}

// The built-in blur against a program running BlurFilterPixel pixel by pixel,
// both drawn over the whole target from a texture of the target's size (the
// filters' case) or of another size (reads off the texel centres).
class GpuBlurProgramTest : public CGpuDrawTest {
 protected:
  std::vector<uint8_t> Draw(const SCpuProgram& program, const std::shared_ptr<CTexture>& texture, ETextureFilter filter,
                            const SBlurBuffer& blur) {
    MakeTarget(kWidth, kHeight);
    const SFilterVertex corners[4] = {{{-1.0f, 1.0f, 0.0f}, {0.0f, 0.0f}},
                                      {{1.0f, 1.0f, 0.0f}, {1.0f, 0.0f}},
                                      {{-1.0f, -1.0f, 0.0f}, {0.0f, 1.0f}},
                                      {{1.0f, -1.0f, 0.0f}, {1.0f, 1.0f}}};
    const SFilterVertex quad[6] = {corners[0], corners[1], corners[2], corners[2], corners[1], corners[3]};
    m_device.SetProgram(&program);
    m_device.SetTexture(0, texture);
    m_device.SetSampler(0, {filter});
    m_device.SetPixelConstants(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&blur), sizeof(blur)));
    m_device.SetVertexBuffer(quad, sizeof(quad), sizeof(SFilterVertex));
    m_device.DrawTriangles(0, 6);
    m_device.SetVertexBuffer(nullptr, 0, 0);
    return m_device.GetRenderTarget().GetColourBytes();
  }

  static constexpr int32_t kWidth = 37;
  static constexpr int32_t kHeight = 23;
};

TEST_F(GpuBlurProgramTest, DrawsWhatThePixelFunctionDraws) {
  CCpuProgramTable table;
  ASSERT_TRUE(RegisterBuiltInCpuPrograms(table));
  const SCpuProgram* blurProgram = table.Find("Vintaro_BlurFilterShader");
  ASSERT_NE(blurProgram, nullptr);
  const SCpuProgram reference = MakeCpuProgram<SFilterVertex, STexCoordVaryings>(
      [](const SFilterVertex& v, const SShaderResources&) { return BlurFilterVertex(v); },
      [](const STexCoordVaryings& v, const SShaderResources& r) {
        return BlurFilterPixel(v, ReadConstants<SBlurBuffer>(r.pixelConstants), r.textures[0]);
      });
  struct SSize {
    int32_t width;
    int32_t height;
  };
  for (const SSize size : {SSize{kWidth, kHeight}, SSize{19, 30}}) {
    const std::vector<uint8_t> pixels =
        pixeltest::NoisePixels(static_cast<size_t>(size.width * size.height * 4), 2463534242u);
    const auto texture = CTexture::Create(size.width, size.height, ETextureFormat::RGBA8, pixels.data());
    for (const ETextureFilter filter : {ETextureFilter::Bilinear, ETextureFilter::Nearest}) {
      for (const SFloat4 texels : {SFloat4{1, 0, 2, 0}, SFloat4{0, 1, 0, 2}, SFloat4{0.6f, 0, 1.2f, 0}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << ", filter " << static_cast<int>(filter)
                                        << ", step " << texels.x << ", " << texels.y);
        const SBlurBuffer blur{kBlurWeights,
                               {texels.x / kWidth, texels.y / kHeight, texels.z / kWidth, texels.w / kHeight}};
        EXPECT_EQ(Draw(*blurProgram, texture, filter, blur), Draw(reference, texture, filter, blur));
      }
    }
  }
}

}  // namespace
}  // namespace platform::gpu
