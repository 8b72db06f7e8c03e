#pragma once

#include <atomic>
#include <cstdint>

// The server clock offset: seconds to add to the local clock to get the
// server's time. 0 until the login's session data sets it; read on any thread,
// among others by the client log for its time stamps.
//   const int64_t serverNow = localNowSeconds + TndGetServerClockOffset();
extern std::atomic<int32_t> TndServerClockOffset;

int32_t TndGetServerClockOffset();
void TndSetServerClockOffset(int32_t offsetSeconds);
