#include "app/gamelab/game_lab_hof_level3_page.h"

#include "libvint/display/display_object.h"

namespace {

constexpr uint32_t kButtonReleased = 514;

}  // namespace

void CGameLabHoFLevel3Page::BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) {
  BindContentContainer(slot, root, patterns);
  const TTndString<char> keys[5] = {"podiumTextWinValues", "podiumTextAliases", "podiumTextGames", "podiumTextDates",
                                    "podiumButtonReplayers"};
  m_podiums[slot] = BindPodium(root, patterns, keys);
}

int32_t CGameLabHoFLevel3Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == kButtonReleased && CurrentSlot() >= 0 && IsShown() &&
      OpenTaggedReplay(m_podiums[CurrentSlot()].replays, sender))
    return 0;
  return CGameLabHallOfFamePageBase::OnMessage(sender, id, data);
}
