#include "app/gamelab/game_lab_hof_level7_page.h"

#include "libvint/display/text_field.h"

void CGameLabHoFLevel7Page::BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) {
  BindLogoAndLabels(slot, root, patterns, "loyaltyLogotypeWidgetTextLevels");
  SRecord& r = m_records[slot];
  r.streaks = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "podiumTextStreakValues");
  r.aliases = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "podiumTextAliases");
  r.heroStreak = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "heroTextStreakValue"));
}

// Texts beyond the rows keep what they show.
void CGameLabHoFLevel7Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  for (size_t i = 0; i < m_model.rows.size(); ++i) {
    if (i < r.aliases.size()) ApplyText(r.aliases[i], m_model.rows[i].alias);
    if (i < r.streaks.size()) ApplyText(r.streaks[i], m_model.rows[i].points);
  }
  ApplyText(r.heroStreak, m_model.heroStreak);
}
