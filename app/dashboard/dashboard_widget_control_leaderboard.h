#pragma once

#include <memory>
#include <vector>

#include "app/dashboard/dashboard_widget_control_promotions_base.h"

class IDashboardWidgetProviderLeaderboard;

namespace libvint {
class CLangLocalizer;
class CTextField;
}  // namespace libvint

// The player's standing in the running leaderboards: one row per
// leaderboard with its name and the player's rank. Owned by the dashboard
// view; runs on the lobby window's message thread.
class CDashboardWidgetControlLeaderboard : public CDashboardWidgetControlPromotionsBase {
 public:
  CDashboardWidgetControlLeaderboard();

 protected:
  struct SRow {
    libvint::CDisplayObject* container = nullptr;
    libvint::CTextField* name = nullptr;
    libvint::CTextField* position = nullptr;
  };
  struct SLeaderboardLayout : SPromotionsLayout {
    std::vector<SRow> rows;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SLeaderboardLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;

 private:
  IDashboardWidgetProviderLeaderboard* m_leaderboard = nullptr;
  const CTndVariant* m_recordPatterns = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;
};
