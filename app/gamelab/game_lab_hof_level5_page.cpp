#include "app/gamelab/game_lab_hof_level5_page.h"

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

constexpr uint32_t kButtonReleased = 514;

void Touchable(libvint::CDisplayObject* object, bool touchable) {
  if (object != nullptr) object->SetTouchable(touchable);
}

bool Is(libvint::IDisplayObject* sender, libvint::CDisplayObject* object) {
  return object != nullptr && sender == object;
}

}  // namespace

bool CGameLabHoFLevel5Page::ReadConfiguration(const CTndVariant& configuration) {
  m_losingAvatar = TndRecord::Int32Member(configuration, "avatarIdLosingPlayer", m_losingAvatar);
  m_winningAvatar = TndRecord::Int32Member(configuration, "avatarIdWinningPlayer", m_winningAvatar);
  return true;
}

void CGameLabHoFLevel5Page::BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) {
  SRecord& r = m_records[slot];
  BindContentContainer(slot, root, patterns);
  r.losingAvatar = dynamic_cast<tndpokerlib::CTndPokerAvatar*>(PatternChild(&root, patterns, "avatarLosingPlayer"));
  if (r.losingAvatar != nullptr) r.losingAvatar->SetAvatarId(static_cast<uint32_t>(m_losingAvatar));
  r.winningAvatar = dynamic_cast<tndpokerlib::CTndPokerAvatar*>(PatternChild(&root, patterns, "avatarWinningPlayer"));
  if (r.winningAvatar != nullptr) r.winningAvatar->SetAvatarId(static_cast<uint32_t>(m_winningAvatar));
  r.losingCards = LeadingPatternChildren<libvint::CImage>(&root, patterns, "losingPlayerImageCards");
  r.winningCards = LeadingPatternChildren<libvint::CImage>(&root, patterns, "winningPlayerImageCards");
  r.aliases = LeadingPatternChildren<libvint::CTextField>(&root, patterns, "playerTextAliases");
  r.badBeatReplay = PatternChild(&root, patterns, "worstBadBeatButtonReplayer");
  r.badBeatTouch = PatternChild(&root, patterns, "worstBadBeatContainerTouchReplayer");
  r.heroCards = LeadingPatternChildren<libvint::CImage>(&root, patterns, "heroImageCards");
  r.heroReplay = PatternChild(&root, patterns, "heroButtonReplayer");
  r.heroTouch = PatternChild(&root, patterns, "heroContainerTouchReplayer");
  r.heroGame = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "heroTextGameName"));
  r.heroDate = dynamic_cast<libvint::CTextField*>(PatternChild(&root, patterns, "heroTextDate"));
}

void CGameLabHoFLevel5Page::FillValues(int32_t slot) {
  const SRecord& r = m_records[slot];
  if (m_model.losingCards) ApplyCards(r.losingCards, *m_model.losingCards);
  if (m_model.winningCards) ApplyCards(r.winningCards, *m_model.winningCards);
  for (size_t j = 0; j < r.aliases.size(); ++j) {
    if (j >= m_model.players)
      ApplyText(r.aliases[j], SGameLabShownText::Hidden());
    else if (j < 2)
      ApplyText(r.aliases[j], m_model.aliases[j]);
  }
  ShowObject(r.badBeatReplay, m_model.badBeatReplay);
  Touchable(r.badBeatTouch, m_model.badBeatReplay);
  ApplyCards(r.heroCards, m_model.heroCards);
  ApplyText(r.heroGame, m_model.heroGame);
  ApplyText(r.heroDate, m_model.heroDate);
  ShowObject(r.heroReplay, m_model.heroReplay);
  Touchable(r.heroTouch, m_model.heroReplay);
}

int32_t CGameLabHoFLevel5Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const int32_t answer = CGameLabHallOfFamePageBase::OnMessage(sender, id, data);
  if (id != kButtonReleased || sender == nullptr || CurrentSlot() < 0 || !IsShown() || CurrentBaseSet() == nullptr)
    return answer;
  const SRecord& r = m_records[CurrentSlot()];
  const bool hero = Is(sender, r.heroReplay) || Is(sender, r.heroTouch);
  const bool badBeat = Is(sender, r.badBeatReplay) || Is(sender, r.badBeatTouch);
  if (!hero && !badBeat) return answer;
  tndpokerlib::CTndStageLock lock(Stage());
  if (hero && m_model.heroReplay) OpenReplayer(m_model.heroHand);
  if (badBeat && m_model.badBeatReplay) OpenReplayer(m_model.badBeatHand);
  return 0;
}
