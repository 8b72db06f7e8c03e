#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {

// The key-frame control of a key-frame animation (kind 7 of
// CDisplayObject::QueryKind): replace its key frames at run time, read them
// back, and set the variables that "var/" values refer to. Everything but
// the reading is refused while the animation plays. Call it with the stage
// locked.
class ITweenAnimation {
 public:
  virtual ~ITweenAnimation() = default;

  // Replaces every track with the keys of the frames: 0, or -1 while playing.
  virtual int32_t SetTweens(const TndVariantVector& keyFrames) = 0;
  // SetTweens with the elements of a vector variant; -1 for anything else.
  virtual int32_t SetTweensVariant(const CTndVariant& keyFrames) = 0;
  // A deep copy of the kept key-frame list; false when none is kept.
  virtual bool GetTweens(CTndVariant& keyFrames) = 0;
  virtual bool IsPlayingBackward() = 0;
  // False while playing or when the direction is already that one.
  virtual bool SetPlayingBackward(bool backward) = 0;
  // False while playing.
  virtual bool SetVariable(const TTndString<char>& name, const CTndVariant& value) = 0;
  virtual void ClearVariables() = 0;
};

}  // namespace libvint
