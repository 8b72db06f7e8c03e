#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_achievements_page_base.h"
#include "app/gamelab/game_lab_hall_of_fame_data.h"

namespace libvint {
class CImage;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {
class ITndPokerTextureServices;
}

// What the seven hall-of-fame pages share over the achievement frame: the
// reading context (replayer switch, the user's time-zone offset, the
// formatter and the card deck), the content container that follows the lock
// (levels 2 to 7; unlocking a hidden one refreshes first), applying a
// model's texts and card images, replay buttons that carry their hand in
// the tag, and, for the pages with cards, a refresh on every card-deck
// change. Threads as the section page base.
class CGameLabHallOfFamePageBase : public CGameLabAchievementsPageBase {
 public:
  // `textures` is not owned and may be null (every card image hidden).
  explicit CGameLabHallOfFamePageBase(const SGameLabPageServices& services,
                                      tndpokerlib::ITndPokerTextureServices* textures = nullptr)
      : CGameLabAchievementsPageBase(services), m_textures(textures) {}

  // The base's; then, while shown, a card-deck change refreshes the pages
  // with cards under the stage lock.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  static void ApplyText(libvint::CTextField* field, const SGameLabShownText& shown);
  // Image k shows texture k while both exist and the texture is valid; the rest are hidden.
  static void ApplyCards(const std::vector<libvint::CImage*>& images, const SGameLabCardImages& cards);

 protected:
  // A money or big-blind podium of levels 2 and 3: one slot per path, empty
  // where a path leads to no object of the kind.
  struct SPodiumObjects {
    std::vector<libvint::CTextField*> values;
    std::vector<libvint::CTextField*> aliases;
    std::vector<libvint::CTextField*> games;
    std::vector<libvint::CTextField*> dates;
    std::vector<libvint::CDisplayObject*> replays;
  };
  // The keys of the five lists: values, aliases, games, dates, replay buttons.
  static SPodiumObjects BindPodium(libvint::CDisplayObject& root, const CTndVariant& patterns,
                                   const TTndString<char> (&keys)[5]);
  // Fills the places that have an entry; the others keep what they show.
  static void FillPodium(const SPodiumObjects& objects, const std::vector<SGameLabHoFPodiumPlace>& places);

  SGameLabHallOfFameContext Context() const;
  // Resolves "containerContent" of the slot (the root without the key).
  void BindContentContainer(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns);
  libvint::CDisplayObject* LockablePart() const override;
  bool RefreshesOnUnlock() const override { return true; }
  // Whether the content container follows the lock (level 1 has only the frame's lock).
  virtual bool LocksContent() const { return true; }
  // Opens the hand a replay button carries in its tag; false when the
  // sender is none of the buttons.
  bool OpenTaggedReplay(const std::vector<libvint::CDisplayObject*>& buttons, libvint::IDisplayObject* sender);
  static void SetReplayTag(libvint::CDisplayObject* button, uint64_t hand);
  bool HasCards() const { return m_textures != nullptr; }

 private:
  tndpokerlib::ITndPokerTextureServices* m_textures = nullptr;
  libvint::CDisplayObject* m_containers[2] = {nullptr, nullptr};
};
