#include "foundation/server_clock.h"

constinit std::atomic<int32_t> TndServerClockOffset{0};

int32_t TndGetServerClockOffset() { return TndServerClockOffset.load(); }

void TndSetServerClockOffset(int32_t offsetSeconds) { TndServerClockOffset.store(offsetSeconds); }
