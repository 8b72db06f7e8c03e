#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/display/stage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/glyph_cache.h"
#include "libvint/display/text_field.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "tests/libvint/display/text_field_fixture.h"

namespace libvint {
namespace {

class CTextFieldRenderTest : public CTextFieldTest {
 protected:
  // Checks every pixel of the glyph's box, and a ring of one pixel around
  // it, against the colour blended over black by the coverage.
  static ::testing::AssertionResult GlyphDrawn(const platform::gpu::SRgbaImage& frame, const SGlyphBitmap& glyph,
                                               int32_t penX, int32_t baseline, const SPixel& colour,
                                               float alpha = 1.0f) {
    const int32_t left = penX + glyph.left;
    const int32_t top = baseline - glyph.top;
    for (int32_t y = -1; y <= glyph.height; ++y) {
      for (int32_t x = -1; x <= glyph.width; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < glyph.width && y < glyph.height;
        const float share = inside ? static_cast<float>(glyph.At(x, y)) / 255.0f * alpha : 0.0f;
        const SPixel pixel = PixelAt(frame, left + x, top + y);
        const int expected[3] = {static_cast<int>(std::lround(colour.r * share)),
                                 static_cast<int>(std::lround(colour.g * share)),
                                 static_cast<int>(std::lround(colour.b * share))};
        const int actual[3] = {pixel.r, pixel.g, pixel.b};
        for (int c = 0; c < 3; ++c) {
          if (std::abs(actual[c] - expected[c]) > 1) {
            return ::testing::AssertionFailure() << "pixel (" << left + x << ", " << top + y << ") channel " << c
                                                 << " is " << actual[c] << ", expected " << expected[c];
          }
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(CTextFieldRenderTest, DrawsEachGlyphsCoverageInTheTextColour) {
  // A space apart, so that the ring around each glyph is background.
  auto field = Field("A g");
  field->SetPosition(5, 3);
  field->SetSize(50, 24);
  field->SetColor(0xFFFF8000);
  m_stage->AddChild(field);
  const platform::gpu::SRgbaImage frame = Frame();

  const SGlyphBitmap a = RenderGlyph('A');
  const SGlyphBitmap g = RenderGlyph('g');
  const int32_t baseline = 3 + static_cast<int32_t>(std::lround(a.ascender));
  const SPixel orange{255, 128, 0, 255};
  EXPECT_TRUE(GlyphDrawn(frame, a, 5, baseline, orange));
  EXPECT_TRUE(GlyphDrawn(frame, g, 5 + static_cast<int32_t>(std::lround(2 * a.advance)), baseline, orange));
  EXPECT_LT(g.top, g.height) << "the descender reaches below the baseline";
}

// With a shared loading driver the glyph pages go on it, as the assets'
// textures do: a second window drawing the same text adds no page bytes and
// shows it pixel for pixel as the first; without one each window keeps its own.
TEST_F(CTextFieldRenderTest, WindowsShareTheGlyphPagesOnTheSharedDriver) {
  CBoss* boss = CBoss::GetInstance();
  const std::unique_ptr<CVideoDriverDirectX11> loading = MakeDriver(1, 1);
  struct SRestore {
    CBoss* boss;
    ~SRestore() { boss->SetVideoDriver(nullptr); }
  } restore{boss};
  for (const bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "a shared driver" : "none");
    boss->SetVideoDriver(shared ? loading.get() : nullptr);
    const auto text = [&](CStage& stage) {
      auto field = Field("Ag {c1}x");
      field->SetSize(60, 24);
      field->SetTextColors({0xFFFF0000});
      stage.AddChild(field);
      return field;
    };
    m_stage = std::make_shared<CStage>(nullptr);
    m_stage->SetSize(m_windowWidth, m_windowHeight);
    text(*m_stage);
    const platform::gpu::SRgbaImage first = Frame();
    const size_t bytes = CGlyphCache::GetSharedPageBytes();
    ASSERT_GT(bytes, 0u);

    const std::unique_ptr<CVideoDriverDirectX11> other = MakeDriver(m_windowWidth, m_windowHeight);
    CRenderSupport support(other.get());
    const auto stage = std::make_shared<CStage>(nullptr);
    stage->SetSize(m_windowWidth, m_windowHeight);
    text(*stage);
    other->BeginFrame(true, true, true);
    support.ResetFrame();
    stage->Lock();
    stage->Render(&support, 1.0f);
    stage->Unlock();
    support.FlushBatch();
    EXPECT_EQ(other->GetDevice()->GetBackBuffer().ReadBack().pixels, first.pixels);
    EXPECT_EQ(CGlyphCache::GetSharedPageBytes(), shared ? bytes : 2 * bytes);
  }
}

TEST_F(CTextFieldRenderTest, ColourCodesAndTheFieldsAlphaTintTheGlyphs) {
  auto field = Field("{c1}M{d}M{c5}M");
  field->SetSize(60, 24);
  field->SetColor(0xFF00FF00);
  field->SetTextColors({0xFFFF0000});
  field->SetAlpha(0.5f);
  m_stage->AddChild(field);
  const platform::gpu::SRgbaImage frame = Frame();

  const SGlyphBitmap m = RenderGlyph('M');
  const int32_t baseline = static_cast<int32_t>(std::lround(m.ascender));
  const int32_t step = static_cast<int32_t>(std::lround(m.advance));
  EXPECT_TRUE(GlyphDrawn(frame, m, 0, baseline, {255, 0, 0, 255}, 0.5f)) << "colour 1";
  EXPECT_TRUE(GlyphDrawn(frame, m, step, baseline, {0, 255, 0, 255}, 0.5f)) << "back to default";
  EXPECT_TRUE(GlyphDrawn(frame, m, 2 * step, baseline, {0, 255, 0, 255}, 0.5f))
      << "a colour the field lacks draws in the text colour";
}

TEST_F(CTextFieldRenderTest, PaddingAndAlignmentMoveTheDrawnText) {
  auto field = Field("A");
  field->SetPadding(4, 2, 0, 0);
  field->SetSize(44, 30);
  field->SetAlign(kTextAlignRight | kTextAlignBottom);
  m_stage->AddChild(field);
  const platform::gpu::SRgbaImage frame = Frame();

  const SGlyphBitmap a = RenderGlyph('A');
  const float penX = 40.0f - a.advance;
  const float baseline = 28.0f - static_cast<float>(LineHeight()) + a.ascender;
  EXPECT_TRUE(GlyphDrawn(frame, a, 4 + static_cast<int32_t>(std::lround(penX)),
                         2 + static_cast<int32_t>(std::lround(baseline)), {255, 255, 255, 255}));
}

// A field drawn again keeps the glyph quads of its last drawing; every
// change of what they are built from shows in the next frame as in the
// frame of a new field made that way.
TEST_F(CTextFieldRenderTest, AChangeToADrawnFieldShowsInTheNextFrame) {
  using TChange = void (*)(CTextField&);
  const struct {
    const char* name;
    TChange change;
  } changes[] = {
      {"colour", [](CTextField& f) { f.SetColor(0xFF20C040); }},
      {"colour codes' colours", [](CTextField& f) { f.SetTextColors({0xFF0000FF}); }},
      {"padding", [](CTextField& f) { f.SetPadding(7, 5, 0, 0); }},
      {"text", [](CTextField& f) { f.SetText("{c1}H{d}j W"); }},
      {"size and alignment",
       [](CTextField& f) {
         f.SetSize(90, 40);
         f.SetAlign(kTextAlignRight | kTextAlignBottom);
       }},
      {"font size", [](CTextField& f) { f.SetFontSize(kSize + 6); }},
  };
  const auto made = [this] {
    auto field = Field("{c1}A{d}b q");
    field->SetSize(80, 30);
    field->SetTextColors({0xFFFF0000});
    return field;
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    auto drawn = made();
    m_stage->AddChild(drawn);
    Frame();
    Frame();
    c.change(*drawn);
    const platform::gpu::SRgbaImage changed = Frame();
    m_stage->RemoveChildren(0, -1, false);
    auto fresh = made();
    c.change(*fresh);
    m_stage->AddChild(fresh);
    const platform::gpu::SRgbaImage expected = Frame();
    m_stage->RemoveChildren(0, -1, false);
    EXPECT_TRUE(changed.pixels == expected.pixels);
    EXPECT_FALSE(expected.pixels == Frame().pixels) << "the field drew";
  }
}

TEST_F(CTextFieldRenderTest, FieldsOfOneFontAndSizeShareAGlyphCache) {
  IVideoDriver* const driver = m_driver.get();
  const std::shared_ptr<CGlyphCache> first = CGlyphCache::Get(m_face, kSize, driver);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CGlyphCache::Get(m_face, kSize, driver), first);
  EXPECT_NE(CGlyphCache::Get(m_face, kSize + 1, driver), first);
  EXPECT_EQ(CGlyphCache::Get(nullptr, kSize, driver), nullptr);
  EXPECT_EQ(CGlyphCache::Get(m_face, 0, driver), nullptr);

  auto one = Field("abc");
  auto two = Field("cab");
  two->SetY(16);
  m_stage->AddChild(one);
  m_stage->AddChild(two);
  Frame();
  EXPECT_EQ(first->GetGlyphCount(), 3) << "each glyph rendered once for both fields";
  EXPECT_EQ(first->GetPageCount(), 1);
  // An alpha page: one byte a texel, held once, by its texture.
  SCachedGlyph glyph;
  ASSERT_TRUE(first->FindGlyph(FT_Get_Char_Index(m_face->GetFace(), 'a'), glyph));
  EXPECT_EQ(glyph.texture->GetPixelFormat(), 0u);
  const auto side = static_cast<size_t>(CGlyphCache::kDefaultPageSize);
  EXPECT_EQ(first->GetPageBytes(), side * side);
}

// A table's field released after its window closed (a popup still held it)
// must not hand its pages to the destroyed driver; the sanitizer sees any call.
TEST_F(CTextFieldRenderTest, ACacheOutlivingItsDriverLetsItsPagesGoWithIt) {
  std::unique_ptr<CVideoDriverDirectX11> windowDriver = MakeDriver(64, 64);
  std::shared_ptr<CGlyphCache> cache = CGlyphCache::Get(m_face, kSize, windowDriver.get());
  ASSERT_NE(cache, nullptr);
  SCachedGlyph glyph;
  ASSERT_TRUE(cache->FindGlyph(FT_Get_Char_Index(m_face->GetFace(), 'a'), glyph));
  cache->Upload();
  ASSERT_EQ(cache->GetPageCount(), 1);
  windowDriver.reset();
  glyph = SCachedGlyph{};
  cache.reset();

  auto field = Field("abc");
  m_stage->AddChild(field);
  Frame();
  EXPECT_EQ(CGlyphCache::Get(m_face, kSize, m_driver.get())->GetGlyphCount(), 3) << "the live window still draws";
}

TEST_F(CTextFieldRenderTest, TheCacheAddsPagesThenStartsOverWhenFull) {
  // Pages of 24 pixels take a few 16-pixel glyphs each.
  CGlyphCache cache(m_face, kSize, m_driver.get(), 24, 2);
  std::vector<SCachedGlyph> found;
  int64_t startedOver = -1;
  for (char32_t code = 'A'; code <= 'Z'; ++code) {
    const uint32_t index = FT_Get_Char_Index(m_face->GetFace(), code);
    SCachedGlyph glyph;
    ASSERT_TRUE(cache.FindGlyph(index, glyph)) << static_cast<char>(code);
    ASSERT_NE(glyph.texture, nullptr);
    EXPECT_LE(cache.GetPageCount(), 2);
    if (startedOver < 0 && cache.GetGeneration() > 0) startedOver = code - 'A';
    found.push_back(glyph);
  }
  EXPECT_GT(startedOver, 0) << "the cache started over once both pages were full";
  EXPECT_LT(cache.GetGlyphCount(), 26);

  // A glyph found before the restart keeps its page alive and its texels.
  const SCachedGlyph& first = found.front();
  int32_t side = 0;
  int32_t height = 0;
  first.texture->GetSize(side, height);
  EXPECT_EQ(side, 24);
  const SGlyphBitmap a = RenderGlyph('A');
  EXPECT_EQ(first.width, a.width);
  EXPECT_EQ(first.height, a.height);
  EXPECT_NEAR(first.u1 - first.u0, static_cast<float>(a.width) / 24.0f, 1e-6);
}

TEST_F(CTextFieldRenderTest, ThreadsSharingACacheGetOneGlyphEach) {
  // Windows on their render threads ask one cache at once.
  CGlyphCache cache(m_face, kSize, m_driver.get(), 64, 8);
  std::vector<uint32_t> indices;
  for (char32_t code = '!'; code <= '~'; ++code) {
    indices.push_back(FT_Get_Char_Index(m_face->GetFace(), code));
  }
  std::vector<std::vector<SCachedGlyph>> seen(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      for (size_t i = 0; i < indices.size(); ++i) {
        // Each thread walks the glyphs in its own order.
        const uint32_t index = indices[(i * (2 * t + 1)) % indices.size()];
        SCachedGlyph glyph;
        if (cache.FindGlyph(index, glyph)) seen[t].push_back(glyph);
        cache.Upload();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(cache.GetGlyphCount(), static_cast<int32_t>(indices.size()));
  EXPECT_EQ(cache.GetGeneration(), 0);
  for (uint32_t index : indices) {
    SCachedGlyph glyph;
    ASSERT_TRUE(cache.FindGlyph(index, glyph));
    for (const auto& found : seen) {
      const auto same = std::count_if(found.begin(), found.end(), [&](const SCachedGlyph& other) {
        return other.texture == glyph.texture && other.u0 == glyph.u0 && other.v0 == glyph.v0;
      });
      EXPECT_EQ(same, 1) << "glyph " << index << " packed once and seen once by each thread";
    }
  }
}

TEST_F(CTextFieldRenderTest, AGlyphLargerThanAPageGetsAPageOfItsOwn) {
  const uint16_t big = 60;
  CGlyphCache cache(m_face, big, m_driver.get(), 32, 4);
  SCachedGlyph glyph;
  ASSERT_TRUE(cache.FindGlyph(FT_Get_Char_Index(m_face->GetFace(), 'W'), glyph));
  int32_t side = 0;
  int32_t height = 0;
  glyph.texture->GetSize(side, height);
  EXPECT_GE(side, glyph.width);
  EXPECT_GE(side, glyph.height);
  EXPECT_GT(side, 32);

  SCachedGlyph space;
  ASSERT_TRUE(cache.FindGlyph(FT_Get_Char_Index(m_face->GetFace(), ' '), space));
  EXPECT_EQ(space.texture, nullptr) << "a space has no pixels to keep";
  EXPECT_EQ(space.width, 0);
}

TEST_F(CTextFieldRenderTest, TextAddedLaterDrawsFromTheGrownCache) {
  auto field = Field("A");
  m_stage->AddChild(field);
  Frame();
  field->SetText("AB");
  const platform::gpu::SRgbaImage frame = Frame();
  const SGlyphBitmap b = RenderGlyph('B');
  EXPECT_TRUE(GlyphDrawn(frame, b, static_cast<int32_t>(std::lround(b.advance)),
                         static_cast<int32_t>(std::lround(b.ascender)), {255, 255, 255, 255}));
}

// A window tall enough for three lines of 600-pixel glyphs, each of which
// takes a whole page of the shared cache.
class CLargeTextRenderTest : public CTextFieldRenderTest {
 protected:
  static constexpr uint16_t kLarge = 600;

  CLargeTextRenderTest() {
    m_windowWidth = 1100;
    m_windowHeight = 2150;
  }
};

TEST_F(CLargeTextRenderTest, ATextWithMoreGlyphsThanTheCacheHoldsStillDrawsWhole) {
  auto field = Field("A B\nC D\nE F");
  field->SetFontSize(kLarge);
  field->SetSize(m_windowWidth, m_windowHeight);
  m_stage->AddChild(field);
  const platform::gpu::SRgbaImage frame = Frame();
  const std::shared_ptr<CGlyphCache> cache = CGlyphCache::Get(m_face, kLarge, m_driver.get());
  EXPECT_GT(cache->GetGeneration(), 0) << "six glyphs of a page each overflow four pages";

  const char32_t codes[3][2] = {{'A', 'B'}, {'C', 'D'}, {'E', 'F'}};
  for (int32_t line = 0; line < 3; ++line) {
    for (int32_t column = 0; column < 2; ++column) {
      const SGlyphBitmap glyph = RenderGlyph(codes[line][column], kLarge);
      ASSERT_LE(3 * glyph.lineHeight, m_windowHeight);
      const auto penX = static_cast<int32_t>(std::lround(2.0f * column * glyph.advance));
      const auto baseline =
          static_cast<int32_t>(std::lround(static_cast<float>(line * glyph.lineHeight) + glyph.ascender));
      EXPECT_TRUE(GlyphDrawn(frame, glyph, penX, baseline, {255, 255, 255, 255}))
          << static_cast<char>(codes[line][column]);
    }
  }
}

}  // namespace
}  // namespace libvint
