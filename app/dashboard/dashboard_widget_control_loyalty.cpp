#include "app/dashboard/dashboard_widget_control_loyalty.h"

#include <string>

#include "app/dashboard/dashboard_widget_provider_loyalty.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/iprogress_bar.h"
#include "tndpokerlib/promotions/views/poker_loyalty_widget_ctrl.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

libvint::CLayoutParams* Params(libvint::CDisplayObject* object) {
  return object != nullptr ? object->GetLayoutParams() : nullptr;
}

void SetRightMargin(libvint::CDisplayObject* object, float value) {
  if (libvint::CLayoutParams* params = Params(object)) {
    params->m_rightMarginValue = value;
    params->m_changed = true;
    object->RequestLayout();
  }
}

void SetLeftMargin(libvint::CDisplayObject* object, float value) {
  if (libvint::CLayoutParams* params = Params(object)) {
    params->m_leftMarginValue = value;
    params->m_changed = true;
    object->RequestLayout();
  }
}

}  // namespace

float TndDashboardFraction(float value) {
  // NaN fails both tests and counts as no progress.
  if (!(value > 0.0f)) return 0.0f;
  return value < 1.0f ? value : 1.0f;
}

bool TndDashboardMarkerLeft(int32_t measuredWidth, int32_t stageWidth, float area, float progress, float& left) {
  // Without a width there is nothing to centre against.
  if (stageWidth <= 0) return false;
  const float half = static_cast<float>(measuredWidth / 2) / static_cast<float>(stageWidth);
  const float position = area * progress;
  left = half > position ? 0.0f : position + half > area ? area - 2 * half : position - half;
  return true;
}

namespace {

void SetWidthFraction(libvint::CDisplayObject* object, float value) {
  if (libvint::CLayoutParams* params = Params(object)) {
    params->m_widthFraction = value;
    params->m_changed = true;
    object->RequestLayout();
  }
}

}  // namespace

CDashboardWidgetControlLoyalty::CDashboardWidgetControlLoyalty(tndpokerlib::CTndPokerCurrencyFormatter* formatter)
    : m_formatter(formatter) {
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) m_localizer = boss->GetLocalizer(nullptr);
}

CDashboardWidgetControlLoyalty::~CDashboardWidgetControlLoyalty() {
  m_currentLevelWidget.reset();
  m_nextLevelWidget.reset();
}

bool CDashboardWidgetControlLoyalty::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardViewWidgetControlBase::LoadDefinition(data)) return false;
  if (const CTndVariant* patterns = TndRecord::MemberPointer(&data, "stepPrizeItemChildrenPatterns"))
    m_stepPatterns = patterns;
  if (const CTndVariant* prefix = TndRecord::MemberPointer(&data, "stepPrizeTexturePrefix"))
    m_stepPrizeTexturePrefix = prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->GetStringRef() : "";
  void* found = nullptr;
  if (Provider() == nullptr || !Provider()->QueryInterface(kDashboardWidgetProviderLoyaltyInterfaceId, &found))
    return false;
  m_loyalty = static_cast<IDashboardWidgetProviderLoyalty*>(found);
  return true;
}

void CDashboardWidgetControlLoyalty::OnLayoutCreated(libvint::IStage*, int32_t orientation, SLayout& layout) {
  if (!layout.root) return;
  auto& card = static_cast<SLoyaltyLayout&>(layout);
  const auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(FindUnder(layout, suffix)); };
  card.progress = FindUnder(layout, "ContainerProgress");
  card.bar = FindUnder(layout, "CurrentProgressBar");
  card.levelPoints = text("TextCurrentLevelPoints");
  card.nextLevelPoints = text("TextNextLevelPoints");
  card.pointsValue = text("TextCurrentPointsValue");
  card.indicatorContainer = FindUnder(layout, "ContainerCurrentPointsProgressIndicator");
  card.indicator = FindUnder(layout, "CurrentPointsProgressIndicator");
  card.toNextLevel = text("TextPointsToNextLevelInfo");
  card.toNextLevelPrizes = text("TextPointsToNextLevelInfoPrizes");
  const CTndVariant* patterns = TndRecord::MemberPointer(m_stepPatterns, orientation == 2 ? "landscape" : "portrait");
  for (int32_t n = 0;; ++n) {
    const std::string name = "StepPrizeContainer" + std::to_string(n);
    libvint::CDisplayObject* container = FindUnder(layout, name.c_str());
    if (container == nullptr) break;
    SStepRow row;
    row.container = container;
    row.background = ChildByPattern(container, patterns, "progressBackground");
    row.bar = dynamic_cast<libvint::IProgressBar*>(ChildByPattern(container, patterns, "progressBar"));
    row.prize = dynamic_cast<libvint::CImage*>(ChildByPattern(container, patterns, "imagePrize"));
    row.completed = ChildByPattern(container, patterns, "indicatorPrizeCompleted");
    card.steps.push_back(row);
  }
  // The badges are made once, on the first layout.
  if (m_levelWidgetsTried) return;
  m_levelWidgetsTried = true;
  m_currentLevelWidget = MakeLevelWidget("WidgetCurrentLevel");
  m_nextLevelWidget = MakeLevelWidget("WidgetNextLevel");
}

std::unique_ptr<tndpokerlib::CTndPokerLoyaltyWidgetCtrl> CDashboardWidgetControlLoyalty::MakeLevelWidget(
    const char* suffix) {
  std::shared_ptr<libvint::IDisplayObject> object = Stage()->FindObjectByNameShared(RootName() + suffix);
  if (!object || Definitions() == nullptr) return nullptr;
  auto widget = std::make_unique<tndpokerlib::CTndPokerLoyaltyWidgetCtrl>();
  if (!widget->Create(object, *Definitions())) return nullptr;
  return widget;
}

TTndString<char> CDashboardWidgetControlLoyalty::Points(int64_t points, int32_t mode,
                                                        const TTndString<char>& unit) const {
  const TTndString<char> amount = m_formatter != nullptr ? m_formatter->FormatCredits(points, mode) : "";
  return TTndString<char>::Format("%s %s", amount.c_str(), unit.c_str());
}

void CDashboardWidgetControlLoyalty::CentreMarker(libvint::CTextField& text, float progress) {
  const CTndVariant* area = TndRecord::MemberPointer(&text.GetTag(), "predefinedMoveAreaWidth");
  if (area == nullptr || !TndRecord::IsNumberOrBool(*area)) return;
  text.OnMeasure(0, 0);
  float left = 0.0f;
  if (TndDashboardMarkerLeft(text.GetMeasuredWidth(), Stage()->GetStageSize().width, area->ToFloat(), progress, left))
    SetLeftMargin(&text, left);
}

void CDashboardWidgetControlLoyalty::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<SLoyaltyLayout*>(CurrentLayout());
  if (layout == nullptr || m_loyalty == nullptr) return;
  const SDashboardLoyaltySnapshot loyalty = m_loyalty->GetSnapshot();
  float reserved = 0.0f;
  if (m_currentLevelWidget && loyalty.nextLevel != 0) {
    auto* badge = dynamic_cast<libvint::CDisplayObject*>(m_currentLevelWidget->GetRootObject().get());
    if (libvint::CLayoutParams* params = Params(badge)) reserved = params->m_widthFraction;
  }
  SetRightMargin(layout->progress, reserved);
  SetRightMargin(layout->indicatorContainer, reserved);
  const float progress = TndDashboardFraction(loyalty.levelProgress);
  SetWidthFraction(layout->bar, progress);
  SetLeftMargin(layout->indicator, progress);
  const TTndString<char> xp =
      m_localizer != nullptr ? m_localizer->GetText("newLoyalty.text.experiencePointsAbbrev", true) : "";
  if (layout->levelPoints != nullptr) layout->levelPoints->SetText(Points(loyalty.levelStartPoints, 11, xp));
  if (layout->nextLevelPoints != nullptr) {
    const bool below = loyalty.level < loyalty.nextLevel;
    if (below) layout->nextLevelPoints->SetText(Points(loyalty.nextLevelPoints, 11, xp));
    layout->nextLevelPoints->SetVisible(below);
  }
  if (layout->pointsValue != nullptr) {
    layout->pointsValue->SetText(Points(loyalty.points, 10, xp));
    CentreMarker(*layout->pointsValue, progress);
  }
  if (layout->toNextLevel != nullptr) {
    const bool prize = !loyalty.currentStepPrizes.empty();
    if (prize) {
      const TTndString<char> pattern =
          m_localizer != nullptr ? m_localizer->GetText("newLoyaltyInfoPopup.text.pointsToPrize", true) : "";
      const TTndString<char> missing =
          TTndString<char>::Format("%lld", static_cast<long long>(loyalty.pointsToNextStep));
      layout->toNextLevel->SetText(TTndString<char>::FormatIndexedArgs(pattern.c_str(), missing.c_str(), ""));
      if (layout->toNextLevelPrizes != nullptr) layout->toNextLevelPrizes->SetText(loyalty.currentStepPrizes);
    }
    layout->toNextLevel->SetVisible(prize);
    if (layout->toNextLevelPrizes != nullptr) layout->toNextLevelPrizes->SetVisible(prize);
  }
  std::vector<SDashboardLoyaltyStep> steps;
  if (m_loyalty->GetSteps(steps)) {
    size_t i = 0;
    for (; i < steps.size() && i < layout->steps.size(); ++i) {
      SStepRow& row = layout->steps[i];
      const SDashboardLoyaltyStep& step = steps[i];
      if (row.prize != nullptr)
        row.prize->SetTextureByName(m_stepPrizeTexturePrefix + TTndString<char>::Format("%d", step.prizeValue - 1));
      // A step whose points equal the player's is not yet reached.
      const bool completed = step.points < loyalty.points;
      if (row.completed != nullptr) row.completed->SetVisible(completed);
      if (row.bar != nullptr) row.bar->SetRatio(completed ? 1.0f : 0.0f);
      SetLeftMargin(row.container, step.fraction);
      row.container->SetVisible(true);
    }
    for (; i < layout->steps.size(); ++i) layout->steps[i].container->SetVisible(false);
  }
  if (m_currentLevelWidget) {
    m_currentLevelWidget->SetLevel(loyalty.level);
    m_currentLevelWidget->SetShowMultiplier(true);
    m_currentLevelWidget->SetMultiplierValue(loyalty.pointMultiplier);
    m_currentLevelWidget->Show(true);
  }
  if (m_nextLevelWidget) {
    if (loyalty.level < loyalty.nextLevel) {
      m_nextLevelWidget->SetLevel(loyalty.nextLevel);
      m_nextLevelWidget->SetShowMultiplier(true);
      m_nextLevelWidget->SetMultiplierValue(loyalty.nextLevelPointMultiplier);
      m_nextLevelWidget->Show(true);
    } else {
      m_nextLevelWidget->Show(false);
    }
  }
}

void CDashboardWidgetControlLoyalty::OnShown() {
  if (m_currentLevelWidget) m_currentLevelWidget->Show(true);
  if (m_nextLevelWidget) m_nextLevelWidget->Show(true);
}

void CDashboardWidgetControlLoyalty::OnHidden() {
  if (m_currentLevelWidget) m_currentLevelWidget->Show(false);
  if (m_nextLevelWidget) m_nextLevelWidget->Show(false);
}

void CDashboardWidgetControlLoyalty::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_currentLevelWidget) m_currentLevelWidget->SetOrientation(orientation);
  if (m_nextLevelWidget) m_nextLevelWidget->SetOrientation(orientation);
  CDashboardViewWidgetControlBase::SetOrientation(orientation, extra);
}

void CDashboardWidgetControlLoyalty::Resize(int32_t orientation, libvint::IStage* stage) {
  CDashboardViewWidgetControlBase::Resize(orientation, stage);
  if (m_currentLevelWidget) m_currentLevelWidget->Resize(orientation, stage);
  if (m_nextLevelWidget) m_nextLevelWidget->Resize(orientation, stage);
}
