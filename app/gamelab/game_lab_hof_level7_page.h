#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_hof_ranking_page.h"

// The hall of fame's level-7 page: the streak ranking, the top three
// ("topThree", alias and streak) and the player's own streak ("yourStreak").
// Threads as the section page base.
class CGameLabHoFLevel7Page : public CGameLabHoFRankingPage {
 public:
  using CGameLabHoFRankingPage::CGameLabHoFRankingPage;

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override { m_model = TndReadGameLabHoFLevel7(data); }
  void FillValues(int32_t slot) override;

 private:
  struct SRecord {
    std::vector<libvint::CTextField*> streaks;
    std::vector<libvint::CTextField*> aliases;
    libvint::CTextField* heroStreak = nullptr;
  };

  SRecord m_records[2];
  SGameLabHoFLevel7Model m_model;
};
