#include "libvint/render/driver_texture.h"

#include <optional>
#include <utility>

namespace libvint {

namespace {

std::optional<platform::gpu::ETextureFormat> DeviceFormatOf(uint32_t pixelFormat) {
  switch (pixelFormat) {
    case 0:
    case 1:
      return platform::gpu::ETextureFormat::A8;
    case 5:
      return platform::gpu::ETextureFormat::RGBA8;
    case 6:
      return platform::gpu::ETextureFormat::BGRA8;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<CDriverTexture> CDriverTexture::Create(const void* pixels, int32_t width, int32_t height,
                                                       uint32_t pixelFormat, bool smoothing) {
  const auto format = DeviceFormatOf(pixelFormat);
  if (!format) return nullptr;
  auto deviceTexture = platform::gpu::CTexture::Create(width, height, *format, pixels);
  if (!deviceTexture) return nullptr;
  return std::shared_ptr<CDriverTexture>(new CDriverTexture(std::move(deviceTexture), pixelFormat, smoothing));
}

std::shared_ptr<CDriverTexture> CDriverTexture::CreateRgba(std::vector<uint8_t> pixels, int32_t width, int32_t height,
                                                           bool smoothing) {
  auto deviceTexture = platform::gpu::CTexture::CreateRgba(width, height, std::move(pixels));
  if (!deviceTexture) return nullptr;
  return std::shared_ptr<CDriverTexture>(new CDriverTexture(std::move(deviceTexture), 5, smoothing));
}

std::shared_ptr<CDriverTexture> CDriverTexture::CreateRenderTexture(int32_t width, int32_t height, bool smoothing) {
  auto surface = std::make_unique<platform::gpu::CSurface>();
  if (!surface->Resize(width, height)) return nullptr;
  auto texture = Create(nullptr, width, height, 5, smoothing);
  if (!texture) return nullptr;
  texture->m_surface = std::move(surface);
  return texture;
}

void CDriverTexture::Resolve() {
  if (m_surface) m_deviceTexture->CopyFrom(*m_surface);
}

CDriverTexture::CDriverTexture(std::shared_ptr<platform::gpu::CTexture> deviceTexture, uint32_t pixelFormat,
                               bool smoothing)
    : m_deviceTexture(std::move(deviceTexture)), m_pixelFormat(pixelFormat), m_smoothing(smoothing) {}

bool CDriverTexture::UpdatePixels(const void* pixels) { return m_deviceTexture->Upload(pixels); }

bool CDriverTexture::EditAlphaPixels(const std::function<void(uint8_t* texels)>& edit) {
  if (m_deviceTexture->GetFormat() != platform::gpu::ETextureFormat::A8) return false;
  return m_deviceTexture->Edit([&edit](std::vector<uint8_t>& texels) { edit(texels.data()); });
}

void CDriverTexture::GetSize(int32_t& width, int32_t& height) const {
  width = m_deviceTexture->GetWidth();
  height = m_deviceTexture->GetHeight();
}

}  // namespace libvint
