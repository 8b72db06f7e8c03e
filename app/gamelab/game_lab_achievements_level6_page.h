#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_achievements_page_base.h"

namespace libvint {
class CImage;
class CTextField;
}  // namespace libvint

// The sixth achievement page: the player's biggest stack in big blinds
// against a ladder of stack ranges; the stacks of the ranges passed are in
// colour with their member counts, the others black and white. Its content
// container, not the whole content, is hidden while locked. Threads as the
// section page base.
class CGameLabAchievementsLevel6Page : public CGameLabAchievementsPageBase {
 public:
  using CGameLabAchievementsPageBase::CGameLabAchievementsPageBase;

  bool ReadConfiguration(const CTndVariant& configuration) override;

  const std::vector<int32_t>& GetRanges() const { return m_ranges; }

 protected:
  void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadData(const CTndVariant& data) override;
  void FillValues(int32_t slot) override;
  libvint::CDisplayObject* LockablePart() const override;
  bool RefreshesOnUnlock() const override { return true; }

 private:
  struct SRecord {
    libvint::CDisplayObject* containerContent = nullptr;
    libvint::CTextField* textHero = nullptr;
    std::vector<libvint::CImage*> stacks;
    std::vector<libvint::CTextField*> textsRanges;
    std::vector<libvint::CTextField*> textsMembers;
  };

  SRecord m_records[2];
  std::vector<int32_t> m_ranges;
  std::vector<int64_t> m_members;
  int32_t m_biggestStack = 0;
};
