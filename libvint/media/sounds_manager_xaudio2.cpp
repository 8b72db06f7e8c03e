#include "libvint/media/sounds_manager_xaudio2.h"

namespace libvint {

std::unique_ptr<platform::ISoundOutput> CSoundsManagerXAudio2::OpenOutput() { return nullptr; }

}  // namespace libvint
