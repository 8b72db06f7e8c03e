#include "app/gamelab/game_lab_achievements_level4_page.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"

using libvint::CDisplayObject;
using libvint::CTextField;

namespace {

constexpr float kEndMarkerMinimum = 0.01f;

void ShowText(CTextField* field, const TTndString<char>& text) {
  field->SetText(text);
  field->SetVisible(true);
}

}  // namespace

bool CGameLabAchievementsLevel4Page::ReadConfiguration(const CTndVariant& configuration) {
  if (configuration.GetType() != CTndVariant::TYPE_MAP) return true;
  m_target = TndRecord::UInt64Member(configuration, "handsPerDay", m_target);
  if (const CTndVariant* goals = TndRecord::MemberPointer(configuration, "daysPerWeek")) {
    m_weeklyGoals.clear();
    for (const TndVariantPtr& goal : TndRecord::Elements(*goals)) m_weeklyGoals.push_back(goal ? goal->ToUInt32() : 0);
  }
  return true;
}

float CGameLabAchievementsLevel4Page::DailyFraction(int32_t hands, uint64_t target) {
  if (target == 0 || hands <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<uint64_t>(hands)) / static_cast<float>(target));
}

void CGameLabAchievementsLevel4Page::UpdateTexts() {
  CGameLabAchievementsPageBase::UpdateTexts();
  if (CurrentSlot() < 0 || Services().localizer == nullptr) return;
  const TTndString<char> days = Services().localizer->GetText("units.days", true);
  const std::vector<CTextField*>& labels = m_records[CurrentSlot()].textsGoal;
  for (size_t i = 0; i < labels.size() && i < m_weeklyGoals.size(); ++i)
    labels[i]->SetText(TTndString<char>::Format("%d %s", static_cast<int32_t>(m_weeklyGoals[i]), days.c_str()));
}

void CGameLabAchievementsLevel4Page::BindRoles(int32_t slot, CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  r.checkmark = PatternChild(&root, patterns, "imageCompletedCheckmark");
  r.bar = PatternChild(&root, patterns, "progressBarHands");
  r.endMarker = PatternChild(&root, patterns, "indicatorQuadHandsProgressBar");
  r.textTarget = dynamic_cast<CTextField*>(PatternChild(&root, patterns, "textHandsProgressMax"));
  r.textsGoal = LeadingPatternChildren<CTextField>(&root, patterns, "textsDaysGoal");
  r.textsThisWeek = LeadingPatternChildren<CTextField>(&root, patterns, "textsDaysThisWeek");
  r.textsWeeksInARow = LeadingPatternChildren<CTextField>(&root, patterns, "textsWeeksInARow");
  r.textsBest = LeadingPatternChildren<CTextField>(&root, patterns, "textsAllTimeBest");
}

void CGameLabAchievementsLevel4Page::ReadData(const CTndVariant& data) {
  m_handsToday = TndRecord::Int32Member(data, "dailyProgression", 0);
  m_daysThisWeek = TndRecord::Int32Member(data, "currentWeekDays", 0);
  m_streakRows = CTndVariant();
  const CTndVariant* rows = TndRecord::MemberPointer(data, "yourStreak");
  if (rows != nullptr && rows->GetType() == CTndVariant::TYPE_VECTOR) m_streakRows.DeepCopyFrom(*rows);
}

void CGameLabAchievementsLevel4Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  if (r.textTarget != nullptr)
    r.textTarget->SetText(TTndString<char>::Format("%llu", static_cast<unsigned long long>(m_target)));
  const float d = DailyFraction(m_handsToday, m_target);
  if (r.bar != nullptr) {
    r.bar->GetLayoutParams()->m_widthFraction = d;
    r.bar->GetLayoutParams()->m_changed = true;
    r.bar->RequestLayout();
  }
  if (r.endMarker != nullptr) {
    const bool shown = d >= kEndMarkerMinimum;
    if (shown) {
      r.endMarker->GetLayoutParams()->m_rightMarginValue = 1.0f - d;
      r.endMarker->GetLayoutParams()->m_changed = true;
      r.endMarker->RequestLayout();
    }
    r.endMarker->SetVisible(shown);
  }
  const uint64_t hands = m_handsToday > 0 ? static_cast<uint64_t>(m_handsToday) : 0;
  ShowObject(r.checkmark, hands >= m_target);
  FillStreakRows(r);
}

void CGameLabAchievementsLevel4Page::FillStreakRows(const SRecord& r) const {
  const size_t texts = std::min({r.textsThisWeek.size(), r.textsWeeksInARow.size(), r.textsBest.size()});
  size_t filled = 0;
  for (const TndVariantPtr& row : TndRecord::Elements(m_streakRows)) {
    if (filled >= texts || !row || row->GetType() != CTndVariant::TYPE_VECTOR || row->Count() != 3) break;
    const int32_t goal = TndRecord::Element(*row, 0).ToInt32();
    ShowText(r.textsThisWeek[filled], TTndString<char>::Format("%d/%d", std::min(goal, m_daysThisWeek), goal));
    ShowText(r.textsWeeksInARow[filled], TTndString<char>::Format("%d", TndRecord::Element(*row, 1).ToInt32()));
    ShowText(r.textsBest[filled], TTndString<char>::Format("%d", TndRecord::Element(*row, 2).ToInt32()));
    ++filled;
  }
  for (const std::vector<CTextField*>* list : {&r.textsThisWeek, &r.textsWeeksInARow, &r.textsBest}) {
    for (size_t i = filled; i < list->size(); ++i) (*list)[i]->SetVisible(false);
  }
}
