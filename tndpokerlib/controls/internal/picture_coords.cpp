#include "tndpokerlib/controls/internal/picture_coords.h"

#include "libvint/media/sub_texture.h"

namespace tndpokerlib {

platform::gpu::SFloat2 TndPictureTexCoord(const libvint::ITexture& texture, float a, float b) {
  const auto* picture = dynamic_cast<const libvint::CSubTexture*>(&texture);
  if (!picture) return {a, b};
  const libvint::CSubTexture::SRegion& region = picture->GetRegion();
  const libvint::CSubTexture::SFrame& frame = picture->GetFrame();
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  picture->GetPage()->GetSize(pageWidth, pageHeight);
  if (pageWidth <= 0 || pageHeight <= 0) return {a, b};
  const float px = a * static_cast<float>(frame.width) - static_cast<float>(frame.offsetX);
  const float py = b * static_cast<float>(frame.height) - static_cast<float>(frame.offsetY);
  float pageX = static_cast<float>(region.x) + px;
  float pageY = static_cast<float>(region.y) + py;
  if (picture->IsRotated()) {
    pageX = static_cast<float>(region.x + region.width) - py;
    pageY = static_cast<float>(region.y) + px;
  }
  return {pageX / static_cast<float>(pageWidth), pageY / static_cast<float>(pageHeight)};
}

std::array<platform::gpu::SFloat2, 4> TndPictureCorners(const libvint::ITexture& texture) {
  return {TndPictureTexCoord(texture, 0.0f, 1.0f), TndPictureTexCoord(texture, 1.0f, 1.0f),
          TndPictureTexCoord(texture, 0.0f, 0.0f), TndPictureTexCoord(texture, 1.0f, 0.0f)};
}

}  // namespace tndpokerlib
