#include "app/gamelab/game_lab_school_section_texas_level2_page.h"

#include "libvint/display/text_field.h"

void CGameLabSchoolSectionTexasLevel2Page::BindExtraObjects(int32_t slot, libvint::CDisplayObject& root,
                                                            const CTndVariant& patterns) {
  m_aliasesTexts[slot] = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "textAliasesUsedValue"));
  m_daysTexts[slot] =
      dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "textActiveDaysWithAvatarValue"));
}

void CGameLabSchoolSectionTexasLevel2Page::FillExtraValues(int32_t slot) {
  if (m_aliasesTexts[slot] != nullptr) m_aliasesTexts[slot]->SetText(TTndString<char>::Format("%d", m_aliasesUsed));
  if (m_daysTexts[slot] != nullptr) m_daysTexts[slot]->SetText(TTndString<char>::Format("%d", m_activeDays));
}
