#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_achievements_page_base.h"

namespace tndpokerlib {
class CCircleProgressBar;
}

// The second achievement page: a mark per game format the player has played
// and a ring whose sectors divide the circle by each format's share of all
// play, drawn in the configured order with a gap between sectors. Threads
// as the section page base.
class CGameLabAchievementsLevel2Page : public CGameLabAchievementsPageBase {
 public:
  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;

  bool ReadConfiguration(const CTndVariant& configuration) override;

  const std::vector<uint32_t>& GetSectorOrder() const { return m_order; }
  float GetSectorGap() const { return m_gapDegrees; }

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t slot) override;

 private:
  struct SRecord {
    std::vector<libvint::CDisplayObject*> marks;
    std::vector<tndpokerlib::CCircleProgressBar*> sectors;
  };

  SRecord m_records[2];
  std::vector<uint32_t> m_order;
  float m_gapDegrees = 1.0f;
  std::vector<float> m_shares;
  std::vector<bool> m_played;
};
