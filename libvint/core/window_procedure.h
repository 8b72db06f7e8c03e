#pragma once

#include <cstdint>

#include "platform/window_system.h"

namespace libvint {

// The number a window message keeps on its way into the engine: the number
// itself for the messages the engine takes (36, 70, 71, 126, 256-258, 260,
// 262, 512-522, 532, 646, 675), 522 for the horizontal wheel (526) and 0 for
// every other, the system key-up (261) among them.
uint32_t TndIsEngineWindowMessage(uint32_t message);

// The window procedure of every engine window, installed as the window
// system's handler. Main thread, re-entrantly when a call it makes sends
// another message. It turns the messages the engine takes into records for
// the windows manager (which queues them for the window's render thread),
// posts focus changes to every window, notes activation, the pointer shape
// and keyboard layout changes in the application, and leaves the rest to the
// system's default handling. Without a windows manager (before the engine is
// up or after it shut down) a close request ends the main loop.
//   platform::Windows().SetHandler(&TndWindowProc);
int64_t TndWindowProc(const platform::SEvent& event);

}  // namespace libvint
