#include "app/dashboard/dashboard_widget_control_game_lab.h"

#include "app/dashboard/dashboard_widget_control_loyalty.h"
#include "app/dashboard/dashboard_widget_provider_loyalty.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"

CDashboardWidgetControlGameLab::CDashboardWidgetControlGameLab() {
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) m_localizer = boss->GetLocalizer(nullptr);
}

bool CDashboardWidgetControlGameLab::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardViewWidgetControlBase::LoadDefinition(data)) return false;
  void* found = nullptr;
  if (Provider() == nullptr || !Provider()->QueryInterface(kDashboardWidgetProviderLoyaltyInterfaceId, &found))
    return false;
  m_loyalty = static_cast<IDashboardWidgetProviderLoyalty*>(found);
  return true;
}

void CDashboardWidgetControlGameLab::OnLayoutCreated(libvint::IStage*, int32_t, SLayout& layout) {
  auto& lab = static_cast<SGameLabLayout&>(layout);
  const auto text = [&](const char* suffix) { return dynamic_cast<libvint::CTextField*>(FindUnder(layout, suffix)); };
  lab.loyaltyLevel = text("TextCurrentLoyaltyLevel");
  lab.progressLevel = text("TextCurrentProgressLevel");
  lab.nextProgressLevel = text("TextNextProgressLevel");
  lab.progress = FindUnder(layout, "ProgressToNextLevel");
}

void CDashboardWidgetControlGameLab::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<SGameLabLayout*>(CurrentLayout());
  if (layout == nullptr || m_loyalty == nullptr) return;
  const SDashboardLoyaltySnapshot loyalty = m_loyalty->GetSnapshot();
  const TTndString<char> pattern =
      m_localizer != nullptr ? m_localizer->GetText("common.text.levelAbrrevWithNumber", true) : "";
  const auto level = [&](int32_t value) {
    return TTndString<char>::FormatIndexedArgs(pattern.c_str(), TTndString<char>::Format("%d", value).c_str());
  };
  for (libvint::CTextField* text : {layout->loyaltyLevel, layout->progressLevel}) {
    if (text == nullptr) continue;
    if (loyalty.level > 0) text->SetText(level(loyalty.level));
    text->SetVisible(loyalty.level > 0);
  }
  if (layout->nextProgressLevel != nullptr) {
    const bool next = loyalty.level > 0 && loyalty.nextLevel > 0;
    if (next) layout->nextProgressLevel->SetText(level(loyalty.nextLevel));
    layout->nextProgressLevel->SetVisible(next);
  }
  if (libvint::CLayoutParams* params = layout->progress != nullptr ? layout->progress->GetLayoutParams() : nullptr) {
    params->m_widthFraction = TndDashboardFraction(loyalty.levelProgress);
    params->m_changed = true;
    layout->progress->RequestLayout();
  }
}
