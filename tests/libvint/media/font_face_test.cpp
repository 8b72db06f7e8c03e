#include "libvint/media/font_face.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "tests/libvint/media/media_test_files.h"

namespace {

using libvint::CFontFace;

TEST(CFontFaceTest, OpensATrueTypeFileAndRendersGlyphs) {
  TTndString<char> error;
  const auto font = CFontFace::Create(mediatest::ReadData("DejaVuSansMono.ttf"), error);
  ASSERT_NE(font, nullptr) << error;
  EXPECT_EQ(font->GetFamilyName(), "DejaVu Sans Mono");
  EXPECT_EQ(font->GetStyleName(), "Book");
  const std::lock_guard<std::mutex> lock(font->GetMutex());
  FT_Face face = font->GetFace();
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 32), 0);
  ASSERT_EQ(FT_Load_Char(face, 'A', FT_LOAD_RENDER), 0);
  EXPECT_GT(face->glyph->bitmap.width, 10u);
  EXPECT_GT(face->glyph->bitmap.rows, 10u);
  EXPECT_EQ(face->glyph->advance.x >> 6, 19) << "a monospaced cell at 32 pixels";
}

TEST(CFontFaceTest, RefusesWhatIsNotAFont) {
  const std::vector<uint8_t> font = mediatest::ReadData("DejaVuSansMono.ttf");
  const std::vector<uint8_t> head(font.begin(), font.begin() + 64);
  for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{}, mediatest::ReadData("rgba_5x3.png"), head}) {
    TTndString<char> error;
    EXPECT_EQ(CFontFace::Create(std::move(bytes), error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
