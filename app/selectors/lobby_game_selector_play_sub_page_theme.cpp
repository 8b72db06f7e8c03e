#include "app/selectors/lobby_game_selector_play_sub_page_theme.h"

#include "app/selectors/lobby_selector_services.h"
#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/wheel_view.h"

void CLobbyGameSelectorPlaySubPageTheme::Read(const CTndVariant& showData, libvint::CWheelView* wheel) {
  if (const CTndVariant* color = TndRecord::MemberPointer(showData, "themeColor")) {
    m_color = TndRecord::UInt32(*color, m_color);
    if (wheel != nullptr) {
      if (auto selector = wheel->GetSelectorView()) selector->SetColor(m_color);
    }
  }
  if (const CTndVariant* label = TndRecord::MemberPointer(showData, "themeLabelLangId"))
    m_labelLangId = TndRecord::Text(*label);
}

void CLobbyGameSelectorPlaySubPageTheme::Paint(const STalmirSelectorServices& services, libvint::CTextField* logo,
                                               const std::vector<libvint::CDisplayObject*>& themed) const {
  if (logo != nullptr) {
    logo->SetText(services.LocalizedText(m_labelLangId));
    logo->SetTextColor(m_color);
  }
  for (libvint::CDisplayObject* object : themed) object->SetColor(m_color);
}
