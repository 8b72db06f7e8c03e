#pragma once

#include <cstdint>

#include "foundation/string.h"

// Registers the asset set's program icon ("app:/assets/shell/program_icon.png")
// as the icon resource `id`, which the program's windows show for themselves.
// False, with one log line, when the picture cannot be read or decoded: the
// windows then carry no icon. Main thread, before the first window opens.
bool TalmirRegisterProgramIcon(uint16_t id, const TTndString<char>& path = "app:/assets/shell/program_icon.png");
