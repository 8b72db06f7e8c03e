#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_hall_of_fame_page_base.h"

// The hall of fame's level-3 page: one podium of the biggest wins in money
// ("biggestWin") with aliases, games, days and replay buttons carrying
// their hand in the tag. Threads as the section page base.
class CGameLabHoFLevel3Page : public CGameLabHallOfFamePageBase {
 public:
  using CGameLabHallOfFamePageBase::CGameLabHallOfFamePageBase;

  // A replay button's release opens its tag's hand (0 either way).
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override { m_places = TndReadGameLabHoFPodium(data, 0, Context()); }
  void FillValues(int32_t slot) override { FillPodium(m_podiums[slot], m_places); }

 private:
  SPodiumObjects m_podiums[2];
  std::vector<SGameLabHoFPodiumPlace> m_places;
};
