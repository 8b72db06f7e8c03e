#include "app/dashboard/dashboard_widget_control_leaderboard.h"

#include <string>

#include "app/dashboard/dashboard_widget_provider_leaderboard.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

CDashboardWidgetControlLeaderboard::CDashboardWidgetControlLeaderboard() {
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) m_localizer = boss->GetLocalizer(nullptr);
}

bool CDashboardWidgetControlLeaderboard::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardWidgetControlPromotionsBase::LoadDefinition(data)) return false;
  if (const CTndVariant* patterns = TndRecord::MemberPointer(&data, "lbRecordItemChildrenPatterns"))
    m_recordPatterns = patterns;
  m_leaderboard = QueryProvider<IDashboardWidgetProviderLeaderboard>(kDashboardWidgetProviderLeaderboardInterfaceId);
  return m_leaderboard != nullptr;
}

void CDashboardWidgetControlLeaderboard::OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) {
  CDashboardWidgetControlPromotionsBase::OnLayoutCreated(stage, orientation, layout);
  auto& records = static_cast<SLeaderboardLayout&>(layout);
  const CTndVariant* patterns = TndRecord::MemberPointer(m_recordPatterns, orientation == 2 ? "landscape" : "portrait");
  for (int32_t n = 0;; ++n) {
    const std::string name = "LBRecordContainer" + std::to_string(n);
    libvint::CDisplayObject* container = FindUnder(layout, name.c_str());
    if (container == nullptr) break;
    SRow row;
    row.container = container;
    row.name = dynamic_cast<libvint::CTextField*>(ChildByPattern(container, patterns, "textName"));
    row.position = dynamic_cast<libvint::CTextField*>(ChildByPattern(container, patterns, "textPosition"));
    records.rows.push_back(row);
  }
}

void CDashboardWidgetControlLeaderboard::RefreshContent() {
  CDashboardWidgetControlPromotionsBase::RefreshContent();
  auto* layout = static_cast<SLeaderboardLayout*>(CurrentLayout());
  if (layout == nullptr) return;
  std::vector<SDashboardLeaderboardEntry> entries;
  size_t filled = 0;
  if (m_leaderboard != nullptr && m_leaderboard->GetEntries(entries)) {
    for (; filled < entries.size() && filled < layout->rows.size(); ++filled) {
      SRow& row = layout->rows[filled];
      if (row.name != nullptr) row.name->SetText(entries[filled].name);
      if (row.position != nullptr) {
        if (entries[filled].rank >= 1) {
          row.position->SetText(TTndString<char>::Format("%d", entries[filled].rank));
        } else {
          row.position->SetText(m_localizer != nullptr ? m_localizer->GetText("common.text.notAvailableAbbrev", true)
                                                       : TTndString<char>());
        }
      }
      row.container->SetVisible(true);
    }
  }
  for (size_t i = filled; i < layout->rows.size(); ++i) layout->rows[i].container->SetVisible(false);
}
