#include "libvint/media/sounds_manager_xaudio2.h"

namespace libvint {

bool CSoundsManagerXAudio2::OpenOutput() {
  return false;
}

}  // namespace libvint
