#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "libvint/render/texture.h"

namespace libvint {

// A named picture of a texture atlas: a rectangle of the atlas page, with the
// trim offsets that place it in its original frame and whether the packer
// turned it by 90 degrees clockwise. It draws with its page (GetBaseTexture)
// and keeps the page alive while it is held; its pixels cannot be replaced.
//   ITexture* page = atlas->GetTexture("cards/card-back")->GetBaseTexture();
class CSubTexture : public ITexture {
 public:
  struct SRegion {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
  };
  // Where the region lies in the untrimmed picture: the offset of the
  // region's top-left corner in it (0 or positive) and the picture's size.
  struct SFrame {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  CSubTexture(std::shared_ptr<ITexture> page, const TTndString<char>& name, const SRegion& region, const SFrame& frame,
              bool rotated);

  bool IsCreated() const override { return m_page->IsCreated(); }
  bool IsValid() const override { return IsCreated(); }
  // A region's pixels belong to its page: always false.
  bool UpdatePixels(const void* pixels) override;
  bool UpdateData(const void* pixels) override { return UpdatePixels(pixels); }
  // The untrimmed picture's size.
  void GetSize(int32_t& width, int32_t& height) const override;
  void GetImageSize(int32_t& width, int32_t& height) const override { GetSize(width, height); }
  void GetTextureSize(int32_t& width, int32_t& height) const override { GetSize(width, height); }
  uint32_t GetPixelFormat() const override { return m_page->GetPixelFormat(); }
  ITexture* GetBaseTexture() override { return m_page->GetBaseTexture(); }
  // Into the page's coordinates, through the trim and the packer's turn.
  void AdjustVertexTexCoords(platform::gpu::SFloat2* coords, int32_t count) const override;

  const TTndString<char>& GetName() const { return m_name; }
  // The rectangle in page pixels, as stored (turned when IsRotated).
  const SRegion& GetRegion() const { return m_region; }
  const SFrame& GetFrame() const { return m_frame; }
  bool IsTrimmed() const;
  bool IsRotated() const { return m_rotated; }
  // The page's texture coordinates of a point of the untrimmed picture given
  // as fractions of its width and height (0, 0 its top-left corner); false,
  // leaving u and v, while the page has no size.
  bool MapToPage(float x, float y, float& u, float& v) const;
  const std::shared_ptr<ITexture>& GetPage() const { return m_page; }

 private:
  const std::shared_ptr<ITexture> m_page;
  const TTndString<char> m_name;
  const SRegion m_region;
  const SFrame m_frame;
  const bool m_rotated;
};

}  // namespace libvint
