#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <streambuf>

namespace TndMemoryBuffer {

// A standard input stream over a block of memory that the caller keeps alive
// while the stream is read; nothing is copied or owned. Reads run from the
// first byte on; past the end the stream sets end-of-file and failure and
// delivers nothing more. Decoders may read the unread bytes directly.
//   TndMemoryBuffer::TndIMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
//   value.ReadBinary(in);
class TndIMemoryStream : public std::istream {
 public:
  TndIMemoryStream(const void* data, uint32_t size);

  // The bytes not read yet.
  std::span<const uint8_t> Unread() const { return m_block.Unread(); }
  // Marks `count` unread bytes (at most all of them) as read; with
  // `readPastEnd` the stream then fails as a read past the end does.
  void Consume(size_t count, bool readPastEnd);

 private:
  // The block as the stream's get area.
  class CBlockBuffer : public std::streambuf {
   public:
    CBlockBuffer(const void* data, uint32_t size);
    std::span<const uint8_t> Unread() const;
    void Consume(size_t count);
  };

  CBlockBuffer m_block;
};

}  // namespace TndMemoryBuffer
