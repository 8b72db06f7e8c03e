#pragma once

#include <cstdint>

#include "foundation/string.h"

class CTndVariant;

// What the game-lab view tells its sub-section list: how many sub-sections
// the open section has, its record, the type of the open sub-section and the
// name language id of the sub-section at a position (empty while no section
// with more than one sub-section is open). Called on the window's message
// thread with the stage locked.
class IGameLabSubSectionsOwner {
 public:
  virtual ~IGameLabSubSectionsOwner() = default;

  virtual int32_t GetSubSectionsCount() = 0;
  // The open section's record; an empty variant while none is open.
  virtual const CTndVariant& GetOpenSectionRecord() = 0;
  virtual int32_t GetCurrentSubSectionType() = 0;
  virtual TTndString<char> GetSubSectionNameLangId(int32_t position) = 0;
};
