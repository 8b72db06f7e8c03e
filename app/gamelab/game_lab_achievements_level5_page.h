#pragma once

#include <cstdint>

#include "app/gamelab/game_lab_achievements_page_base.h"

namespace libvint {
class CTextField;
}

namespace tndpokerlib {
class CCircleFreeShapeGradientProgressBar;
}

// The fifth achievement page: the all-ins won and lost, overall and in the
// last month, and the share won overall as a ring. Threads as the section
// page base.
class CGameLabAchievementsLevel5Page : public CGameLabAchievementsPageBase {
 public:
  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;

  // won / (won + lost), the sum taken in 64 bits; 0 below one all-in, and
  // never outside [0, 1].
  static float WonShare(int32_t won, int32_t lost);

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t slot) override;

 private:
  struct SRecord {
    libvint::CTextField* won = nullptr;
    libvint::CTextField* lost = nullptr;
    libvint::CTextField* wonLastMonth = nullptr;
    libvint::CTextField* lostLastMonth = nullptr;
    tndpokerlib::CCircleFreeShapeGradientProgressBar* ring = nullptr;
  };

  SRecord m_records[2];
  int32_t m_won = 0;
  int32_t m_lost = 0;
  int32_t m_wonLastMonth = 0;
  int32_t m_lostLastMonth = 0;
};
