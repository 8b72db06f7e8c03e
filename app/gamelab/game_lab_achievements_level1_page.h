#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_achievements_page_base.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

// The first achievement page: hands played, the club the player reached by
// them (a list of ascending thresholds, each club with its member count) and
// a bar with a moving indicator for the progress from the club's threshold
// to the next one. The indicator's bubble flips from the left to the right
// of the marker at the configured ratio. Threads as the section page base.
class CGameLabAchievementsLevel1Page : public CGameLabAchievementsPageBase {
 public:
  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;

  // Where the hands lie among the thresholds: the club index (-1 below the
  // first), the bounds [lower, upper) and the progress in [0, 1]. Past the
  // last range the last threshold is the upper bound, and an empty range
  // counts as complete.
  struct SClubPosition {
    int32_t club = -1;
    int64_t lower = 0;
    int64_t upper = 0;
    float progress = 0.0f;
  };
  static SClubPosition FindClub(int64_t hands, const std::vector<int64_t>& thresholds);

  bool ReadConfiguration(const CTndVariant& configuration) override;

  const std::vector<int64_t>& GetThresholds() const { return m_thresholds; }
  int64_t GetHandsPlayed() const { return m_handsPlayed; }
  float GetSwapRatio() const { return m_swapRatio; }

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t slot) override;

 private:
  struct SRecord {
    libvint::CDisplayObject* containerCurrentClubData = nullptr;
    libvint::CTextField* textCurrentClubPlayersValue = nullptr;
    libvint::CDisplayObject* textNoClub = nullptr;
    libvint::CTextField* textCurrentClubValue = nullptr;
    libvint::CDisplayObject* indicatorHandsProgressValue = nullptr;
    libvint::CDisplayObject* containerHandsPlayedIndicator = nullptr;
    libvint::CTextField* textHandsPlayedValue = nullptr;
    libvint::CTextField* textHandsPlayedLabel = nullptr;
    libvint::CDisplayObject* progressHands = nullptr;
    libvint::CTextField* textMinRangeValue = nullptr;
    libvint::CTextField* textMaxRangeValue = nullptr;
  };

  void PlaceIndicator(const SRecord& record, float progress) const;

  SRecord m_records[2];
  std::vector<int64_t> m_thresholds;
  std::vector<int64_t> m_playersInClub;
  int64_t m_handsPlayed = 0;
  float m_swapRatio = 0.5f;
  float m_indicatorOffset = 0.0f;
};
