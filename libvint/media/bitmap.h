#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace libvint {

// A decoded image in memory: rows top down, four bytes per pixel in the order
// R, G, B, A (the textures' format 5), not premultiplied. The image loaders
// fill one, the assets manager turns it into a texture or keeps it as a
// "bitmaps" asset. Sides are limited so that no header can ask for an
// absurd allocation.
//   CBitmap bitmap; if (bitmap.Allocate(64, 32)) bitmap.GetPixels()[0] = 255;
class CBitmap {
 public:
  // The largest side a loader accepts, the device's texture limit.
  static constexpr int32_t kMaxSide = 16384;
  // The largest pixel count a loader accepts (256 MB of pixels).
  static constexpr int64_t kMaxPixels = int64_t{64} * 1024 * 1024;

  // Whether a width and height make an image loaders may allocate.
  static bool IsAcceptableSize(int64_t width, int64_t height);

  // Sizes the image, leaving its pixels unset for the loader to write (a
  // loader that fails clears it); false, leaving it empty, for a size that
  // IsAcceptableSize refuses or when memory runs out.
  bool Allocate(int32_t width, int32_t height);
  // Empties the image.
  void Clear();

  bool IsEmpty() const { return m_byteSize == 0; }
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  size_t GetPitch() const { return static_cast<size_t>(m_width) * 4; }
  uint8_t* GetPixels() { return m_pixels.get(); }
  const uint8_t* GetPixels() const { return m_pixels.get(); }
  uint8_t* GetRow(int32_t y) { return m_pixels.get() + GetPitch() * static_cast<size_t>(y); }
  size_t GetByteSize() const { return m_byteSize; }

 private:
  int32_t m_width = 0;
  int32_t m_height = 0;
  // Not a vector: a vector would zero megabytes that the loader overwrites.
  std::unique_ptr<uint8_t[]> m_pixels;
  size_t m_byteSize = 0;
};

}  // namespace libvint
