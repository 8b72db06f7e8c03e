#include "app/gamelab/game_lab_hof_level6_page.h"

#include "libvint/display/text_field.h"

namespace {

void FillColumn(const std::vector<libvint::CTextField*>& texts, const std::vector<SGameLabHoFRankingRow>& rows,
                SGameLabShownText SGameLabHoFRankingRow::*column) {
  for (size_t i = 0; i < texts.size(); ++i)
    CGameLabHallOfFamePageBase::ApplyText(texts[i], i < rows.size() ? rows[i].*column : SGameLabShownText::Hidden());
}

}  // namespace

void CGameLabHoFLevel6Page::BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) {
  BindLogoAndLabels(slot, root, patterns, "textLevels");
  SRecord& r = m_records[slot];
  r.positions = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "textPositions");
  r.aliases = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "textAliases");
  r.points = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "textPoints");
}

void CGameLabHoFLevel6Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  FillColumn(r.positions, m_rows, &SGameLabHoFRankingRow::position);
  FillColumn(r.aliases, m_rows, &SGameLabHoFRankingRow::alias);
  FillColumn(r.points, m_rows, &SGameLabHoFRankingRow::points);
}
