#include "libvint/media/font_face.h"

#include <utility>

namespace libvint {

std::shared_ptr<CFontFace> CFontFace::Create(std::vector<uint8_t> bytes, TTndString<char>& error) {
  std::shared_ptr<CFontFace> font(new CFontFace());
  font->m_bytes = std::move(bytes);
  if (font->m_bytes.empty()) {
    error = "no font data";
    return nullptr;
  }
  if (FT_Init_FreeType(&font->m_library) != 0) {
    error = "FreeType did not start";
    return nullptr;
  }
  if (FT_New_Memory_Face(font->m_library, font->m_bytes.data(), static_cast<FT_Long>(font->m_bytes.size()), 0,
                         &font->m_face) != 0) {
    font->m_face = nullptr;
    error = "not a font FreeType can open";
    return nullptr;
  }
  if (!FT_IS_SCALABLE(font->m_face)) {
    error = "not a scalable font";
    return nullptr;
  }
  return font;
}

CFontFace::~CFontFace() {
  if (m_face != nullptr) {
    FT_Done_Face(m_face);
  }
  if (m_library != nullptr) {
    FT_Done_FreeType(m_library);
  }
}

TTndString<char> CFontFace::GetFamilyName() const {
  return m_face->family_name == nullptr ? TTndString<char>() : TTndString<char>(m_face->family_name);
}

TTndString<char> CFontFace::GetStyleName() const {
  return m_face->style_name == nullptr ? TTndString<char>() : TTndString<char>(m_face->style_name);
}

bool CFontFace::HasKerning() const { return FT_HAS_KERNING(m_face); }

}  // namespace libvint
