#include "app/dashboard/dashboard_widget_control_missions.h"

#include "app/dashboard/dashboard_widget_provider_missions.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"

CDashboardWidgetControlMissions::CDashboardWidgetControlMissions() {
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) m_localizer = boss->GetLocalizer(nullptr);
}

bool CDashboardWidgetControlMissions::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardWidgetControlPromotionsBase::LoadDefinition(data)) return false;
  m_missions = QueryProvider<IDashboardWidgetProviderMissions>(kDashboardWidgetProviderMissionsInterfaceId);
  return m_missions != nullptr;
}

void CDashboardWidgetControlMissions::OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) {
  CDashboardWidgetControlPromotionsBase::OnLayoutCreated(stage, orientation, layout);
  auto& mission = static_cast<SMissionsLayout&>(layout);
  mission.name = dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextMissionName"));
  mission.progress = dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextPhaseProgress"));
  mission.reward = dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextReward"));
  mission.icon = dynamic_cast<libvint::CImage*>(FindUnder(layout, "ImageMissionIcon"));
}

void CDashboardWidgetControlMissions::RefreshContent() {
  CDashboardWidgetControlPromotionsBase::RefreshContent();
  auto* layout = static_cast<SMissionsLayout*>(CurrentLayout());
  if (layout == nullptr) return;
  SDashboardMissionEntry entry;
  if (m_missions == nullptr || !m_missions->GetMission(entry) || entry.item == nullptr) {
    if (layout->icon != nullptr) layout->icon->ClearTexture();
    for (libvint::CTextField* text : {layout->progress, layout->name, layout->reward}) {
      if (text != nullptr) text->SetText("");
    }
    return;
  }
  if (layout->icon != nullptr) {
    TTndString<char> icon;
    if (entry.item->GetIcon(icon) && !icon.empty()) {
      layout->icon->SetTextureByName(icon);
    } else {
      layout->icon->ClearTexture();
    }
  }
  if (layout->progress != nullptr)
    layout->progress->SetText(TTndString<char>::Format("%d/%d", entry.doneSteps, entry.totalSteps));
  if (layout->name != nullptr) {
    TTndString<char> title;
    layout->name->SetText(entry.item->GetTitle(title) ? title : TTndString<char>());
  }
  if (layout->reward != nullptr && m_localizer != nullptr)
    layout->reward->SetText(
        m_localizer->GetText(TTndString<char>::Format("srv.mission.phase.prize.%d", entry.phaseId), true));
}

int32_t CDashboardWidgetControlMissions::OnClick() {
  if (GetClickMessageId() <= 0 || m_missions == nullptr) return 0;
  SDashboardMissionEntry entry;
  TTndString<char> id;
  if (!m_missions->GetMission(entry) || entry.item == nullptr || !entry.item->GetId(id)) return 0;
  CTndVariant payload;
  payload.SetKey("showProviderItem", CTndVariant(id));
  PostClickMessage(GetClickMessageId(), payload);
  return 0;
}
