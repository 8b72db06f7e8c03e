#include "tndpokerlib/controls/display_object_helpers.h"

#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

namespace tndpokerlib {

void TndSetShown(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

void TndSetFieldText(libvint::CTextField* field, const TTndString<char>& text) {
  if (field != nullptr) field->SetText(text);
}

bool TndIsSender(const libvint::IDisplayObject* sender, const libvint::CDisplayObject* object) {
  return object != nullptr && sender == static_cast<const libvint::IDisplayObject*>(object);
}

}  // namespace tndpokerlib
