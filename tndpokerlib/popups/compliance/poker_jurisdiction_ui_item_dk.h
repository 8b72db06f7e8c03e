#pragma once

#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_base.h"

namespace tndpokerlib {

// The Danish market's controls: the login clock (by device orientation, the
// extended top bar's in portrait), the special action buttons and the
// extended top bar. Owned by CTndPokerJurisdictionUIContainer; owner's
// message thread.
class CTndPokerJurisdictionUIItemDK : public CTndPokerJurisdictionUIItemBase {
 public:
  ~CTndPokerJurisdictionUIItemDK() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetControlsVisible(bool visible) override;

 protected:
  bool FillRecord(libvint::IStage* stage, SControls& controls) override;
  bool HasLoginClock() const override { return true; }
};

}  // namespace tndpokerlib
