#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// A promotion's two-number progress; both -1 until a table sets them.
struct SPromotionProgress {
  int32_t done = -1;
  int32_t total = -1;
};

// What every promotion table answers, whatever its kind: whether it runs now,
// its display priority, its kind, its progress and its end. The specific
// interface of each promotion table derives from this one (virtually, so that
// the table's base class gives the one implementation). Any thread.
class ITndPokerDBPromotionTable {
 public:
  virtual ~ITndPokerDBPromotionTable() = default;

  virtual bool IsRunning() = 0;
  virtual int32_t GetPriority() = 0;
  virtual const TTndString<char>& GetKind() = 0;
  virtual SPromotionProgress GetProgress() = 0;
  // Seconds since 1970 (UTC); 0 when unknown.
  virtual uint64_t GetEndTime() = 0;
};

}  // namespace tndpokerlib
