#pragma once

#include <vector>

#include "app/tickets/tickets_category_view_page_base.h"
#include "app/tickets/tickets_stacks_source.h"

// A tickets category page over one kind of stack record: the sorted and the
// displayed stacks under the page's recursive stacks mutex, which its list
// provider reads them through. Threads and locks as CTicketsCategoryViewPageBase says.
template <class TStack>
class CTicketsCategoryViewPage : public CTicketsCategoryViewPageBase, public ITicketsStacksSource<TStack> {
 public:
  using CTicketsCategoryViewPageBase::CTicketsCategoryViewPageBase;

  void LockStacks() override { m_stacksMutex.lock(); }
  void UnlockStacks() override { m_stacksMutex.unlock(); }
  const std::vector<TStack>& GetDisplayedStacks() const override { return m_displayed; }
  // A copy of the last rebuild's stacks.
  std::vector<TStack> GetSortedStacks() {
    const std::lock_guard lock(m_stacksMutex);
    return m_sorted;
  }

 protected:
  size_t DisplayedStackCount() const override { return m_displayed.size(); }
  // The end of every rebuild: both lists replaced under the mutex, then the display under the stage lock.
  void Publish(std::vector<TStack> sorted) {
    bool empty = false;
    {
      const std::lock_guard lock(m_stacksMutex);
      m_sorted = std::move(sorted);
      m_displayed = m_sorted;
      empty = m_sorted.empty();
    }
    PublishDisplay(empty);
  }
  // With the stacks mutex held: the cards of one stack become the displayed stacks.
  void ShowExpanded(std::vector<TStack> cards) {
    m_displayed = std::move(cards);
    MarkExpanded();
  }

 private:
  std::vector<TStack> m_sorted;
  std::vector<TStack> m_displayed;
};
