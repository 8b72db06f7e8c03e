#pragma once

#include "libvint/media/sounds_manager_base.h"

namespace libvint {

// The fallback sound manager, standing for DirectSound. Construction makes no
// device; Initialize opens the system's sound output in the primary buffer's
// format (44100 Hz, 16-bit stereo): ALSA's default device, or the null output
// where none opens, so it is always ready once initialised.
class CSoundsManagerDirectSound : public CSoundsManagerBase {
 public:
  CSoundsManagerDirectSound() = default;
  ~CSoundsManagerDirectSound() override = default;

 protected:
  std::unique_ptr<platform::ISoundOutput> OpenOutput() override;
};

}  // namespace libvint
