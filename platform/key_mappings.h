#pragma once

#include <cstdint>

namespace platform {

// The one table between X key symbols (which xkbcommon shares) and the
// Windows virtual-key codes the window back-end's input records carry:
// letters, digits, F1-F24 and the keypad digits by range, the rest listed.
// Pure functions; any thread.
//   VirtualKeyOfKeysym(XK_Return) == 13; KeysymOfVirtualKey(13) == XK_Return
uint16_t VirtualKeyOfKeysym(uint32_t keysym);
// The key symbol the virtual key stands for (its first listed symbol, the
// lower-case letter, the main-block digit); 0 when none.
uint32_t KeysymOfVirtualKey(uint16_t virtualKey);

}  // namespace platform
