#include "app/gamelab/game_lab_achievements_level2_page.h"

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/circle_progress_bar.h"

using tndpokerlib::CCircleProgressBar;

bool CGameLabAchievementsLevel2Page::ReadConfiguration(const CTndVariant& configuration) {
  if (configuration.GetType() != CTndVariant::TYPE_MAP) return true;
  if (const CTndVariant* order = TndRecord::MemberPointer(configuration, "gameTypesOrderForOverallValues")) {
    m_order.clear();
    for (const TndVariantPtr& entry : TndRecord::Elements(*order)) m_order.push_back(entry ? entry->ToUInt32() : 0);
  }
  m_gapDegrees = TndRecord::FloatMember(configuration, "overallValuesSectorGapInDegrees", m_gapDegrees);
  return true;
}

void CGameLabAchievementsLevel2Page::BindRoles(int32_t slot, libvint::CDisplayObject& root,
                                               const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  r.marks = PatternChildren(&root, patterns, "checkboxesFormatsPlayed");
  r.sectors = TypedPatternChildren<CCircleProgressBar>(&root, patterns, "progressFormatsPlayed");
}

void CGameLabAchievementsLevel2Page::ReadData(const CTndVariant& data) {
  m_shares = FractionList(data, "formatsPlayed");
  m_played = FlagList(data, "yourFormatsPlayed");
}

void CGameLabAchievementsLevel2Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  for (size_t i = 0; i < r.marks.size(); ++i) ShowObject(r.marks[i], i < m_played.size() && m_played[i]);
  float angle = m_gapDegrees / 2.0f;
  for (const uint32_t k : m_order) {
    if (k >= r.sectors.size() || r.sectors[k] == nullptr) continue;
    if (k >= m_shares.size()) {
      r.sectors[k]->SetVisible(false);
      continue;
    }
    angle = PlaceRingSector(*r.sectors[k], m_shares[k], m_gapDegrees, angle);
  }
}
