#pragma once

#include <cstdint>

class CTndVariant;

namespace tndpokerlib {

inline constexpr const char* kLoyaltyFrTableGuid = "28ac2dc4-7eb9-4692-911b-274995f8d29f";

// The player's state in the "newloyalty" programme; any thread.
class ITndPokerDBLoyaltyFrTable {
 public:
  virtual ~ITndPokerDBLoyaltyFrTable() = default;

  // True only while the session's programme is "newloyalty".
  virtual bool IsEnabled() = 0;
  virtual int32_t GetLoyaltyLevel() = 0;
  virtual int32_t GetLoyaltyLevelRetained() = 0;
  // A copy of the last reply; false, leaving `out` as passed, when disabled or empty.
  virtual bool GetData(CTndVariant& out) = 0;
  // Asks the server at most once per update interval unless `force`; a
  // refused request is deferred to the end of the interval.
  virtual void Refresh(bool force) = 0;
};

}  // namespace tndpokerlib
