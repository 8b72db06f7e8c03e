#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>
#include <span>

#include "foundation/file.h"
#include "foundation/memory_stream.h"
#include "foundation/variant.h"

namespace {

constexpr uint8_t kHeaderByte = 0x01;
// Deeper data is taken as corrupt: nothing past it is read.
constexpr int kMaxDepth = 512;
// Header and type code: no encoded variant is shorter.
constexpr size_t kSmallestEncoding = 6;

// Appends the binary form, little-endian.
class CBinaryWriter {
 public:
  explicit CBinaryWriter(std::vector<uint8_t>& out) : m_out(out) {}

  // False when a length or count does not fit its signed 32-bit field.
  bool Write(const CTndVariant& value) {
    m_out.push_back(kHeaderByte);
    m_out.push_back(kHeaderByte);
    const int32_t type = value.GetType();
    AppendLittleEndian(static_cast<uint32_t>(type), 4);
    switch (type) {
      case CTndVariant::TYPE_CHAR:
      case CTndVariant::TYPE_BOOL:
        AppendLittleEndian(value.ToUInt64(), 1);
        return true;
      case CTndVariant::TYPE_INT16:
      case CTndVariant::TYPE_UINT16:
        AppendLittleEndian(value.ToUInt64(), 2);
        return true;
      case CTndVariant::TYPE_INT32:
      case CTndVariant::TYPE_UINT32:
        AppendLittleEndian(value.ToUInt64(), 4);
        return true;
      case CTndVariant::TYPE_INT64:
      case CTndVariant::TYPE_UINT64:
        AppendLittleEndian(value.ToUInt64(), 8);
        return true;
      case CTndVariant::TYPE_FLOAT:
        AppendLittleEndian(std::bit_cast<uint32_t>(value.ToFloat()), 4);
        return true;
      case CTndVariant::TYPE_DOUBLE:
        AppendLittleEndian(std::bit_cast<uint64_t>(value.ToDouble()), 8);
        return true;
      case CTndVariant::TYPE_STRING:
        return AppendText(value.GetStringRef());
      case CTndVariant::TYPE_VECTOR:
        return WriteVector(value.GetVector());
      case CTndVariant::TYPE_MAP:
        return WriteMap(value.GetMap());
      default:
        return true;
    }
  }

 private:
  bool WriteVector(const TndVariantVector& elements) {
    if (!AppendLength(elements.size())) return false;
    for (const TndVariantPtr& element : elements) {
      if (!Write(*element)) return false;
    }
    return true;
  }

  // An entry with the empty key is left out: a reader takes a key length of 0
  // as the end of the data and would drop the whole map.
  bool WriteMap(const TndVariantMap& entries) {
    const bool hasEmptyKey = !entries.empty() && entries.begin()->first.empty();
    if (!AppendLength(entries.size() - (hasEmptyKey ? 1 : 0))) return false;
    for (const auto& [key, value] : entries) {
      if (key.empty()) continue;
      if (!AppendText(key) || !Write(*value)) return false;
    }
    return true;
  }

  bool AppendText(const TTndString<char>& text) {
    if (!AppendLength(text.size())) return false;
    m_out.insert(m_out.end(), text.begin(), text.end());
    return true;
  }

  bool AppendLength(size_t length) {
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    AppendLittleEndian(length, 4);
    return true;
  }

  void AppendLittleEndian(uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) m_out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }

  std::vector<uint8_t>& m_out;
};

// Decodes one variant from a block of bytes. A value the block cannot deliver
// whole is emptied at the top: a cut text must not pass for a shorter one.
// Lengths are bounded by the bytes left, and the elements a read creates by
// the block's size, so corrupt data costs no more memory than a small
// multiple of its own size.
class CBinaryReader {
 public:
  explicit CBinaryReader(std::span<const uint8_t> bytes)
      : m_cursor(bytes.data()), m_end(bytes.data() + bytes.size()), m_elementBudget(bytes.size()) {}

  // The whole variant, or nothing: a wrong header leaves the target as it
  // was, a value that runs past the end leaves it empty.
  void ReadWhole(CTndVariant& target) {
    if (!Read(target, 0)) return;
    if (m_readPastEnd) target.Clear();
  }

  size_t Consumed(const uint8_t* start) const { return static_cast<size_t>(m_cursor - start); }
  bool ReadPastEnd() const { return m_readPastEnd; }

 private:
  // False, the target untouched, for a wrong header.
  bool Read(CTndVariant& target, int depth) {
    const uint8_t first = ReadByte();
    const uint8_t second = ReadByte();
    if (first != kHeaderByte || second != kHeaderByte) return false;
    const int32_t type = static_cast<int32_t>(ReadLittleEndian(4));
    if (depth > kMaxDepth) {
      Exhaust();
      return true;
    }
    target.SetType(type);
    ReadPayload(target, depth);
    return true;
  }

  void ReadPayload(CTndVariant& target, int depth) {
    switch (target.GetType()) {
      case CTndVariant::TYPE_CHAR:
        target.SetChar(static_cast<char>(ReadByte()));
        return;
      case CTndVariant::TYPE_BOOL:
        target.SetBool(ReadByte() != 0);
        return;
      case CTndVariant::TYPE_INT16:
        target.SetInt16(static_cast<int16_t>(ReadLittleEndian(2)));
        return;
      case CTndVariant::TYPE_UINT16:
        target.SetUInt16(static_cast<uint16_t>(ReadLittleEndian(2)));
        return;
      case CTndVariant::TYPE_INT32:
        target.SetInt32(static_cast<int32_t>(ReadLittleEndian(4)));
        return;
      case CTndVariant::TYPE_UINT32:
        target.SetUInt32(static_cast<uint32_t>(ReadLittleEndian(4)));
        return;
      case CTndVariant::TYPE_INT64:
        target.SetInt64(static_cast<int64_t>(ReadLittleEndian(8)));
        return;
      case CTndVariant::TYPE_UINT64:
        target.SetUInt64(ReadLittleEndian(8));
        return;
      case CTndVariant::TYPE_FLOAT:
        target.SetFloat(std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(4))));
        return;
      case CTndVariant::TYPE_DOUBLE:
        target.SetDouble(std::bit_cast<double>(ReadLittleEndian(8)));
        return;
      case CTndVariant::TYPE_STRING:
        ReadString(target);
        return;
      case CTndVariant::TYPE_VECTOR:
        ReadVector(*target.GetVectorPtr(), depth);
        return;
      case CTndVariant::TYPE_MAP:
        ReadMap(target, depth);
        return;
      default:
        return;
    }
  }

  // A non-positive length leaves the string as it is.
  void ReadString(CTndVariant& target) {
    const int32_t length = ReadLength();
    if (length <= 0) return;
    target.SetString(ReadText(static_cast<size_t>(length)));
  }

  void ReadVector(TndVariantVector& elements, int depth) {
    const int32_t count = ReadLength();
    elements.reserve(elements.size() + std::min<size_t>(count > 0 ? count : 0, Left() / kSmallestEncoding));
    for (int32_t i = 0; i < count && TakeElement(); ++i) {
      auto element = TndMakeVariant();
      Read(*element, depth + 1);
      elements.push_back(std::move(element));
    }
  }

  // A key of no bytes (length 0 or less, or nothing left to read) ends the
  // map and empties it; a duplicate key keeps its first value.
  void ReadMap(CTndVariant& target, int depth) {
    TndVariantMap& entries = *target.GetMapPtr();
    const int32_t count = ReadLength();
    // Written in key order: one array of the final size, each entry appended.
    entries.reserve(std::min<size_t>(count > 0 ? count : 0, Left() / kSmallestEncoding));
    for (int32_t i = 0; i < count; ++i) {
      const int32_t keyLength = ReadLength();
      if (Left() == 0) m_readPastEnd = true;
      if (keyLength <= 0 || Left() == 0 || !TakeElement()) {
        target.Clear();
        return;
      }
      TTndString<char> key = ReadText(static_cast<size_t>(keyLength));
      auto element = TndMakeVariant();
      Read(*element, depth + 1);
      entries.emplace_hint(entries.end(), std::move(key), std::move(element));
    }
  }

  // At most the bytes that are left; a shorter text means the data ended.
  TTndString<char> ReadText(size_t length) {
    const size_t available = std::min(length, Left());
    TTndString<char> text(reinterpret_cast<const char*>(m_cursor), available);
    m_cursor += available;
    if (available < length) m_readPastEnd = true;
    return text;
  }

  int32_t ReadLength() { return static_cast<int32_t>(ReadLittleEndian(4)); }

  uint8_t ReadByte() { return static_cast<uint8_t>(ReadLittleEndian(1)); }

  uint64_t ReadLittleEndian(int byteCount) {
    uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
      if (m_cursor == m_end) {
        m_readPastEnd = true;
        return value;
      }
      value |= static_cast<uint64_t>(*m_cursor++) << (8 * i);
    }
    return value;
  }

  bool TakeElement() {
    if (m_elementBudget == 0) return false;
    --m_elementBudget;
    return true;
  }

  void Exhaust() {
    m_cursor = m_end;
    m_readPastEnd = true;
  }

  size_t Left() const { return static_cast<size_t>(m_end - m_cursor); }

  const uint8_t* m_cursor;
  const uint8_t* m_end;
  size_t m_elementBudget;
  bool m_readPastEnd = false;
};

}  // namespace

bool CTndVariant::WriteBinary(std::vector<uint8_t>& out) const {
  const size_t start = out.size();
  CBinaryWriter writer(out);
  if (writer.Write(*this)) return true;
  out.resize(start);
  return false;
}

bool CTndVariant::Serialize(const TTndString<char>& path) const {
  std::vector<uint8_t> bytes;
  if (!WriteBinary(bytes)) return false;
  return TndWriteWholeFile(path, bytes.data(), bytes.size());
}

CTndVariant& CTndVariant::ReadBinary(std::istream& in) {
  if (auto* memory = dynamic_cast<TndMemoryBuffer::TndIMemoryStream*>(&in)) {
    const std::span<const uint8_t> bytes = memory->Unread();
    CBinaryReader reader(in.good() ? bytes : bytes.first(0));
    reader.ReadWhole(*this);
    memory->Consume(reader.Consumed(bytes.data()), reader.ReadPastEnd());
    return *this;
  }
  if (!in.good()) {
    in.setstate(std::ios_base::failbit);
    return *this;
  }
  // Any other stream is taken to its end, then put back after the variant
  // when it can seek.
  const std::istream::pos_type start = in.tellg();
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  CBinaryReader reader(bytes);
  reader.ReadWhole(*this);
  const size_t consumed = reader.Consumed(bytes.data());
  if (start != std::istream::pos_type(-1) && consumed < bytes.size()) {
    in.clear();
    in.seekg(start + static_cast<std::streamoff>(consumed));
  }
  if (reader.ReadPastEnd()) in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
  return *this;
}

CTndVariant& CTndVariant::Deserialize(const TTndString<char>& path) {
  CTndFile file(path, kTndFileRead | kTndFileBinary | kTndFileRegularOnly);
  if (!file.IsOpen()) return *this;
  // A stored value far larger than any the client writes is damaged: not read.
  constexpr uint64_t kMaxStoredBytes = 64 * 1024 * 1024;
  const uint64_t size = file.GetSize64();
  if (size == 0 || size > kMaxStoredBytes) return *this;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (file.Read(bytes.data(), static_cast<uint32_t>(size)) != static_cast<uint32_t>(size)) return *this;
  TndMemoryBuffer::TndIMemoryStream in(bytes.data(), static_cast<uint32_t>(size));
  return ReadBinary(in);
}
