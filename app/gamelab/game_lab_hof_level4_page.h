#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_hall_of_fame_page_base.h"

// The hall of fame's level-4 page: royal flushes ("royalFlush"), entry 0
// the player's best with its cards, game and day, entries 1 to 7 the latest
// with amount, game and alias, the cards of the latest one, and a replay
// button per entry carrying its hand in the tag (its touch area opens the
// same hand). Card images come from the player's deck and follow its
// changes. Threads as the section page base.
class CGameLabHoFLevel4Page : public CGameLabHallOfFamePageBase {
 public:
  using CGameLabHallOfFamePageBase::CGameLabHallOfFamePageBase;

  // A replay button's or touch area's release opens the button's tag (0
  // either way); the rest is the base's.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override { m_model = TndReadGameLabHoFLevel4(data, Context()); }
  void FillValues(int32_t slot) override;

 private:
  struct SRecord {
    std::vector<libvint::CImage*> latestCards;
    std::vector<libvint::CDisplayObject*> containers;
    std::vector<libvint::CTextField*> latestValues;
    std::vector<libvint::CTextField*> latestAliases;
    std::vector<libvint::CDisplayObject*> touchAreas;
    std::vector<libvint::CDisplayObject*> replays;
    std::vector<libvint::CImage*> heroCards;
    libvint::CTextField* heroGame = nullptr;
    libvint::CTextField* heroDate = nullptr;
  };

  SRecord m_records[2];
  SGameLabHoFLevel4Model m_model;
};
