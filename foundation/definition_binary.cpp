#include <cstdint>
#include <memory>
#include <span>

#include "foundation/memory_stream.h"
#include "foundation/object.h"

namespace {

// A little-endian signed 32-bit field; false when fewer than four bytes remain.
bool ReadInt32(TndMemoryBuffer::TndIMemoryStream& in, int32_t& value) {
  const std::span<const uint8_t> unread = in.Unread();
  if (unread.size() < 4) return false;
  const uint32_t bits = static_cast<uint32_t>(unread[0]) | static_cast<uint32_t>(unread[1]) << 8 |
                        static_cast<uint32_t>(unread[2]) << 16 | static_cast<uint32_t>(unread[3]) << 24;
  value = static_cast<int32_t>(bits);
  in.Consume(4, false);
  return true;
}

// A key of the announced length; false, with nothing allocated, when the
// length is negative or more than the bytes left.
bool ReadKey(TndMemoryBuffer::TndIMemoryStream& in, TTndString<char>& key) {
  int32_t length = 0;
  if (!ReadInt32(in, length)) return false;
  const std::span<const uint8_t> unread = in.Unread();
  if (length < 0 || static_cast<size_t>(length) > unread.size()) return false;
  key.assign(reinterpret_cast<const char*>(unread.data()), static_cast<size_t>(length));
  in.Consume(static_cast<size_t>(length), false);
  return true;
}

}  // namespace

bool CTndObject::LoadBinaryDefinition(const void* data, int32_t length) {
  if (!data || length <= 0) return false;
  TndMemoryBuffer::TndIMemoryStream in(data, static_cast<uint32_t>(length));
  const std::span<const uint8_t> header = in.Unread();
  if (header.size() < 2 || header[0] != 0x02 || header[1] != 0x01) return false;
  in.Consume(2, false);
  int32_t count = 0;
  ReadInt32(in, count);
  // Reading stops where the data does: a key length that the data cannot
  // hold, or a value that runs past the end, ends the file, and only entries
  // read completely are kept.
  for (int32_t entry = 0; entry < count && !in.Unread().empty(); ++entry) {
    TTndString<char> key;
    if (!ReadKey(in, key)) break;
    CTndVariant value;
    value.ReadBinary(in);
    if (in.fail()) break;
    if (value.GetType() == CTndVariant::TYPE_EMPTY) continue;
    // An existing key keeps its value; the empty key is stored like any other.
    if (m_entries.count(key)) continue;
    m_entries.emplace(std::move(key), std::make_shared<CTndVariant>(std::move(value)));
  }
  return true;
}
