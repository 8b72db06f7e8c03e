#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_achievements_page_base.h"
#include "foundation/variant.h"

namespace libvint {
class CTextField;
}

// The fast format's second game-lab page: two podiums of the player's
// biggest wins, in money ("biggestWin") and in big blinds ("biggestWinBB");
// each place shows the win, the aliases, the game, the day and a replay
// button carrying the hand in its tag, shown only when the replayer takes
// serialized hands. Threads as the section page base.
class CGameLabLumora20Level2Page : public CGameLabAchievementsPageBase {
 public:
  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;

  // A replay button's release opens its hand (0 either way); the rest is the base's.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t slot) override;
  libvint::CDisplayObject* LockablePart() const override;
  bool RefreshesOnUnlock() const override { return true; }

 private:
  struct SGroup {
    std::vector<libvint::CTextField*> wins;
    std::vector<libvint::CTextField*> aliases;
    std::vector<libvint::CTextField*> games;
    std::vector<libvint::CTextField*> dates;
    std::vector<libvint::CDisplayObject*> replays;
  };
  struct SRecord {
    libvint::CDisplayObject* containerContent = nullptr;
    SGroup groups[2];
  };

  void FillGroup(const SGroup& group, size_t index) const;
  TTndString<char> WinText(size_t group, size_t place, int64_t win) const;

  SRecord m_records[2];
  TndVariantVector m_entries[2];
};
