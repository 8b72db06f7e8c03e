#pragma once

#include <memory>

#include "foundation/string.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// Null-safe steps on the display objects a view found by name, which its
// layout may lack: shared by the popups and views of the lobby and the
// tables. Display objects only under their stage's lock.

void TndSetShown(libvint::CDisplayObject* object, bool visible);
// The same on an object held weakly, while it lives.
void TndSetShown(const std::weak_ptr<libvint::CDisplayObject>& object, bool visible);
void TndSetFieldText(libvint::CTextField* field, const TTndString<char>& text);
// The text of a weakly held object's text field (its text field kind), while
// it lives and has one.
void TndSetObjectText(const std::weak_ptr<libvint::CDisplayObject>& object, const TTndString<char>& text);
// Whether `sender` is `object` (never for a null object).
bool TndIsSender(const libvint::IDisplayObject* sender, const libvint::CDisplayObject* object);

}  // namespace tndpokerlib
