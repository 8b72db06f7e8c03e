#include "libvint/render/fragment_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/render/blur_filter.h"
#include "libvint/render/drop_shadow_filter.h"
#include "libvint/render/filter_definition.h"
#include "libvint/render/glow2_filter.h"
#include "libvint/render/glow_filter.h"
#include "libvint/render/quad_glow_filter.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/render/driver_test_support.h"

namespace libvint {
namespace {

using platform::gpu::SMatrix4;

// Filters drawn on a 24 x 16 window whose projection maps one unit to one
// pixel; the filtered object is an opaque white rectangle at (8, 4).
class FragmentFilterTest : public CDriverTest {
 protected:
  static constexpr int32_t kWidth = 24;
  static constexpr int32_t kHeight = 16;
  static constexpr float kObjectX = 8.0f;
  static constexpr float kObjectY = 4.0f;

  void SetUp() override {
    CDriverTest::SetUp();
    m_driver = MakeDriver(kWidth, kHeight);
    m_support = std::make_unique<CRenderSupport>(m_driver.get());
    m_support->SetOrthographicProjection(0.0f, 0.0f, kWidth, kHeight);
    const uint8_t white[4] = {255, 255, 255, 255};
    m_white = m_driver->CreateTexture(white, 1, 1, 5);
  }

  void TearDown() override {
    m_white.reset();
    m_support.reset();
    m_driver.reset();
    CDriverTest::TearDown();
  }

  // Draws the object (width x height) through the filter and counts how
  // often the filter asked the object to draw itself.
  void Draw(CFragmentFilter& filter, float width, float height, float alpha = 1.0f) {
    m_support->PushMatrix();
    m_support->PrependMatrix(Translation(kObjectX, kObjectY));
    filter.Render(*m_support, width, height, alpha, [&, width, height](CRenderSupport& support) {
      ++m_objectDraws;
      support.BatchTexturedQuad(TndMakeRenderQuad(0, 0, width, height), "ShaderSprite2D", m_white.get());
    });
    m_support->PopMatrix();
    m_support->FlushBatch();
  }

  void ClearBackBuffer() { m_driver->BeginFrame(true, true, true); }

  SPixel At(int32_t x, int32_t y) const { return PixelAt(m_driver->GetDevice()->GetBackBuffer().ReadBack(), x, y); }

  std::unique_ptr<CVideoDriverDirectX11> m_driver;
  std::unique_ptr<CRenderSupport> m_support;
  std::shared_ptr<ITexture> m_white;
  int32_t m_objectDraws = 0;
};

TEST_F(FragmentFilterTest, KeepsItsResultUntilInvalidatedOrChanged) {
  const auto blur = CBlurFilter::Create(1.0f, 1.0f);
  Draw(*blur, 2, 2);
  Draw(*blur, 2, 2, 0.5f);
  EXPECT_EQ(m_objectDraws, 1) << "alpha is applied to the kept result";
  blur->Invalidate();
  Draw(*blur, 2, 2);
  EXPECT_EQ(m_objectDraws, 2);
  blur->SetAmount(2.0f, 1.0f);
  Draw(*blur, 2, 2);
  EXPECT_EQ(m_objectDraws, 3);
  Draw(*blur, 3, 2);
  EXPECT_EQ(m_objectDraws, 4) << "a new size renders afresh";
  blur->SetResolution(0.5f);
  Draw(*blur, 3, 2);
  EXPECT_EQ(m_objectDraws, 5);
  Draw(*blur, 3, 2);
  EXPECT_EQ(m_objectDraws, 5);
}

// The passes draw over their last frame's textures without clearing them
// first: a filter rebuilt over a changed object draws what a fresh one draws.
TEST_F(FragmentFilterTest, ARebuiltFilterDrawsWhatAFreshOneDraws) {
  const auto drawWith = [&](CFragmentFilter& filter, float objectWidth) {
    ClearBackBuffer();
    m_support->ResetFrame();
    m_support->PushMatrix();
    m_support->PrependMatrix(Translation(kObjectX, kObjectY));
    filter.Render(*m_support, 5, 4, 1.0f, [&](CRenderSupport& support) {
      support.BatchTexturedQuad(TndMakeRenderQuad(0, 0, objectWidth, 4), "ShaderSprite2D", m_white.get());
    });
    m_support->PopMatrix();
    m_support->FlushBatch();
    return m_driver->GetDevice()->GetBackBuffer().ReadBack().pixels;
  };
  const std::vector<std::shared_ptr<CFragmentFilter>> kinds[2] = {
      {CBlurFilter::Create(1.0f, 2.0f), CGlow2Filter::Create(0x40C0FF, 1.0f, 1.5f, 0.5f),
       CQuadGlowFilter::Create(0x00FF00, 1.0f, 4.0f, 2.0f, 0.5f)},
      {CBlurFilter::Create(1.0f, 2.0f), CGlow2Filter::Create(0x40C0FF, 1.0f, 1.5f, 0.5f),
       CQuadGlowFilter::Create(0x00FF00, 1.0f, 4.0f, 2.0f, 0.5f)}};
  for (size_t k = 0; k < kinds[0].size(); ++k) {
    SCOPED_TRACE(testing::Message() << "filter " << k);
    CFragmentFilter& reused = *kinds[0][k];
    drawWith(reused, 5);
    reused.Invalidate();
    const std::vector<uint8_t> rebuilt = drawWith(reused, 2);
    EXPECT_EQ(rebuilt, drawWith(*kinds[1][k], 2));
  }
}

TEST_F(FragmentFilterTest, DrawsNothingForAnEmptyObject) {
  const auto blur = CBlurFilter::Create(1.0f, 1.0f);
  Draw(*blur, 0, 2);
  EXPECT_EQ(m_objectDraws, 0);
  EXPECT_EQ(m_support->GetDrawCount(), 0);
}

TEST_F(FragmentFilterTest, BlurSpreadsALineByTheGaussianTaps) {
  // A one-unit line blurred by one unit along x: one pass with taps one and
  // two texels away, weighted 1, e^-0.5 and e^-2 normalised over five taps.
  const auto blur = CBlurFilter::Create(1.0f, 0.0f);
  Draw(*blur, 1, 4);
  const float sum = 1.0f + 2.0f * std::exp(-0.5f) + 2.0f * std::exp(-2.0f);
  const float weights[3] = {1.0f / sum, std::exp(-0.5f) / sum, std::exp(-2.0f) / sum};
  const int32_t y = static_cast<int32_t>(kObjectY) + 1;
  const int32_t line = static_cast<int32_t>(kObjectX);
  for (int32_t distance = 0; distance <= 2; ++distance) {
    // The blurred texel, premultiplied white of alpha its weight, over black.
    const float expected = weights[distance] * 255.0f;
    EXPECT_NEAR(At(line - distance, y).r, expected, 2.0f) << distance;
    EXPECT_NEAR(At(line + distance, y).r, expected, 2.0f) << distance;
  }
  EXPECT_EQ(At(line - 3, y).r, 0);
  EXPECT_EQ(At(line + 3, y).r, 0);
  // Nothing spreads along y.
  EXPECT_EQ(At(line, static_cast<int32_t>(kObjectY) - 1).r, 0);
  // One draw for the object, one for the pass, one for the result.
  EXPECT_EQ(m_support->GetDrawCount(), 3);
}

TEST_F(FragmentFilterTest, QuadGlowFadesWithTheDistanceAlongTheRow) {
  // A full-height line: each pixel's distance is along its row only.
  const auto glow = CQuadGlowFilter::Create(0xFFFFFF, 1.0f, 3.0f, 1.0f, 0.5f);
  Draw(*glow, 1, 6);
  const int32_t y = static_cast<int32_t>(kObjectY) + 2;
  const int32_t line = static_cast<int32_t>(kObjectX);
  const auto smooth = [](float d) {
    const float t = (3.0f - d) / 2.0f;
    return t * t * (3.0f - 2.0f * t);
  };
  struct SCase {
    int32_t x;
    float alpha;
  };
  // Looking back, the distance runs to the line's left edge from the pixel
  // centre; looking forward, from the centre to that same edge.
  const std::vector<SCase> cases = {
      {line, 1.0f},     {line + 1, smooth(1.5f)}, {line + 2, smooth(2.5f)}, {line + 3, 0.0f},
      {line - 1, 1.0f}, {line - 2, smooth(1.5f)}, {line - 3, smooth(2.5f)}};
  for (const SCase& c : cases) {
    // The glow's white over black at its own alpha.
    EXPECT_NEAR(At(c.x, y).r, c.alpha * 255.0f, 1.5f) << c.x - line;
  }
}

TEST_F(FragmentFilterTest, Glow2GivesOutsidePixelsTheMeanAlphaOfTheirBox) {
  // A block wide and tall enough that the box of the pixel just right of it
  // holds 4 opaque columns of 9 on every row.
  const auto glow = CGlow2Filter::Create(0xFFFFFF, 1.0f, 1.0f, 0.5f);
  Draw(*glow, 6, 10);
  const int32_t x = static_cast<int32_t>(kObjectX) + 6;
  const int32_t y = static_cast<int32_t>(kObjectY) + 5;
  // The glow's white at that alpha over black.
  EXPECT_NEAR(At(x, y).r, 4.0f / 9.0f * 255.0f, 2.0f);
  EXPECT_EQ(At(x - 1, y), (SPixel{255, 255, 255, 255}));
}

TEST_F(FragmentFilterTest, GlowLiesBeneathTheObjectInItsColour) {
  const auto glow = CGlowFilter::Create(0xFF0000, 1.0f, 2.0f);
  Draw(*glow, 4, 4);
  const int32_t y = static_cast<int32_t>(kObjectY) + 2;
  EXPECT_EQ(At(static_cast<int32_t>(kObjectX) + 1, y), (SPixel{255, 255, 255, 255}));
  const SPixel outside = At(static_cast<int32_t>(kObjectX) - 1, y);
  EXPECT_GT(outside.r, 40);
  EXPECT_EQ(outside.g, 0);
  EXPECT_EQ(outside.b, 0);
  EXPECT_EQ(At(static_cast<int32_t>(kObjectX) - 6, y).r, 0) << "beyond the glow's reach";
}

TEST_F(FragmentFilterTest, DropShadowFallsOnTheSideOfItsAngle) {
  // Over a blue background, a hard black shadow two units to the right.
  const auto blue = m_driver->CreateTexture(std::vector<uint8_t>{0, 0, 255, 255}.data(), 1, 1, 5);
  m_support->BatchTexturedQuad(TndMakeRenderQuad(0, 0, kWidth, kHeight), "ShaderSprite2D", blue.get());
  const auto shadow = CDropShadowFilter::Create(2.0f, 0.0f, 0x000000, 0.5f, 0.0f);
  Draw(*shadow, 4, 4);
  const int32_t y = static_cast<int32_t>(kObjectY) + 2;
  const int32_t right = static_cast<int32_t>(kObjectX) + 4;
  EXPECT_NEAR(At(right, y).b, 128, 2);
  EXPECT_NEAR(At(right + 1, y).b, 128, 2);
  EXPECT_EQ(At(right + 2, y).b, 255);
  EXPECT_EQ(At(static_cast<int32_t>(kObjectX) - 1, y).b, 255);
  EXPECT_EQ(At(static_cast<int32_t>(kObjectX), y), (SPixel{255, 255, 255, 255}));
}

TEST_F(FragmentFilterTest, TheResultIsDrawnWithTheFiltersProgram) {
  const auto blur = CBlurFilter::Create(0.0f, 0.0f);
  const uint8_t red[4] = {255, 0, 0, 255};
  m_white = m_driver->CreateTexture(red, 1, 1, 5);
  blur->SetGPUProgramName("BWImageShader");
  Draw(*blur, 2, 2);
  EXPECT_EQ(At(static_cast<int32_t>(kObjectX), static_cast<int32_t>(kObjectY)), (SPixel{76, 76, 76, 255}));
}

CTndVariant ParseRecord(const std::string& text) {
  CTndVariant record;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(record);
  return record;
}

TEST(FilterDefinition, MakesTheFilterOfEachKind) {
  struct SCase {
    const char* record;
    bool (*isKind)(const CFragmentFilter*);
  };
  const std::vector<SCase> cases = {
      {R"({ type: "blur", blurX: 2, blurY: 3 })",
       [](const CFragmentFilter* f) { return dynamic_cast<const CBlurFilter*>(f) != nullptr; }},
      {R"({ type: "glow", color: "#FF8000", alpha: 0.5, blur: 2 })",
       [](const CFragmentFilter* f) {
         return dynamic_cast<const CGlowFilter*>(f) && !dynamic_cast<const CDropShadowFilter*>(f);
       }},
      {R"({ type: "dropshadow", distance: 3, angle: 1.2 })",
       [](const CFragmentFilter* f) { return dynamic_cast<const CDropShadowFilter*>(f) != nullptr; }},
      {R"({ type: "glow2", color: 0xFFFFFF, size: 2 })",
       [](const CFragmentFilter* f) { return dynamic_cast<const CGlow2Filter*>(f) != nullptr; }},
      {R"({ type: "quadglow", distance: 6, spread: 1 })",
       [](const CFragmentFilter* f) { return dynamic_cast<const CQuadGlowFilter*>(f) != nullptr; }},
  };
  for (const SCase& c : cases) {
    const auto filter = TndCreateFilterFromDefinition(ParseRecord(c.record));
    ASSERT_TRUE(filter) << c.record;
    EXPECT_TRUE(c.isKind(filter.get())) << c.record;
  }
}

TEST(FilterDefinition, ReadsNumbersAndFallsBackToDefaults) {
  const auto blur = std::dynamic_pointer_cast<CBlurFilter>(
      TndCreateFilterFromDefinition(ParseRecord(R"({ type: "blur", blurX: "2.5", blurY: "wide", resolution: 0.5 })")));
  ASSERT_TRUE(blur);
  EXPECT_FLOAT_EQ(blur->GetAmountX(), 2.5f);
  EXPECT_FLOAT_EQ(blur->GetAmountY(), 1.0f);
  EXPECT_FLOAT_EQ(blur->GetResolution(), 0.5f);

  const auto negative = std::dynamic_pointer_cast<CBlurFilter>(
      TndCreateFilterFromDefinition(ParseRecord(R"({ type: "blur", blurX: -3 })")));
  ASSERT_TRUE(negative);
  EXPECT_FLOAT_EQ(negative->GetAmountX(), 0.0f);
}

TEST(FilterDefinition, RefusesRecordsWithoutAKnownKind) {
  for (const char* text :
       {R"({ blurX: 2 })", R"({ type: "sepia" })", R"({ type: 3 })", R"("blur")", R"([ { type: "blur" } ])"}) {
    EXPECT_FALSE(TndCreateFilterFromDefinition(ParseRecord(text))) << text;
    std::shared_ptr<CFragmentFilter> filter = CBlurFilter::Create(1, 1);
    EXPECT_FALSE(TndCreateFilterFromDefinition(ParseRecord(text), filter)) << text;
    EXPECT_FALSE(filter) << text;
  }
}

TEST(FilterDefinition, EveryRecordOfTheAssetSetMakesAFilter) {
  CTndVariant records;
  tnddefparser::CTndDefinitionParser2 parser(TND_TEST_DATA_DIR "/../../assets/render/filters.rdf");
  ASSERT_TRUE(parser.ParseVariant(records));
  ASSERT_GT(records.Count(), 0u);
  for (const auto& [name, record] : records.GetMap()) {
    EXPECT_TRUE(TndCreateFilterFromDefinition(*record)) << name;
  }
}

}  // namespace
}  // namespace libvint
