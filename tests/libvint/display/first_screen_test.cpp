#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "libvint/display/text_field.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"

namespace libvint {
namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 360;

// The first screen of the asset set on a stage of its design size.
class CFirstScreenTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadScreen("screens/first_screen.rdf", kWidth, kHeight));
    ASSERT_NE(m_assets->GetFont("DejaVuSans"), nullptr);
    ASSERT_NE(m_assets->GetTexture("first_screen/felt"), nullptr);
  }

  SRect BoundsOf(const char* name) const {
    SRect bounds;
    Named(name)->GetBounds(nullptr, bounds);
    return bounds;
  }
};

// How many pixels of the rectangle (right and bottom exclusive) are `colour`.
TEST_F(CFirstScreenTest, RendersItsImagesAndTextsAndWritesThemToAPicture) {
  const platform::gpu::SRgbaImage frame = Frame();
  // The build folder, beside bin/, so that anyone can look at it.
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "first_screen.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "first screen: " << picture << "\n";

  // The title is centred at the top of the panel, in its colour where its
  // glyphs cover whole pixels and nowhere else.
  const SRect title = BoundsOf("title");
  auto* const titleField = dynamic_cast<CTextField*>(Named("title"));
  ASSERT_NE(titleField, nullptr);
  const SRect text = titleField->GetTextBounds();
  EXPECT_GT(text.right - text.left, 200);
  EXPECT_EQ(title.left, (kWidth - (title.right - title.left)) / 2);
  EXPECT_EQ(title.top, 90);
  const SPixel gold{255, 214, 110, 255};
  EXPECT_GT(CountIn(frame, title, gold), 100);
  EXPECT_EQ(CountIn(frame, {0, 0, kWidth, title.top - 1}, gold), 0);

  // Each colour code of the games line shows in its own colour.
  const SRect games = BoundsOf("games");
  EXPECT_EQ(games.bottom - games.top, dynamic_cast<CTextField*>(Named("games"))->GetLineHeight());
  for (const SPixel& colour : {SPixel{110, 200, 255, 255}, SPixel{255, 140, 90, 255}, SPixel{240, 90, 90, 255}}) {
    EXPECT_GT(CountIn(frame, games, colour), 10) << int{colour.r} << ", " << int{colour.g} << ", " << int{colour.b};
  }
  EXPECT_GT(CountIn(frame, games, {255, 255, 255, 255}), 0) << "the dots in the text colour";

  // The chips are drawn unscaled: their centre texel is the file's fill.
  for (const char* chip : {"chipLeft", "chipRight"}) {
    const SRect bounds = BoundsOf(chip);
    EXPECT_EQ(bounds.right - bounds.left, 32) << chip;
    EXPECT_EQ(PixelAt(frame, bounds.left + 16, bounds.top + 16), (SPixel{192, 57, 43, 255})) << chip;
  }

  // The panel darkens the felt by its fill's alpha (160 of 255).
  const SRect panel = BoundsOf("panel");
  const SPoint inside{panel.left + 40, panel.top + 12};
  const SPixel dark = PixelAt(frame, inside.x, inside.y);
  Named("panel")->SetVisible(false);
  const SPixel felt = PixelAt(Frame(), inside.x, inside.y);
  EXPECT_GT(felt.g, felt.r) << "green felt";
  const int expected[3] = {felt.r * 95 / 255, felt.g * 95 / 255, felt.b * 95 / 255};
  const int actual[3] = {dark.r, dark.g, dark.b};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 2) << "channel " << c;
}

}  // namespace
}  // namespace libvint
