#include "app/gamelab/game_lab_hof_ranking_page.h"

#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

namespace {

constexpr const char* kLevelTextId = "common.text.levelAbrrevWithNumber";

}  // namespace

bool CGameLabHoFRankingPage::ReadConfiguration(const CTndVariant& configuration) {
  m_loyalty2026 = TndRecord::BoolMember(configuration, "useLoyalty2026", false);
  return true;
}

void CGameLabHoFRankingPage::BindLogoAndLabels(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns,
                                               const char* labelsKey) {
  if (libvint::CDisplayObject* old = PatternChild(&root, patterns, "containerLogoOldLoyalty"))
    old->SetVisible(!m_loyalty2026);
  if (libvint::CDisplayObject* current = PatternChild(&root, patterns, "containerLogoLoyalty2026"))
    current->SetVisible(m_loyalty2026);
  m_labels[slot] = LeadingPatternChildren<libvint::CTextField>(&root, patterns, labelsKey);
  BindContentContainer(slot, root, patterns);
}

void CGameLabHoFRankingPage::UpdateTexts() {
  CGameLabHallOfFamePageBase::UpdateTexts();
  ApplyLevelLabels();
}

void CGameLabHoFRankingPage::ApplyLevelLabels() {
  if (CurrentSlot() < 0 || m_labels[CurrentSlot()].empty()) return;
  const TTndString<char> pattern =
      Services().localizer != nullptr ? Services().localizer->GetText(kLevelTextId, false) : TTndString<char>();
  const std::vector<libvint::CTextField*>& labels = m_labels[CurrentSlot()];
  for (size_t i = 0; i < labels.size(); ++i) {
    const TTndString<char> number = TTndString<char>::Format("%d", static_cast<int32_t>(i + 1));
    labels[i]->SetText(TTndString<char>::FormatIndexedArgs(pattern.c_str(), number.c_str()));
    labels[i]->SetVisible(true);
  }
}
