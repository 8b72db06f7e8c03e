#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_achievements_page_base.h"

namespace libvint {
class CTextField;
}

// The fourth achievement page: today's hands against the daily target (a
// bar with its end marker and a check mark once reached) and, per weekly
// goal, the days of this week that count, the weeks in a row it was met and
// the best run. Threads as the section page base.
class CGameLabAchievementsLevel4Page : public CGameLabAchievementsPageBase {
 public:
  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;

  bool ReadConfiguration(const CTndVariant& configuration) override;
  // The base's, then each goal's label "<days> days".
  void UpdateTexts() override;

  // Today's share of the target in [0, 1]; 0 without a target. Negative
  // hands count as none.
  static float DailyFraction(int32_t hands, uint64_t target);

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t slot) override;
  bool RefreshesOnUnlock() const override { return true; }

 private:
  struct SRecord {
    libvint::CDisplayObject* checkmark = nullptr;
    libvint::CDisplayObject* bar = nullptr;
    libvint::CDisplayObject* endMarker = nullptr;
    libvint::CTextField* textTarget = nullptr;
    std::vector<libvint::CTextField*> textsGoal;
    std::vector<libvint::CTextField*> textsThisWeek;
    std::vector<libvint::CTextField*> textsWeeksInARow;
    std::vector<libvint::CTextField*> textsBest;
  };

  void FillStreakRows(const SRecord& record) const;

  SRecord m_records[2];
  uint64_t m_target = 0;
  std::vector<uint32_t> m_weeklyGoals;
  int32_t m_handsToday = 0;
  int32_t m_daysThisWeek = 0;
  CTndVariant m_streakRows;
};
