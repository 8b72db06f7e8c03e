#pragma once

#include <cstdint>

#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"

namespace tandu_ragstoriches {

// The tier buttons of the round result: after a round only the tiers with
// tokens (and the round's own) show, none is chosen for the player, and a
// click on the tier already chosen chooses it again, so that it starts once
// more. Owned by the round-result view, which passes it its stages and, once
// its entrance has ended, the window's messages; its window's message thread.
class CTndRagsToRichesTierSelector : public tndpokerlib::CTndPromoGameTierSelectorCtrl {
 public:
  // With a storage a button is live only for a tier with tokens; disabling
  // keeps the chosen tier's button as it is drawn.
  void SetEnabled(bool enabled) override;
  // The first storage given is kept for SetEnabled. Selects nothing and
  // posts nothing.
  void UpdateTiers(tndpokerlib::ITndPokerTokensTiersPromotionGameDataStorage& storage) override;
  // Also for the tier already selected.
  bool SelectTier(int32_t index, bool playAnimation, bool notify) override;
  void OnTierButtonClicked(int32_t index) override;

 private:
  tndpokerlib::ITndPokerTokensTiersPromotionGameDataStorage* m_storage = nullptr;
};

}  // namespace tandu_ragstoriches
