#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "libvint/render/texture.h"
#include "platform/gpu/surface.h"
#include "platform/gpu/texture.h"

namespace libvint {

// The textures the video drivers make: an image on the software device with
// the engine pixel format it came in and whether it is sampled smoothly.
// Textures belong to no one driver, so any driver can bind one; the device
// image is swapped whole on upload, so loader threads can update a texture
// while render threads draw with it.
// A render texture also holds the surface draws go to while it is a
// driver's render target; Resolve copies that surface into the image
// samplers read.
//   auto texture = CDriverTexture::Create(pixels, 64, 64, 5, false);
class CDriverTexture : public ITexture, public std::enable_shared_from_this<CDriverTexture> {
 public:
  // Null for a side below 1 or beyond the device's limit, or a pixel format
  // other than 0, 1, 5 and 6.
  static std::shared_ptr<CDriverTexture> Create(const void* pixels, int32_t width, int32_t height, uint32_t pixelFormat,
                                                bool smoothing);
  // An RGBA texture (format 5) whose image keeps `pixels` (width × height ×
  // 4 bytes) with no copy; null for a side the device refuses or pixels of
  // another length.
  static std::shared_ptr<CDriverTexture> CreateRgba(std::vector<uint8_t> pixels, int32_t width, int32_t height,
                                                    bool smoothing);
  // An RGBA texture with a surface of its size, all transparent black; null
  // for a side the device refuses.
  static std::shared_ptr<CDriverTexture> CreateRenderTexture(int32_t width, int32_t height, bool smoothing);

  bool IsCreated() const override { return true; }
  bool IsValid() const override { return IsCreated(); }
  bool UpdatePixels(const void* pixels) override;
  bool UpdateData(const void* pixels) override { return UpdatePixels(pixels); }
  bool EditAlphaPixels(const std::function<void(uint8_t* texels)>& edit) override;
  void GetSize(int32_t& width, int32_t& height) const override;
  void GetImageSize(int32_t& width, int32_t& height) const override { GetSize(width, height); }
  void GetTextureSize(int32_t& width, int32_t& height) const override { GetSize(width, height); }
  uint32_t GetPixelFormat() const override { return m_pixelFormat; }
  ITexture* GetBaseTexture() override { return this; }

  const std::shared_ptr<platform::gpu::CTexture>& GetDeviceTexture() const { return m_deviceTexture; }
  bool IsSmoothing() const { return m_smoothing; }
  // The surface of a render texture, null for any other.
  platform::gpu::CSurface* GetSurface() const { return m_surface.get(); }
  // Makes what was drawn into the surface the image that is sampled.
  void Resolve();

 private:
  CDriverTexture(std::shared_ptr<platform::gpu::CTexture> deviceTexture, uint32_t pixelFormat, bool smoothing);

  const std::shared_ptr<platform::gpu::CTexture> m_deviceTexture;
  const uint32_t m_pixelFormat;
  const bool m_smoothing;
  std::unique_ptr<platform::gpu::CSurface> m_surface;
};

}  // namespace libvint
