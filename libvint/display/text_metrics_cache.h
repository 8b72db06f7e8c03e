#pragma once

#include <cstdint>
#include <unordered_map>

namespace libvint {

class CFontFace;

// The FreeType metrics of the characters one caller lays out with one face
// at one pixel size, kept between layouts so that a new text loads only the
// glyphs it has not seen. A text field owns one; it is not shared between
// threads and holds no reference to the face.
//   CTextLayout::Layout(*face, 16, text, request, result, &m_metrics);
class CTextMetricsCache {
 public:
  struct SMetrics {
    uint32_t glyphIndex = 0;
    float advance = 0.0f;
    float bearingX = 0.0f;
    float bearingY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
  };

  // Forgets every entry when the face or size is not the one it holds.
  void Use(const CFontFace* face, uint16_t pixelSize) {
    if (face == m_face && pixelSize == m_pixelSize) return;
    m_metrics.clear();
    m_face = face;
    m_pixelSize = pixelSize;
  }
  // Forgets the face and every entry: for a face that may go away.
  void Clear() { Use(nullptr, 0); }
  // Null when the character has not been stored.
  const SMetrics* Find(char32_t code) const {
    const auto found = m_metrics.find(code);
    return found == m_metrics.end() ? nullptr : &found->second;
  }
  void Store(char32_t code, const SMetrics& metrics) { m_metrics[code] = metrics; }
  size_t GetCount() const { return m_metrics.size(); }

 private:
  const CFontFace* m_face = nullptr;
  uint16_t m_pixelSize = 0;
  std::unordered_map<char32_t, SMetrics> m_metrics;
};

}  // namespace libvint
