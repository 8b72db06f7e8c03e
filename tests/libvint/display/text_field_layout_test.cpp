#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/display/display_helpers.h"
#include "libvint/display/text_layout.h"
#include "libvint/media/font_face.h"
#include "tests/libvint/media/media_test_files.h"

namespace libvint {
namespace {

constexpr uint16_t kSize = 16;

// The real monospaced font with its advance and line height at kSize, read
// straight from FreeType so the layout is checked against the font itself.
class CTextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TTndString<char> error;
    m_font = CFontFace::Create(mediatest::ReadData("DejaVuSansMono.ttf"), error);
    ASSERT_NE(m_font, nullptr) << error;
    const std::lock_guard<std::mutex> lock(m_font->GetMutex());
    FT_Face face = m_font->GetFace();
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, kSize), 0);
    ASSERT_EQ(FT_Load_Char(face, 'M', FT_LOAD_DEFAULT), 0);
    m_advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    m_lineHeight = static_cast<int32_t>(std::ceil(static_cast<float>(face->size->metrics.height) / 64.0f));
    m_ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  }

  STextLayoutResult Lay(const std::string& text, const STextLayoutRequest& request) {
    STextLayoutResult result;
    EXPECT_TRUE(CTextLayout::Layout(*m_font, kSize, text, request, result)) << text;
    return result;
  }

  // Box width of `chars` monospaced characters.
  int32_t Chars(int32_t chars) const { return static_cast<int32_t>(std::ceil(m_advance * static_cast<float>(chars))); }

  // The laid-out lines as text (ASCII only), for comparing line breaks.
  static std::vector<std::string> LinesOf(const STextLayoutResult& result) {
    std::vector<std::string> lines(static_cast<size_t>(result.lineCount));
    for (const SLaidOutGlyph& glyph : result.glyphs) {
      lines[static_cast<size_t>(glyph.line)] += glyph.code < 0x80 ? static_cast<char>(glyph.code) : '~';
    }
    return lines;
  }

  std::shared_ptr<CFontFace> m_font;
  float m_advance = 0.0f;
  int32_t m_lineHeight = 0;
  float m_ascender = 0.0f;
};

TEST_F(CTextLayoutTest, OneLineHasTheFontsMetricsAndAGlyphRectPerCharacter) {
  ASSERT_GT(m_advance, 0.0f);
  const STextLayoutResult result = Lay("Ag x", {});
  EXPECT_EQ(result.lineCount, 1);
  EXPECT_EQ(result.lineHeight, m_lineHeight);
  EXPECT_FLOAT_EQ(result.bounds.left, 0.0f);
  EXPECT_FLOAT_EQ(result.bounds.top, 0.0f);
  EXPECT_FLOAT_EQ(result.bounds.right, 4 * m_advance);
  EXPECT_FLOAT_EQ(result.bounds.bottom, static_cast<float>(m_lineHeight));
  EXPECT_FALSE(result.notFit);
  ASSERT_EQ(result.glyphs.size(), 4u);
  for (size_t i = 0; i < result.glyphs.size(); ++i) {
    EXPECT_FLOAT_EQ(result.glyphs[i].penX, static_cast<float>(i) * m_advance);
    EXPECT_FLOAT_EQ(result.glyphs[i].baseline, m_ascender);
  }
  const SRectF& capital = result.glyphs[0].rect;
  EXPECT_LT(capital.top, m_ascender);
  EXPECT_FLOAT_EQ(capital.bottom, m_ascender);
  EXPECT_GT(result.glyphs[1].rect.bottom, m_ascender) << "the descender of g goes below the baseline";
  const SRectF& space = result.glyphs[2].rect;
  EXPECT_EQ(space.top, space.bottom);
  EXPECT_FLOAT_EQ(space.left, 2 * m_advance);
  EXPECT_FLOAT_EQ(space.right, 3 * m_advance);
}

TEST_F(CTextLayoutTest, LineFeedsStartLinesAndHaveNoGlyph) {
  const STextLayoutResult result = Lay("ab\n\ncde", {});
  EXPECT_EQ(LinesOf(result), (std::vector<std::string>{"ab", "", "cde"}));
  ASSERT_EQ(result.glyphs.size(), 5u);
  EXPECT_FLOAT_EQ(result.glyphs[2].baseline, m_ascender + 2.0f * static_cast<float>(m_lineHeight));
  EXPECT_FLOAT_EQ(result.glyphs[2].penX, 0.0f);
  EXPECT_FLOAT_EQ(result.bounds.right, 3 * m_advance);
  EXPECT_FLOAT_EQ(result.bounds.bottom, 3.0f * static_cast<float>(m_lineHeight));
}

TEST_F(CTextLayoutTest, WrappingBreaksAtSpacesAndInsideWordsWiderThanTheBox) {
  struct SCase {
    const char* text;
    int32_t widthChars;
    std::vector<std::string> lines;
  };
  const SCase cases[] = {
      {"aaa bbb", 5, {"aaa", "bbb"}},
      {"aa bb cc", 5, {"aa bb", "cc"}},
      {"aaaaaaa", 3, {"aaa", "aaa", "a"}},
      {"a bbbbbb", 3, {"a", "bbb", "bbb"}},
      {"aaa", 3, {"aaa"}},
      {"ab cd\nef gh", 2, {"ab", "cd", "ef", "gh"}},
  };
  for (const SCase& c : cases) {
    STextLayoutRequest request;
    request.width = Chars(c.widthChars);
    request.wordWrap = true;
    const STextLayoutResult result = Lay(c.text, request);
    EXPECT_EQ(LinesOf(result), c.lines) << c.text;
    EXPECT_LE(result.bounds.right, static_cast<float>(request.width)) << c.text;
    EXPECT_FALSE(result.notFit) << c.text;
  }
}

TEST_F(CTextLayoutTest, WithoutWrappingALongLineStaysWholeAndIsReportedAsNotFitting) {
  STextLayoutRequest request;
  request.width = Chars(3);
  const STextLayoutResult result = Lay("aaa bbb", request);
  EXPECT_EQ(LinesOf(result), (std::vector<std::string>{"aaa bbb"}));
  EXPECT_TRUE(result.notFit);
}

TEST_F(CTextLayoutTest, LinesAreAlignedInTheBox) {
  struct SCase {
    int32_t align;
    float firstLeft;  // in advances on a 10-character, 4-line box, plus the aligned share of its
                      // rounding
    float secondLeft;
    float topLines;
  };
  const SCase cases[] = {
      {0, 0.0f, 0.0f, 0.0f},
      {kTextAlignLeft | kTextAlignTop, 0.0f, 0.0f, 0.0f},
      {kTextAlignRight, 6.0f, 8.0f, 0.0f},
      {kTextAlignHCenter | kTextAlignVCenter, 3.0f, 4.0f, 1.0f},
      {kTextAlignRight | kTextAlignBottom, 6.0f, 8.0f, 2.0f},
  };
  for (const SCase& c : cases) {
    STextLayoutRequest request;
    request.width = Chars(10);
    request.height = 4 * m_lineHeight;
    request.align = c.align;
    const float box = static_cast<float>(request.width);
    const STextLayoutResult result = Lay("abcd\nef", request);
    ASSERT_EQ(result.glyphs.size(), 6u);
    const float slack = box - 10 * m_advance;
    const float shift = (c.align & kTextAlignRight) != 0 ? slack : (c.align & kTextAlignHCenter) != 0 ? slack / 2 : 0;
    EXPECT_NEAR(result.glyphs[0].penX, c.firstLeft * m_advance + shift, 1e-3) << c.align;
    EXPECT_NEAR(result.glyphs[4].penX, c.secondLeft * m_advance + shift, 1e-3) << c.align;
    const float top = c.topLines * static_cast<float>(m_lineHeight);
    EXPECT_NEAR(result.bounds.top, top, 1e-3) << c.align;
    EXPECT_NEAR(result.glyphs[0].baseline, top + m_ascender, 1e-3) << c.align;
    EXPECT_NEAR(result.bounds.left, result.glyphs[0].penX, 1e-3) << c.align;
  }
}

TEST_F(CTextLayoutTest, JustifiedLinesFillTheBoxExceptAtTheEndOfAParagraph) {
  STextLayoutRequest request;
  request.width = Chars(10);
  request.wordWrap = true;
  request.align = kTextAlignHJustify;
  const STextLayoutResult result = Lay("aa b cc ddd ee\nf g", request);
  ASSERT_EQ(LinesOf(result), (std::vector<std::string>{"aa b cc", "ddd ee", "f g"}));
  const float box = static_cast<float>(request.width);
  // "aa b cc": 7 advances and two spaces that share the rest of the box.
  const float gap = (box - 7 * m_advance) / 2.0f;
  EXPECT_NEAR(result.glyphs[3].penX, 3 * m_advance + gap, 1e-3);
  EXPECT_NEAR(result.glyphs[5].penX, 5 * m_advance + 2 * gap, 1e-3);
  EXPECT_NEAR(result.glyphs[6].penX + m_advance, box, 1e-3);
  // "ddd ee" ends its paragraph: left as it is.
  EXPECT_NEAR(result.glyphs[11].penX, 4 * m_advance, 1e-3);
  EXPECT_NEAR(result.glyphs.back().penX, 2 * m_advance, 1e-3);
  EXPECT_NEAR(result.bounds.right, box, 1e-3);
}

TEST_F(CTextLayoutTest, ColourCodesAreTakenOutAndColourTheFollowingCharacters) {
  struct SCase {
    const char* text;
    std::string shown;
    std::vector<int32_t> colors;
  };
  const SCase cases[] = {
      {"a{c2}b{d}c{c1}d", "abcd", {0, 2, 0, 1}},
      {"{c12}x{c3}", "x", {12}},
      {"{c}{c0}{x}{c1", "{c}{c0}{x}{c1", std::vector<int32_t>(13, 0)},
      {"{c99999}", "{c99999}", std::vector<int32_t>(8, 0)},
  };
  for (const SCase& c : cases) {
    const STextLayoutResult result = Lay(c.text, {});
    std::string shown;
    std::vector<int32_t> colors;
    for (const SLaidOutGlyph& glyph : result.glyphs) {
      shown += static_cast<char>(glyph.code);
      colors.push_back(glyph.colorIndex);
    }
    EXPECT_EQ(shown, c.shown) << c.text;
    EXPECT_EQ(colors, c.colors) << c.text;
    EXPECT_FLOAT_EQ(result.bounds.right, static_cast<float>(c.shown.size()) * m_advance) << c.text;
  }
}

TEST_F(CTextLayoutTest, Utf8IsOneGlyphPerCodePointAndMalformedBytesAreReplaced) {
  const STextLayoutResult result = Lay("\xC3\xA9\xE2\x82\xAC\xFF\xE2\x82", {});
  std::vector<char32_t> codes;
  for (const SLaidOutGlyph& glyph : result.glyphs) codes.push_back(glyph.code);
  EXPECT_EQ(codes, (std::vector<char32_t>{0xE9, 0x20AC, 0xFFFD, 0xFFFD})) << "a truncated sequence is one replacement";
  EXPECT_NE(result.glyphs[0].glyphIndex, 0u);
}

// Callers map glyphs onto the wide text (the edit box's caret indices): the
// layout must count the UTF-16 units the wide text has, however malformed
// the bytes and wherever the colour codes are.
TEST_F(CTextLayoutTest, GlyphsCountTheWideTextsUnits) {
  const std::string cases[] = {
      "ab",
      "a\xF0\x9F\x98\x80"
      "b",  // beyond U+FFFF: a surrogate pair
      "\xE2\x82"
      "a",                 // truncated
      "\xED\xA0\x80",      // an encoded surrogate
      "\xF0\x82\x82\xAC",  // overlong
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\x80\xBF"
      "x",                            // stray continuation bytes
      "{c1}\xF0\x9F\x98\x80{d}\xC3",  // codes around a pair, a cut tail
  };
  for (const std::string& text : cases) {
    const STextLayoutResult result = Lay(text, {});
    size_t units = 0;
    for (const SLaidOutGlyph& glyph : result.glyphs) {
      EXPECT_EQ(glyph.units, glyph.code > 0xFFFF ? 2 : 1) << text;
      units += static_cast<size_t>(glyph.units);
    }
    std::string plain = text;
    for (const char* code : {"{c1}", "{d}"}) {
      for (size_t at = plain.find(code); at != std::string::npos; at = plain.find(code)) {
        plain.erase(at, std::char_traits<char>::length(code));
      }
    }
    EXPECT_EQ(units, TndUtf8ToWide(plain.c_str()).size()) << text;
  }
}

TEST_F(CTextLayoutTest, TheTextEndsAtItsFirstNul) {
  const STextLayoutResult result = Lay(std::string("ab\0cd", 5), {});
  EXPECT_EQ(result.glyphs.size(), 2u);
}

TEST_F(CTextLayoutTest, TheNotFitIndicatorEndsTheLastLineThatFits) {
  STextLayoutRequest request;
  request.width = Chars(5);
  request.height = m_lineHeight * 2 + m_lineHeight / 2;
  request.wordWrap = true;
  const STextLayoutResult whole = Lay("aaaa bbbb cccc", request);
  EXPECT_EQ(whole.lineCount, 3);
  EXPECT_TRUE(whole.notFit);

  request.showNotFitIndicator = true;
  const STextLayoutResult cut = Lay("aaaa bbbb cccc", request);
  EXPECT_TRUE(cut.notFit);
  EXPECT_EQ(LinesOf(cut), (std::vector<std::string>{"aaaa", "bbbb~"}));
  EXPECT_EQ(cut.glyphs.back().code, U'\u2026');
  EXPECT_LE(cut.bounds.right, static_cast<float>(request.width));
  EXPECT_FLOAT_EQ(cut.bounds.bottom, 2.0f * static_cast<float>(m_lineHeight));

  STextLayoutRequest oneLine;
  oneLine.width = Chars(4);
  oneLine.showNotFitIndicator = true;
  const STextLayoutResult narrow = Lay("abcdefgh", oneLine);
  EXPECT_EQ(LinesOf(narrow), (std::vector<std::string>{"abc~"}));
  EXPECT_LE(narrow.bounds.right, static_cast<float>(oneLine.width));

  const STextLayoutResult fits = Lay("abcd", oneLine);
  EXPECT_FALSE(fits.notFit);
  EXPECT_EQ(LinesOf(fits), (std::vector<std::string>{"abcd"}));
}

TEST_F(CTextLayoutTest, NothingToLayOutFailsWithEmptyBounds) {
  struct SCase {
    const char* text;
    uint16_t size;
  };
  const SCase cases[] = {{"", kSize}, {"{c1}{d}", kSize}, {"abc", 0}};
  for (const SCase& c : cases) {
    STextLayoutResult result;
    result.lineCount = 7;
    EXPECT_FALSE(CTextLayout::Layout(*m_font, c.size, c.text, {}, result)) << c.text;
    EXPECT_EQ(result.lineCount, 0);
    EXPECT_TRUE(result.glyphs.empty());
    EXPECT_EQ(result.bounds.left, result.bounds.right);
    EXPECT_EQ(result.bounds.top, result.bounds.bottom);
  }
}

}  // namespace
}  // namespace libvint
