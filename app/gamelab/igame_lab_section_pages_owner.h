#pragma once

#include <cstdint>

class CGameLabSectionPageBase;

// What the game-lab view tells its accordion's page source and its
// sub-section list: the open section (its type, -1 when none is open), the
// open sub-section (-1 when none), the number of pages there, and the page
// at an index of a section and sub-section, made on first request and kept
// by the view. Called on the render thread inside the stage update or on the
// window's message thread, with the stage locked.
class IGameLabSectionPagesOwner {
 public:
  virtual ~IGameLabSectionPagesOwner() = default;

  virtual int32_t GetOpenSectionType() = 0;
  virtual int32_t GetOpenSubSectionIndex() = 0;
  virtual int32_t GetOpenSectionPageCount() = 0;
  // Null when the page cannot be made.
  virtual CGameLabSectionPageBase* GetSectionPage(int32_t sectionType, int32_t subSectionIndex, int32_t index) = 0;
};
