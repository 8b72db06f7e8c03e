#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

  // Sizes the image, its pixels zero for the loader to write (a loader that
  // fails clears it); false, leaving it empty, for a size that
  // IsAcceptableSize refuses or when memory runs out.
  bool Allocate(int32_t width, int32_t height);
  // Empties the image.
  void Clear();
  // The pixels, moved out (a texture keeps them with no copy); the image is
  // empty afterwards.
  std::vector<uint8_t> TakePixels();

  bool IsEmpty() const { return m_byteSize == 0; }
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  size_t GetPitch() const { return static_cast<size_t>(m_width) * 4; }
  uint8_t* GetPixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  const uint8_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  uint8_t* GetRow(int32_t y) { return m_pixels.data() + GetPitch() * static_cast<size_t>(y); }
  size_t GetByteSize() const { return m_byteSize; }

 private:
  int32_t m_width = 0;
  int32_t m_height = 0;
  // A vector, so that a texture can take the decoded bytes instead of a
  // copy: zeroing them costs a pass of writes, a copy a read and a write.
  std::vector<uint8_t> m_pixels;
  size_t m_byteSize = 0;
};

}  // namespace libvint
