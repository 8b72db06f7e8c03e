#include "foundation/memory_stream.h"

#include <algorithm>

namespace TndMemoryBuffer {

TndIMemoryStream::TndIMemoryStream(const void* data, uint32_t size) : std::istream(nullptr), m_block(data, size) {
  rdbuf(&m_block);
}

void TndIMemoryStream::Consume(size_t count, bool readPastEnd) {
  m_block.Consume(count);
  if (readPastEnd) setstate(std::ios_base::eofbit | std::ios_base::failbit);
}

TndIMemoryStream::CBlockBuffer::CBlockBuffer(const void* data, uint32_t size) {
  // The stream buffer's interface takes char*, but the bytes are only ever read.
  char* first = const_cast<char*>(static_cast<const char*>(data));
  setg(first, first, data ? first + size : first);
}

std::span<const uint8_t> TndIMemoryStream::CBlockBuffer::Unread() const {
  return {reinterpret_cast<const uint8_t*>(gptr()), static_cast<size_t>(egptr() - gptr())};
}

void TndIMemoryStream::CBlockBuffer::Consume(size_t count) {
  const size_t step = std::min(count, static_cast<size_t>(egptr() - gptr()));
  setg(eback(), gptr() + step, egptr());
}

}  // namespace TndMemoryBuffer
