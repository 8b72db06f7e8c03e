#pragma once

#include "tndpokerlib/table/seats/poker_table_card_base.h"

namespace tndpokerlib {

// A hole card of a seat view: the lift redraws at once, and another
// player's card that arrives known and face up plays its reveal instead of
// the deal (the cards shown at a showdown). Owned and driven as its base.
class CTndPokerTablePlayerCard : public CTndPokerTableCardBase {
 public:
  void SetCardZ(int32_t lift) override;
  void Deal(bool faceDown, bool animate) override;
  void Reveal(bool animate) override { CTndPokerTableCardBase::Reveal(animate); }
};

}  // namespace tndpokerlib
