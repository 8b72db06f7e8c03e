#pragma once

#include <cstdint>
#include <memory>

#include "app/gamelab/game_lab_section_page_base.h"

namespace libvint {
class CDisplayObject;
}

// The frame the achievement pages of the game lab share over the section
// page base: the page's content root, built from "prefixPageDefId", goes
// into the frame's "containerContentInjection" once per orientation with its
// roles resolved from the content's children patterns; every refresh reads
// the page's level data from the game-lab table and fills the objects; the
// content is hidden while the page is locked. A level page names its roles
// (BindRoles), reads its data (ReadData) and fills (FillValues). Threads as
// the base.
class CGameLabAchievementsPageBase : public CGameLabSectionPageBase {
 public:
  using CGameLabSectionPageBase::CGameLabSectionPageBase;

  bool CreateContent(const CTndVariant& definitions) override { return CreateContentObjects(definitions); }
  void BuildOrientationContent(int32_t orientation) override;
  // Reads the data, then fills the current orientation's objects.
  void RefreshValues() override;
  void SetLocked(bool locked) override;
  // The base's, then a refresh when the page is shown.
  bool Show(bool visible) override;

 protected:
  // Resolves the page's roles of one orientation from its content root.
  virtual void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) = 0;
  // Resets the data values, then reads the keys present in the level data.
  virtual void ReadData(const CTndVariant& data) = 0;
  virtual void FillValues(int32_t slot) = 0;

  // The slot whose record is current; -1 before content is built.
  int32_t CurrentSlot() const { return m_currentSlot; }
  libvint::CDisplayObject* CurrentContentRoot() const;
  // A count in the currency formatter's credits kind (10 grouped, 11 compact).
  TTndString<char> FormatCount(int64_t value, int32_t kind) const;

 private:
  bool m_built[2] = {false, false};
  int32_t m_currentSlot = -1;
};
