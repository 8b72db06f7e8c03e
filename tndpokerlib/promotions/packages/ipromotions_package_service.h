#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

inline constexpr const char* kPromotionsPackageServiceGuid = "1625f8a6-1406-4501-8a57-0e8abc16abfc";

// The time-boxed promotion package that applies to the player now, as the
// package overlay and the action button read it. Found by
// kPromotionsPackageServiceGuid. Values are borrowed pointers into the
// services configuration, valid while the service lives.
class IPromotionsPackageService : public ITndPokerLibService {
 public:
  ~IPromotionsPackageService() override = default;

  virtual bool IsPackageActive() = 0;
  // False when none is running.
  virtual bool GetPackageTimes(uint64_t& start, uint64_t& end) = 0;
  // Earliest item start and latest item end of the running package.
  virtual bool GetItemsTimeSpan(uint64_t& start, uint64_t& end) = 0;
  virtual bool GetPackageValue(const TTndString<char>& key, const CTndVariant*& out) = 0;
  virtual uint32_t GetItemCount() = 0;
  // False for an index outside 0 .. count - 1.
  virtual bool GetItemTimes(int32_t index, uint64_t& start, uint64_t& end) = 0;
  virtual bool GetItemValue(int32_t index, const TTndString<char>& key, const CTndVariant*& out) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // GetItemsTimeSpan.
  bool GetPeriod(uint64_t& start, uint64_t& end) { return GetItemsTimeSpan(start, end); }
  // GetPackageValue.
  bool GetProperties(const TTndString<char>& key, const CTndVariant*& out) { return GetPackageValue(key, out); }
  // GetPackageValue.
  bool GetPackageProperty(const TTndString<char>& key, const CTndVariant*& out) { return GetPackageValue(key, out); }
  // GetItemTimes.
  bool GetItemPeriod(int32_t index, uint64_t& start, uint64_t& end) { return GetItemTimes(index, start, end); }
};

}  // namespace tndpokerlib
