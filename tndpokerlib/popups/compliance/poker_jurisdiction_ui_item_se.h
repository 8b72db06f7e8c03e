#pragma once

#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_base.h"

namespace tndpokerlib {

// The Swedish market's controls: the login clock and the special action
// buttons. Owned by CTndPokerJurisdictionUIContainer; owner's message thread.
class CTndPokerJurisdictionUIItemSE : public CTndPokerJurisdictionUIItemBase {
 public:
  ~CTndPokerJurisdictionUIItemSE() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetControlsVisible(bool visible) override;

 protected:
  bool FillRecord(libvint::IStage* stage, SControls& controls) override;
  bool HasLoginClock() const override { return true; }
};

}  // namespace tndpokerlib
