#pragma once

#include <cstdint>
#include <map>

#include "foundation/variant.h"

namespace tndpokerlib {

// Compact-state position to value: a "c" array, or the part of it that a
// "tupdate" carries.
using TndCompactStateMap = std::map<uint64_t, TndVariantPtr>;

// The partial table state of a "tupdate" message, laid out by compact-state
// position so that the model reads it in place of "c". Owned by its
// CTndPokerTableTagData; message thread.
class CTndPokerTableTagTupdate {
 public:
  // Positions 0, 14, 1, 2, 16 from "d" 0-4 and 18 from "d" 5; missing
  // entries stay absent.
  explicit CTndPokerTableTagTupdate(const TndVariantVector& data);
  virtual ~CTndPokerTableTagTupdate() = default;

  const TndCompactStateMap& GetPositions() const { return m_positions; }

 private:
  TndCompactStateMap m_positions;
};

}  // namespace tndpokerlib
