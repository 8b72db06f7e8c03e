#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class CWheelView;
}  // namespace libvint

struct STalmirSelectorServices;

// The theme a selector page gives its play sub-page when it shows it: the
// colour of the wheel's selector, the logo and the themed objects, and the
// language id of the logo's text. Held by value by the cash and sit-and-go
// play sub-pages; on the lobby window's message thread.
class CLobbyGameSelectorPlaySubPageTheme {
 public:
  // Takes "themeColor" (and gives it to the wheel's selector) and
  // "themeLabelLangId" of the show data, each only when present.
  void Read(const CTndVariant& showData, libvint::CWheelView* wheel);
  // Writes the logo's text in the theme colour and colours the themed objects.
  void Paint(const STalmirSelectorServices& services, libvint::CTextField* logo,
             const std::vector<libvint::CDisplayObject*>& themed) const;
  uint32_t GetColor() const { return m_color; }

 private:
  TTndString<char> m_labelLangId;
  uint32_t m_color = 0xFFFFFFFF;
};
