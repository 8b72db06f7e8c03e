#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"

namespace libvint {

// A TrueType or OpenType font loaded as an asset: a FreeType face over the
// font file's bytes, which it keeps. The assets manager hands faces out
// shared, so text fields that name the same font use one face. A FreeType
// face is not safe for two threads at once: hold the face's lock while
// setting sizes, loading or rendering glyphs.
//   std::lock_guard<std::mutex> lock(face->GetMutex()); FT_Set_Pixel_Sizes(face->GetFace(), 0, 16);
class CFontFace {
 public:
  // The first face of the file; null with `error` set for bytes FreeType
  // cannot open as a scalable font.
  static std::shared_ptr<CFontFace> Create(std::vector<uint8_t> bytes, TTndString<char>& error);
  ~CFontFace();
  CFontFace(const CFontFace&) = delete;
  CFontFace& operator=(const CFontFace&) = delete;

  FT_Face GetFace() const { return m_face; }
  std::mutex& GetMutex() const { return m_mutex; }
  TTndString<char> GetFamilyName() const;
  TTndString<char> GetStyleName() const;
  // Whether the font has kerning pairs.
  bool HasKerning() const;

 private:
  CFontFace() = default;

  // Each face has its own library, so faces can be used on different threads.
  FT_Library m_library = nullptr;
  FT_Face m_face = nullptr;
  std::vector<uint8_t> m_bytes;
  mutable std::mutex m_mutex;
};

}  // namespace libvint
