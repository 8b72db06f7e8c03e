#pragma once

#include "platform/gpu/cpu_program_table.h"

namespace platform::gpu {

// Adds the twelve built-in programs under their names, each with the fast
// path of what it draws where it has one; false when a name was already taken.
bool RegisterBuiltInCpuPrograms(CCpuProgramTable& table);

}  // namespace platform::gpu
