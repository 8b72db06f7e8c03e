#pragma once

#include <memory>
#include <vector>

#include "app/dashboard/dashboard_widget_control_promotions_base.h"

class IDashboardWidgetProviderTokensTiersPromoGames;

namespace libvint {
class CImage;
class CTextField;
}  // namespace libvint

// A tokens-and-tiers promotion game's tile: one row per tier with its icon,
// its "Total {0} tokens" line and the player's token count; a tier the game
// does not have hides its row. A click opens the promotion. Owned by the
// dashboard view; runs on the lobby window's message thread.
class CDashboardWidgetControlTokensTiersPromoGames : public CDashboardWidgetControlPromotionsBase {
 protected:
  struct SRow {
    libvint::CDisplayObject* container = nullptr;
    libvint::CImage* icon = nullptr;
    libvint::CTextField* info = nullptr;
    libvint::CTextField* tokens = nullptr;
  };
  struct STokensLayout : SPromotionsLayout {
    std::vector<SRow> rows;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<STokensLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;
  int32_t OnClick() override;

 private:
  IDashboardWidgetProviderTokensTiersPromoGames* m_tokens = nullptr;
  const CTndVariant* m_tierPatterns = nullptr;
};
