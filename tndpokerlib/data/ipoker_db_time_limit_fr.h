#pragma once

#include <cstdint>

namespace tndpokerlib {

inline constexpr const char* kTimeLimitFrTableGuid = "d64fd25f-25e9-4199-802d-b75e536b7482";

// The player's playing-time limit of the French market; any thread.
class ITndPokerDBTimeLimitFr {
 public:
  virtual ~ITndPokerDBTimeLimitFr() = default;

  virtual bool HasTimeLimit() = 0;
  // Minutes.
  virtual uint32_t GetTimeLimit() = 0;
  virtual int32_t GetTimeLeft() = 0;
  virtual int32_t GetTimeElapsed() = 0;
};

}  // namespace tndpokerlib
