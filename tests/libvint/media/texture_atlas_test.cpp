#include "libvint/media/texture_atlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/core/test_window.h"

namespace {

using libvint::CTextureAtlas;

bool Parse(const std::string& xml, std::vector<CTextureAtlas::SFrameDescription>& frames, TTndString<char>& error) {
  TTndString<char> imagePath;
  return CTextureAtlas::Parse(xml.data(), xml.size(), imagePath, frames, error);
}

TEST(CTextureAtlasTest, ReadsPicturesWithTrimsAndRotation) {
  const std::string xml =
      "<?xml version=\"1.0\"?>\n"
      "<TextureAtlas imagePath=\"cards.png\">\n"
      "  <SubTexture name=\"card-back\" x=\"0\" y=\"0\" width=\"64\" height=\"96\"/>\n"
      "  <SubTexture name=\"rabbit\" x=\"64\" y=\"0\" width=\"30\" height=\"40\"\n"
      "              frameX=\"-2\" frameY=\"-4\" frameWidth=\"44\" frameHeight=\"38\" rotated=\"true\"/>\n"
      "</TextureAtlas>\n";
  TTndString<char> imagePath;
  std::vector<CTextureAtlas::SFrameDescription> frames;
  TTndString<char> error;
  ASSERT_TRUE(CTextureAtlas::Parse(xml.data(), xml.size(), imagePath, frames, error)) << error;
  EXPECT_EQ(imagePath, "cards.png");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].name, "card-back");
  EXPECT_EQ(frames[0].frame.width, 64);
  EXPECT_EQ(frames[0].frame.height, 96);
  EXPECT_FALSE(frames[0].rotated);
  const auto& rabbit = frames[1];
  EXPECT_TRUE(rabbit.rotated);
  EXPECT_EQ(rabbit.region.x, 64);
  EXPECT_EQ(rabbit.region.width, 30);
  EXPECT_EQ(rabbit.frame.offsetX, 2);
  EXPECT_EQ(rabbit.frame.offsetY, 4);
  EXPECT_EQ(rabbit.frame.width, 44);
  EXPECT_EQ(rabbit.frame.height, 38);

  // On a 100x100 page both fit; the trimmed picture reports its frame's size.
  libvint_test::CTestWindow window(nullptr);
  libvint::CVideoDriverDirectX11 driver;
  ASSERT_TRUE(driver.Init(&window, nullptr));
  const auto atlas = CTextureAtlas::Create(driver.CreateTexture(nullptr, 100, 100, 5), frames, error);
  ASSERT_NE(atlas, nullptr) << error;
  const auto picture = atlas->GetTexture("rabbit");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsTrimmed());
  EXPECT_FALSE(atlas->GetTexture("card-back")->IsTrimmed());
  int32_t width = 0, height = 0;
  picture->GetSize(width, height);
  EXPECT_EQ(width, 44);
  EXPECT_EQ(height, 38);
  EXPECT_EQ(picture->GetBaseTexture(), atlas->GetPage().get());
  const uint8_t pixels[4] = {};
  EXPECT_FALSE(picture->UpdatePixels(pixels)) << "a picture's pixels belong to its page";
  EXPECT_EQ(atlas->GetTexture("none"), nullptr);

  EXPECT_EQ(CTextureAtlas::Create(driver.CreateTexture(nullptr, 80, 100, 5), frames, error), nullptr)
      << "the rabbit reaches past x 80";
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(CTextureAtlas::Create(nullptr, frames, error), nullptr);
}

TEST(CTextureAtlasTest, RefusesBrokenDescriptions) {
  const char* const cases[] = {
      "",
      "<TextureAtlas imagePath=\"a.png\">",
      "<Atlas imagePath=\"a.png\"/>",
      "<TextureAtlas/>",
      "<TextureAtlas imagePath=\"a.png\"><SubTexture x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></TextureAtlas>",
      "<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"a\" x=\"zero\" y=\"0\" width=\"1\" "
      "height=\"1\"/></TextureAtlas>",
      "<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"a\" x=\"-1\" y=\"0\" width=\"1\" "
      "height=\"1\"/></TextureAtlas>",
      "<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"0\" "
      "height=\"1\"/></TextureAtlas>",
      "<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"99999\" "
      "height=\"1\"/></TextureAtlas>",
      "<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"a\" x=\"2147483647\" y=\"0\" width=\"1\" "
      "height=\"1\"/></TextureAtlas>",
      "<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" frameX=\"-1\" "
      "frameWidth=\"8\"/></TextureAtlas>",
      "<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" "
      "frameX=\"3\"/></TextureAtlas>",
      "<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" "
      "rotated=\"maybe\"/></TextureAtlas>",
      "<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
      "<SubTexture name=\"a\" x=\"1\" y=\"0\" width=\"1\" height=\"1\"/></TextureAtlas>",
  };
  for (const char* xml : cases) {
    std::vector<CTextureAtlas::SFrameDescription> frames;
    TTndString<char> error;
    EXPECT_FALSE(Parse(xml, frames, error)) << xml;
    EXPECT_TRUE(frames.empty());
    EXPECT_FALSE(error.empty()) << xml;
  }
  TTndString<char> imagePath;
  std::vector<CTextureAtlas::SFrameDescription> frames;
  TTndString<char> error;
  EXPECT_FALSE(CTextureAtlas::Parse(nullptr, 0, imagePath, frames, error));
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  EXPECT_FALSE(Parse("<TextureAtlas imagePath=\"a.png\">" + deep, frames, error)) << "nesting is bounded";
}

}  // namespace
