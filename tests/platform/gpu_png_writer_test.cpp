#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "platform/fs.h"
#include "platform/gpu/png_writer.h"
#include "platform/gpu/surface.h"
#include "tests/support/temp_dir.h"

namespace platform::gpu {
namespace {

// Reads a PNG file with libpng's own reader, as 8-bit RGBA.
SRgbaImage ReadWithLibpng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  SRgbaImage out{static_cast<int32_t>(image.width), static_cast<int32_t>(image.height), {}};
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return {};
  return out;
}

TEST(GpuPngWriter, WritesAFrameThatLibpngReadsBackUnchanged) {
  CSurface surface;
  ASSERT_TRUE(surface.Resize(5, 3));
  surface.ClearColour({0.2f, 0.4f, 0.6f, 0.5f});
  SRgbaImage frame = surface.ReadBack();
  // Every byte different, so that swapped channels or rows would show.
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<uint8_t>(i * 7 + 3);

  const CTempDir dir;
  const std::string path = dir.Path() + "frame.png";
  ASSERT_TRUE(WritePngFile(path, frame));
  const SRgbaImage read = ReadWithLibpng(path);
  EXPECT_EQ(read.width, 5);
  EXPECT_EQ(read.height, 3);
  EXPECT_EQ(read.pixels, frame.pixels);
}

TEST(GpuPngWriter, RefusesImagesWithoutPixelsOrWithTheWrongCount) {
  const CTempDir dir;
  const std::string path = dir.Path() + "none.png";
  EXPECT_FALSE(EncodePng({}).has_value());
  EXPECT_FALSE(EncodePng({2, 2, std::vector<uint8_t>(15)}).has_value());
  EXPECT_FALSE(WritePngFile(path, {0, 0, {}}));
  EXPECT_FALSE(fs::Exists(path));
  EXPECT_FALSE(WritePngFile(dir.Path() + "missing/folder/x.png", {1, 1, {1, 2, 3, 4}}));
}

}  // namespace
}  // namespace platform::gpu
