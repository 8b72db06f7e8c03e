#pragma once

#include <cstdint>

#include "app/gamelab/game_lab_school_section_page_base.h"

// The cash school's level-2 page: the two-part school page with two
// counters, the aliases used and the active days with an avatar (data
// element 3). Threads as the section page base.
class CGameLabSchoolSectionTexasLevel2Page : public CGameLabSchoolSectionPageBase {
 public:
  using CGameLabSchoolSectionPageBase::CGameLabSchoolSectionPageBase;

 protected:
  void BindExtraObjects(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadExtraData(const CTndVariant& data) override {
    TndReadGameLabSchoolCounters(data, m_aliasesUsed, m_activeDays);
  }
  void FillExtraValues(int32_t slot) override;

 private:
  libvint::CTextField* m_aliasesTexts[2] = {nullptr, nullptr};
  libvint::CTextField* m_daysTexts[2] = {nullptr, nullptr};
  int32_t m_aliasesUsed = 0;
  int32_t m_activeDays = 0;
};
