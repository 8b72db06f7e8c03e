#include "app/gamelab/game_lab_achievements_level5_page.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/circle_free_shape_gradient_progress_bar.h"

using libvint::CTextField;

namespace {

// Element 0 and 1 of the pair, as far as the list goes.
void ReadPair(const CTndVariant& pair, int32_t& first, int32_t& second) {
  if (pair.GetType() != CTndVariant::TYPE_VECTOR) return;
  if (pair.Count() > 0) first = TndRecord::Element(pair, 0).ToInt32();
  if (pair.Count() > 1) second = TndRecord::Element(pair, 1).ToInt32();
}

void SetCount(CTextField* field, int32_t value) {
  if (field != nullptr) field->SetText(TTndString<char>::Format("%d", value));
}

}  // namespace

float CGameLabAchievementsLevel5Page::WonShare(int32_t won, int32_t lost) {
  const int64_t sum = static_cast<int64_t>(won) + lost;
  if (sum < 1) return 0.0f;
  return std::clamp(static_cast<float>(won) / static_cast<float>(sum), 0.0f, 1.0f);
}

void CGameLabAchievementsLevel5Page::BindRoles(int32_t slot, libvint::CDisplayObject& root,
                                               const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  const auto text = [&](const char* role) { return dynamic_cast<CTextField*>(PatternChild(&root, patterns, role)); };
  r.won = text("textWonValue");
  r.lost = text("textLostValue");
  r.wonLastMonth = text("textWonLastMonthValue");
  r.lostLastMonth = text("textLostLastMonthValue");
  r.ring =
      dynamic_cast<tndpokerlib::CCircleFreeShapeGradientProgressBar*>(PatternChild(&root, patterns, "progressBar"));
}

void CGameLabAchievementsLevel5Page::ReadData(const CTndVariant& data) {
  m_won = m_lost = m_wonLastMonth = m_lostLastMonth = 0;
  const CTndVariant* luck = TndRecord::MemberPointer(data, "allInLuck");
  if (luck == nullptr || luck->GetType() != CTndVariant::TYPE_VECTOR) return;
  ReadPair(TndRecord::Element(*luck, 0), m_won, m_lost);
  ReadPair(TndRecord::Element(*luck, 1), m_wonLastMonth, m_lostLastMonth);
}

void CGameLabAchievementsLevel5Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  SetCount(r.won, m_won);
  SetCount(r.lost, m_lost);
  SetCount(r.wonLastMonth, m_wonLastMonth);
  SetCount(r.lostLastMonth, m_lostLastMonth);
  if (r.ring != nullptr) r.ring->SetProgress(WonShare(m_won, m_lost));
}
