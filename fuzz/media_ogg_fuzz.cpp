#include <cstddef>
#include <cstdint>

#include "libvint/media/sound.h"

// Any input, Ogg Vorbis, MP3 or neither, either decodes to whole stereo frames
// within the length limit or fails with an error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TTndString<char> error;
  const auto sound = libvint::CSound::LoadFromMemory(data, size, error);
  if (sound == nullptr) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const size_t samples = sound->GetSamples().size();
  if (samples % 2 != 0 || samples == 0 || sound->GetFrameCount() > static_cast<size_t>(libvint::CSound::kMaxFrames)) {
    __builtin_trap();
  }
  return 0;
}
