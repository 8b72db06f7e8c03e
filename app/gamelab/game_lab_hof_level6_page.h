#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_hof_ranking_page.h"

// The hall of fame's level-6 page: the points ranking, row 0 the player's
// ("yourPosition", left empty when only "topThree" came) and then the top
// three, each with position, alias and points. Threads as the section page
// base.
class CGameLabHoFLevel6Page : public CGameLabHoFRankingPage {
 public:
  using CGameLabHoFRankingPage::CGameLabHoFRankingPage;

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override { m_rows = TndReadGameLabHoFLevel6(data, Context()); }
  void FillValues(int32_t slot) override;

 private:
  struct SRecord {
    std::vector<libvint::CTextField*> positions;
    std::vector<libvint::CTextField*> aliases;
    std::vector<libvint::CTextField*> points;
  };

  SRecord m_records[2];
  std::vector<SGameLabHoFRankingRow> m_rows;
};
