#include "libvint/display/glyph_cache.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "libvint/media/font_face.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver.h"
#include "libvint/render/video_driver_liveness.h"

namespace libvint {

namespace {

// Engine pixel format 0: one alpha byte a texel, drawn as white with that alpha.
constexpr uint32_t kAlphaFormat = 0;
// Empty texels between glyphs, so that filtering never reads a neighbour.
constexpr int32_t kGap = 1;

using TCacheKey = std::tuple<const CFontFace*, uint16_t, const IVideoDriver*>;

std::mutex g_cachesMutex;

std::map<TCacheKey, std::weak_ptr<CGlyphCache>>& Caches() {
  static std::map<TCacheKey, std::weak_ptr<CGlyphCache>> caches;
  return caches;
}

std::vector<uint8_t> ClearPixels(int32_t side) {
  return std::vector<uint8_t>(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
}

int32_t PageSideFor(int32_t pageSize, int32_t minimumSide) {
  int32_t side = pageSize;
  while (side < minimumSide && side < CGlyphCache::kMaxPageSize) side *= 2;
  return std::min(side, CGlyphCache::kMaxPageSize);
}

// Coverage bytes of a FreeType bitmap, one per pixel, rows top down.
bool CopyCoverage(const FT_Bitmap& source, std::vector<uint8_t>& coverage) {
  const auto width = static_cast<size_t>(source.width);
  const auto rows = static_cast<size_t>(source.rows);
  coverage.assign(width * rows, 0);
  for (size_t y = 0; y < rows; ++y) {
    const unsigned char* row =
        source.buffer + static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(source.pitch);
    for (size_t x = 0; x < width; ++x) {
      if (source.pixel_mode == FT_PIXEL_MODE_GRAY) {
        coverage[y * width + x] = row[x];
      } else if (source.pixel_mode == FT_PIXEL_MODE_MONO) {
        coverage[y * width + x] = (row[x / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
      } else {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<CGlyphCache> CGlyphCache::Get(const std::shared_ptr<CFontFace>& face, uint16_t pixelSize,
                                              IVideoDriver* driver) {
  if (!face || !driver || pixelSize == 0) return {};
  const TCacheKey key{face.get(), pixelSize, driver};
  std::lock_guard<std::mutex> lock(g_cachesMutex);
  auto& caches = Caches();
  for (auto it = caches.begin(); it != caches.end();) {
    it = it->second.expired() ? caches.erase(it) : std::next(it);
  }
  if (std::shared_ptr<CGlyphCache> alive = caches[key].lock()) return alive;
  auto cache = std::make_shared<CGlyphCache>(face, pixelSize, driver);
  caches[key] = cache;
  return cache;
}

CGlyphCache::CGlyphCache(std::shared_ptr<CFontFace> face, uint16_t pixelSize, IVideoDriver* driver, int32_t pageSize,
                         int32_t maxPages)
    : m_face(std::move(face)),
      m_pixelSize(pixelSize),
      m_driver(driver),
      m_pageSize(std::clamp(pageSize, 16, kMaxPageSize)),
      m_maxPages(std::max(1, maxPages)) {}

// A field released after its window (by a popup or module that still held
// it) lets its pages go with it: the window's driver is already gone.
CGlyphCache::~CGlyphCache() {
  TndUseLiveVideoDriver(m_driver, [this](IVideoDriver& driver) {
    for (SPage& page : m_pages) driver.ReleaseTexture(std::move(page.texture));
  });
}

bool CGlyphCache::FindGlyph(uint32_t glyphIndex, SCachedGlyph& glyph) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_glyphs.find(glyphIndex);
  if (found != m_glyphs.end()) {
    glyph = found->second;
    return true;
  }
  SBitmap bitmap;
  if (!RenderGlyph(glyphIndex, bitmap)) return false;
  glyph = SCachedGlyph{};
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  if (bitmap.width > 0 && bitmap.height > 0 && !Pack(bitmap, glyph)) return false;
  m_glyphs[glyphIndex] = glyph;
  return true;
}

void CGlyphCache::Upload() {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (SPage& page : m_pages) UploadPage(page);
}

void CGlyphCache::UploadPage(SPage& page) {
  if (page.placed.empty()) return;
  const auto side = static_cast<size_t>(page.size);
  const auto blit = [&page, side](uint8_t* texels) {
    for (const SPlaced& placed : page.placed) {
      const SBitmap& bitmap = placed.bitmap;
      const auto width = static_cast<size_t>(bitmap.width);
      for (int32_t row = 0; row < bitmap.height; ++row) {
        std::memcpy(texels + static_cast<size_t>(placed.y + row) * side + static_cast<size_t>(placed.x),
                    bitmap.coverage.data() + static_cast<size_t>(row) * width, width);
      }
    }
  };
  if (page.alpha.empty()) {
    page.texture->EditAlphaPixels(blit);
  } else {
    blit(page.alpha.data());
    page.texture->UpdatePixels(page.alpha.data());
  }
  page.placed.clear();
}

int64_t CGlyphCache::GetGeneration() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_generation;
}

int32_t CGlyphCache::GetPageCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int32_t>(m_pages.size());
}

int32_t CGlyphCache::GetGlyphCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int32_t>(m_glyphs.size());
}

bool CGlyphCache::RenderGlyph(uint32_t glyphIndex, SBitmap& bitmap) const {
  std::lock_guard<std::mutex> lock(m_face->GetMutex());
  FT_Face face = m_face->GetFace();
  if (FT_Set_Pixel_Sizes(face, 0, m_pixelSize) != 0) return false;
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  bitmap.left = slot->bitmap_left;
  bitmap.top = slot->bitmap_top;
  bitmap.width = static_cast<int32_t>(slot->bitmap.width);
  bitmap.height = static_cast<int32_t>(slot->bitmap.rows);
  if (bitmap.width == 0 || bitmap.height == 0) return true;
  return CopyCoverage(slot->bitmap, bitmap.coverage);
}

bool CGlyphCache::Pack(const SBitmap& bitmap, SCachedGlyph& glyph) {
  for (SPage& page : m_pages) {
    if (PlaceOnPage(page, bitmap, glyph)) return true;
  }
  const int32_t side = std::max(bitmap.width, bitmap.height) + 2 * kGap;
  if (side > kMaxPageSize) return false;
  if (static_cast<int32_t>(m_pages.size()) >= m_maxPages) Retire();
  if (!AddPage(side)) return false;
  return PlaceOnPage(m_pages.back(), bitmap, glyph);
}

bool CGlyphCache::PlaceOnPage(SPage& page, const SBitmap& bitmap, SCachedGlyph& glyph) {
  const int32_t width = bitmap.width + kGap;
  const int32_t height = bitmap.height + kGap;
  if (page.penX + width > page.size) {
    page.rowTop += page.rowHeight;
    page.penX = 0;
    page.rowHeight = 0;
  }
  if (page.penX + width > page.size || page.rowTop + height > page.size) return false;
  const int32_t x = page.penX + kGap;
  const int32_t y = page.rowTop + kGap;
  if (x + bitmap.width > page.size || y + bitmap.height > page.size) return false;
  page.placed.push_back({x, y, bitmap});
  page.penX += width;
  page.rowHeight = std::max(page.rowHeight, height);
  const auto side = static_cast<float>(page.size);
  glyph.texture = page.texture;
  glyph.u0 = static_cast<float>(x) / side;
  glyph.v0 = static_cast<float>(y) / side;
  glyph.u1 = static_cast<float>(x + bitmap.width) / side;
  glyph.v1 = static_cast<float>(y + bitmap.height) / side;
  glyph.width = bitmap.width;
  glyph.height = bitmap.height;
  return true;
}

bool CGlyphCache::AddPage(int32_t minimumSide) {
  SPage page;
  page.size = PageSideFor(m_pageSize, minimumSide);
  page.alpha = ClearPixels(page.size);
  // Smoothing keeps glyphs clean when a field is scaled or drawn in
  // perspective; unscaled glyphs sit on whole pixels and read exact texels.
  page.texture = m_driver->CreateTexture(page.alpha.data(), page.size, page.size, kAlphaFormat, 0, true);
  if (!page.texture) return false;
  if (page.texture->EditAlphaPixels([](uint8_t*) {})) page.alpha = {};
  m_pages.push_back(std::move(page));
  return true;
}

size_t CGlyphCache::GetPageBytes() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  size_t bytes = 0;
  for (const SPage& page : m_pages) {
    bytes += static_cast<size_t>(page.size) * static_cast<size_t>(page.size) + page.alpha.size();
    for (const SPlaced& placed : page.placed) bytes += placed.bitmap.coverage.size();
  }
  return bytes;
}

size_t CGlyphCache::GetSharedPageBytes() {
  std::vector<std::shared_ptr<CGlyphCache>> alive;
  {
    const std::lock_guard<std::mutex> lock(g_cachesMutex);
    for (const auto& [key, cache] : Caches()) {
      if (std::shared_ptr<CGlyphCache> held = cache.lock()) alive.push_back(std::move(held));
    }
  }
  size_t bytes = 0;
  for (const std::shared_ptr<CGlyphCache>& cache : alive) bytes += cache->GetPageBytes();
  return bytes;
}

void CGlyphCache::Retire() {
  for (SPage& page : m_pages) {
    // Glyphs handed out from the page draw until the driver lets it go.
    UploadPage(page);
    m_driver->ReleaseTexture(std::move(page.texture));
  }
  m_pages.clear();
  m_glyphs.clear();
  ++m_generation;
}

}  // namespace libvint
