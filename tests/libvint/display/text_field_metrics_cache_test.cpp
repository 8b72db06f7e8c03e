#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/display/display_helpers.h"
#include "libvint/display/text_layout.h"
#include "libvint/display/text_metrics_cache.h"
#include "libvint/media/font_face.h"
#include "tests/libvint/media/media_test_files.h"

namespace libvint {
namespace {

void ExpectSameLayout(const STextLayoutResult& actual, const STextLayoutResult& expected, const std::string& what) {
  ASSERT_EQ(actual.glyphs.size(), expected.glyphs.size()) << what;
  EXPECT_EQ(actual.lineCount, expected.lineCount) << what;
  EXPECT_EQ(actual.lineHeight, expected.lineHeight) << what;
  EXPECT_EQ(actual.notFit, expected.notFit) << what;
  EXPECT_EQ(actual.bounds, expected.bounds) << what;
  for (size_t i = 0; i < actual.glyphs.size(); ++i) {
    EXPECT_EQ(actual.glyphs[i].glyphIndex, expected.glyphs[i].glyphIndex) << what << " " << i;
    EXPECT_EQ(actual.glyphs[i].penX, expected.glyphs[i].penX) << what << " " << i;
    EXPECT_EQ(actual.glyphs[i].rect, expected.glyphs[i].rect) << what << " " << i;
  }
}

TEST(CTextMetricsCacheTest, LayoutsFromCachedMetricsEqualThoseFromTheFace) {
  TTndString<char> error;
  const auto font = CFontFace::Create(mediatest::ReadData("DejaVuSansMono.ttf"), error);
  ASSERT_NE(font, nullptr) << error;
  STextLayoutRequest wrapped{60, 40, kTextAlignHJustify, true, true};
  const struct {
    const char* text;
    STextLayoutRequest request;
  } cases[] = {{"Raise {c1}all-in{d} now", {}},
               {"aaa bbb ccc ddd eee fff", wrapped},
               {"T\xC3\xA9l\xC3\xA9 ?", {0, 0, kTextAlignRight, false, false}}};
  CTextMetricsCache metrics;
  for (const uint16_t size : {16, 24, 16}) {
    for (const auto& c : cases) {
      STextLayoutResult plain;
      ASSERT_TRUE(CTextLayout::Layout(*font, size, c.text, c.request, plain));
      for (const char* pass : {"cold", "warm"}) {
        STextLayoutResult cached;
        ASSERT_TRUE(CTextLayout::Layout(*font, size, c.text, c.request, cached, &metrics));
        ExpectSameLayout(cached, plain, std::string(c.text) + " at " + std::to_string(size) + ", " + pass);
      }
    }
  }
  EXPECT_GT(metrics.GetCount(), 0u);
  metrics.Clear();
  EXPECT_EQ(metrics.GetCount(), 0u);
}

}  // namespace
}  // namespace libvint
