#pragma once

#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_base.h"

namespace tndpokerlib {

class ITndPokerDBBalanceTable;

// The Dutch market's controls: the real-money balance at the table, the
// login clock and the special action buttons. Owned by
// CTndPokerJurisdictionUIContainer; owner's message thread.
class CTndPokerJurisdictionUIItemNL : public CTndPokerJurisdictionUIItemBase {
 public:
  CTndPokerJurisdictionUIItemNL();
  ~CTndPokerJurisdictionUIItemNL() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetControlsVisible(bool visible) override;
  virtual void UpdateTableBalance();

 protected:
  bool FillRecord(libvint::IStage* stage, SControls& controls) override;
  bool HasLoginClock() const override { return true; }

 private:
  ITndPokerDBBalanceTable* m_balance = nullptr;
};

}  // namespace tndpokerlib
