#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gpu/rgba_image.h"

namespace platform::gpu {

class CSurface;

// What the caller's pixels are: A8 one byte a texel, sampled as white with
// that alpha (255, 255, 255, a) so that a colour tints it as it tints an
// RGBA picture (not black, as Direct3D's A8 would be); RGBA8 bytes R, G, B,
// A and BGRA8 bytes B, G, R, A (both pitch width × 4).
enum class ETextureFormat : uint8_t { A8, RGBA8, BGRA8 };

// One whole image of a texture, never changed once made: A8 texels stay one
// byte, RGBA8 and BGRA8 are both kept as R, G, B, A.
struct STextureImage {
  int32_t width = 0;
  int32_t height = 0;
  bool alphaOnly = false;
  std::vector<uint8_t> texels;
};

// A texture of fixed size and format whose image can be replaced whole from
// any thread while other threads draw with it: an upload builds a new image
// and swaps it in under the texture's lock, and a draw holds the image it
// took for as long as it reads it, so no draw ever sees a torn image.
//   auto texture = CTexture::Create(64, 64, ETextureFormat::RGBA8, pixels);
//   texture->Upload(newPixels);  // on a loader thread
class CTexture {
 public:
  // The largest side accepted, as for surfaces.
  static constexpr int32_t kMaxSide = 16384;

  // A texture filled from `pixels` (rows top down at the format's pitch), or
  // with zeros when `pixels` is null. Null for a side below 1 or above kMaxSide.
  static std::shared_ptr<CTexture> Create(int32_t width, int32_t height, ETextureFormat format, const void* pixels);
  // An RGBA8 texture that keeps `texels` as its image, with no copy. Null
  // for a side out of range or texels other than width × height × 4 bytes.
  static std::shared_ptr<CTexture> CreateRgba(int32_t width, int32_t height, std::vector<uint8_t> texels);

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  ETextureFormat GetFormat() const { return m_format; }

  // Replaces the whole image with `pixels` of the texture's size and format.
  // Any thread; false, changing nothing, for null pixels.
  bool Upload(const void* pixels);
  // Replaces the image with a copy of it that `edit` changed (its texels as
  // the image keeps them), one copy as an upload makes. Any thread; two
  // edits at once may lose one, so a texture edited from several threads
  // needs its owner's lock.
  bool Edit(const std::function<void(std::vector<uint8_t>& texels)>& edit);
  // Replaces the image with the colour plane of a surface of the same size
  // (render to texture); false, changing nothing, when the sizes differ.
  // The surface lends its bytes to the new image (CSurface::LendColour) and
  // takes the old image's buffer when nothing else holds that image.
  bool CopyFrom(CSurface& surface);

  // The current image; it stays valid and unchanged while held. Any thread.
  std::shared_ptr<const STextureImage> GetImage() const;
  // The current image as R, G, B, A bytes.
  SRgbaImage ReadBack() const;

 private:
  CTexture(int32_t width, int32_t height, ETextureFormat format);

  std::shared_ptr<const STextureImage> MakeImage(const uint8_t* pixels) const;
  void Swap(std::shared_ptr<const STextureImage> image);
  // The current image's texels, moved out, when no one but the texture
  // holds the image; empty otherwise. The lock is held.
  std::vector<uint8_t> TakeUnsharedTexels();

  const int32_t m_width;
  const int32_t m_height;
  const ETextureFormat m_format;
  mutable std::mutex m_mutex;
  std::shared_ptr<const STextureImage> m_image;
};

}  // namespace platform::gpu
