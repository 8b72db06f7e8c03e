#include "app/gamelab/game_lab_hof_level1_page.h"

#include <algorithm>

#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"

namespace {

constexpr uint32_t kButtonReleased = 514;

template <class T>
void ShowAt(const std::vector<T*>& objects, size_t index, bool visible) {
  if (index < objects.size() && objects[index] != nullptr) objects[index]->SetVisible(visible);
}

}  // namespace

void CGameLabHoFLevel1Page::BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  r.values = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "podiumTextWinValues");
  r.aliases = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "podiumTextAliases");
  r.dates = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "podiumTextDates");
  r.replayImages = LeadingPatternChildren<libvint::CImage>(&root, patterns, "podiumImageReplayers");
  r.replayButtons = LeadingPatternChildren<libvint::CDisplayObject>(&root, patterns, "podiumButtonsReplayer");
  r.winValue = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "biggestWinTextValue"));
  r.winDate = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "biggestWinTextDate"));
  r.winReplay = PatternChild(&root, patterns, "biggestWinButtonReplayer");
  r.multValue = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "biggestMultTextValue"));
  r.multDate = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "biggestMultTextDate"));
  r.multReplay = PatternChild(&root, patterns, "biggestMultButtonReplayer");
}

void CGameLabHoFLevel1Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  const size_t places =
      std::max({r.values.size(), r.aliases.size(), r.dates.size(), r.replayImages.size(), r.replayButtons.size()});
  for (size_t i = 0; i < places; ++i) {
    if (i >= m_model.podium.size()) {
      ShowAt(r.values, i, false);
      ShowAt(r.aliases, i, false);
      ShowAt(r.dates, i, false);
      ShowAt(r.replayImages, i, false);
      ShowAt(r.replayButtons, i, false);
      continue;
    }
    const SGameLabHoFLevel1Model::SPlace& place = m_model.podium[i];
    if (i < r.values.size()) ApplyText(r.values[i], place.value);
    if (i < r.aliases.size()) ApplyText(r.aliases[i], place.alias);
    if (i < r.dates.size()) ApplyText(r.dates[i], place.date);
    ShowAt(r.replayImages, i, place.replay);
    ShowAt(r.replayButtons, i, place.replay);
  }
  ApplyText(r.winValue, m_model.biggestWinValue);
  ApplyText(r.winDate, m_model.biggestWinDate);
  ShowObject(r.winReplay, m_model.biggestWinReplay);
  // The multiplier's day and replay go with its value, also when the page has no value text.
  const bool multiplier = r.multValue != nullptr && m_model.multiplierValue.change == SGameLabShownText::kShow;
  ApplyText(r.multValue, m_model.multiplierValue);
  ApplyText(r.multDate, multiplier ? m_model.multiplierDate : SGameLabShownText::Hidden());
  ShowObject(r.multReplay, multiplier && m_model.multiplierReplay);
}

int32_t CGameLabHoFLevel1Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id != kButtonReleased || sender == nullptr || CurrentSlot() < 0 || !IsShown())
    return CGameLabHallOfFamePageBase::OnMessage(sender, id, data);
  const SRecord& r = m_records[CurrentSlot()];
  if (r.winReplay != nullptr && sender == r.winReplay) {
    OpenReplayer(m_model.biggestWinHand);
    return 0;
  }
  if (r.multReplay != nullptr && sender == r.multReplay) {
    OpenReplayer(m_model.multiplierHand);
    return 0;
  }
  const auto found = std::find(r.replayButtons.begin(), r.replayButtons.end(), sender);
  if (found == r.replayButtons.end()) return CGameLabHallOfFamePageBase::OnMessage(sender, id, data);
  const size_t i = static_cast<size_t>(found - r.replayButtons.begin());
  if (i < m_model.podium.size()) OpenReplayer(m_model.podium[i].hand);
  return 0;
}
