#pragma once

#include <cstdint>

namespace libvint {

// The frame steps of a window's render support as the window core drives
// them: ResetFrame before the stages draw, FlushBatch after the last one,
// GetDrawCount for the frame statistics. The window owns the render support
// its factory made and uses it on its render thread only.
class IRenderSupport {
 public:
  virtual ~IRenderSupport() = default;

  virtual void ResetFrame() = 0;
  virtual void FlushBatch() = 0;
  // The draw calls issued since the last ResetFrame.
  virtual int64_t GetDrawCount() const = 0;
};

}  // namespace libvint
