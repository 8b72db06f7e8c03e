#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_tokens_tiers_promo_games.h"

// The token-wheel game's widget: the tokens-tiers widget reading its tiers
// from the token-wheel item and refreshed on the game's progress. Owned by
// the helper service; main window's message thread.
class CDashboardWidgetProviderTridora21Promo : public CDashboardWidgetProviderTokensTiersPromoGames {
 public:
  using CDashboardWidgetProviderTokensTiersPromoGames::CDashboardWidgetProviderTokensTiersPromoGames;

 protected:
  bool IsUpdateMessage(uint32_t id) const override;
  bool ReadTiers(tndpokerlib::IPromotionProviderItem& item, STiers& out) override;
};
