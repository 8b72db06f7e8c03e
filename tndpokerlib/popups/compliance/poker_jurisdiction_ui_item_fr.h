#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_base.h"

namespace tndpokerlib {

class ITndPokerDBTimeLimitFr;

// The French market's controls: the special action buttons, the playing-time
// counter (coloured by the time left, shown only while the player has a
// limit), the extended top bar and the interdiction notice; clicks on the
// counter and the notice ask the owner for their popups (110263, 110286).
// Owned by CTndPokerJurisdictionUIContainer; owner's message thread.
class CTndPokerJurisdictionUIItemFR : public CTndPokerJurisdictionUIItemBase {
 public:
  CTndPokerJurisdictionUIItemFR();
  ~CTndPokerJurisdictionUIItemFR() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetControlsVisible(bool visible) override;
  virtual void UpdateTimeLimitCounter();

 protected:
  bool FillRecord(libvint::IStage* stage, SControls& controls) override;

 private:
  ITndPokerDBTimeLimitFr* m_timeLimit = nullptr;
  std::vector<std::pair<int64_t, uint32_t>> m_colors;
  bool m_colorsRead = false;
};

}  // namespace tndpokerlib
