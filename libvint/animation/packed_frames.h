#pragma once

#include <cstdint>
#include <vector>

namespace libvint {

// The frames of a packed frame-animation file ("KPAF"): equally sized RGBA
// images, top row first, each compressed by itself as one LZ4 block, after a
// 28-byte header and a table of the blocks' sizes. Parse checks the whole
// layout against the file's size before it keeps or allocates anything; the
// bytes stay the caller's and must stay valid while frames are decoded.
//   CPackedFrames frames;
//   if (frames.Parse(data, size) && frames.DecodeFrame(0, pixels)) Upload(pixels);
class CPackedFrames {
 public:
  static constexpr uint64_t kHeaderSize = 28;

  // Accepts the bytes when they are exactly one file: the magic, at least one
  // frame, a positive width and height whose frame fits in 2^31 bytes,
  // positive block sizes, and the frames ending at the last byte. False,
  // changing nothing, otherwise.
  bool Parse(const void* data, uint64_t size);
  // Forgets the file.
  void Clear();
  bool IsLoaded() const { return m_frameData != nullptr; }

  int32_t GetFrameCount() const { return m_frameCount; }
  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  // As the file says; may be 0 or negative.
  int32_t GetFramesPerSecond() const { return m_framesPerSecond; }
  // One decoded frame: width × height × 4 bytes; 0 without a file.
  int32_t GetFrameByteSize() const { return m_width * m_height * 4; }
  // The compressed size of a frame's block; 0 for a frame out of range.
  int32_t GetBlockSize(int32_t frame) const;
  // The frame's block, null for a frame out of range.
  const uint8_t* GetBlock(int32_t frame) const;

  // Decodes the frame into pixels, which then hold exactly one frame. False
  // for a frame out of range (pixels untouched), and for a block that is
  // malformed or does not decode to exactly one frame: pixels are then
  // emptied, never left with a part-written frame. A block too small to
  // give a whole frame is refused before the pixels are sized.
  bool DecodeFrame(int32_t frame, std::vector<uint8_t>& pixels) const;

 private:
  const uint8_t* m_frameData = nullptr;
  int32_t m_frameCount = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_framesPerSecond = 0;
  std::vector<int32_t> m_blockSizes;
  // Each frame's offset from the frame data, summed once at parse time.
  std::vector<uint64_t> m_blockOffsets;
};

}  // namespace libvint
