#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_achievements_page_base.h"

namespace libvint {
class CTextField;
}

namespace tndpokerlib {
class CTndPokerAvatar;
}

// The game lab's tournament page: tournaments played, the in-the-money
// share, the winnings, a row of big-field counters, and the hat-trick-hero
// (current streak) and strike-team (all-time wins) goals, each a progress
// text with an avatar that changes once the goal is reached. The content is
// hidden while the page is locked. Threads as the section page base.
class CGameLabSectionMttPage : public CGameLabAchievementsPageBase {
 public:
  static constexpr uint32_t kAvatarGoalOpen = 500;

  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;

  bool ReadConfiguration(const CTndVariant& configuration) override;
  void RefreshValues() override;

  int32_t GetStrikeTeamGoal() const { return m_strikeTeamGoal; }
  int32_t GetHatTrickHeroGoal() const { return m_hatTrickHeroGoal; }
  // The avatar id last given to each goal's avatar (0 before the first).
  uint32_t GetHatTrickHeroAvatarShown() const { return m_hatTrickHeroShown; }
  uint32_t GetStrikeTeamAvatarShown() const { return m_strikeTeamShown; }

  // A page value as a whole number: integers as they are, floating values
  // truncated, booleans 0 or 1, decimal strings read, anything else 0.
  static int64_t WholeNumber(const CTndVariant* value);

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant&) override {}
  void FillValues(int32_t) override {}
  libvint::CDisplayObject* LockablePart() const override;

 private:
  struct SRecord {
    libvint::CDisplayObject* lockable = nullptr;
    libvint::CTextField* tournaments = nullptr;
    libvint::CTextField* itm = nullptr;
    libvint::CTextField* winnings = nullptr;
    std::vector<libvint::CTextField*> bigField;
    tndpokerlib::CTndPokerAvatar* hatTrickHeroAvatar = nullptr;
    tndpokerlib::CTndPokerAvatar* strikeTeamAvatar = nullptr;
    libvint::CTextField* hatTrickHeroProgress = nullptr;
    libvint::CTextField* strikeTeamProgress = nullptr;
  };
  struct SGoal {
    int32_t goal;
    uint32_t openAvatar;
    uint32_t reachedAvatar;
  };

  void Fill(const SRecord& record, const CTndVariant& data);
  uint32_t FillGoal(libvint::CTextField* progress, tndpokerlib::CTndPokerAvatar* avatar, const SGoal& goal,
                    const CTndVariant* value) const;

  SRecord m_records[2];
  int32_t m_strikeTeamGoal = 10;
  int32_t m_hatTrickHeroGoal = 3;
  uint32_t m_strikeTeamOpenAvatar = kAvatarGoalOpen;
  uint32_t m_strikeTeamAvatar = 1134;
  uint32_t m_hatTrickHeroOpenAvatar = kAvatarGoalOpen;
  uint32_t m_hatTrickHeroAvatar = 1133;
  uint32_t m_hatTrickHeroShown = 0;
  uint32_t m_strikeTeamShown = 0;
};
