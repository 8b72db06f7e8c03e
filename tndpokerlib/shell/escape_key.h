#pragma once

#include <cstdint>

#include "foundation/variant.h"

namespace libvint {
class IDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// Whether a window message is a press of Esc that no object of the window
// took: the window posts such key-downs (256) without a sender, with the key
// record as data. A popup with a close button closes on it while shown, as
// on a click of that button. Any thread.
//   if (IsShown() && TndIsEscapeKeyDown(sender, id, data)) { Show(false); return 0; }
bool TndIsEscapeKeyDown(const libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);

}  // namespace tndpokerlib
