#pragma once

#include "libvint/media/sounds_manager_base.h"

namespace libvint {

// The preferred sound manager, standing for the XAudio2 engine, which does
// not exist on this platform: it is never ready, so the engine singleton
// falls back to the DirectSound manager.
class CSoundsManagerXAudio2 : public CSoundsManagerBase {
 public:
  CSoundsManagerXAudio2() = default;
  ~CSoundsManagerXAudio2() override = default;

 protected:
  std::unique_ptr<platform::ISoundOutput> OpenOutput() override;
};

}  // namespace libvint
