#pragma once

#include <vector>

// What a tickets list provider reads of its category page: the displayed
// stacks, between LockStacks and UnlockStacks (a recursive mutex of the page,
// so a provider notified while the page holds it does not block).
template <class TStack>
class ITicketsStacksSource {
 public:
  virtual ~ITicketsStacksSource() = default;

  virtual void LockStacks() = 0;
  virtual void UnlockStacks() = 0;
  virtual const std::vector<TStack>& GetDisplayedStacks() const = 0;
};
