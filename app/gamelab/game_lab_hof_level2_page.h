#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_hall_of_fame_page_base.h"

// The hall of fame's level-2 page: two podiums of the biggest wins, in
// money ("biggestWin", the "Euro" objects) and in big blinds
// ("biggestWinBB", the "BB" objects), with aliases, games, days and replay
// buttons carrying their hand in the tag. Threads as the section page base.
class CGameLabHoFLevel2Page : public CGameLabHallOfFamePageBase {
 public:
  using CGameLabHallOfFamePageBase::CGameLabHallOfFamePageBase;

  // A replay button's release opens its tag's hand (0 either way).
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t slot) override;

 private:
  SPodiumObjects m_podiums[2][2];
  std::vector<SGameLabHoFPodiumPlace> m_places[2];
};
