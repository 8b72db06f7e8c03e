#pragma once

#include "tndpokerlib/table/seats/poker_table_chip_stack_pot_base.h"

namespace tndpokerlib {

// Pots 1 and up ("tablePot1" ...); behaves as every pot.
class CTndPokerTableChipStackSidePot : public CTndPokerTableChipStackPotBase {
 public:
  using CTndPokerTableChipStackPotBase::CTndPokerTableChipStackPotBase;
};

}  // namespace tndpokerlib
