#pragma once

#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_base.h"

namespace tndpokerlib {

// The German market's controls: the special action buttons and their
// container. Owned by CTndPokerJurisdictionUIContainer; owner's message thread.
class CTndPokerJurisdictionUIItemDE : public CTndPokerJurisdictionUIItemBase {
 public:
  ~CTndPokerJurisdictionUIItemDE() override;
  void SetControlsVisible(bool visible) override;

 protected:
  bool FillRecord(libvint::IStage* stage, SControls& controls) override;
};

}  // namespace tndpokerlib
