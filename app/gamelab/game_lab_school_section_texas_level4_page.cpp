#include "app/gamelab/game_lab_school_section_texas_level4_page.h"

#include <utility>

#include "app/gamelab/game_lab_suggestion_widget.h"
#include "foundation/record_members.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"

namespace {

constexpr size_t kArrows = 3;
constexpr size_t kValues = 4;

}  // namespace

bool CGameLabSchoolSectionTexasLevel4Page::ReadConfiguration(const CTndVariant& configuration) {
  const bool read = CGameLabSchoolSectionPageBase::ReadConfiguration(configuration);
  m_arrowColors.clear();
  for (const TndVariantPtr& colour : TndRecord::ListMember(configuration, "moreThanArrowColors"))
    m_arrowColors.push_back(colour ? TndRecord::UInt32(*colour) : 0);
  m_positionLangPrefix = TndRecord::TextMember(configuration, "posMeterLangIdPrefix");
  if (const CTndVariant* suggestions = TndRecord::MemberPointer(configuration, "leftPartSuggestionData"))
    m_leftSuggestions.DeepCopyFrom(*suggestions);
  return read;
}

void CGameLabSchoolSectionTexasLevel4Page::BindExtraObjects(int32_t slot, libvint::CDisplayObject& root,
                                                            const CTndVariant& patterns) {
  SMeterObjects& meter = m_meters[slot];
  meter.arrows = LeadingPatternChildren<libvint::CImage>(&root, patterns, "imageMoreThanArrows");
  if (meter.arrows.size() > kArrows) meter.arrows.resize(kArrows);
  const std::vector<libvint::CTextField*> values =
      TypedPatternChildren<libvint::CTextField>(&root, patterns, "textPosMeterValues");
  for (size_t i = 0; i < values.size() && i < kValues; ++i) meter.values[i] = values[i];
  const std::vector<libvint::CTextField*> positions =
      TypedPatternChildren<libvint::CTextField>(&root, patterns, "textPosMeterPositions");
  for (size_t i = 0; i < positions.size(); ++i) {
    if (positions[i] != nullptr)
      positions[i]->SetLangIdText(
          TTndString<char>::Format("%s%d", m_positionLangPrefix.c_str(), static_cast<int32_t>(i)));
  }
}

// The data's first column is the right part's on this page.
void CGameLabSchoolSectionTexasLevel4Page::ReadExtraData(const CTndVariant& data) {
  m_meter = TndReadGameLabPositionMeter(data);
  std::swap(Values().parts[0], Values().parts[1]);
}

void CGameLabSchoolSectionTexasLevel4Page::FillExtraValues(int32_t slot) {
  const SMeterObjects& meter = m_meters[slot];
  for (size_t i = 0; i < kValues; ++i) {
    if (meter.values[i] != nullptr) meter.values[i]->SetText(TTndString<char>::Format("%d", m_meter.values[i]));
  }
  bool rising = false;
  for (size_t i = 0; i < meter.arrows.size(); ++i) {
    const size_t colour = m_meter.rises[i] ? 1 : 0;
    if (colour < m_arrowColors.size()) meter.arrows[i]->SetColor(m_arrowColors[colour]);
    rising = rising || m_meter.rises[i];
  }
  CGameLabSuggestionWidget* left = GetSuggestionWidget(0);
  if (left == nullptr || !TndRecord::IsArray(m_leftSuggestions)) return;
  const SGameLabSuggestion suggestion = TndReadGameLabSuggestion(TndRecord::Element(m_leftSuggestions, rising ? 1 : 0));
  left->SetColor(suggestion.argb);
  left->SetTextLangId(suggestion.langId);
}
