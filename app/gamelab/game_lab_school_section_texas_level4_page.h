#pragma once

#include <cstdint>
#include <vector>

#include "app/gamelab/game_lab_school_section_page_base.h"

// The cash school's level-4 page: the two-part school page, whose data puts
// the right part's values first, with a position meter of four values and
// three arrows between them coloured by whether the value rose
// ("moreThanArrowColors": element 0 no rise, 1 a rise); the left balloon
// takes the suggestion of "leftPartSuggestionData" for a meter without or
// with a rise. Threads as the section page base.
class CGameLabSchoolSectionTexasLevel4Page : public CGameLabSchoolSectionPageBase {
 public:
  using CGameLabSchoolSectionPageBase::CGameLabSchoolSectionPageBase;

  const SGameLabPositionMeter& GetMeter() const { return m_meter; }

 protected:
  bool ReadConfiguration(const CTndVariant& configuration) override;
  void BindExtraObjects(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) override;
  void ReadExtraData(const CTndVariant& data) override;
  void FillExtraValues(int32_t slot) override;

 private:
  struct SMeterObjects {
    libvint::CTextField* values[4] = {nullptr, nullptr, nullptr, nullptr};
    std::vector<libvint::CImage*> arrows;
  };

  SMeterObjects m_meters[2];
  std::vector<uint32_t> m_arrowColors;
  TTndString<char> m_positionLangPrefix;
  CTndVariant m_leftSuggestions;
  SGameLabPositionMeter m_meter;
};
