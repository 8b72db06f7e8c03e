#include "app/gamelab/game_lab_hall_of_fame_page_base.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"

int32_t CGameLabHallOfFamePageBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const int32_t answer = CGameLabAchievementsPageBase::OnMessage(sender, id, data);
  if (sender != nullptr || id != tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED || m_textures == nullptr) return answer;
  if (!IsShown() || CurrentBaseSet() == nullptr) return answer;
  tndpokerlib::CTndStageLock lock(Stage());
  RefreshValues();
  return answer;
}

void CGameLabHallOfFamePageBase::ApplyText(libvint::CTextField* field, const SGameLabShownText& shown) {
  if (field == nullptr || shown.change == SGameLabShownText::kKeep) return;
  if (shown.change == SGameLabShownText::kShow) field->SetText(shown.text);
  field->SetVisible(shown.change == SGameLabShownText::kShow);
}

void CGameLabHallOfFamePageBase::ApplyCards(const std::vector<libvint::CImage*>& images,
                                            const SGameLabCardImages& cards) {
  for (size_t k = 0; k < images.size(); ++k) {
    libvint::CImage* image = images[k];
    if (image == nullptr) continue;
    const bool shown = k < cards.textures.size() && !cards.textures[k].empty();
    if (shown) image->SetTextureByName(cards.textures[k]);
    image->SetVisible(shown);
  }
}

SGameLabHallOfFameContext CGameLabHallOfFamePageBase::Context() const {
  SGameLabHallOfFameContext context;
  context.replayer = Services().replayerSerializedData;
  context.offsetMinutes = tndpokerlib::TndGetUserTimeZoneOffsetMinutes();
  context.formatter = Services().formatter;
  context.hasTextures = m_textures != nullptr;
  if (m_textures != nullptr) context.deck = m_textures->GetCardDeckId();
  return context;
}

void CGameLabHallOfFamePageBase::BindContentContainer(int32_t slot, libvint::CDisplayObject& root,
                                                      const CTndVariant& patterns) {
  const TTndString<char>& path = TndRecord::TextOf(TndRecord::MemberPointer(patterns, "containerContent"));
  libvint::CDisplayObject* container = path.empty() ? nullptr : PatternChild(&root, patterns, "containerContent");
  m_containers[slot] = path.empty() ? &root : container;
}

libvint::CDisplayObject* CGameLabHallOfFamePageBase::LockablePart() const {
  if (!LocksContent() || CurrentSlot() < 0) return nullptr;
  return m_containers[CurrentSlot()];
}

bool CGameLabHallOfFamePageBase::OpenTaggedReplay(const std::vector<libvint::CDisplayObject*>& buttons,
                                                  libvint::IDisplayObject* sender) {
  const auto found = std::find(buttons.begin(), buttons.end(), sender);
  if (sender == nullptr || found == buttons.end()) return false;
  const CTndVariant& tag = (*found)->GetTag();
  if (tag.IsNumber() && tag.ToUInt64() != 0) OpenReplayer(tag.ToUInt64());
  return true;
}

void CGameLabHallOfFamePageBase::SetReplayTag(libvint::CDisplayObject* button, uint64_t hand) {
  if (button == nullptr) return;
  button->SetTag(TndRecord::UInt64Value(hand));
  button->SetVisible(hand != 0);
}

CGameLabHallOfFamePageBase::SPodiumObjects CGameLabHallOfFamePageBase::BindPodium(libvint::CDisplayObject& root,
                                                                                  const CTndVariant& patterns,
                                                                                  const TTndString<char> (&keys)[5]) {
  SPodiumObjects podium;
  podium.values = TypedPatternChildren<libvint::CTextField>(&root, patterns, keys[0].c_str());
  podium.aliases = TypedPatternChildren<libvint::CTextField>(&root, patterns, keys[1].c_str());
  podium.games = TypedPatternChildren<libvint::CTextField>(&root, patterns, keys[2].c_str());
  podium.dates = TypedPatternChildren<libvint::CTextField>(&root, patterns, keys[3].c_str());
  podium.replays = PatternChildren(&root, patterns, keys[4].c_str());
  return podium;
}

void CGameLabHallOfFamePageBase::FillPodium(const SPodiumObjects& objects,
                                            const std::vector<SGameLabHoFPodiumPlace>& places) {
  for (size_t j = 0; j < places.size(); ++j) {
    if (j < objects.values.size()) ApplyText(objects.values[j], places[j].value);
    if (j < objects.aliases.size()) ApplyText(objects.aliases[j], places[j].alias);
    if (j < objects.games.size()) ApplyText(objects.games[j], places[j].game);
    if (j < objects.dates.size()) ApplyText(objects.dates[j], places[j].date);
    if (j < objects.replays.size()) SetReplayTag(objects.replays[j], places[j].tag);
  }
}
