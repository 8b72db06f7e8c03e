#pragma once

// The per-stage bindings serve the promotion views below the lobby too, so
// they live with the controls.
#include "tndpokerlib/controls/stage_bindings.h"
