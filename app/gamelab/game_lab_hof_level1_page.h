#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_hall_of_fame_page_base.h"

// The hall of fame's level-1 page: the podium of the three biggest wins
// ("topThree"), the single biggest win and the biggest multiplier, each
// with its day and a replay button while the replayer takes serialized
// hands. Its content has only the frame's lock. Threads as the section
// page base.
class CGameLabHoFLevel1Page : public CGameLabHallOfFamePageBase {
 public:
  using CGameLabHallOfFamePageBase::CGameLabHallOfFamePageBase;

  // A replay button's release opens its record's hand (0 either way).
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override { m_model = TndReadGameLabHoFLevel1(data, Context()); }
  void FillValues(int32_t slot) override;
  bool LocksContent() const override { return false; }

 private:
  struct SRecord {
    std::vector<libvint::CTextField*> values;
    std::vector<libvint::CTextField*> aliases;
    std::vector<libvint::CTextField*> dates;
    std::vector<libvint::CImage*> replayImages;
    std::vector<libvint::CDisplayObject*> replayButtons;
    libvint::CTextField* winValue = nullptr;
    libvint::CTextField* winDate = nullptr;
    libvint::CDisplayObject* winReplay = nullptr;
    libvint::CTextField* multValue = nullptr;
    libvint::CTextField* multDate = nullptr;
    libvint::CDisplayObject* multReplay = nullptr;
  };

  SRecord m_records[2];
  SGameLabHoFLevel1Model m_model;
};
