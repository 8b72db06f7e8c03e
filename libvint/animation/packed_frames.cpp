#include "libvint/animation/packed_frames.h"

#include <lz4.h>

#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace libvint {

namespace {

constexpr char kMagic[4] = {'K', 'P', 'A', 'F'};
// No LZ4 block gives more than 255 bytes per byte it holds (a match-length
// byte of 255), so a smaller block cannot be a whole frame.
constexpr uint64_t kMaxExpansion = 255;

int32_t ReadInt32(const uint8_t* at) {
  uint32_t value = 0;
  std::memcpy(&value, at, sizeof(value));
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
  return static_cast<int32_t>(value);
}

}  // namespace

bool CPackedFrames::Parse(const void* data, uint64_t size) {
  if (!data || size <= kHeaderSize) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (std::memcmp(bytes, kMagic, sizeof(kMagic)) != 0) return false;
  const int32_t frameCount = ReadInt32(bytes + 12);
  const int32_t width = ReadInt32(bytes + 16);
  const int32_t height = ReadInt32(bytes + 20);
  if (frameCount <= 0 || width <= 0 || height <= 0) return false;
  // Divided rather than multiplied: width × height × 4 of two large sides
  // passes even 64 bits.
  constexpr uint64_t kMaxFrameBytes = std::numeric_limits<int32_t>::max();
  if (static_cast<uint64_t>(width) > kMaxFrameBytes / 4 / static_cast<uint64_t>(height)) return false;
  const uint64_t dataStart = kHeaderSize + 4 * static_cast<uint64_t>(frameCount);
  if (size <= dataStart) return false;
  std::vector<int32_t> blockSizes(static_cast<size_t>(frameCount));
  std::vector<uint64_t> blockOffsets(static_cast<size_t>(frameCount));
  uint64_t total = 0;
  for (size_t frame = 0; frame < blockSizes.size(); ++frame) {
    const int32_t blockSize = ReadInt32(bytes + kHeaderSize + 4 * frame);
    if (blockSize <= 0) return false;
    blockSizes[frame] = blockSize;
    blockOffsets[frame] = total;
    total += static_cast<uint64_t>(blockSize);
  }
  if (size - dataStart != total) return false;
  m_frameData = bytes + dataStart;
  m_frameCount = frameCount;
  m_width = width;
  m_height = height;
  m_framesPerSecond = ReadInt32(bytes + 24);
  m_blockSizes = std::move(blockSizes);
  m_blockOffsets = std::move(blockOffsets);
  return true;
}

void CPackedFrames::Clear() {
  m_frameData = nullptr;
  m_frameCount = 0;
  m_width = 0;
  m_height = 0;
  m_framesPerSecond = 0;
  m_blockSizes.clear();
  m_blockOffsets.clear();
}

int32_t CPackedFrames::GetBlockSize(int32_t frame) const {
  if (frame < 0 || frame >= m_frameCount) return 0;
  return m_blockSizes[static_cast<size_t>(frame)];
}

const uint8_t* CPackedFrames::GetBlock(int32_t frame) const {
  if (frame < 0 || frame >= m_frameCount) return nullptr;
  return m_frameData + m_blockOffsets[static_cast<size_t>(frame)];
}

bool CPackedFrames::DecodeFrame(int32_t frame, std::vector<uint8_t>& pixels) const {
  if (frame < 0 || frame >= m_frameCount) return false;
  const int32_t blockSize = m_blockSizes[static_cast<size_t>(frame)];
  const int32_t frameBytes = GetFrameByteSize();
  if (static_cast<uint64_t>(frameBytes) > kMaxExpansion * static_cast<uint64_t>(blockSize)) {
    pixels.clear();
    return false;
  }
  pixels.resize(static_cast<size_t>(frameBytes));
  const int decoded = LZ4_decompress_safe(reinterpret_cast<const char*>(GetBlock(frame)),
                                          reinterpret_cast<char*>(pixels.data()), blockSize, frameBytes);
  if (decoded == frameBytes) return true;
  pixels.clear();
  return false;
}

}  // namespace libvint
