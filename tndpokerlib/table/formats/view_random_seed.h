#pragma once

#include <cstdint>
#include <optional>

namespace tndpokerlib {

// The one source of the seeds of the special formats' random staging
// choices (shuffles, flashes, blink sequences): each view seeds its own
// generator from it, so that no view shares a generator with another
// thread. From the system's random device, or, after
// TndSetViewRandomSeedForTests, from that seed onward (seed, seed + 1, ...),
// so that a test replays a run exactly. Any thread.
uint32_t TndNextViewRandomSeed();
// An empty value returns to the random device.
void TndSetViewRandomSeedForTests(std::optional<uint32_t> seed);

}  // namespace tndpokerlib
