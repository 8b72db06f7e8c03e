#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_hall_of_fame_page_base.h"

namespace tndpokerlib {
class CTndPokerAvatar;
}

// The hall of fame's level-5 page: the worst bad beat ("worstBadBeat"),
// both players' cards and aliases under two avatars chosen by the
// configuration ("avatarIdLosingPlayer", "avatarIdWinningPlayer"), and the
// player's own worst hand ("yourWorst") with its cards, game and day; each
// has a replay button and a touch area while the replayer takes serialized
// hands. Card images follow the deck's changes. Threads as the section page
// base.
class CGameLabHoFLevel5Page : public CGameLabHallOfFamePageBase {
 public:
  using CGameLabHallOfFamePageBase::CGameLabHallOfFamePageBase;

  // A release on a replay control opens its hand under the stage lock (0
  // either way); the rest is the base's.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  int32_t GetLosingAvatarId() const { return m_losingAvatar; }
  int32_t GetWinningAvatarId() const { return m_winningAvatar; }

 protected:
  bool ReadConfiguration(const CTndVariant& configuration) override;
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override { m_model = TndReadGameLabHoFLevel5(data, Context()); }
  void FillValues(int32_t slot) override;

 private:
  struct SRecord {
    tndpokerlib::CTndPokerAvatar* losingAvatar = nullptr;
    tndpokerlib::CTndPokerAvatar* winningAvatar = nullptr;
    std::vector<libvint::CImage*> losingCards;
    std::vector<libvint::CImage*> winningCards;
    std::vector<libvint::CTextField*> aliases;
    libvint::CDisplayObject* badBeatReplay = nullptr;
    libvint::CDisplayObject* badBeatTouch = nullptr;
    std::vector<libvint::CImage*> heroCards;
    libvint::CDisplayObject* heroReplay = nullptr;
    libvint::CDisplayObject* heroTouch = nullptr;
    libvint::CTextField* heroGame = nullptr;
    libvint::CTextField* heroDate = nullptr;
  };

  SRecord m_records[2];
  SGameLabHoFLevel5Model m_model;
  int32_t m_losingAvatar = 551;
  int32_t m_winningAvatar = 524;
};
