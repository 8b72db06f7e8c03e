#include "libvint/media/bitmap_loaders.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "libvint/media/bitmap.h"
#include "tests/libvint/media/media_test_files.h"

namespace {

using libvint::CBitmap;
using libvint::CBitmapLoaders;
using mediatest::ReadData;

struct SDecodeCase {
  const char* file;
  const char* format;
  int32_t width;
  int32_t height;
  // Largest difference per channel from what ImageMagick decodes: lossy and
  // block formats round their interpolations differently.
  int tolerance;
};

// Each file was written by ImageMagick's convert; its .rgba twin is what
// convert reads back from it (convert file -depth 8 RGBA:file.rgba).
const SDecodeCase kDecodeCases[] = {
    {"rgba_5x3.png", "png", 5, 3, 0},
    {"palette_5x3.png", "png", 5, 3, 0},
    {"gray_5x3.png", "png", 5, 3, 0},
    {"rgba16_5x3.png", "png", 5, 3, 1},
    {"interlaced_16x16.png", "png", 16, 16, 0},
    {"color_16x16.jpg", "jpeg", 16, 16, 2},
    {"gray_16x16.jpg", "jpeg", 16, 16, 2},
    {"progressive_16x16.jpg", "jpeg", 16, 16, 2},
    {"rgb24_5x3.bmp", "bmp", 5, 3, 0},
    {"argb32_5x3.bmp", "bmp", 5, 3, 0},
    {"palette4_5x3.bmp", "bmp", 5, 3, 0},
    {"palette8_16x16.bmp", "bmp", 16, 16, 0},
    {"rgba_16x16.dds", "dds", 16, 16, 0},
    {"dxt1_16x16.dds", "dds", 16, 16, 1},
    {"dxt3_16x16.dds", "dds", 16, 16, 1},
    {"dxt5_16x16.dds", "dds", 16, 16, 1},
    {"dxt5_mipmaps_16x16.dds", "dds", 16, 16, 1},
};

// Where a PNG's last image data chunk ends (after its CRC); the chunks after
// it are ancillary or the end marker, which a decoder needs not read.
size_t EndOfPngImageData(const std::vector<uint8_t>& png) {
  size_t end = 0;
  for (size_t at = 8; at + 12 <= png.size();) {
    const size_t length =
        (size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) | (size_t{png[at + 2]} << 8) | png[at + 3];
    const size_t next = at + 12 + length;
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT") end = next;
    at = next;
  }
  return end;
}

class CBitmapLoadersTest : public testing::Test {
 protected:
  CBitmapLoadersTest() { m_loaders.RegisterBuiltInLoaders(); }

  // Decodes a copy of exactly `size` bytes, so that a read past the end is caught.
  bool LoadPrefix(const std::vector<uint8_t>& bytes, size_t size, CBitmap& bitmap, TTndString<char>& error) {
    std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    return m_loaders.Load(prefix.data(), prefix.size(), bitmap, error);
  }

  CBitmapLoaders m_loaders;
};

TEST_F(CBitmapLoadersTest, DecodesFilesAsImageMagickDoes) {
  for (const SDecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> bytes = ReadData(c.file);
    const std::vector<uint8_t> expected = ReadData(std::string(c.file) + ".rgba");
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(expected.size(), static_cast<size_t>(c.width * c.height * 4));

    const auto loader = m_loaders.Find(bytes.data(), bytes.size());
    ASSERT_NE(loader, nullptr);
    EXPECT_STREQ(loader->GetName(), c.format);
    CBitmap bitmap;
    TTndString<char> error;
    ASSERT_TRUE(m_loaders.Load(bytes.data(), bytes.size(), bitmap, error)) << error;
    ASSERT_EQ(bitmap.GetWidth(), c.width);
    ASSERT_EQ(bitmap.GetHeight(), c.height);
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      const int difference = std::abs(int{bitmap.GetPixels()[i]} - int{expected[i]});
      if (difference > worst) {
        worst = difference;
        worstAt = i;
      }
    }
    EXPECT_LE(worst, c.tolerance) << "pixel " << worstAt / 4 << " channel " << worstAt % 4;
  }
}

TEST_F(CBitmapLoadersTest, RefusesEveryTruncation) {
  for (const char* file :
       {"rgba_5x3.png", "interlaced_16x16.png", "color_16x16.jpg", "progressive_16x16.jpg", "argb32_5x3.bmp",
        "palette4_5x3.bmp", "rgba_16x16.dds", "dxt1_16x16.dds", "dxt5_16x16.dds"}) {
    SCOPED_TRACE(file);
    const std::vector<uint8_t> bytes = ReadData(file);
    const bool png = std::string(file).ends_with(".png");
    const size_t needed = png ? EndOfPngImageData(bytes) : bytes.size();
    ASSERT_GT(needed, 0u);
    for (size_t size = 0; size < needed; ++size) {
      CBitmap bitmap;
      TTndString<char> error;
      EXPECT_FALSE(LoadPrefix(bytes, size, bitmap, error)) << "decoded from " << size << " bytes";
      EXPECT_TRUE(bitmap.IsEmpty());
      EXPECT_FALSE(error.empty());
    }
  }
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value, bool bigEndian) {
  for (size_t i = 0; i < 4; ++i) {
    const int shift = bigEndian ? 8 * (3 - static_cast<int>(i)) : 8 * static_cast<int>(i);
    bytes[at + i] = static_cast<uint8_t>(value >> shift);
  }
}

TEST_F(CBitmapLoadersTest, RefusesAbsurdSizesBeforeAllocating) {
  std::vector<uint8_t> png = ReadData("rgba_5x3.png");
  // IHDR's width and height, then its CRC over type and data.
  PutU32(png, 16, 100000, true);
  PutU32(png, 20, 100000, true);
  PutU32(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)), true);

  std::vector<uint8_t> jpeg = ReadData("color_16x16.jpg");
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {  // baseline frame: height, width
      jpeg[i + 5] = jpeg[i + 6] = jpeg[i + 7] = jpeg[i + 8] = 0xff;
      break;
    }
  }
  std::vector<uint8_t> bmp = ReadData("rgb24_5x3.bmp");
  PutU32(bmp, 18, 20000, false);
  PutU32(bmp, 22, 20000, false);
  std::vector<uint8_t> negativeBmp = ReadData("rgb24_5x3.bmp");
  PutU32(negativeBmp, 22, 0x80000000u, false);
  std::vector<uint8_t> dds = ReadData("dxt1_16x16.dds");
  PutU32(dds, 12, 16384, false);
  PutU32(dds, 16, 16384, false);
  std::vector<uint8_t> zeroDds = ReadData("rgba_16x16.dds");
  PutU32(zeroDds, 16, 0, false);

  for (const auto* bytes : {&png, &jpeg, &bmp, &negativeBmp, &dds, &zeroDds}) {
    CBitmap bitmap;
    TTndString<char> error;
    EXPECT_FALSE(m_loaders.Load(bytes->data(), bytes->size(), bitmap, error));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(CBitmapLoadersTest, RefusesCorruptContent) {
  std::vector<uint8_t> png = ReadData("rgba_5x3.png");
  png[EndOfPngImageData(png) - 8] ^= 0x55;  // inside the image data, so its CRC fails
  std::vector<uint8_t> palette = ReadData("palette4_5x3.bmp");
  PutU32(palette, 46, 2, false);  // two colours, but the pixels use more
  std::vector<uint8_t> rle = ReadData("rgb24_5x3.bmp");
  PutU32(rle, 30, 1, false);
  std::vector<uint8_t> fourCC = ReadData("dxt1_16x16.dds");
  fourCC[84 + 3] = 'X';
  std::vector<uint8_t> unknown = {'G', 'I', 'F', '8', '9', 'a', 0, 0};

  for (const auto* bytes : {&png, &palette, &rle, &fourCC, &unknown}) {
    CBitmap bitmap;
    TTndString<char> error;
    EXPECT_FALSE(m_loaders.Load(bytes->data(), bytes->size(), bitmap, error));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
