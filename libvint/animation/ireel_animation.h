#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"

namespace libvint {

class CDisplayObject;

// The reel's own control (kind 8 of CDisplayObject::QueryKind): its strip of
// symbol ids, the symbols drawn for them and the frames of one revolution.
// The operations that change the strip's timing or the strip as a whole are
// refused (false, nothing changed) while the reel plays; the other setters
// return true. A typical spin sets a strip, plays, and sets the stop frame
// to GetFrameOfSymbol of the result, which then stops in the third slot.
// Call it with the stage locked.
class IReelAnimation {
 public:
  virtual ~IReelAnimation() = default;

  virtual int32_t GetStripLength() = 0;
  // Refused while playing.
  virtual bool SetFramesPerRevolution(int32_t frames) = 0;
  // Refused while playing.
  virtual bool SetRevolutionDuration(int64_t durationMs) = 0;
  // A fraction of a revolution added to the frame position; refused while
  // playing.
  virtual bool SetStripOffset(float offset) = 0;
  // Stored only.
  virtual bool SetSymbolText(const TTndString<char>& text, int32_t id) = 0;
  // Replaces the strip and the base strip; refused while playing.
  virtual bool SetStrip(const std::vector<int32_t>& strip) = 0;
  // Shows the strip index in the third slot; false for an empty strip.
  virtual bool ShowSymbol(int32_t index) = 0;
  // The strip index shown in the third slot at the frame; 0 without a strip
  // or frames.
  virtual int32_t GetSymbolAtFrame(int32_t frame) = 0;
  // The frame that shows the strip index in the third slot; 0 without a
  // strip or frames.
  virtual int32_t GetFrameOfSymbol(int32_t index) = 0;
  // One entry of the current strip; false for an index outside it.
  virtual bool SetStripEntry(int32_t index, int32_t id) = 0;
  // Puts the base strip back and shows the index; false while playing or
  // for an index outside the base strip. Takes the stage lock.
  virtual bool ResetStripAndShow(int32_t index) = 0;
  // A height above 0 gives every slot that height; the width is stored only.
  virtual bool SetSymbolSize(int32_t width, int32_t height) = 0;
  // Replaces the current strip only, also while playing.
  virtual bool SetCurrentStrip(const std::vector<int32_t>& strip) = 0;
  // The object drawn for the id, placed by its position at the middle of its
  // slot (so symbols are centred on their pivot).
  virtual bool SetSymbol(int32_t id, const std::shared_ptr<CDisplayObject>& symbol) = 0;
};

}  // namespace libvint
