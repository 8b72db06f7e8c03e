#pragma once

#include <cstdint>

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// What the hero's sit-out state objects and the table ask of the table's
// leave and sit-out popup. Called on the table window's message thread.
class ITndPokerTableSitOutUIHandler {
 public:
  virtual ~ITndPokerTableSitOutUIHandler() = default;

  // The popup's own sit-in button, or null (the table then shows its own).
  virtual libvint::IDisplayObject* GetSitInButton() = 0;
  virtual libvint::IStage* GetStage() = 0;
  // The hero turned spectator: no sit-out option any more.
  virtual void DisableSitOut() = 0;
  // The server confirmed that the hero left the seat.
  virtual void ResetSitOut() = 0;
  virtual uint64_t GetTableId() = 0;
  // A sit-out mode (0 sits back in) for this table or, for the all-tables
  // modes, for every open table.
  virtual void ApplySitOutOption(int32_t mode) = 0;
};

}  // namespace tndpokerlib
