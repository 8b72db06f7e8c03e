#include "tndpokerlib/data/packed_variant.h"

#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tndpokerlib {

namespace {

// The type byte is the variant's type code; this one marks a null element.
constexpr uint8_t kNullElement = 16;
// The book stops growing here, and longer keys, the keys of large maps and
// keys of digits alone stay in the records: maps keyed by ids or names must
// not fill it with keys that never recur.
constexpr uint32_t kBookKeys = 4096;
constexpr size_t kBookKeyLength = 48;
constexpr size_t kBookMapEntries = 64;

bool IsBookable(const TTndString<char>& key, size_t entries) {
  if (key.size() > kBookKeyLength || entries > kBookMapEntries) return false;
  for (const char c : key)
    if (c < '0' || c > '9') return true;
  return false;
}

// Map keys that recur across records, numbered once for the process.
// Appended under the lock and never changed or removed; readers index it
// without the lock, since bytes naming a number are made after its key.
class CKeyBook {
 public:
  static CKeyBook& Instance() {
    static CKeyBook book;
    return book;
  }

  // The key's number; false when the book is full.
  bool Number(const TTndString<char>& key, uint32_t& number) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_numbers.find(std::string_view(key));
    if (found != m_numbers.end()) {
      number = found->second;
      return true;
    }
    if (m_count == kBookKeys) return false;
    m_keys[m_count] = key;
    m_numbers.emplace(std::string_view(m_keys[m_count]), m_count);
    number = m_count++;
    return true;
  }

  const TTndString<char>& Key(uint32_t number) const { return m_keys[number]; }

 private:
  std::mutex m_mutex;
  std::unique_ptr<TTndString<char>[]> m_keys = std::make_unique<TTndString<char>[]>(kBookKeys);
  std::unordered_map<std::string_view, uint32_t> m_numbers;
  uint32_t m_count = 0;
};

bool IsSigned(int32_t type) {
  return type == CTndVariant::TYPE_CHAR || type == CTndVariant::TYPE_INT16 || type == CTndVariant::TYPE_INT32 ||
         type == CTndVariant::TYPE_INT64;
}

bool IsInteger(int32_t type) { return type >= CTndVariant::TYPE_CHAR && type <= CTndVariant::TYPE_UINT64; }

class CWriter {
 public:
  std::vector<uint8_t> bytes;

  void Number(uint64_t value) {
    while (value >= 0x80) {
      bytes.push_back(static_cast<uint8_t>(value | 0x80));
      value >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(value));
  }

  void Raw(const void* data, size_t size) {
    const auto* from = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
  }

  void Text(const TTndString<char>& text) {
    Number(text.size());
    Raw(text.data(), text.size());
  }

  // A booked key as its number times two plus one, another as its length times two.
  void Key(const TTndString<char>& key, size_t entries) {
    uint32_t number = 0;
    if (IsBookable(key, entries) && CKeyBook::Instance().Number(key, number)) {
      Number(uint64_t{number} * 2 + 1);
      return;
    }
    Number(uint64_t{key.size()} * 2);
    Raw(key.data(), key.size());
  }

  void Element(const TndVariantPtr& element) {
    if (element == nullptr) {
      bytes.push_back(kNullElement);
      return;
    }
    Value(*element);
  }

  void Value(const CTndVariant& value) {
    const int32_t type = value.GetType();
    bytes.push_back(static_cast<uint8_t>(type));
    if (IsInteger(type)) {
      const uint64_t bits = value.ToUInt64();
      const int64_t signedBits = static_cast<int64_t>(bits);
      // Zigzag: small negative numbers stay short.
      Number(IsSigned(type) ? (static_cast<uint64_t>(signedBits) << 1) ^ static_cast<uint64_t>(signedBits >> 63)
                            : bits);
      return;
    }
    switch (type) {
      case CTndVariant::TYPE_FLOAT: {
        const float number = value.ToFloat();
        Raw(&number, sizeof(number));
        return;
      }
      case CTndVariant::TYPE_DOUBLE: {
        const double number = value.ToDouble();
        Raw(&number, sizeof(number));
        return;
      }
      case CTndVariant::TYPE_BOOL:
        bytes.push_back(value.ToBool() ? 1 : 0);
        return;
      case CTndVariant::TYPE_STRING:
        Text(value.GetStringRef());
        return;
      case CTndVariant::TYPE_VECTOR:
        Number(value.GetVector().size());
        for (const TndVariantPtr& element : value.GetVector()) Element(element);
        return;
      case CTndVariant::TYPE_MAP:
        Number(value.GetMap().size());
        for (const auto& [key, element] : value.GetMap()) {
          Key(key, value.GetMap().size());
          Element(element);
        }
        return;
      case CTndVariant::TYPE_OPAQUE: {
        const std::uintptr_t opaque = value.GetOpaque();
        Raw(&opaque, sizeof(opaque));
        return;
      }
      case CTndVariant::TYPE_SHARED:
        Element(value.GetShared());
        return;
      default:
        return;
    }
  }
};

// Reads bytes a CWriter made: they are the process's own, never a peer's.
class CReader {
 public:
  explicit CReader(const uint8_t* at) : m_at(at) {}

  uint64_t Number() {
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t byte = *m_at++;
      value |= uint64_t{byte & 0x7fu} << shift;
      if (byte < 0x80) return value;
    }
  }

  template <class T>
  T Raw() {
    T value;
    std::memcpy(&value, m_at, sizeof(value));
    m_at += sizeof(value);
    return value;
  }

  // The key's bytes, booked or in place.
  std::string_view Key() {
    const uint64_t code = Number();
    if (code & 1) return std::string_view(CKeyBook::Instance().Key(static_cast<uint32_t>(code >> 1)));
    const std::string_view key(reinterpret_cast<const char*>(m_at), code >> 1);
    m_at += key.size();
    return key;
  }

  TndVariantPtr Element() {
    const uint8_t type = *m_at++;
    if (type == kNullElement) return nullptr;
    if (type == CTndVariant::TYPE_STRING) {
      const size_t length = Number();
      TndVariantPtr text = TndMakeTextVariant(reinterpret_cast<const char*>(m_at), length);
      m_at += length;
      return text;
    }
    TndVariantPtr element = TndMakeVariant();
    Value(type, *element);
    return element;
  }

  void Value(CTndVariant& out) { Value(*m_at++, out); }

  void Skip() {
    const uint8_t type = *m_at++;
    if (IsInteger(type)) {
      Number();
      return;
    }
    switch (type) {
      case CTndVariant::TYPE_FLOAT:
        m_at += sizeof(float);
        return;
      case CTndVariant::TYPE_DOUBLE:
        m_at += sizeof(double);
        return;
      case CTndVariant::TYPE_BOOL:
        ++m_at;
        return;
      case CTndVariant::TYPE_STRING:
        m_at += Number();
        return;
      case CTndVariant::TYPE_VECTOR:
        for (uint64_t count = Number(); count > 0; --count) Skip();
        return;
      case CTndVariant::TYPE_MAP:
        for (uint64_t count = Number(); count > 0; --count) {
          Key();
          Skip();
        }
        return;
      case CTndVariant::TYPE_OPAQUE:
        m_at += sizeof(std::uintptr_t);
        return;
      case CTndVariant::TYPE_SHARED:
        Skip();
        return;
      default:
        return;
    }
  }

  const uint8_t* At() const { return m_at; }

 private:
  void Value(uint8_t type, CTndVariant& out) {
    if (IsInteger(type)) {
      Integer(type, Number(), out);
      return;
    }
    switch (type) {
      case CTndVariant::TYPE_FLOAT:
        out.SetFloat(Raw<float>());
        return;
      case CTndVariant::TYPE_DOUBLE:
        out.SetDouble(Raw<double>());
        return;
      case CTndVariant::TYPE_BOOL:
        out.SetBool(*m_at++ != 0);
        return;
      case CTndVariant::TYPE_STRING: {
        const size_t length = Number();
        out.SetString(reinterpret_cast<const char*>(m_at), length);
        m_at += length;
        return;
      }
      case CTndVariant::TYPE_VECTOR: {
        out.SetType(CTndVariant::TYPE_VECTOR, true);
        TndVariantVector& elements = *out.GetVectorPtr();
        const uint64_t count = Number();
        elements.reserve(count);
        for (uint64_t i = 0; i < count; ++i) elements.push_back(Element());
        return;
      }
      case CTndVariant::TYPE_MAP: {
        out.SetType(CTndVariant::TYPE_MAP, true);
        TndVariantMap& entries = *out.GetMapPtr();
        const uint64_t count = Number();
        entries.reserve(count);
        for (uint64_t i = 0; i < count; ++i) {
          TTndString<char> key(Key());
          // Packed in the map's order: each entry goes at the end.
          entries.emplace_hint(entries.end(), std::move(key), Element());
        }
        return;
      }
      case CTndVariant::TYPE_OPAQUE:
        out.SetOpaque(Raw<std::uintptr_t>());
        return;
      case CTndVariant::TYPE_SHARED:
        out.SetShared(Element());
        return;
      default:
        out.Clear();
        return;
    }
  }

  static void Integer(uint8_t type, uint64_t code, CTndVariant& out) {
    const uint64_t bits = IsSigned(type) ? (code >> 1) ^ (~(code & 1) + 1) : code;
    switch (type) {
      case CTndVariant::TYPE_CHAR:
        out.SetChar(static_cast<char>(bits));
        return;
      case CTndVariant::TYPE_INT16:
        out.SetInt16(static_cast<int16_t>(bits));
        return;
      case CTndVariant::TYPE_UINT16:
        out.SetUInt16(static_cast<uint16_t>(bits));
        return;
      case CTndVariant::TYPE_INT32:
        out.SetInt32(static_cast<int32_t>(bits));
        return;
      case CTndVariant::TYPE_UINT32:
        out.SetUInt32(static_cast<uint32_t>(bits));
        return;
      case CTndVariant::TYPE_INT64:
        out.SetInt64(static_cast<int64_t>(bits));
        return;
      default:
        out.SetUInt64(bits);
        return;
    }
  }

  const uint8_t* m_at;
};

}  // namespace

CTndPackedVariant::CTndPackedVariant(const CTndVariant& value) {
  CWriter writer;
  writer.Value(value);
  m_size = static_cast<uint32_t>(writer.bytes.size());
  m_bytes = std::make_unique_for_overwrite<uint8_t[]>(m_size);
  std::memcpy(m_bytes.get(), writer.bytes.data(), m_size);
}

CTndVariant CTndPackedVariant::Unpack() const {
  CTndVariant value;
  if (m_bytes == nullptr) return value;
  CReader reader(m_bytes.get());
  reader.Value(value);
  return value;
}

const uint8_t* CTndPackedVariant::FindValue(const char* key) const {
  if (m_bytes == nullptr || m_bytes[0] != CTndVariant::TYPE_MAP) return nullptr;
  const std::string_view wanted(key == nullptr ? "" : key);
  CReader reader(m_bytes.get() + 1);
  for (uint64_t count = reader.Number(); count > 0; --count) {
    if (reader.Key() == wanted) return reader.At();
    reader.Skip();
  }
  return nullptr;
}

bool CTndPackedVariant::FindMember(const char* key, CTndVariant& out) const {
  const uint8_t* value = FindValue(key);
  if (value == nullptr) return false;
  CTndVariant found;
  CReader(value).Value(found);
  out = std::move(found);
  return true;
}

bool CTndPackedVariant::HasMember(const char* key) const { return FindValue(key) != nullptr; }

}  // namespace tndpokerlib
