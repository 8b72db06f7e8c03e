#pragma once

#include "libvint/media/sounds_manager_base.h"

namespace libvint {

// The fallback sound manager, standing for DirectSound. Construction makes no
// device; Initialize opens a null output of the primary buffer's format
// (44100 Hz, 16-bit stereo) that accepts everything and plays nothing, and
// starts the update thread.
class CSoundsManagerDirectSound : public CSoundsManagerBase {
 public:
  CSoundsManagerDirectSound() = default;
  ~CSoundsManagerDirectSound() override = default;

 protected:
  bool OpenOutput() override;
};

}  // namespace libvint
