#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace platform {

// A set of up to 32 manual-reset signals that threads set, clear and wait on
// together; it stands for a group of events waited on as one. A waiter names
// the signals it cares about and learns which one fired; when several are set
// the lowest bit wins, so a "stop" signal given bit 1 comes before any work.
//   CSignalSet signals; ... if (signals.WaitAny(kStop | kWork) == kStop) return;
// Every operation may be called from any thread.
class CSignalSet {
 public:
  explicit CSignalSet(uint32_t initiallySet = 0) : m_bits(initiallySet) {}
  CSignalSet(const CSignalSet&) = delete;
  CSignalSet& operator=(const CSignalSet&) = delete;

  // Sets the bits and wakes every waiter; set bits stay set until Reset.
  void Set(uint32_t bits);
  void Reset(uint32_t bits);
  // True when any of the bits is set.
  bool IsSet(uint32_t bits) const;
  // Waits until a bit within the mask is set and returns the lowest such bit,
  // leaving it set. Without a timeout it waits for ever; a zero timeout only
  // tests. Returns 0 on time-out and at once for an empty mask.
  uint32_t WaitAny(uint32_t mask, std::optional<std::chrono::milliseconds> timeout = {});
  // As WaitAny, and clears the bit it returns in the same step, so that only
  // one waiter takes each Set (auto-reset use).
  uint32_t WaitAnyAndClear(uint32_t mask, std::optional<std::chrono::milliseconds> timeout = {});

 private:
  uint32_t WaitLocked(std::unique_lock<std::mutex>& lock, uint32_t mask,
                      std::optional<std::chrono::milliseconds> timeout);

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  uint32_t m_bits;
};

// The kernel's id of the calling thread: never 0, stable for the thread's life,
// cheap after the first call on a thread.
uint64_t ThisThreadId();

}  // namespace platform
