#include "tndpokerlib/tablecore/poker_table_tag_finished_winner.h"

#include "tndpokerlib/tablecore/table_values.h"

namespace tndpokerlib {

namespace {

bool IsFilledContainer(const CTndVariant& value) {
  const int32_t type = value.GetType();
  return (type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP) && value.Count() > 0;
}

const TndVariantVector& EntryElements(const TndVariantVector& data, size_t index) {
  return index < data.size() ? TndTableElements(data[index].get()) : TndEmptyVariantVector();
}

}  // namespace

CTndPokerTableTagFinishedWinner::CTndPokerTableTagFinishedWinner(const TndVariantVector& data)
    : m_potWinners(EntryElements(data, 2)),
      m_perSeat(EntryElements(data, 4)),
      m_seatTexts(EntryElements(data, 5)),
      m_shownCards(EntryElements(data, 6)) {}

bool CTndPokerTableTagFinishedWinner::HasRabbitHunt() const { return IsFilledContainer(m_rabbitHunt); }

bool CTndPokerTableTagFinishedWinner::SetRabbitHunt(const CTndVariant& rabbitHunt) {
  if (!IsFilledContainer(rabbitHunt)) {
    m_rabbitHunt.Clear();
    return false;
  }
  m_rabbitHunt = rabbitHunt;
  return true;
}

}  // namespace tndpokerlib
