#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::spine {

// One page image of an atlas. The texture is an opaque handle of whoever
// draws; the atlas never owns or releases it.
struct SAtlasPage {
  std::string name;
  // The size in which region coordinates are meant: the "size" header,
  // unless the page callback gave the texture's image size.
  int32_t width = 0;
  int32_t height = 0;
  bool premultipliedAlpha = false;
  float scale = 1.0f;
  uintptr_t texture = 0;
};

// A packed image on a page, with its texture coordinates (v down).
struct SAtlasRegion {
  std::string name;
  int32_t page = 0;
  int32_t index = -1;
  // Top-left pixel on the page and the packed size before rotation.
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  // Pixels stripped at the left and bottom, and the original image size.
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int32_t originalWidth = 0;
  int32_t originalHeight = 0;
  // Counter-clockwise turn of the stored image: 0, 90, 180 or 270.
  int32_t degrees = 0;
  float u = 0.0f;
  float v = 0.0f;
  float u2 = 0.0f;
  float v2 = 0.0f;
};

// The text atlas of the Spine editor, 4.x layout with the 3.x region keys
// ("xy", "size", "orig", "offset") accepted too. Read once on any thread;
// read-only afterwards.
//   CAtlas atlas;
//   atlas.Load(text, [&](SAtlasPage& page) { page.texture = Upload(page.name); });
class CAtlas {
 public:
  // Runs once per page after its header lines, before its regions; it may
  // set the texture handle and the page size.
  using TPageCallback = std::function<void(SAtlasPage& page)>;

  // False, keeping nothing, for a text without a page.
  bool Load(std::string_view text, const TPageCallback& pageCallback);

  const std::vector<SAtlasPage>& GetPages() const { return m_pages; }
  std::vector<SAtlasPage>& GetPages() { return m_pages; }
  const std::vector<SAtlasRegion>& GetRegions() const { return m_regions; }
  // The first region of the name (and frame index, unless -1); null when none.
  const SAtlasRegion* FindRegion(std::string_view name, int32_t index = -1) const;

  // The texture coordinates of the unrotated image's corners, in the order
  // top-left, top-right, bottom-right, bottom-left, as u, v pairs.
  static void GetCornerUvs(const SAtlasRegion& region, float uvs[8]);

 private:
  std::vector<SAtlasPage> m_pages;
  std::vector<SAtlasRegion> m_regions;
};

}  // namespace platform::spine
