#pragma once

#include <atomic>
#include <cstdint>

#include "app/tickets/tickets_list_view_data_provider.h"
#include "app/tickets/tickets_stacks_source.h"

// A tickets list provider over one kind of stack record: reads its page's
// displayed stacks under the page's lock and hands each card's stack to the
// member. Owned and detached as CTicketsListViewDataProvider says.
template <class TStack>
class CTicketsStacksListViewDataProvider : public CTicketsListViewDataProvider {
 public:
  CTicketsStacksListViewDataProvider(ITicketsStacksSource<TStack>* owner, const STalmirSelectorServices& services,
                                     tndpokerlib::CTndPokerTicketHelper* helper)
      : CTicketsListViewDataProvider(services, helper), m_owner(owner) {}

  void Detach() override { m_owner.store(nullptr); }

 protected:
  virtual void FillStack(libvint::CDisplayObject& card, const TStack& stack, const SPattern& pattern) = 0;

  int32_t CountStacks() override {
    ITicketsStacksSource<TStack>* owner = m_owner.load();
    if (owner == nullptr) return 0;
    owner->LockStacks();
    const auto count = static_cast<int32_t>(owner->GetDisplayedStacks().size());
    owner->UnlockStacks();
    return count;
  }
  void FillRow(libvint::CDisplayObject& row, int32_t position, const SPattern& pattern) override {
    ITicketsStacksSource<TStack>* owner = m_owner.load();
    if (owner == nullptr) return;
    owner->LockStacks();
    const std::vector<TStack>& stacks = owner->GetDisplayedStacks();
    FillCards(row, position, static_cast<int32_t>(stacks.size()), [&](libvint::CDisplayObject& card, int32_t index) {
      FillStack(card, stacks[static_cast<size_t>(index)], pattern);
    });
    owner->UnlockStacks();
  }

 private:
  std::atomic<ITicketsStacksSource<TStack>*> m_owner;
};
