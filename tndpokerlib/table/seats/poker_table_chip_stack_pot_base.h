#pragma once

#include <cstdint>

#include "tndpokerlib/table/seats/poker_table_chip_stack_base.h"

namespace tndpokerlib {

// A pot on the table: the amount it shows grows through AddAmount (the chips
// the seats' movers bring, 109214) up to the target the table set, never
// beyond, and saturating rather than overflowing. Owned by the table; see
// its base for threads.
class CTndPokerTableChipStackPotBase : public CTndPokerTableChipStackBase {
 public:
  using CTndPokerTableChipStackBase::CTndPokerTableChipStackBase;

  // Target and amount both; nothing when both already show it.
  void SetAmount(int64_t amount) override;
  // The target only: the amount follows through AddAmount.
  virtual void SetTargetAmount(int64_t target);
  // A negative delta adds nothing.
  virtual void AddAmount(int64_t delta);
  int64_t GetTargetAmount() const;

  void AddChips(int64_t delta) { AddAmount(delta); }

 protected:
  int64_t m_targetAmount = 0;
};

}  // namespace tndpokerlib
