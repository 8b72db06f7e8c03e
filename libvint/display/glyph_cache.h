#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace libvint {

class CFontFace;
class ITexture;
class IVideoDriver;

// A glyph as the cache holds it: the page texture it lies on, its texture
// coordinates there and its bitmap's size and offset from the pen position
// on the baseline (left to the right, top upwards). A glyph without pixels
// (a space) has no texture and a zero size.
struct SCachedGlyph {
  std::shared_ptr<ITexture> texture;
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The rendered glyphs of one font face at one pixel size, packed in rows on
// square page textures of one video driver. Text fields of the same face and
// size share one cache (Get), across windows when they draw through the
// shared driver. Pages are alpha textures of the glyphs' coverage, one byte a
// texel, which sample as white with that alpha, so that a quad's colour
// tints them under the sprite program as it tints any picture. The texture
// holds a page's only copy: an upload edits it, adding the glyphs packed
// since (for a texture that cannot be edited the cache keeps a copy). When no page has room and the page limit is
// reached, every page is retired and the cache starts over; retired pages get their last glyphs and go to the driver's
// release queue, so that glyphs already handed out from them still draw until the driver's next Present. Any thread;
// each call takes the cache's lock, then the face's.
//   std::shared_ptr<CGlyphCache> cache = CGlyphCache::Get(face, 16, driver);
//   SCachedGlyph glyph; cache->FindGlyph(index, glyph); ...; cache->Upload();
class CGlyphCache {
 public:
  static constexpr int32_t kDefaultPageSize = 512;
  static constexpr int32_t kDefaultMaxPages = 4;
  // A page never grows past this side, so a glyph larger than it is not drawn.
  static constexpr int32_t kMaxPageSize = 4096;

  // The shared cache of the face, size and driver, made when none is alive;
  // null for a null face or driver or a zero size.
  static std::shared_ptr<CGlyphCache> Get(const std::shared_ptr<CFontFace>& face, uint16_t pixelSize,
                                          IVideoDriver* driver);

  // A cache of its own (Get shares them): pages of `pageSize` pixels (a
  // glyph larger than that gets a page big enough for it), at most
  // `maxPages` of them before it starts over.
  CGlyphCache(std::shared_ptr<CFontFace> face, uint16_t pixelSize, IVideoDriver* driver,
              int32_t pageSize = kDefaultPageSize, int32_t maxPages = kDefaultMaxPages);
  // Hands the pages to the driver's release queue while the driver lives.
  ~CGlyphCache();
  CGlyphCache(const CGlyphCache&) = delete;
  CGlyphCache& operator=(const CGlyphCache&) = delete;

  // The glyph of the face's glyph index, rendered and packed on first use.
  // False when FreeType cannot render it or no page can take it. A glyph
  // newly packed is on its page's texture only after the next Upload.
  bool FindGlyph(uint32_t glyphIndex, SCachedGlyph& glyph);
  // Sends the pages that received glyphs since the last call to their textures.
  void Upload();
  // Counts the times the cache started over.
  int64_t GetGeneration() const;
  int32_t GetPageCount() const;
  int32_t GetGlyphCount() const;
  // The bytes the pages take: their textures' texels, any copy the cache
  // keeps of them and the glyphs waiting for the next Upload.
  size_t GetPageBytes() const;
  // The page bytes of every cache Get keeps.
  static size_t GetSharedPageBytes();
  uint16_t GetPixelSize() const { return m_pixelSize; }
  // Whether it holds the glyphs of that face and size for that driver.
  bool Serves(const CFontFace* face, uint16_t pixelSize, const IVideoDriver* driver) const {
    return face == m_face.get() && pixelSize == m_pixelSize && driver == m_driver;
  }

 private:
  struct SBitmap {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;
  };
  // A glyph packed at (x, y) of its page since the last upload.
  struct SPlaced {
    int32_t x = 0;
    int32_t y = 0;
    SBitmap bitmap;
  };
  struct SPage {
    std::shared_ptr<ITexture> texture;
    int32_t size = 0;
    // The coverage, one byte a texel, kept only for a texture that cannot
    // read its image back.
    std::vector<uint8_t> alpha;
    std::vector<SPlaced> placed;
    int32_t penX = 0;
    int32_t rowTop = 0;
    int32_t rowHeight = 0;
  };

  bool RenderGlyph(uint32_t glyphIndex, SBitmap& bitmap) const;
  // Packs the bitmap on a page with room, on a new page, or after starting
  // over; false when even a new page cannot take it. Cache lock held.
  bool Pack(const SBitmap& bitmap, SCachedGlyph& glyph);
  static bool PlaceOnPage(SPage& page, const SBitmap& bitmap, SCachedGlyph& glyph);
  bool AddPage(int32_t minimumSide);
  // Sends the glyphs placed since the last upload to the page's texture.
  static void UploadPage(SPage& page);
  void Retire();

  std::shared_ptr<CFontFace> m_face;
  uint16_t m_pixelSize;
  IVideoDriver* m_driver;
  int32_t m_pageSize;
  int32_t m_maxPages;
  mutable std::mutex m_mutex;
  std::vector<SPage> m_pages;
  std::unordered_map<uint32_t, SCachedGlyph> m_glyphs;
  int64_t m_generation = 0;
};

}  // namespace libvint
