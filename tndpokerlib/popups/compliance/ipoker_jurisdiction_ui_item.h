#pragma once

#include "libvint/core/window_message_callback.h"

namespace libvint {
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// A jurisdiction's controls on an owner's stage (CTndPokerJurisdictionUIContainer
// makes one for the session's jurisdiction): found by name, shown, kept
// current. Runs on the owner's window message thread.
class ITndPokerJurisdictionUIItem : public libvint::IWindowMessageCallback {
 public:
  ~ITndPokerJurisdictionUIItem() override = default;

  virtual void AttachToStage(libvint::IStage* stage) = 0;
  virtual void SetControlsVisible(bool visible) = 0;
};

}  // namespace tndpokerlib
