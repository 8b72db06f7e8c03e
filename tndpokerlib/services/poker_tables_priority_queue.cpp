#include "tndpokerlib/services/poker_tables_priority_queue.h"

#include <algorithm>
#include <memory>

#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/tablecore/poker_table.h"

namespace tndpokerlib {

CPokerTablesPriorityQueue::CPokerTablesPriorityQueue(ITndPokerTablesManager* owner) : m_owner(owner) {}

CPokerTablesPriorityQueue::~CPokerTablesPriorityQueue() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_tableIds.clear();
}

void CPokerTablesPriorityQueue::Push(const TTndString<char>& tableId) {
  if (m_owner == nullptr || m_owner->IsTableSwitchBlocked()) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_tableIds.empty() && m_tableIds.back() == tableId) return;
  m_tableIds.push_back(tableId);
}

void CPokerTablesPriorityQueue::ActivateNext() {
  if (m_owner == nullptr) return;
  if (m_owner->IsTableSwitchBlocked()) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_tableIds.clear();
    return;
  }
  for (;;) {
    TTndString<char> front;
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      if (m_tableIds.empty()) return;
      front = m_tableIds.front();
    }
    // The table and the manager are called without the lock, so that a
    // table bringing itself forward may call back into the queue.
    const std::shared_ptr<ITndPokerTable> table = m_owner->FindTable(front);
    if (table != nullptr && table->NeedsPlayer()) {
      table->BringToFront();
      return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Another caller may have moved the list on meanwhile.
    if (!m_tableIds.empty() && m_tableIds.front() == front) m_tableIds.pop_front();
  }
}

void CPokerTablesPriorityQueue::Remove(const TTndString<char>& tableId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_tableIds.erase(std::remove(m_tableIds.begin(), m_tableIds.end(), tableId), m_tableIds.end());
}

std::deque<TTndString<char>> CPokerTablesPriorityQueue::GetTableIds() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_tableIds;
}

}  // namespace tndpokerlib
