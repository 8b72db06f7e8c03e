#include <cstddef>
#include <cstdint>
#include <vector>

#include "libvint/animation/packed_frame_animation.h"
#include "libvint/animation/packed_frames.h"

// Any input is either refused or accepted as a file whose header, size table
// and frames account for every byte; each accepted frame then decodes to
// exactly one frame or fails with no pixels. The display object takes the
// same bytes in place and shows every frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  libvint::CPackedFrames frames;
  if (!frames.Parse(data, size)) {
    if (frames.IsLoaded()) __builtin_trap();
    return 0;
  }
  if (frames.GetWidth() <= 0 || frames.GetHeight() <= 0 || frames.GetFrameCount() <= 0) {
    __builtin_trap();
  }
  uint64_t total = libvint::CPackedFrames::kHeaderSize + 4 * static_cast<uint64_t>(frames.GetFrameCount());
  std::vector<uint8_t> pixels;
  for (int32_t frame = 0; frame < frames.GetFrameCount(); ++frame) {
    if (frames.GetBlockSize(frame) <= 0 || frames.GetBlock(frame) != data + total) __builtin_trap();
    total += static_cast<uint64_t>(frames.GetBlockSize(frame));
    const bool decoded = frames.DecodeFrame(frame, pixels);
    const size_t expected = decoded ? static_cast<size_t>(frames.GetFrameByteSize()) : 0;
    if (pixels.size() != expected) __builtin_trap();
  }
  if (total != size) __builtin_trap();
  std::shared_ptr<libvint::CPackedFrameAnimation> animation = libvint::CPackedFrameAnimation::Create();
  if (!animation->LoadFromMemory(data, size, false)) __builtin_trap();
  for (int32_t frame = frames.GetFrameCount() - 1; frame >= 0; --frame) {
    if (animation->SetCurrentFrame(frame) != 0) __builtin_trap();
  }
  animation->UpdateQuad();
  return 0;
}
