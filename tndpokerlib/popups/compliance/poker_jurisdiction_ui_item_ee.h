#pragma once

#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_base.h"

namespace tndpokerlib {

// The Estonian market's control: the login clock. Owned by
// CTndPokerJurisdictionUIContainer; owner's message thread.
class CTndPokerJurisdictionUIItemEE : public CTndPokerJurisdictionUIItemBase {
 public:
  ~CTndPokerJurisdictionUIItemEE() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetControlsVisible(bool visible) override;

 protected:
  bool FillRecord(libvint::IStage* stage, SControls& controls) override;
  bool HasLoginClock() const override { return true; }
};

}  // namespace tndpokerlib
