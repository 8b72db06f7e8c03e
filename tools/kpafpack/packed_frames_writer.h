#pragma once

#include <lz4.h>
#include <lz4hc.h>

#include <cstdint>
#include <vector>

namespace kpafpack {

// A little-endian 32-bit value.
inline void AppendInt32(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

// One frame as one LZ4 block; with `high` the slower, smaller HC encoder.
inline std::vector<uint8_t> CompressBlock(const std::vector<uint8_t>& frame, bool high) {
  const int sourceSize = static_cast<int>(frame.size());
  std::vector<uint8_t> block(static_cast<size_t>(LZ4_compressBound(sourceSize)));
  const auto* source = reinterpret_cast<const char*>(frame.data());
  auto* target = reinterpret_cast<char*>(block.data());
  const int written =
      high ? LZ4_compress_HC(source, target, sourceSize, static_cast<int>(block.size()), LZ4HC_CLEVEL_MAX)
           : LZ4_compress_default(source, target, sourceSize, static_cast<int>(block.size()));
  block.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return block;
}

// The file of already compressed blocks.
inline std::vector<uint8_t> WritePackedBlocks(int32_t width, int32_t height, int32_t framesPerSecond,
                                              const std::vector<std::vector<uint8_t>>& blocks) {
  std::vector<uint8_t> file = {'K', 'P', 'A', 'F'};
  AppendInt32(file, 0);
  AppendInt32(file, 0);
  AppendInt32(file, static_cast<int32_t>(blocks.size()));
  AppendInt32(file, width);
  AppendInt32(file, height);
  AppendInt32(file, framesPerSecond);
  for (const std::vector<uint8_t>& block : blocks) AppendInt32(file, static_cast<int32_t>(block.size()));
  for (const std::vector<uint8_t>& block : blocks) file.insert(file.end(), block.begin(), block.end());
  return file;
}

// Lays out a packed frame-animation file ("KPAF"): the 28-byte header (the two
// reserved words 0), the table of block sizes and each frame compressed by
// itself as one LZ4 block. Every frame must hold width × height × 4 bytes of
// RGBA, top row first. Empty when the size is not one a reader accepts
// (positive, a frame within 2^31 bytes), a frame has another size or one
// does not compress.
//   std::vector<uint8_t> file = kpafpack::WritePackedFrames(64, 64, 30, frames, true);
inline std::vector<uint8_t> WritePackedFrames(int32_t width, int32_t height, int32_t framesPerSecond,
                                              const std::vector<std::vector<uint8_t>>& frames, bool high) {
  if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height * 4 > INT32_MAX) return {};
  const size_t frameBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::vector<std::vector<uint8_t>> blocks;
  for (const std::vector<uint8_t>& frame : frames) {
    if (frame.size() != frameBytes) return {};
    blocks.push_back(CompressBlock(frame, high));
    if (blocks.back().empty()) return {};
  }
  return WritePackedBlocks(width, height, framesPerSecond, blocks);
}

}  // namespace kpafpack
