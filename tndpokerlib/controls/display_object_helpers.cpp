#include "tndpokerlib/controls/display_object_helpers.h"

#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"

namespace tndpokerlib {

void TndSetShown(libvint::CDisplayObject* object, bool visible) {
  if (object != nullptr) object->SetVisible(visible);
}

void TndSetShown(const std::weak_ptr<libvint::CDisplayObject>& object, bool visible) {
  if (const std::shared_ptr<libvint::CDisplayObject> held = object.lock()) held->SetVisible(visible);
}

void TndSetFieldText(libvint::CTextField* field, const TTndString<char>& text) {
  if (field != nullptr) field->SetText(text);
}

void TndSetObjectText(const std::weak_ptr<libvint::CDisplayObject>& object, const TTndString<char>& text) {
  const std::shared_ptr<libvint::CDisplayObject> held = object.lock();
  auto* field = held ? static_cast<libvint::ITextField*>(held->QueryKind(libvint::kQueryKindTextField)) : nullptr;
  if (field != nullptr) field->SetText(text);
}

bool TndIsSender(const libvint::IDisplayObject* sender, const libvint::CDisplayObject* object) {
  return object != nullptr && sender == static_cast<const libvint::IDisplayObject*>(object);
}

}  // namespace tndpokerlib
