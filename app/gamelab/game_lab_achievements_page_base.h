#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/gamelab/game_lab_section_page_base.h"

namespace libvint {
class CDisplayObject;
}

namespace tndpokerlib {
class CCircleProgressBar;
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

  // One sector of a ring at the running angle (degrees): a share above 0
  // rotates the bar to the angle, gives it the share less the gap (never
  // below 0, so that a thin share draws empty rather than keeping an older
  // progress), shows it and returns the angle advanced by the whole share; a
  // share of 0 or less hides the bar and keeps the angle.
  static float PlaceRingSector(tndpokerlib::CCircleProgressBar& bar, float share, float gapDegrees, float angle);
  // The calendar day "%d.%m.%Y" of a Unix time at the offset (minutes east
  // of UTC; a time shifted before 1970 is the epoch's day); empty for 0.
  static TTndString<char> FormatDay(uint64_t seconds, int32_t offsetMinutes);

 protected:
  // Resolves the page's roles of one orientation from its content root.
  virtual void BindRoles(int32_t slot, libvint::CDisplayObject& root, const CTndVariant& patterns) = 0;
  // Resets the data values, then reads the keys present in the level data.
  virtual void ReadData(const CTndVariant& data) = 0;
  virtual void FillValues(int32_t slot) = 0;

  // The part hidden while locked: the content root unless a page says other.
  virtual libvint::CDisplayObject* LockablePart() const { return CurrentContentRoot(); }
  // Whether unlocking a hidden part refreshes the values first.
  virtual bool RefreshesOnUnlock() const { return false; }

  // The slot whose record is current; -1 before content is built.
  int32_t CurrentSlot() const { return m_currentSlot; }
  libvint::CDisplayObject* CurrentContentRoot() const;
  // A count in the currency formatter's credits kind (10 grouped, 11 compact).
  TTndString<char> FormatCount(int64_t value, int32_t kind) const;

  // One entry per path of the list role (null where a path leads nowhere or
  // to an object of another kind); empty without the role.
  static std::vector<libvint::CDisplayObject*> PatternChildren(libvint::CDisplayObject* root,
                                                               const CTndVariant& patterns, const char* role);
  template <class T>
  static std::vector<T*> TypedPatternChildren(libvint::CDisplayObject* root, const CTndVariant& patterns,
                                              const char* role) {
    std::vector<T*> typed;
    for (libvint::CDisplayObject* object : PatternChildren(root, patterns, role))
      typed.push_back(dynamic_cast<T*>(object));
    return typed;
  }
  // The same, up to the first path that leads to no object of the kind.
  template <class T>
  static std::vector<T*> LeadingPatternChildren(libvint::CDisplayObject* root, const CTndVariant& patterns,
                                                const char* role) {
    std::vector<T*> typed = TypedPatternChildren<T>(root, patterns, role);
    for (size_t i = 0; i < typed.size(); ++i) {
      if (typed[i] == nullptr) typed.resize(i);
    }
    return typed;
  }
  static void ShowObject(libvint::CDisplayObject* object, bool visible);
  // The fractions or flags of a list member; empty when the member is no list.
  static std::vector<float> FractionList(const CTndVariant& data, const char* key);
  static std::vector<bool> FlagList(const CTndVariant& data, const char* key);

 private:
  bool m_built[2] = {false, false};
  int32_t m_currentSlot = -1;
};
