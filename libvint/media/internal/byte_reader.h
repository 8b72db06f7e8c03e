#pragma once

#include <cstddef>
#include <cstdint>

namespace libvint {

// Little-endian reads from a byte buffer that never go past its end: a read
// out of range gives 0 and marks the reader as failed, so a parser can read
// a whole header and test once.
//   CByteReader header(data, size); uint32_t magic = header.U32(0); if (!header.IsOk()) ...
class CByteReader {
 public:
  CByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool IsOk() const { return m_ok; }
  size_t GetSize() const { return m_size; }
  // Whether `count` bytes from `offset` lie inside the buffer (overflow-safe).
  bool Has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
  const uint8_t* At(size_t offset) const { return m_data + offset; }

  uint8_t U8(size_t offset) {
    if (!Has(offset, 1)) return Fail();
    return m_data[offset];
  }
  uint16_t U16(size_t offset) {
    if (!Has(offset, 2)) return Fail();
    return static_cast<uint16_t>(m_data[offset] | (m_data[offset + 1] << 8));
  }
  uint32_t U32(size_t offset) {
    if (!Has(offset, 4)) return Fail();
    return static_cast<uint32_t>(m_data[offset]) | (static_cast<uint32_t>(m_data[offset + 1]) << 8) |
           (static_cast<uint32_t>(m_data[offset + 2]) << 16) | (static_cast<uint32_t>(m_data[offset + 3]) << 24);
  }
  int32_t I32(size_t offset) { return static_cast<int32_t>(U32(offset)); }

 private:
  uint8_t Fail() {
    m_ok = false;
    return 0;
  }

  const uint8_t* m_data;
  size_t m_size;
  bool m_ok = true;
};

}  // namespace libvint
