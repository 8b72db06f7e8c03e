#include "platform/gpu/texture.h"

#include <cstring>
#include <utility>

#include "platform/gpu/surface.h"

namespace platform::gpu {

namespace {

size_t BytesPerTexel(ETextureFormat format) { return format == ETextureFormat::A8 ? 1 : 4; }

}  // namespace

std::shared_ptr<CTexture> CTexture::Create(int32_t width, int32_t height, ETextureFormat format, const void* pixels) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
  std::shared_ptr<CTexture> texture(new CTexture(width, height, format));
  texture->m_image = texture->MakeImage(static_cast<const uint8_t*>(pixels));
  return texture;
}

std::shared_ptr<CTexture> CTexture::CreateRgba(int32_t width, int32_t height, std::vector<uint8_t> texels) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
  if (texels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return nullptr;
  std::shared_ptr<CTexture> texture(new CTexture(width, height, ETextureFormat::RGBA8));
  auto image = std::make_shared<STextureImage>();
  image->width = width;
  image->height = height;
  image->texels = std::move(texels);
  texture->m_image = std::move(image);
  return texture;
}

CTexture::CTexture(int32_t width, int32_t height, ETextureFormat format)
    : m_width(width), m_height(height), m_format(format) {}

bool CTexture::Upload(const void* pixels) {
  if (!pixels) return false;
  Swap(MakeImage(static_cast<const uint8_t*>(pixels)));
  return true;
}

bool CTexture::Edit(const std::function<void(std::vector<uint8_t>& texels)>& edit) {
  const std::shared_ptr<const STextureImage> current = GetImage();
  if (!current) return false;
  auto image = std::make_shared<STextureImage>(*current);
  edit(image->texels);
  Swap(std::move(image));
  return true;
}

bool CTexture::CopyFrom(CSurface& surface) {
  if (surface.GetWidth() != m_width || surface.GetHeight() != m_height) return false;
  auto image = std::make_shared<STextureImage>();
  image->width = m_width;
  image->height = m_height;
  if (m_format == ETextureFormat::A8) {
    const std::vector<uint8_t>& colour = surface.GetColourBytes();
    image->alphaOnly = true;
    image->texels.resize(colour.size() / 4);
    for (size_t i = 0; i < image->texels.size(); ++i) image->texels[i] = colour[i * 4 + 3];
    Swap(std::move(image));
    return true;
  }
  std::shared_ptr<const STextureImage> old;
  {
    // The old image's buffer is taken and the new image put in under one
    // lock, so that no draw ever takes an image without its texels.
    std::lock_guard lock(m_mutex);
    surface.LendColour(image, TakeUnsharedTexels());
    old = std::exchange(m_image, std::move(image));
  }
  return true;
}

std::vector<uint8_t> CTexture::TakeUnsharedTexels() {
  // Images are held only through pointers handed out under the lock the
  // caller holds, so no one can take this one meanwhile.
  if (m_image.use_count() != 1) return {};
  // The image was made writable; only its holders' pointers make it const.
  return std::move(const_cast<STextureImage&>(*m_image).texels);
}

std::shared_ptr<const STextureImage> CTexture::GetImage() const {
  std::lock_guard lock(m_mutex);
  return m_image;
}

SRgbaImage CTexture::ReadBack() const {
  const std::shared_ptr<const STextureImage> image = GetImage();
  SRgbaImage rgba{image->width, image->height, {}};
  if (!image->alphaOnly) {
    rgba.pixels = image->texels;
    return rgba;
  }
  rgba.pixels.assign(image->texels.size() * 4, 255);
  for (size_t i = 0; i < image->texels.size(); ++i) rgba.pixels[i * 4 + 3] = image->texels[i];
  return rgba;
}

std::shared_ptr<const STextureImage> CTexture::MakeImage(const uint8_t* pixels) const {
  auto image = std::make_shared<STextureImage>();
  image->width = m_width;
  image->height = m_height;
  image->alphaOnly = m_format == ETextureFormat::A8;
  const size_t bytes = static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * BytesPerTexel(m_format);
  if (!pixels) {
    image->texels.assign(bytes, 0);
    return image;
  }
  image->texels.assign(pixels, pixels + bytes);
  if (m_format == ETextureFormat::BGRA8) {
    for (size_t i = 0; i < bytes; i += 4) std::swap(image->texels[i], image->texels[i + 2]);
  }
  return image;
}

void CTexture::Swap(std::shared_ptr<const STextureImage> image) {
  // The old image ends up in the parameter, which is freed after the guard.
  std::lock_guard lock(m_mutex);
  m_image.swap(image);
}

}  // namespace platform::gpu
