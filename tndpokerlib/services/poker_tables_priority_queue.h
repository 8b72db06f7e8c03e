#pragma once

#include <deque>
#include <mutex>

#include "foundation/string.h"

namespace tndpokerlib {

class ITndPokerTablesManager;

// The order in which tables that wait for the player are brought forward:
// first in, first out, by instance id. The tables manager makes it in its
// Init with itself as the owner, hands it out (GetTablesPriorityQueue) and
// deletes it at its shutdown. Tables call it from their message threads:
// on their turn Push then ActivateNext, when the turn ends ActivateNext.
// The lock guards the list only and is never held while the owner or a
// table is called, so a table may call back into the queue or the manager.
class CPokerTablesPriorityQueue {
 public:
  // `owner` may be null: the queue then does nothing.
  explicit CPokerTablesPriorityQueue(ITndPokerTablesManager* owner);
  virtual ~CPokerTablesPriorityQueue();
  CPokerTablesPriorityQueue(const CPokerTablesPriorityQueue&) = delete;
  CPokerTablesPriorityQueue& operator=(const CPokerTablesPriorityQueue&) = delete;

  // Appends the id unless it is the last one already; nothing while the
  // owner blocks table switching.
  virtual void Push(const TTndString<char>& tableId);
  // Brings the first queued table that still needs the player forward and
  // keeps it at the front; ids of tables that are gone or no longer need the
  // player are dropped on the way. Empties the list while switching is
  // blocked.
  virtual void ActivateNext();
  // Removes every occurrence of the id.
  virtual void Remove(const TTndString<char>& tableId);

  // A copy of the list, front first.
  std::deque<TTndString<char>> GetTableIds();

 private:
  ITndPokerTablesManager* m_owner;
  std::recursive_mutex m_mutex;
  std::deque<TTndString<char>> m_tableIds;
};

}  // namespace tndpokerlib
