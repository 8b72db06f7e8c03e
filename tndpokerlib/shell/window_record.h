#pragma once

#include "foundation/variant.h"

namespace libvint {
class IWindow;
}  // namespace libvint

namespace tndpokerlib {

// Sizes a module's window from the "window" record of its definition:
// "size" [width, height] is the client size, "min_size" the smallest client
// size the player may drag it to (each number may be a numeric text). Runs on
// the thread that may size the window; false when the record sizes nothing.
//   TndApplyWindowRecord(window, Member(definition, "window"));
bool TndApplyWindowRecord(libvint::IWindow* window, const CTndVariant& record);

}  // namespace tndpokerlib
