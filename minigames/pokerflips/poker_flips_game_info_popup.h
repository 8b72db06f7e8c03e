#pragma once

#include <cstdint>

#include "tndpokerlib/promotions/views/promo_game_info_popup.h"

namespace tandu_pokerflips {

// The flips game's information popup: the promotion games' popup,
// announcing its showing and hiding with the flips game's own messages. A
// click on its check box checks or unchecks it, its tick (the box's second
// child) showing which. Owned by the flips game and registered with its
// window; that window's message thread.
class CTndPokerFlipsGameInfoPopup : public tndpokerlib::CTndPromoGameInfoPopup {
 public:
  static constexpr int32_t kTickChild = 1;

  CTndPokerFlipsGameInfoPopup();

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Every showing starts unchecked.
  bool Show(bool show) override;

 private:
  libvint::CDisplayObject* CheckBox();
  void ShowTick(libvint::CDisplayObject* checkBox);
};

}  // namespace tandu_pokerflips
