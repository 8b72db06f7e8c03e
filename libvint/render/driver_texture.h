#pragma once

#include <cstdint>
#include <memory>

#include "libvint/render/texture.h"
#include "platform/gpu/texture.h"

namespace libvint {

// The textures the video drivers make: an image on the software device with
// the engine pixel format it came in and whether it is sampled smoothly.
// Textures belong to no one driver, so any driver can bind one; the device
// image is swapped whole on upload, so loader threads can update a texture
// while render threads draw with it.
//   auto texture = CDriverTexture::Create(pixels, 64, 64, 5, false);
class CDriverTexture : public ITexture {
 public:
  // Null for a side below 1 or beyond the device's limit, or a pixel format
  // other than 0, 1, 5 and 6.
  static std::shared_ptr<CDriverTexture> Create(const void* pixels, int32_t width, int32_t height,
                                                uint32_t pixelFormat, bool smoothing);

  bool IsCreated() const override { return true; }
  bool IsValid() const override { return IsCreated(); }
  bool UpdatePixels(const void* pixels) override;
  bool UpdateData(const void* pixels) override { return UpdatePixels(pixels); }
  void GetSize(int32_t& width, int32_t& height) const override;
  void GetImageSize(int32_t& width, int32_t& height) const override { GetSize(width, height); }
  void GetTextureSize(int32_t& width, int32_t& height) const override { GetSize(width, height); }
  uint32_t GetPixelFormat() const override { return m_pixelFormat; }
  ITexture* GetBaseTexture() override { return this; }

  const std::shared_ptr<platform::gpu::CTexture>& GetDeviceTexture() const {
    return m_deviceTexture;
  }
  bool IsSmoothing() const { return m_smoothing; }

 private:
  CDriverTexture(std::shared_ptr<platform::gpu::CTexture> deviceTexture, uint32_t pixelFormat,
                 bool smoothing);

  const std::shared_ptr<platform::gpu::CTexture> m_deviceTexture;
  const uint32_t m_pixelFormat;
  const bool m_smoothing;
};

}  // namespace libvint
