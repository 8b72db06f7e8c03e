#include <cstddef>
#include <cstdint>
#include <vector>

#include "libvint/media/texture_atlas.h"

// Any description either parses into named pictures that their frames hold
// or fails with an error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TTndString<char> imagePath;
  std::vector<libvint::CTextureAtlas::SFrameDescription> frames;
  TTndString<char> error;
  if (!libvint::CTextureAtlas::Parse(reinterpret_cast<const char*>(data), size, imagePath, frames, error)) {
    if (error.empty() || !frames.empty()) __builtin_trap();
    return 0;
  }
  if (imagePath.empty()) __builtin_trap();
  for (const auto& frame : frames) {
    if (frame.name.empty() || frame.region.width < 1 || frame.region.height < 1 || frame.frame.offsetX < 0 ||
        frame.frame.offsetY < 0) {
      __builtin_trap();
    }
  }
  return 0;
}
