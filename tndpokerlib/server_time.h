#pragma once

#include <cstdint>

namespace tndpokerlib {

// The server's now in seconds since 1970: the local UTC clock plus the server
// clock offset learnt at login (0 before). Any thread.
int64_t TndGetServerTime();
// The weekday of the server's now in UTC, 0 = Sunday ... 6 = Saturday.
int TndGetServerWeekday();
// The weekday of a UTC instant in seconds, 0 = Sunday; 0 stands for the
// server's now.
int TndGetWeekday(uint64_t seconds);

}  // namespace tndpokerlib
