#include "libvint/media/dds_loader.h"

#include <bit>
#include <cstring>

#include "libvint/media/bitmap.h"
#include "libvint/media/internal/byte_reader.h"

namespace libvint {

namespace {

constexpr size_t kHeaderEnd = 128;
constexpr uint32_t kFlagAlphaPixels = 0x1;
constexpr uint32_t kFlagFourCC = 0x4;
constexpr uint32_t kFlagRgb = 0x40;
constexpr uint32_t kFlagLuminance = 0x20000;
constexpr uint32_t kCaps2CubeOrVolume = 0x200 | 0x200000;

constexpr uint32_t FourCC(const char (&code)[5]) {
  return static_cast<uint32_t>(code[0]) | (static_cast<uint32_t>(code[1]) << 8) |
         (static_cast<uint32_t>(code[2]) << 16) | (static_cast<uint32_t>(code[3]) << 24);
}

enum class EEncoding { kMasks, kDxt1, kDxt3, kDxt5 };

struct SSurface {
  int32_t width = 0;
  int32_t height = 0;
  EEncoding encoding = EEncoding::kMasks;
  uint32_t bitsPerPixel = 0;
  uint32_t masks[4] = {};  // R, G, B, A; luminance in R
  bool luminance = false;
};

uint8_t Extract(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint64_t max = mask >> shift;
  return static_cast<uint8_t>((((pixel & mask) >> shift) * uint64_t{255} + max / 2) / max);
}

bool IsContiguous(uint32_t mask) {
  if (mask == 0) return true;
  const uint32_t bits = mask >> std::countr_zero(mask);
  return (bits & (bits + 1)) == 0;
}

bool ReadSurface(CByteReader& reader, SSurface& surface, TTndString<char>& error) {
  const uint32_t headerSize = reader.U32(4);
  const uint32_t height = reader.U32(12);
  const uint32_t width = reader.U32(16);
  const uint32_t formatFlags = reader.U32(80);
  const uint32_t fourCC = reader.U32(84);
  surface.bitsPerPixel = reader.U32(88);
  for (size_t channel = 0; channel < 4; ++channel) {
    surface.masks[channel] = reader.U32(92 + channel * 4);
  }
  const uint32_t caps2 = reader.U32(112);
  if (!reader.IsOk() || headerSize != 124) {
    error = "truncated or bad header";
    return false;
  }
  if ((caps2 & kCaps2CubeOrVolume) != 0) {
    error = "cube maps and volumes are not supported";
    return false;
  }
  if (!CBitmap::IsAcceptableSize(width, height)) {
    error = "bad image size";
    return false;
  }
  surface.width = static_cast<int32_t>(width);
  surface.height = static_cast<int32_t>(height);
  if ((formatFlags & kFlagFourCC) != 0) {
    if (fourCC == FourCC("DXT1")) {
      surface.encoding = EEncoding::kDxt1;
    } else if (fourCC == FourCC("DXT2") || fourCC == FourCC("DXT3")) {
      surface.encoding = EEncoding::kDxt3;
    } else if (fourCC == FourCC("DXT4") || fourCC == FourCC("DXT5")) {
      surface.encoding = EEncoding::kDxt5;
    } else {
      error = "unsupported compressed format";
      return false;
    }
    return true;
  }
  if ((formatFlags & (kFlagRgb | kFlagLuminance)) == 0) {
    error = "unsupported pixel format";
    return false;
  }
  const uint32_t bits = surface.bitsPerPixel;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    error = "unsupported bits per pixel";
    return false;
  }
  surface.luminance = (formatFlags & kFlagRgb) == 0;
  if ((formatFlags & kFlagAlphaPixels) == 0) {
    surface.masks[3] = 0;
  }
  for (const uint32_t mask : surface.masks) {
    if (!IsContiguous(mask)) {
      error = "bad colour masks";
      return false;
    }
  }
  return true;
}

void ExpandColour(uint16_t packed, int colour[3]) {
  const int red = (packed >> 11) & 31;
  const int green = (packed >> 5) & 63;
  const int blue = packed & 31;
  colour[0] = (red << 3) | (red >> 2);
  colour[1] = (green << 2) | (green >> 4);
  colour[2] = (blue << 3) | (blue >> 2);
}

// The 4x4 colours of a colour block as RGBA; `allowTransparent` selects
// DXT1's three-colour mode when the first colour is not the greater.
void DecodeColourBlock(const uint8_t* block, bool allowTransparent, uint8_t out[16][4]) {
  const uint16_t packed0 = static_cast<uint16_t>(block[0] | (block[1] << 8));
  const uint16_t packed1 = static_cast<uint16_t>(block[2] | (block[3] << 8));
  int palette[4][4];
  ExpandColour(packed0, palette[0]);
  ExpandColour(packed1, palette[1]);
  const bool fourColours = !allowTransparent || packed0 > packed1;
  for (int channel = 0; channel < 3; ++channel) {
    const int c0 = palette[0][channel];
    const int c1 = palette[1][channel];
    if (fourColours) {
      palette[2][channel] = (2 * c0 + c1 + 1) / 3;
      palette[3][channel] = (c0 + 2 * c1 + 1) / 3;
    } else {
      palette[2][channel] = (c0 + c1 + 1) / 2;
      palette[3][channel] = 0;
    }
  }
  palette[0][3] = palette[1][3] = palette[2][3] = 255;
  palette[3][3] = fourColours ? 255 : 0;
  const uint32_t indices = static_cast<uint32_t>(block[4]) | (static_cast<uint32_t>(block[5]) << 8) |
                           (static_cast<uint32_t>(block[6]) << 16) | (static_cast<uint32_t>(block[7]) << 24);
  for (int pixel = 0; pixel < 16; ++pixel) {
    const int* colour = palette[(indices >> (pixel * 2)) & 3];
    for (int channel = 0; channel < 4; ++channel) {
      out[pixel][channel] = static_cast<uint8_t>(colour[channel]);
    }
  }
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t out[16][4]) {
  for (int pixel = 0; pixel < 16; ++pixel) {
    const int nibble = (block[pixel / 2] >> ((pixel & 1) * 4)) & 15;
    out[pixel][3] = static_cast<uint8_t>(nibble * 17);
  }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t out[16][4]) {
  const int a0 = block[0];
  const int a1 = block[1];
  int alphas[8] = {a0, a1};
  if (a0 > a1) {
    for (int step = 1; step < 7; ++step) {
      alphas[step + 1] = ((7 - step) * a0 + step * a1 + 3) / 7;
    }
  } else {
    for (int step = 1; step < 5; ++step) {
      alphas[step + 1] = ((5 - step) * a0 + step * a1 + 2) / 5;
    }
    alphas[6] = 0;
    alphas[7] = 255;
  }
  uint64_t indices = 0;
  for (int byte = 0; byte < 6; ++byte) {
    indices |= static_cast<uint64_t>(block[2 + byte]) << (8 * byte);
  }
  for (int pixel = 0; pixel < 16; ++pixel) {
    out[pixel][3] = static_cast<uint8_t>(alphas[(indices >> (pixel * 3)) & 7]);
  }
}

// The bytes of the top mip level.
size_t TopLevelBytes(const SSurface& surface) {
  const auto width = static_cast<size_t>(surface.width);
  const auto height = static_cast<size_t>(surface.height);
  if (surface.encoding == EEncoding::kMasks) {
    return width * (surface.bitsPerPixel / 8) * height;
  }
  const size_t blockSize = surface.encoding == EEncoding::kDxt1 ? 8 : 16;
  return ((width + 3) / 4) * ((height + 3) / 4) * blockSize;
}

void DecodeBlocks(CByteReader& reader, const SSurface& surface, CBitmap& bitmap) {
  const size_t blockSize = surface.encoding == EEncoding::kDxt1 ? 8 : 16;
  const size_t blocksWide = (static_cast<size_t>(surface.width) + 3) / 4;
  const size_t blocksHigh = (static_cast<size_t>(surface.height) + 3) / 4;
  uint8_t pixels[16][4];
  for (size_t by = 0; by < blocksHigh; ++by) {
    for (size_t bx = 0; bx < blocksWide; ++bx) {
      const uint8_t* block = reader.At(kHeaderEnd + (by * blocksWide + bx) * blockSize);
      if (surface.encoding == EEncoding::kDxt1) {
        DecodeColourBlock(block, true, pixels);
      } else {
        DecodeColourBlock(block + 8, false, pixels);
        if (surface.encoding == EEncoding::kDxt3) {
          DecodeExplicitAlpha(block, pixels);
        } else {
          DecodeInterpolatedAlpha(block, pixels);
        }
      }
      for (size_t py = 0; py < 4; ++py) {
        const size_t y = by * 4 + py;
        if (y >= static_cast<size_t>(surface.height)) break;
        for (size_t px = 0; px < 4; ++px) {
          const size_t x = bx * 4 + px;
          if (x >= static_cast<size_t>(surface.width)) break;
          std::memcpy(bitmap.GetRow(static_cast<int32_t>(y)) + x * 4, pixels[py * 4 + px], 4);
        }
      }
    }
  }
}

void DecodeMasked(CByteReader& reader, const SSurface& surface, CBitmap& bitmap) {
  const size_t bytesPerPixel = surface.bitsPerPixel / 8;
  const size_t pitch = static_cast<size_t>(surface.width) * bytesPerPixel;
  for (int32_t y = 0; y < surface.height; ++y) {
    const uint8_t* source = reader.At(kHeaderEnd + pitch * static_cast<size_t>(y));
    uint8_t* target = bitmap.GetRow(y);
    for (int32_t x = 0; x < surface.width; ++x, source += bytesPerPixel, target += 4) {
      uint32_t pixel = 0;
      for (size_t byte = 0; byte < bytesPerPixel; ++byte) {
        pixel |= static_cast<uint32_t>(source[byte]) << (8 * byte);
      }
      target[0] = Extract(pixel, surface.masks[0]);
      target[1] = surface.luminance ? target[0] : Extract(pixel, surface.masks[1]);
      target[2] = surface.luminance ? target[0] : Extract(pixel, surface.masks[2]);
      target[3] = surface.masks[3] != 0 ? Extract(pixel, surface.masks[3]) : 255;
    }
  }
}

}  // namespace

bool CDdsLoader::CanLoad(const uint8_t* data, size_t size) const {
  return size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

bool CDdsLoader::Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const {
  bitmap.Clear();
  if (!CanLoad(data, size)) {
    error = "not a DDS file";
    return false;
  }
  CByteReader reader(data, size);
  SSurface surface;
  if (!ReadSurface(reader, surface, error)) {
    return false;
  }
  if (!reader.Has(kHeaderEnd, TopLevelBytes(surface))) {
    error = "truncated pixel data";
    return false;
  }
  if (!bitmap.Allocate(surface.width, surface.height)) {
    error = "out of memory";
    return false;
  }
  if (surface.encoding == EEncoding::kMasks) {
    DecodeMasked(reader, surface, bitmap);
  } else {
    DecodeBlocks(reader, surface, bitmap);
  }
  return true;
}

}  // namespace libvint
