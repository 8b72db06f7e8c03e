#include "libvint/media/sounds_manager_direct_sound.h"

namespace libvint {

bool CSoundsManagerDirectSound::OpenOutput() {
  return true;
}

}  // namespace libvint
