#include "app/gamelab/game_lab_hof_level4_page.h"

#include <algorithm>

#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"

namespace {

constexpr uint32_t kButtonReleased = 514;

void ShowAt(const std::vector<libvint::CDisplayObject*>& objects, size_t index, bool visible) {
  if (index < objects.size() && objects[index] != nullptr) objects[index]->SetVisible(visible);
}

}  // namespace

void CGameLabHoFLevel4Page::BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  BindContentContainer(slot, root, patterns);
  r.latestCards = LeadingPatternChildren<libvint::CImage>(&root, patterns, "latestImageCards");
  r.containers = LeadingPatternChildren<libvint::CDisplayObject>(&root, patterns, "heroAndSevenLatestContainers");
  r.latestValues = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "sevenLatestTextWinValueAndGameNames");
  r.latestAliases = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "sevenLatestTextAliases");
  r.touchAreas = LeadingPatternChildren<libvint::CDisplayObject>(&root, patterns, "heroAndSevenTouchableContainers");
  r.replays = LeadingPatternChildren<libvint::CDisplayObject>(&root, patterns, "heroAndSevenLatestButtonReplayers");
  r.heroCards = LeadingPatternChildren<libvint::CImage>(&root, patterns, "heroBestImageCards");
  r.heroGame = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "heroBestTextGameType"));
  r.heroDate = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "heroBestTextDate"));
}

void CGameLabHoFLevel4Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  if (m_model.heroCards) ApplyCards(r.heroCards, *m_model.heroCards);
  if (m_model.latestCards) ApplyCards(r.latestCards, *m_model.latestCards);
  if (m_model.hasHero && r.heroGame != nullptr) {
    if (m_model.heroShown) r.heroGame->SetText(m_model.heroGame);
    ShowAt(r.containers, 0, m_model.heroShown);
    ApplyText(r.heroDate, m_model.heroShown ? m_model.heroDate : SGameLabShownText::Hidden());
  }
  for (size_t i = 1; i <= r.latestValues.size() && i - 1 < m_model.latest.size(); ++i) {
    const SGameLabHoFLevel4Model::SLatest& latest = m_model.latest[i - 1];
    ShowAt(r.containers, i, latest.shown);
    if (!latest.shown) continue;
    ApplyText(r.latestValues[i - 1], latest.value);
    if (i - 1 < r.latestAliases.size()) ApplyText(r.latestAliases[i - 1], latest.alias);
  }
  for (size_t i = 0; i < r.replays.size(); ++i) {
    if (i < m_model.tags.size()) SetReplayTag(r.replays[i], m_model.tags[i]);
  }
  for (size_t i = m_model.tags.size(); i < r.containers.size(); ++i) ShowAt(r.containers, i, false);
}

int32_t CGameLabHoFLevel4Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const int32_t answer = CGameLabHallOfFamePageBase::OnMessage(sender, id, data);
  if (id != kButtonReleased || sender == nullptr || CurrentSlot() < 0 || !IsShown() || CurrentBaseSet() == nullptr)
    return answer;
  const SRecord& r = m_records[CurrentSlot()];
  if (OpenTaggedReplay(r.replays, sender)) return 0;
  const auto area = std::find(r.touchAreas.begin(), r.touchAreas.end(), sender);
  if (area == r.touchAreas.end()) return answer;
  const size_t i = static_cast<size_t>(area - r.touchAreas.begin());
  if (i < r.replays.size()) OpenTaggedReplay(r.replays, r.replays[i]);
  return 0;
}
