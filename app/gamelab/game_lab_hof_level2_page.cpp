#include "app/gamelab/game_lab_hof_level2_page.h"

#include "libvint/display/display_object.h"

namespace {

constexpr uint32_t kButtonReleased = 514;
constexpr const char* kSuffixes[2] = {"Euro", "BB"};

}  // namespace

void CGameLabHoFLevel2Page::BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) {
  BindContentContainer(slot, root, patterns);
  for (size_t g = 0; g < 2; ++g) {
    const auto key = [&](const char* format) { return TTndString<char>::Format(format, kSuffixes[g]); };
    const TTndString<char> keys[5] = {key("podiumTextWinValues%s"), key("podiumTextAliases%s"), key("podiumTextGame%s"),
                                      key("podiumTextDate%s"), key("podiumButtonReplay%s")};
    m_podiums[slot][g] = BindPodium(root, patterns, keys);
  }
}

void CGameLabHoFLevel2Page::ReadData(const CTndVariant& data) {
  const SGameLabHallOfFameContext context = Context();
  for (size_t g = 0; g < 2; ++g) m_places[g] = TndReadGameLabHoFPodium(data, g, context);
}

void CGameLabHoFLevel2Page::FillValues(int32_t slot) {
  for (size_t g = 0; g < 2; ++g) FillPodium(m_podiums[slot][g], m_places[g]);
}

int32_t CGameLabHoFLevel2Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == kButtonReleased && CurrentSlot() >= 0 && IsShown()) {
    for (const SPodiumObjects& podium : m_podiums[CurrentSlot()]) {
      if (OpenTaggedReplay(podium.replays, sender)) return 0;
    }
  }
  return CGameLabHallOfFamePageBase::OnMessage(sender, id, data);
}
