#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_achievements_page_base.h"
#include "foundation/string.h"

namespace libvint {
class CTextField;
}

namespace tndpokerlib {
class CCircleProgressBar;
}

// The third achievement page: per channel (in the configured show order) a
// mark when the player has played it, and a ring of the channels' shares of
// all play with a legend in the channels' colours. Positions map to the
// server's lists through the show order and the server indexes. Threads as
// the section page base.
class CGameLabAchievementsLevel3Page : public CGameLabAchievementsPageBase {
 public:
  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;

  bool ReadConfiguration(const CTndVariant& configuration) override;

  // The position of the channel shown at `position` in the server's lists;
  // -1 when the show order or the server indexes have no such entry.
  int32_t ServerIndexAt(size_t position) const;

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t slot) override;

 private:
  struct SRecord {
    std::vector<libvint::CDisplayObject*> containersYours;
    std::vector<libvint::CDisplayObject*> marksYours;
    std::vector<libvint::CTextField*> textsYours;
    std::vector<libvint::CDisplayObject*> containersOverall;
    std::vector<libvint::CDisplayObject*> legendMarks;
    std::vector<tndpokerlib::CCircleProgressBar*> sectors;
    std::vector<libvint::CTextField*> textsOverall;
  };

  void ShowShownPositions(const std::vector<libvint::CDisplayObject*>& containers) const;
  void ColourByType(libvint::CDisplayObject* object, size_t position) const;
  void SetTypeLangIds(const std::vector<libvint::CTextField*>& texts) const;

  SRecord m_records[2];
  std::vector<int32_t> m_showOrder;
  std::vector<uint32_t> m_serverIndexes;
  std::vector<uint32_t> m_colours;
  TTndString<char> m_langIdPrefix;
  float m_gapDegrees = 1.0f;
  std::vector<float> m_shares;
  std::vector<bool> m_played;
};
