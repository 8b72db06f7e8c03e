#include "libvint/media/bmp_loader.h"

#include <bit>
#include <limits>
#include <vector>

#include "libvint/media/bitmap.h"
#include "libvint/media/internal/byte_reader.h"

namespace libvint {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

// One channel of a bit-field pixel: where its bits sit and how to widen them.
class CChannel {
 public:
  CChannel() = default;
  explicit CChannel(uint32_t mask)
      : m_mask(mask), m_shift(mask == 0 ? 0 : std::countr_zero(mask)), m_max(mask == 0 ? 0 : mask >> m_shift) {}

  bool IsPresent() const { return m_mask != 0; }
  // Contiguous bits only: anything else is not a bit-field a writer makes.
  bool IsValid() const { return m_mask == 0 || (m_max & (m_max + 1)) == 0; }
  uint8_t Extract(uint32_t pixel) const {
    if (m_mask == 0) return 0;
    const uint64_t value = (pixel & m_mask) >> m_shift;
    return static_cast<uint8_t>((value * 255 + m_max / 2) / m_max);
  }

 private:
  uint32_t m_mask = 0;
  int m_shift = 0;
  uint64_t m_max = 0;
};

struct SHeader {
  int64_t width = 0;
  int64_t height = 0;
  bool topDown = false;
  uint32_t bitsPerPixel = 0;
  uint32_t compression = kCompressionNone;
  uint32_t pixelOffset = 0;
  CChannel red, green, blue, alpha;
  std::vector<uint8_t> palette;  // R, G, B per entry
};

bool ReadMasks(CByteReader& reader, SHeader& header, uint32_t headerSize) {
  if (header.compression == kCompressionNone) {
    if (header.bitsPerPixel == 16) {
      header.red = CChannel(0x7c00);
      header.green = CChannel(0x03e0);
      header.blue = CChannel(0x001f);
    } else if (header.bitsPerPixel == 32) {
      header.red = CChannel(0x00ff0000);
      header.green = CChannel(0x0000ff00);
      header.blue = CChannel(0x000000ff);
    }
    return true;
  }
  // A plain info header has the three masks right after it; later versions hold them inside.
  const size_t at = kFileHeaderSize + kInfoHeaderSize;
  header.red = CChannel(reader.U32(at));
  header.green = CChannel(reader.U32(at + 4));
  header.blue = CChannel(reader.U32(at + 8));
  if (headerSize >= kInfoHeaderSize + 16) {
    header.alpha = CChannel(reader.U32(at + 12));
  }
  return reader.IsOk() && header.red.IsValid() && header.green.IsValid() && header.blue.IsValid() &&
         header.alpha.IsValid();
}

bool ReadPalette(CByteReader& reader, SHeader& header, uint32_t headerSize, uint32_t colorsUsed) {
  if (header.bitsPerPixel > 8) {
    return true;
  }
  const uint32_t maxColors = 1u << header.bitsPerPixel;
  const uint32_t count = colorsUsed == 0 ? maxColors : colorsUsed;
  if (count > maxColors) {
    return false;
  }
  const size_t entrySize = headerSize == kCoreHeaderSize ? 3 : 4;
  const size_t at = kFileHeaderSize + headerSize;
  if (!reader.Has(at, count * entrySize)) {
    return false;
  }
  header.palette.resize(size_t{count} * 3);
  for (uint32_t index = 0; index < count; ++index) {
    const uint8_t* entry = reader.At(at + index * entrySize);
    header.palette[index * 3] = entry[2];
    header.palette[index * 3 + 1] = entry[1];
    header.palette[index * 3 + 2] = entry[0];
  }
  return true;
}

bool ReadHeader(CByteReader& reader, SHeader& header, TTndString<char>& error) {
  header.pixelOffset = reader.U32(10);
  const uint32_t headerSize = reader.U32(14);
  uint32_t colorsUsed = 0;
  if (headerSize == kCoreHeaderSize) {
    header.width = reader.U16(18);
    header.height = reader.U16(20);
    header.bitsPerPixel = reader.U16(24);
  } else if (headerSize >= kInfoHeaderSize && headerSize <= 124) {
    header.width = reader.I32(18);
    header.height = reader.I32(22);
    header.bitsPerPixel = reader.U16(28);
    header.compression = reader.U32(30);
    colorsUsed = reader.U32(46);
  } else {
    error = "unknown bitmap header";
    return false;
  }
  if (!reader.IsOk()) {
    error = "truncated header";
    return false;
  }
  header.topDown = header.height < 0;
  header.height = header.height < 0 ? -header.height : header.height;
  if (!CBitmap::IsAcceptableSize(header.width, header.height)) {
    error = "bad image size";
    return false;
  }
  const uint32_t bits = header.bitsPerPixel;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    error = "unsupported bits per pixel";
    return false;
  }
  const bool bitFields = header.compression == kCompressionBitFields && (bits == 16 || bits == 32);
  if (header.compression != kCompressionNone && !bitFields) {
    error = "unsupported compression";
    return false;
  }
  if (!ReadMasks(reader, header, headerSize) || !ReadPalette(reader, header, headerSize, colorsUsed)) {
    error = "bad colour masks or palette";
    return false;
  }
  return true;
}

uint32_t PixelAt(const uint8_t* row, int32_t x, uint32_t bits) {
  switch (bits) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    case 8:
      return row[x];
    case 16:
      return static_cast<uint32_t>(row[x * 2] | (row[x * 2 + 1] << 8));
    case 24:
      return static_cast<uint32_t>(row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16));
    default:
      return static_cast<uint32_t>(row[x * 4]) | (static_cast<uint32_t>(row[x * 4 + 1]) << 8) |
             (static_cast<uint32_t>(row[x * 4 + 2]) << 16) | (static_cast<uint32_t>(row[x * 4 + 3]) << 24);
  }
}

bool ConvertRow(const SHeader& header, const uint8_t* source, uint8_t* target, int32_t width) {
  for (int32_t x = 0; x < width; ++x, target += 4) {
    const uint32_t pixel = PixelAt(source, x, header.bitsPerPixel);
    if (header.bitsPerPixel <= 8) {
      if (size_t{pixel} * 3 >= header.palette.size()) {
        return false;
      }
      target[0] = header.palette[pixel * 3];
      target[1] = header.palette[pixel * 3 + 1];
      target[2] = header.palette[pixel * 3 + 2];
      target[3] = 255;
    } else if (header.bitsPerPixel == 24) {
      target[0] = static_cast<uint8_t>(pixel >> 16);
      target[1] = static_cast<uint8_t>(pixel >> 8);
      target[2] = static_cast<uint8_t>(pixel);
      target[3] = 255;
    } else {
      target[0] = header.red.Extract(pixel);
      target[1] = header.green.Extract(pixel);
      target[2] = header.blue.Extract(pixel);
      target[3] = header.alpha.IsPresent() ? header.alpha.Extract(pixel) : 255;
    }
  }
  return true;
}

}  // namespace

bool CBmpLoader::CanLoad(const uint8_t* data, size_t size) const {
  return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

bool CBmpLoader::Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const {
  bitmap.Clear();
  if (!CanLoad(data, size)) {
    error = "not a BMP file";
    return false;
  }
  CByteReader reader(data, size);
  SHeader header;
  if (!ReadHeader(reader, header, error)) {
    return false;
  }
  const uint64_t stride = ((static_cast<uint64_t>(header.width) * header.bitsPerPixel + 31) / 32) * 4;
  const uint64_t pixelBytes = stride * static_cast<uint64_t>(header.height);
  if (pixelBytes > std::numeric_limits<size_t>::max() || !reader.Has(header.pixelOffset, pixelBytes)) {
    error = "truncated pixel data";
    return false;
  }
  const auto width = static_cast<int32_t>(header.width);
  const auto height = static_cast<int32_t>(header.height);
  if (!bitmap.Allocate(width, height)) {
    error = "out of memory";
    return false;
  }
  for (int32_t y = 0; y < height; ++y) {
    const int32_t sourceRow = header.topDown ? y : height - 1 - y;
    const uint8_t* source = reader.At(header.pixelOffset + stride * static_cast<uint64_t>(sourceRow));
    if (!ConvertRow(header, source, bitmap.GetRow(y), width)) {
      error = "palette index out of range";
      bitmap.Clear();
      return false;
    }
  }
  return true;
}

}  // namespace libvint
