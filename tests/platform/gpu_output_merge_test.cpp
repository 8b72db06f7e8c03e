#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gpu/internal/blend_span.h"
#include "platform/gpu/cpu_program_table.h"
#include "platform/gpu/float_conversion.h"
#include "tests/platform/gpu_draw_fixture.h"

namespace platform::gpu {
namespace {

constexpr EBlendFactor kFactors[] = {
    EBlendFactor::Zero,       EBlendFactor::One,           EBlendFactor::SrcColour,       EBlendFactor::InvSrcColour,
    EBlendFactor::SrcAlpha,   EBlendFactor::InvSrcAlpha,   EBlendFactor::DestAlpha,       EBlendFactor::InvDestAlpha,
    EBlendFactor::DestColour, EBlendFactor::InvDestColour, EBlendFactor::SrcAlphaSaturate};
constexpr size_t kFactorCount = std::size(kFactors);

// What each factor is worth for channel c, from its definition.
double FactorValue(EBlendFactor factor, int c, const uint8_t* s, const uint8_t* d) {
  const double sc = s[c] / 255.0;
  const double sa = s[3] / 255.0;
  const double dc = d[c] / 255.0;
  const double da = d[3] / 255.0;
  switch (factor) {
    case EBlendFactor::Zero:
      return 0.0;
    case EBlendFactor::One:
      return 1.0;
    case EBlendFactor::SrcColour:
      return sc;
    case EBlendFactor::InvSrcColour:
      return 1.0 - sc;
    case EBlendFactor::SrcAlpha:
      return sa;
    case EBlendFactor::InvSrcAlpha:
      return 1.0 - sa;
    case EBlendFactor::DestAlpha:
      return da;
    case EBlendFactor::InvDestAlpha:
      return 1.0 - da;
    case EBlendFactor::DestColour:
      return dc;
    case EBlendFactor::InvDestColour:
      return 1.0 - dc;
    case EBlendFactor::SrcAlphaSaturate:
      return c == 3 ? 1.0 : std::min(sa, 1.0 - da);
  }
  return -1.0;
}

// Sixteen pixels: opaque, transparent, premultiplied and not.
const std::vector<uint8_t> kSource = {255, 0,  0,  255, 0,   0,   0,   0,   128, 64,  32,  128, 200, 200, 200, 100,
                                      10,  20, 30, 40,  255, 255, 255, 255, 0,   255, 0,   128, 90,  90,  90,  90,
                                      1,   2,  3,  4,   250, 5,   128, 255, 60,  120, 180, 240, 255, 255, 255, 1,
                                      77,  0,  77, 77,  0,   0,   0,   255, 16,  32,  64,  200, 240, 10,  10,  20};
const std::vector<uint8_t> kTarget = {0,   0,   255, 255, 40, 80, 120, 160, 255, 255, 255, 255, 3,   6,  9,  12,
                                      100, 100, 100, 100, 0,  0,  0,   0,   128, 128, 128, 255, 200, 10, 30, 50,
                                      255, 0,   255, 0,   12, 34, 56,  78,  90,  180, 27,  200, 1,   1,  1,  1,
                                      250, 250, 250, 250, 7,  77, 177, 255, 64,  0,   64,  0,   33,  66, 99, 132};

// Draws textures 1:1 onto a 16 x 1 target through ShaderSprite2D.
class GpuOutputMerge : public CGpuDrawTest {
 protected:
  void SetUp() override { MakeTarget(16, 1); }

  void DrawPixels(const std::vector<uint8_t>& rgba, const SBlendState& blend) {
    const std::shared_ptr<CTexture> texture = CTexture::Create(16, 1, ETextureFormat::RGBA8, rgba.data());
    DrawTexture(texture, blend);
  }

  void DrawTexture(const std::shared_ptr<CTexture>& texture, const SBlendState& blend,
                   const char* program = "ShaderSprite2D") {
    const SFloat4 white{1, 1, 1, 1};
    const SSpriteVertex quad[6] = {{{-1, -1, 0}, white, {0, 1}, 0}, {{-1, 1, 0}, white, {0, 0}, 0},
                                   {{1, 1, 0}, white, {1, 0}, 0},   {{-1, -1, 0}, white, {0, 1}, 0},
                                   {{1, 1, 0}, white, {1, 0}, 0},   {{1, -1, 0}, white, {1, 1}, 0}};
    m_device.SetProgram(CCpuProgramTable::GetInstance().Find(program));
    m_device.SetTexture(0, texture);
    m_device.SetBlendState(blend);
    m_device.SetVertexBuffer(quad, sizeof(quad), sizeof(SSpriteVertex));
    m_device.DrawTriangles(0, 6);
    m_device.SetVertexBuffer(nullptr, 0, 0);
  }

  // A probe quad over the whole target at depth z (left to right: zLeft to zRight).
  void DrawDepthQuad(float zLeft, float zRight, float red) {
    const SFloat4 colour{red, 0, 0, 1};
    DrawProbe({{{-1, -1, zLeft, 1}, colour},
               {{-1, 1, zLeft, 1}, colour},
               {{1, 1, zRight, 1}, colour},
               {{-1, -1, zLeft, 1}, colour},
               {{1, 1, zRight, 1}, colour},
               {{1, -1, zRight, 1}, colour}});
  }

  void ExpectBlendResult(const SBlendState& blend) {
    for (int32_t x = 0; x < 16; ++x) {
      const uint8_t* s = &kSource[static_cast<size_t>(x) * 4];
      const uint8_t* d = &kTarget[static_cast<size_t>(x) * 4];
      const std::array<uint8_t, 4> pixel = Pixel(x, 0);
      for (int c = 0; c < 4; ++c) {
        const EBlendFactor sf = c == 3 ? blend.srcAlpha : blend.srcColour;
        const EBlendFactor df = c == 3 ? blend.destAlpha : blend.destColour;
        const double exact = std::min(255.0, s[c] * FactorValue(sf, c, s, d) + d[c] * FactorValue(df, c, s, d));
        EXPECT_NEAR(pixel[c], exact, 0.5) << "pixel " << x << " channel " << c;
      }
    }
  }
};

TEST_F(GpuOutputMerge, BlendFactorCodesAreTheEngineNumbers) {
  const int32_t codes[] = {0, 1, 768, 769, 770, 771, 772, 773, 774, 775, 776};
  for (size_t i = 0; i < std::size(codes); ++i) {
    EXPECT_EQ(static_cast<int32_t>(kFactors[i]), codes[i]);
    EXPECT_TRUE(IsBlendFactorCode(codes[i]));
  }
  for (const int32_t code : {-1, 2, 767, 777, 1000}) EXPECT_FALSE(IsBlendFactorCode(code)) << code;
}

TEST_F(GpuOutputMerge, EveryPairOfBlendFactorsGivesTheRoundedSum) {
  for (const EBlendFactor src : kFactors) {
    for (const EBlendFactor dest : kFactors) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(src) << " " << static_cast<int>(dest));
      DrawPixels(kTarget, {});
      const SBlendState blend{true, src, dest, src, dest, kWriteAll};
      DrawPixels(kSource, blend);
      ExpectBlendResult(blend);
    }
  }
}

TEST_F(GpuOutputMerge, AlphaTakesItsOwnFactors) {
  for (size_t i = 0; i < std::size(kFactors); ++i) {
    for (size_t j = 0; j < std::size(kFactors); ++j) {
      const SBlendState blend{
          true,     kFactors[i], kFactors[j], kFactors[(i + 3) % kFactorCount], kFactors[(j + 7) % kFactorCount],
          kWriteAll};
      SCOPED_TRACE(testing::Message() << i << " " << j);
      DrawPixels(kTarget, {});
      DrawPixels(kSource, blend);
      ExpectBlendResult(blend);
    }
  }
}

TEST_F(GpuOutputMerge, BlendingIntoTexturesRoundsAsTheGeneralSum) {
  // Straight alpha over for the colour, coverage added up for the alpha.
  const SBlendState blend{
      true, EBlendFactor::SrcAlpha, EBlendFactor::InvSrcAlpha, EBlendFactor::One, EBlendFactor::InvSrcAlpha, kWriteAll};
  DrawPixels(kTarget, {});
  DrawPixels(kSource, blend);
  for (int32_t x = 0; x < 16; ++x) {
    const uint8_t* s = &kSource[static_cast<size_t>(x) * 4];
    const uint8_t* d = &kTarget[static_cast<size_t>(x) * 4];
    const std::array<uint8_t, 4> pixel = Pixel(x, 0);
    const uint32_t alpha = s[3];
    for (int c = 0; c < 4; ++c) {
      const uint32_t sum = s[c] * (c == 3 ? 255u : alpha) + d[c] * (255u - alpha);
      EXPECT_EQ(pixel[c], std::min<uint32_t>(255, (sum + 127) / 255)) << "pixel " << x << " channel " << c;
    }
  }
}

// Every source alpha against targets of every kind, four pixels at a time
// and one by one (a run's tail, live flags): the rounded general sum.
TEST(GpuIntoTextureBlend, EveryAlphaRoundsAsTheGeneralSumInRunsAndAlone) {
  const CBlendSpan blend({true, EBlendFactor::SrcAlpha, EBlendFactor::InvSrcAlpha, EBlendFactor::One,
                          EBlendFactor::InvSrcAlpha, kWriteAll});
  constexpr uint32_t kPixels = 256 * 3 + 3;
  std::vector<uint8_t> source(kPixels * 4);
  std::vector<uint8_t> before(kPixels * 4);
  for (uint32_t i = 0; i < kPixels; ++i) {
    const uint32_t alpha = i % 256;
    // Runs of four sharing an alpha of 0 or 255 now and then, the shortcuts' cases.
    source[i * 4 + 3] = static_cast<uint8_t>(i / 256 == 1 ? (i / 4 % 2) * 255 : alpha);
    for (uint32_t c = 0; c < 3; ++c) source[i * 4 + c] = static_cast<uint8_t>((i * 37 + c * 101) % 256);
    for (uint32_t c = 0; c < 4; ++c) before[i * 4 + c] = static_cast<uint8_t>((i * 53 + c * 71 + i / 256 * 90) % 256);
  }
  std::vector<uint8_t> expected = before;
  for (uint32_t i = 0; i < kPixels; ++i) {
    const uint32_t alpha = source[i * 4 + 3];
    for (uint32_t c = 0; c < 4; ++c) {
      const uint32_t sum = source[i * 4 + c] * (c == 3 ? 255u : alpha) + before[i * 4 + c] * (255u - alpha);
      expected[i * 4 + c] = static_cast<uint8_t>((sum + 127) / 255);
    }
  }
  std::vector<uint8_t> run = before;
  blend.Write(source.data(), nullptr, run.data(), kPixels);
  EXPECT_EQ(run, expected);
  std::vector<uint8_t> alone = before;
  const std::vector<uint8_t> live(kPixels, 1);
  blend.Write(source.data(), live.data(), alone.data(), kPixels);
  EXPECT_EQ(alone, expected);
}

TEST_F(GpuOutputMerge, WritesOnlyTheChannelsOfTheWriteMask) {
  const SBlendState over{
      true, EBlendFactor::One, EBlendFactor::InvSrcAlpha, EBlendFactor::One, EBlendFactor::InvSrcAlpha, kWriteAll};
  for (const bool blending : {false, true}) {
    for (uint8_t mask = 0; mask <= kWriteAll; ++mask) {
      SCOPED_TRACE(testing::Message() << "blending " << blending << " mask " << int(mask));
      DrawPixels(kTarget, {});
      SBlendState blend = blending ? over : SBlendState{};
      DrawPixels(kSource, blend);
      const std::vector<uint8_t> full = m_device.GetRenderTarget().GetColourBytes();
      DrawPixels(kTarget, {});
      blend.writeMask = mask;
      DrawPixels(kSource, blend);
      const std::vector<uint8_t>& masked = m_device.GetRenderTarget().GetColourBytes();
      for (size_t i = 0; i < masked.size(); ++i) {
        EXPECT_EQ(masked[i], (mask >> (i % 4)) & 1 ? full[i] : kTarget[i]) << i;
      }
    }
  }
}

TEST_F(GpuOutputMerge, DepthTestKeepsNearerOrEqualPixelsAndWriteIsItsOwnSwitch) {
  struct SStep {
    bool test;
    bool write;
    float z;
    float red;
    bool drawn;
    float depthAfter;
  };
  const SStep steps[] = {
      {true, true, 0.5f, 0.1f, true, 0.5f},    // nearer than the cleared 1
      {true, true, 0.7f, 0.2f, false, 0.5f},   // behind
      {true, true, 0.5f, 0.3f, true, 0.5f},    // equal passes
      {false, false, 0.9f, 0.4f, true, 0.5f},  // no test, no write
      {true, false, 0.4f, 0.5f, true, 0.5f},   // tested, not written
      {false, true, 0.8f, 0.6f, true, 0.8f},   // written untested
      {true, true, 1.5f, 0.7f, false, 0.8f},   // clamped to 1: behind
      {true, true, -0.5f, 0.8f, true, 0.0f},   // clamped to 0
  };
  for (const SStep& step : steps) {
    SCOPED_TRACE(testing::Message() << "z " << step.z);
    const uint8_t before = Red(5, 0);
    m_device.SetDepthStencilState({step.test, step.write, EStencilMode::Off, 0});
    DrawDepthQuad(step.z, step.z, step.red);
    EXPECT_EQ(Red(5, 0), step.drawn ? ToUnorm8(step.red) : before);
    EXPECT_EQ(m_device.GetRenderTarget().GetDepth()[5], step.depthAfter);
  }
}

TEST_F(GpuOutputMerge, DepthIsInterpolatedAcrossTheTriangle) {
  m_device.SetDepthStencilState({false, true, EStencilMode::Off, 0});
  DrawDepthQuad(0.0f, 1.0f, 1.0f);
  for (int32_t x = 0; x < 16; ++x) {
    EXPECT_NEAR(m_device.GetRenderTarget().GetDepth()[static_cast<size_t>(x)], (x + 0.5) / 16.0, 1e-6);
  }
  // Only the right half (depth > 0.5) passes against a quad at 0.5.
  m_device.SetDepthStencilState({true, false, EStencilMode::Off, 0});
  DrawDepthQuad(0.5f, 0.5f, 0.2f);
  for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(Red(x, 0), x >= 8 ? ToUnorm8(0.2f) : 255) << x;
}

TEST_F(GpuOutputMerge, StencilMaskMarksOpaqueTexelsAndTheEqualTestDrawsOnlyThere) {
  // Alpha 0.1 and above marks the mask; the stencil program writes no colour.
  std::vector<uint8_t> mask(16 * 4, 0);
  for (int32_t x = 0; x < 16; ++x) mask[static_cast<size_t>(x) * 4 + 3] = static_cast<uint8_t>(x * 17);
  const auto maskTexture = CTexture::Create(16, 1, ETextureFormat::RGBA8, mask.data());
  DrawPixels(kTarget, {});
  m_device.SetDepthStencilState({false, false, EStencilMode::WriteReference, 3});
  DrawTexture(maskTexture, {}, "ShaderStencilRed2D");
  const std::vector<uint8_t>& stencil = m_device.GetRenderTarget().GetStencil();
  for (int32_t x = 0; x < 16; ++x) {
    const bool marked = x * 17 >= 26;  // 26/255 is the first step at or above 0.1
    EXPECT_EQ(stencil[static_cast<size_t>(x)], marked ? 3 : 0) << x;
  }
  EXPECT_EQ(m_device.GetRenderTarget().GetColourBytes(), kTarget);

  m_device.SetDepthStencilState({false, false, EStencilMode::TestEqual, 3});
  DrawDepthQuad(0.0f, 0.0f, 1.0f);
  m_device.SetDepthStencilState({false, false, EStencilMode::TestEqual, 0});
  DrawDepthQuad(0.0f, 0.0f, 0.5f);
  for (int32_t x = 0; x < 16; ++x) {
    EXPECT_EQ(Red(x, 0), x * 17 >= 26 ? 255 : 128) << x;
    EXPECT_EQ(stencil[static_cast<size_t>(x)], x * 17 >= 26 ? 3 : 0) << x;
  }
}

TEST_F(GpuOutputMerge, PixelsFailingTheDepthTestLeaveTheStencil) {
  m_device.SetDepthStencilState({true, true, EStencilMode::Off, 0});
  DrawDepthQuad(0.0f, 1.0f, 1.0f);
  m_device.SetDepthStencilState({true, false, EStencilMode::WriteReference, 9});
  DrawDepthQuad(0.5f, 0.5f, 1.0f);
  const std::vector<uint8_t>& stencil = m_device.GetRenderTarget().GetStencil();
  for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(stencil[static_cast<size_t>(x)], x >= 8 ? 9 : 0) << x;
}

}  // namespace
}  // namespace platform::gpu
