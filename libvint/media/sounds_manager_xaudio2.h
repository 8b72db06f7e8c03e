#pragma once

#include "libvint/media/sounds_manager_base.h"

namespace libvint {

// The preferred sound manager, standing for the XAudio2 engine. Its output
// is the platform mixer, which the engine does not have yet, so it is never
// ready and the engine singleton falls back to the DirectSound manager.
class CSoundsManagerXAudio2 : public CSoundsManagerBase {
 public:
  CSoundsManagerXAudio2() = default;
  ~CSoundsManagerXAudio2() override = default;

 protected:
  bool OpenOutput() override;
};

}  // namespace libvint
