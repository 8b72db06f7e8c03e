#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// The board as the table core drives it; the view follows the model's
// "event_table_cards_change" on its own. The seat-view subsystem provides
// the class, the table makes it through its control factories. Called on the
// table's message thread under its game stage's lock.
class ITndPokerTableCardsContainer : public ITndAppCommonUIView {
 public:
  ~ITndPokerTableCardsContainer() override = default;

  virtual void SetPlayerCount(int32_t count) = 0;
  virtual bool IsFlopDealt() = 0;
  virtual bool IsTurnDealt() = 0;
  virtual bool IsRiverDealt() = 0;
  // Removes every card.
  virtual void Clear() = 0;
  // The cards the rest of the deck held, for a street (1 flop, 2 turn, 3 river).
  virtual void ShowRabbitHuntCards(int32_t street, const std::vector<TTndString<char>>& cards,
                                   const TTndString<char>& animation) = 0;
  // The table's rabbit-hunt timer ran out: the rabbit-hunt cards go.
  virtual void OnRabbitHuntTimeOver() = 0;
  // The board cards whose codes occur in the text ("qcqd") are highlighted,
  // the others not; a board without highlights ignores both.
  virtual void HighlightCards(const CTndVariant& /*cards*/) {}
  virtual void ClearHighlights() {}
};

}  // namespace tndpokerlib
