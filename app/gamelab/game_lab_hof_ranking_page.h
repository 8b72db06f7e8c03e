#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_hall_of_fame_page_base.h"

// What the hall of fame's two ranking pages (levels 6 and 7) share: the old
// or the 2026 loyalty logo chosen by "useLoyalty2026" when an orientation's
// objects are built, and the level labels "common.text.levelAbrrevWithNumber"
// with 1, 2, ... on every text refresh. Threads as the section page base.
class CGameLabHoFRankingPage : public CGameLabHallOfFamePageBase {
 public:
  using CGameLabHallOfFamePageBase::CGameLabHallOfFamePageBase;

  bool UsesLoyalty2026() const { return m_loyalty2026; }

 protected:
  bool ReadConfiguration(const CTndVariant& configuration) override;
  // The frame's texts, then the level labels.
  void UpdateTexts() override;
  // Shows the logo the configuration chose and keeps the level labels of the slot.
  void BindLogoAndLabels(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns,
                         const char* labelsKey);

 private:
  void ApplyLevelLabels();

  bool m_loyalty2026 = false;
  std::vector<libvint::CTextField*> m_labels[2];
};
