#pragma once

#include <cstdint>

// Every message id is named once, in the application's and the poker library's id headers.
#include "app/common/app_message_ids.h"
#include "tndpokerlib/poker_message_ids.h"

// The Windows input numbers the lobby reads.
inline constexpr uint32_t kTalmirWmTimer = 275;
inline constexpr uint32_t kTalmirWmLButtonUp = 514;
