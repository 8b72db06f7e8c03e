#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

// The clocks of the system. Elapsed times are measured on the monotonic clock,
// which never jumps when the wall clock is set; the wall clock serves dates only.
// Tests replace the monotonic source, and the wall source, so that timed
// behaviour runs on fake clocks they advance themselves:
//   int64_t nowNs = 0; clock::UseSourceForTests([&] { return nowNs; }); ...; clock::UseSystemSource();
//   clock::UseWallSourceForTests([] { return int64_t{1700000000}; }); ...; clock::UseSystemWallSource();
namespace platform::clock {

// Nanoseconds on the monotonic clock (or the test source); any thread.
int64_t MonotonicNs();
// MonotonicNs in whole microseconds.
int64_t MonotonicUs();
// Whole seconds since 1970-01-01 UTC on the wall clock.
int64_t WallUnixSeconds();
// The calendar fields of a Unix time in UTC; false when the year does not fit.
bool UtcFields(int64_t unixSeconds, std::tm& out);

// Makes MonotonicNs and MonotonicUs read `monotonicNs` instead of the system;
// an empty function restores the system clock. Safe while other threads read
// the clock; the source may be called from any of them.
void UseSourceForTests(std::function<int64_t()> monotonicNs);
void UseSystemSource();

// The same for WallUnixSeconds: it reads `wallUnixSeconds` until an empty
// function (or UseSystemWallSource) restores the system's wall clock.
void UseWallSourceForTests(std::function<int64_t()> wallUnixSeconds);
void UseSystemWallSource();

}  // namespace platform::clock
