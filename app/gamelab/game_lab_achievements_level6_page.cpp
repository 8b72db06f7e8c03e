#include "app/gamelab/game_lab_achievements_level6_page.h"

#include "foundation/record_members.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"

using libvint::CDisplayObject;
using libvint::CTextField;

namespace {

constexpr int32_t kKindGrouped = 10;

std::vector<int32_t> Int32List(const CTndVariant& list) {
  std::vector<int32_t> values;
  for (const TndVariantPtr& value : TndRecord::Elements(list)) values.push_back(value ? value->ToInt32() : 0);
  return values;
}

}  // namespace

bool CGameLabAchievementsLevel6Page::ReadConfiguration(const CTndVariant& configuration) {
  if (configuration.GetType() != CTndVariant::TYPE_MAP) return true;
  if (const CTndVariant* ranges = TndRecord::MemberPointer(configuration, "stackRanges")) {
    const std::vector<int32_t> values = Int32List(*ranges);
    m_ranges.insert(m_ranges.end(), values.begin(), values.end());
  }
  return true;
}

void CGameLabAchievementsLevel6Page::BindRoles(int32_t slot, CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  r.containerContent = PatternChild(&root, patterns, "containerContent");
  if (r.containerContent == nullptr) r.containerContent = &root;
  r.textHero = dynamic_cast<CTextField*>(PatternChild(&root, patterns, "textHeroBiggestStack"));
  r.stacks = LeadingPatternChildren<libvint::CImage>(&root, patterns, "imagesStacks");
  r.textsRanges = LeadingPatternChildren<CTextField>(&root, patterns, "textsRanges");
  r.textsMembers = LeadingPatternChildren<CTextField>(&root, patterns, "textsPlayersInRanges");
}

CDisplayObject* CGameLabAchievementsLevel6Page::LockablePart() const {
  return CurrentSlot() < 0 ? nullptr : m_records[CurrentSlot()].containerContent;
}

void CGameLabAchievementsLevel6Page::ReadData(const CTndVariant& data) {
  m_members.clear();
  m_biggestStack = TndRecord::Int32Member(data, "yourBiggestStack", 0);
  const CTndVariant* ranges = TndRecord::MemberPointer(data, "clubRanges");
  if (ranges != nullptr && ranges->GetType() == CTndVariant::TYPE_VECTOR) m_ranges = Int32List(*ranges);
  const CTndVariant* members = TndRecord::MemberPointer(data, "playersInClub");
  if (members != nullptr && members->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const int32_t count : Int32List(*members)) m_members.push_back(count);
  }
}

void CGameLabAchievementsLevel6Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  const size_t n = m_ranges.size();
  // Strict: a stack equal to a threshold has not passed it.
  const auto reached = [&](size_t i) { return i < n && m_ranges[i] < m_biggestStack; };
  for (size_t i = 0; i < r.stacks.size(); ++i) {
    r.stacks[i]->SetVisible(i < n);
    if (i < n) r.stacks[i]->SetBWState(!reached(i));
  }
  for (size_t i = 0; i < r.textsRanges.size(); ++i) {
    if (i < n) r.textsRanges[i]->SetText(TTndString<char>::Format("%d", m_ranges[i]));
    r.textsRanges[i]->SetVisible(i < n);
  }
  for (size_t i = 0; i < r.textsMembers.size(); ++i) {
    const bool shown = reached(i) && i < m_members.size();
    if (shown) r.textsMembers[i]->SetText(FormatCount(m_members[i], kKindGrouped));
    r.textsMembers[i]->SetVisible(shown);
  }
  if (r.textHero != nullptr) r.textHero->SetText(TTndString<char>::Format("%d BB", m_biggestStack));
}
