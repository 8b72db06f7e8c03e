#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/dashboard/dashboard_view_widget_control_base.h"
#include "foundation/string.h"

class IDashboardWidgetProviderLoyalty;

namespace libvint {
class CImage;
class CLangLocalizer;
class CTextField;
class IProgressBar;
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
class CTndPokerLoyaltyWidgetCtrl;
}  // namespace tndpokerlib

// A progress the provider computed, held to 0..1 (NaN as 0).
float TndDashboardFraction(float value);

// The left margin (a share of the stage) that centres a marker text of the
// measured width over `progress` of a move area `area` wide, kept inside it;
// false, `left` untouched, for a stage without width.
bool TndDashboardMarkerLeft(int32_t measuredWidth, int32_t stageWidth, float area, float progress, float& left);

// The player's loyalty card: the current and next level badges, a progress
// bar with a points marker, the level's points, what is missing for the
// next prize and a row of step prizes. Reads one snapshot of the provider
// per refresh. Owned by the dashboard view, owner of its two badges; runs
// on the lobby window's message thread.
class CDashboardWidgetControlLoyalty : public CDashboardViewWidgetControlBase {
 public:
  // Not owned; may be null.
  explicit CDashboardWidgetControlLoyalty(tndpokerlib::CTndPokerCurrencyFormatter* formatter);
  ~CDashboardWidgetControlLoyalty() override;

  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;

 protected:
  struct SStepRow {
    libvint::CDisplayObject* container = nullptr;
    libvint::CDisplayObject* background = nullptr;
    libvint::IProgressBar* bar = nullptr;
    libvint::CImage* prize = nullptr;
    libvint::CDisplayObject* completed = nullptr;
  };
  struct SLoyaltyLayout : SLayout {
    libvint::CDisplayObject* progress = nullptr;
    libvint::CDisplayObject* bar = nullptr;
    libvint::CTextField* levelPoints = nullptr;
    libvint::CTextField* nextLevelPoints = nullptr;
    libvint::CTextField* pointsValue = nullptr;
    libvint::CDisplayObject* indicatorContainer = nullptr;
    libvint::CDisplayObject* indicator = nullptr;
    libvint::CTextField* toNextLevel = nullptr;
    libvint::CTextField* toNextLevelPrizes = nullptr;
    std::vector<SStepRow> steps;
  };

  std::unique_ptr<SLayout> CreateLayoutRecord() override { return std::make_unique<SLoyaltyLayout>(); }
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  void RefreshContent() override;
  void OnShown() override;
  void OnHidden() override;

 private:
  std::unique_ptr<tndpokerlib::CTndPokerLoyaltyWidgetCtrl> MakeLevelWidget(const char* suffix);
  void CentreMarker(libvint::CTextField& text, float progress);
  TTndString<char> Points(int64_t points, int32_t mode, const TTndString<char>& unit) const;

  IDashboardWidgetProviderLoyalty* m_loyalty = nullptr;
  const CTndVariant* m_stepPatterns = nullptr;
  TTndString<char> m_stepPrizeTexturePrefix = "newloyalty/loyaltyIconPrize";
  std::unique_ptr<tndpokerlib::CTndPokerLoyaltyWidgetCtrl> m_currentLevelWidget;
  std::unique_ptr<tndpokerlib::CTndPokerLoyaltyWidgetCtrl> m_nextLevelWidget;
  bool m_levelWidgetsTried = false;
  libvint::CLangLocalizer* m_localizer = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* m_formatter = nullptr;
};
