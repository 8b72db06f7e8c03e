#pragma once

#include <cstdint>
#include <functional>

#include "platform/gpu/vector.h"

namespace libvint {

// A texture the video drivers draw with: an image of fixed size and engine
// pixel format whose pixels can be replaced whole. Textures are shared
// (std::shared_ptr): the shared driver creates them on loader threads and
// every window's driver binds them on its render thread, so each operation
// may be called from any thread.
//   std::shared_ptr<ITexture> texture = driver->CreateTexture(pixels, 64, 64, 5);
class ITexture {
 public:
  virtual ~ITexture() = default;

  // Whether the texture's pixels exist on the device; a picture still
  // loading answers false, and nothing binds it then.
  virtual bool IsCreated() const = 0;
  // The same as IsCreated.
  virtual bool IsValid() const = 0;

  // Replaces the whole image with pixels of the texture's size and format
  // (rows top down, pitch width × 4, or width for the 8-bit alpha formats);
  // false, changing nothing, for null pixels or a texture that is not created.
  virtual bool UpdatePixels(const void* pixels) = 0;
  // The same as UpdatePixels.
  virtual bool UpdateData(const void* pixels) = 0;
  // Changes the image of an 8-bit alpha texture in place of replacing it
  // whole: `edit` gets its texels, one byte each, rows top down, and the
  // texture then shows them. False, calling nothing, for other formats and
  // textures whose image cannot be edited.
  virtual bool EditAlphaPixels(const std::function<void(uint8_t* texels)>& edit) {
    static_cast<void>(edit);
    return false;
  }

  // The texture's size in pixels.
  virtual void GetSize(int32_t& width, int32_t& height) const = 0;
  // The size of the image held, never larger than the texture size.
  virtual void GetImageSize(int32_t& width, int32_t& height) const = 0;
  // The allocated size.
  virtual void GetTextureSize(int32_t& width, int32_t& height) const = 0;
  // The engine pixel format it was created with (0 and 1 8-bit alpha, 5
  // RGBA, 6 BGRA).
  virtual uint32_t GetPixelFormat() const = 0;

  // The texture that holds the pixels, which is what a driver binds; a
  // texture that is not a region of another answers itself. Valid as long
  // as this texture is.
  virtual ITexture* GetBaseTexture() = 0;

  // Maps texture coordinates given over this picture (0, 0 its top-left
  // corner, 1, 1 its bottom-right) onto the texture that is bound; nothing
  // for a texture that is not a region of another.
  virtual void AdjustVertexTexCoords(platform::gpu::SFloat2* coords, int32_t count) const {
    static_cast<void>(coords);
    static_cast<void>(count);
  }

  static constexpr uint32_t kFlipU = 1;
  static constexpr uint32_t kFlipV = 2;
  // The picture's corners in the engine's quad order (bottom-left,
  // bottom-right, top-left, top-right), mirrored by the flip flags, in the
  // coordinates of the texture that is bound.
  void FillQuad(platform::gpu::SFloat2 (&corners)[4], uint32_t flip = 0) const {
    const float left = (flip & kFlipU) != 0 ? 1.0f : 0.0f;
    const float top = (flip & kFlipV) != 0 ? 1.0f : 0.0f;
    corners[0] = {left, 1.0f - top};
    corners[1] = {1.0f - left, 1.0f - top};
    corners[2] = {left, top};
    corners[3] = {1.0f - left, top};
    AdjustVertexTexCoords(corners, 4);
  }
};

}  // namespace libvint
