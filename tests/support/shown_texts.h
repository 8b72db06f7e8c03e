#pragma once

#include <cstdint>
#include <string>

#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

namespace tndtest {

// The texts a control shows: those of its shown text fields, itself and
// under it, in tree order, joined by blanks; empty for a hidden control. A
// caption read the way a player reads it. Call under the stage's lock.
inline std::string ShownTexts(libvint::CDisplayObject* object) {
  if (object == nullptr || !object->IsVisible()) return "";
  if (auto* text = dynamic_cast<libvint::CTextField*>(object)) return text->GetText().c_str();
  std::string texts;
  for (int32_t n = 0; n < object->GetNumChildren(); ++n) {
    const std::string shown = ShownTexts(object->GetChildObjectAt(n));
    if (shown.empty()) continue;
    texts += (texts.empty() ? "" : " ") + shown;
  }
  return texts;
}

}  // namespace tndtest
