#include "app/dashboard/dashboard_widget_control_tokens_tiers_promo_games.h"

#include <string>

#include "app/dashboard/dashboard_widget_provider_tokens_tiers_promo_games.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"

namespace {

// The template is the widget's own, not a language id.
constexpr const char* kTierInfo = "Total {0} tokens";

const char* TierName(size_t index) {
  static constexpr const char* kNames[] = {"bronze", "silver", "gold", "diamond"};
  return index < 4 ? kNames[index] : kNames[0];
}

}  // namespace

bool CDashboardWidgetControlTokensTiersPromoGames::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardWidgetControlPromotionsBase::LoadDefinition(data)) return false;
  if (const CTndVariant* patterns = TndRecord::MemberPointer(&data, "tierRecordItemChildrenPatterns"))
    m_tierPatterns = patterns;
  m_tokens = QueryProvider<IDashboardWidgetProviderTokensTiersPromoGames>(
      kDashboardWidgetProviderTokensTiersPromoGamesInterfaceId);
  return m_tokens != nullptr;
}

void CDashboardWidgetControlTokensTiersPromoGames::OnLayoutCreated(libvint::IStage* stage, int32_t orientation,
                                                                   SLayout& layout) {
  CDashboardWidgetControlPromotionsBase::OnLayoutCreated(stage, orientation, layout);
  auto& tokens = static_cast<STokensLayout&>(layout);
  const CTndVariant* patterns = TndRecord::MemberPointer(m_tierPatterns, orientation == 2 ? "landscape" : "portrait");
  for (int32_t n = 0;; ++n) {
    const std::string name = "TierRecordContainer" + std::to_string(n);
    libvint::CDisplayObject* container = FindUnder(layout, name.c_str());
    if (container == nullptr) break;
    SRow row;
    row.container = container;
    row.icon = dynamic_cast<libvint::CImage*>(ChildByPattern(container, patterns, "imageTierIcon"));
    row.info = dynamic_cast<libvint::CTextField*>(ChildByPattern(container, patterns, "textInfo"));
    row.tokens = dynamic_cast<libvint::CTextField*>(ChildByPattern(container, patterns, "textTokensCount"));
    tokens.rows.push_back(row);
  }
}

void CDashboardWidgetControlTokensTiersPromoGames::RefreshContent() {
  CDashboardWidgetControlPromotionsBase::RefreshContent();
  auto* layout = static_cast<STokensLayout*>(CurrentLayout());
  if (layout == nullptr) return;
  std::vector<int32_t> values;
  size_t filled = 0;
  if (m_tokens != nullptr && m_tokens->GetTierValues(values)) {
    TTndString<char> defaultIcon;
    std::vector<uint32_t> colours;
    std::vector<TTndString<char>> icons;
    if (!m_tokens->GetTierIcon(defaultIcon)) defaultIcon.clear();
    if (!m_tokens->GetTierIconsColors(colours)) colours.clear();
    if (!m_tokens->GetTierIconsTexturesNames(icons)) icons.clear();
    for (; filled < values.size() && filled < layout->rows.size(); ++filled) {
      SRow& row = layout->rows[filled];
      if (values[filled] < 0) {
        row.container->SetVisible(false);
        continue;
      }
      if (row.info != nullptr) row.info->SetText(TTndString<char>::FormatIndexedArgs(kTierInfo, TierName(filled)));
      if (row.icon != nullptr) {
        const TTndString<char>& icon = filled < icons.size() && !icons[filled].empty() ? icons[filled] : defaultIcon;
        if (!icon.empty()) {
          row.icon->SetTextureByName(icon);
          if (filled < colours.size()) row.icon->SetColor(colours[filled]);
        }
        row.icon->SetVisible(!icon.empty());
      }
      if (row.tokens != nullptr) row.tokens->SetText(TTndString<char>::Format("%d", values[filled]));
      row.container->SetVisible(true);
    }
  }
  for (size_t i = filled; i < layout->rows.size(); ++i) layout->rows[i].container->SetVisible(false);
}

int32_t CDashboardWidgetControlTokensTiersPromoGames::OnClick() {
  if (GetClickMessageId() < 1) return -1;
  CTndVariant payload;
  TTndString<char> item;
  if (m_tokens != nullptr && m_tokens->GetItemId(item)) {
    payload.SetKey("showProviderItem", CTndVariant(item));
  }
  PostClickMessage(GetClickMessageId(), payload);
  return 0;
}
