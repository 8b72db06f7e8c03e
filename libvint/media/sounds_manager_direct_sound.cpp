#include "libvint/media/sounds_manager_direct_sound.h"

namespace libvint {

std::unique_ptr<platform::ISoundOutput> CSoundsManagerDirectSound::OpenOutput() { return platform::OpenSoundOutput(); }

}  // namespace libvint
