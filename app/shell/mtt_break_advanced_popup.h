#pragma once

#include <memory>

#include "tndpokerlib/table/popups/poker_mtt_break_advanced_popup.h"

// The client's tournament break popup: the library's popup with the
// statistics page for look id 1 and the jackpot sit-and-go play page for
// the others. Made by the tournament table on its UI-layout stage's
// "mttTableBreakAdvancedPopup", owned by the table; runs on the table
// window's message thread.
class CMttBreakAdvancedPopup : public tndpokerlib::CTndPokerMttBreakAdvancedPopup {
 public:
  static constexpr int32_t kStatsLook = 1;

  using CTndPokerMttBreakAdvancedPopup::CTndPokerMttBreakAdvancedPopup;

  std::unique_ptr<tndpokerlib::ITndPokerMttBreakAdvancedPopupPage> CreatePage(
      const CPageDescriptor& descriptor) override;
};
