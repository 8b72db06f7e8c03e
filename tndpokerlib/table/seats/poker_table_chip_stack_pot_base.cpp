#include "tndpokerlib/table/seats/poker_table_chip_stack_pot_base.h"

#include <algorithm>
#include <limits>

namespace tndpokerlib {

void CTndPokerTableChipStackPotBase::SetAmount(int64_t amount) {
  {
    const std::lock_guard lock(m_mutex);
    if (amount == m_amount && amount == m_displayedAmount) return;
    m_targetAmount = amount;
    m_amount = amount;
  }
  Refresh();
}

void CTndPokerTableChipStackPotBase::SetTargetAmount(int64_t target) {
  bool lowered = false;
  {
    const std::lock_guard lock(m_mutex);
    m_targetAmount = target;
    lowered = m_amount > target;
    if (lowered) m_amount = target;
  }
  if (lowered) Refresh();
}

void CTndPokerTableChipStackPotBase::AddAmount(int64_t delta) {
  {
    const std::lock_guard lock(m_mutex);
    // Saturating: a server amount near the limit must not wrap the pot.
    const int64_t added = std::max<int64_t>(delta, 0);
    const int64_t room = std::numeric_limits<int64_t>::max() - std::max<int64_t>(m_amount, 0);
    const int64_t sum = added >= room ? std::numeric_limits<int64_t>::max() : m_amount + added;
    m_amount = std::min(sum, m_targetAmount);
  }
  Refresh();
}

int64_t CTndPokerTableChipStackPotBase::GetTargetAmount() const {
  const std::lock_guard lock(m_mutex);
  return m_targetAmount;
}

}  // namespace tndpokerlib
