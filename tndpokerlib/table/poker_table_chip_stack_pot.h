#pragma once

#include <cstdint>

#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

// A pot view as the table core drives it (the main pot and the side pots
// alike); the seat-view subsystem provides the class, the table makes it
// through its control factories. Called on the table's message thread under
// its game stage's lock.
class ITndPokerTableChipStackPot : public ITndAppCommonUIView {
 public:
  ~ITndPokerTableChipStackPot() override = default;

  // Shows the amount at once (and makes it the target).
  virtual void SetAmount(int64_t amount) = 0;
  // Keeps the shown amount; chips arriving from the seats grow it to the target.
  virtual void SetTargetAmount(int64_t amount) = 0;
  // Chips that arrived; the shown amount never passes the target.
  virtual void AddAmount(int64_t amount) = 0;
  virtual int64_t GetAmount() const = 0;
  // The table's scale; below 1 the amount's label grows.
  virtual void SetScaleFactor(float scale) = 0;
};

}  // namespace tndpokerlib
