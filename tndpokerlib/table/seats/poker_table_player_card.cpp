#include "tndpokerlib/table/seats/poker_table_player_card.h"

namespace tndpokerlib {

void CTndPokerTablePlayerCard::SetCardZ(int32_t lift) {
  CTndPokerTableCardBase::SetCardZ(lift);
  SetCardY(m_cardY);
}

void CTndPokerTablePlayerCard::Deal(bool faceDown, bool animate) {
  const bool known = GetFaceId() != "unknown";
  const bool revealUsable = m_revealAnimation == nullptr || HasTweens(m_revealAnimation);
  if (known && revealUsable && !m_heroCard && !faceDown) {
    Reveal(animate);
    return;
  }
  CTndPokerTableCardBase::Deal(faceDown, animate);
}

}  // namespace tndpokerlib
