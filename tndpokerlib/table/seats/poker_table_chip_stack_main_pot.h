#pragma once

#include "tndpokerlib/table/seats/poker_table_chip_stack_pot_base.h"

namespace tndpokerlib {

// Pot 0 ("tablePot0"); behaves as every pot.
class CTndPokerTableChipStackMainPot : public CTndPokerTableChipStackPotBase {
 public:
  using CTndPokerTableChipStackPotBase::CTndPokerTableChipStackPotBase;
};

}  // namespace tndpokerlib
