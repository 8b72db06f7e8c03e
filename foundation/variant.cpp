#include "foundation/variant.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "foundation/classic_locale.h"
#include "foundation/numeric_cast.h"

namespace {

// 2^-23: the absolute tolerance of float and double equality.
constexpr double kFloatingTolerance = 1.1920928955078125e-07;

bool IsIntegerType(int32_t type) { return type >= CTndVariant::TYPE_CHAR && type <= CTndVariant::TYPE_UINT64; }

bool IsSignedIntegerType(int32_t type) {
  return type == CTndVariant::TYPE_INT16 || type == CTndVariant::TYPE_INT32 || type == CTndVariant::TYPE_INT64;
}

bool IsClassicSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The leading decimal number of a text as the C library's integer parsers
// read it: white space, an optional sign, then the longest run of digits.
struct SDecimalPrefix {
  bool hasDigits = false;
  bool negative = false;
  bool overflow = false;
  uint64_t magnitude = 0;
};

SDecimalPrefix ScanDecimalPrefix(const TTndString<char>& text) {
  SDecimalPrefix prefix;
  const char* cursor = text.c_str();
  while (IsClassicSpace(*cursor)) ++cursor;
  if (*cursor == '+' || *cursor == '-') prefix.negative = *cursor++ == '-';
  for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
    prefix.hasDigits = true;
    const uint64_t digit = static_cast<uint64_t>(*cursor - '0');
    if (prefix.magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
      prefix.overflow = true;
    } else if (!prefix.overflow) {
      prefix.magnitude = prefix.magnitude * 10 + digit;
    }
  }
  return prefix;
}

// strtoll: saturates at the ends of the range.
int64_t SignedFromText(const TTndString<char>& text) {
  const SDecimalPrefix prefix = ScanDecimalPrefix(text);
  const uint64_t highest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (!prefix.negative) {
    if (prefix.overflow || prefix.magnitude > highest) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(prefix.magnitude);
  }
  if (prefix.overflow || prefix.magnitude > highest + 1) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(0 - prefix.magnitude);
}

// strtoull: saturates, and a negative number wraps.
uint64_t UnsignedFromText(const TTndString<char>& text) {
  const SDecimalPrefix prefix = ScanDecimalPrefix(text);
  if (prefix.overflow) return std::numeric_limits<uint64_t>::max();
  return prefix.negative ? 0 - prefix.magnitude : prefix.magnitude;
}

// std::stoul with a 32-bit unsigned long.
uint32_t UInt32FromText(const TTndString<char>& text) {
  const SDecimalPrefix prefix = ScanDecimalPrefix(text);
  if (!prefix.hasDigits) throw std::invalid_argument("invalid stoul argument");
  if (prefix.overflow || prefix.magnitude > std::numeric_limits<uint32_t>::max()) {
    throw std::out_of_range("stoul argument out of range");
  }
  const uint32_t magnitude = static_cast<uint32_t>(prefix.magnitude);
  return prefix.negative ? 0u - magnitude : magnitude;
}

template <class TNumber>
TTndString<char> DecimalText(TNumber value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return TTndString<char>(buffer, result.ptr);
}

// Fixed notation as a stream in the classic locale prints it.
TTndString<char> FixedText(double value, int digitsAfterPoint) {
  // The largest double has 309 digits before the point.
  char buffer[384];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digitsAfterPoint);
  return TTndString<char>(buffer, result.ptr);
}

// The owned string and containers come from the node pool, as the elements do.
template <class T, class... TArgs>
T* NewOwned(TArgs&&... args) {
  TTndPoolAllocator<T> allocator;
  T* object = allocator.allocate(1);
  try {
    return new (object) T(std::forward<TArgs>(args)...);
  } catch (...) {
    allocator.deallocate(object, 1);
    throw;
  }
}

// How many containers deep a release goes by recursion before the rest of the
// tree is released in a loop: recursion needs no memory of its own, so that
// freeing an ordinary tree never allocates, while no depth of nesting can
// take more stack than this many levels.
constexpr int kRecursiveReleaseLevels = 32;
thread_local int t_releaseLevel = 0;

bool IsContainerType(int32_t type) {
  return type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP || type == CTndVariant::TYPE_SHARED;
}

template <class T>
void DeleteOwned(T* object) noexcept {
  object->~T();
  TTndPoolAllocator<T>().deallocate(object, 1);
}

uint64_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

float BitsFloat(uint64_t bits) { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }

// Element by element, the receiver's element as receiver.
bool VectorsEqual(const TndVariantVector& receiver, const TndVariantVector& other) {
  if (receiver.size() != other.size()) return false;
  for (size_t i = 0; i < receiver.size(); ++i) {
    if (!receiver[i]->Equals(*other[i])) return false;
  }
  return true;
}

// Every key of the receiver is in the other map, whose element is the receiver
// of the comparison.
bool MapsEqual(const TndVariantMap& receiver, const TndVariantMap& other) {
  if (receiver.size() != other.size()) return false;
  for (const auto& [key, value] : receiver) {
    const auto found = other.find(key);
    if (found == other.end() || !found->second->Equals(*value)) return false;
  }
  return true;
}

TndVariantVector DeepCopyOf(TndVariantVector::const_iterator first, TndVariantVector::const_iterator last) {
  TndVariantVector copy;
  copy.reserve(static_cast<size_t>(last - first));
  for (; first != last; ++first) {
    auto element = TndMakeVariant();
    element->DeepCopyFrom(**first);
    copy.push_back(std::move(element));
  }
  return copy;
}

TndVariantMap DeepCopyOf(const TndVariantMap& entries) {
  TndVariantMap copy;
  for (const auto& [key, value] : entries) {
    auto element = TndMakeVariant();
    element->DeepCopyFrom(*value);
    copy.emplace_hint(copy.end(), key, std::move(element));
  }
  return copy;
}

}  // namespace

CTndVariant::CTndVariant(int32_t value) { SetInt32(value); }

CTndVariant::CTndVariant(bool value) { SetBool(value); }

CTndVariant::CTndVariant(const char* text) { SetString(TTndString<char>(text)); }

CTndVariant::CTndVariant(const TTndString<char>& text) { SetString(text); }

CTndVariant::CTndVariant(const TndVariantMap& entries) { SetMap(entries); }

CTndVariant::CTndVariant(const CTndVariant& source) { CopyFrom(source); }

CTndVariant::CTndVariant(CTndVariant&& source) noexcept { MoveFrom(source); }

CTndVariant::~CTndVariant() { Clear(); }

CTndVariant& CTndVariant::CopyFrom(const CTndVariant& source) {
  if (&source == this) return *this;
  // Each branch takes what it needs from the source before clearing, since
  // the source may be an element of this variant's own container.
  switch (source.m_type) {
    case TYPE_STRING:
      return SetString(*source.m_text);
    case TYPE_VECTOR:
      return SetVector(*source.m_vector);
    case TYPE_MAP:
      return SetMap(*source.m_map);
    case TYPE_SHARED:
      return SetShared(*source.m_sharedTarget);
    default: {
      const uint64_t bits = source.m_bits;
      const int32_t type = source.m_type;
      SetType(type);
      m_bits = bits;
      return *this;
    }
  }
}

CTndVariant& CTndVariant::MoveFrom(CTndVariant& source) noexcept {
  if (&source == this) return *this;
  if (source.m_type == TYPE_STRING && source.m_textSlot == SLOT_IN_USE) {
    // The string lives in the source's block: its bytes move, not the object.
    TTndString<char> text(std::move(*source.m_text));
    source.Clear();
    Clear();
    m_text = NewText(std::move(text));
    m_type = TYPE_STRING;
    return *this;
  }
  // Detached first, so that clearing this variant cannot free what moves.
  const uint64_t bits = source.m_bits;
  const int32_t type = source.m_type;
  source.m_bits = 0;
  source.m_type = TYPE_EMPTY;
  Clear();
  m_bits = bits;
  m_type = type;
  return *this;
}

CTndVariant& CTndVariant::DeepCopyFrom(const CTndVariant& source) {
  if (source.m_type == TYPE_VECTOR) {
    TndVariantVector copy = DeepCopyOf(source.m_vector->begin(), source.m_vector->end());
    Clear();
    m_vector = NewOwned<TndVariantVector>(std::move(copy));
    m_type = TYPE_VECTOR;
    return *this;
  }
  if (source.m_type == TYPE_MAP) {
    TndVariantMap copy = DeepCopyOf(*source.m_map);
    Clear();
    m_map = NewOwned<TndVariantMap>(std::move(copy));
    m_type = TYPE_MAP;
    return *this;
  }
  return CopyFrom(source);
}

CTndVariant& CTndVariant::SetVectorDeep(TndVariantVector::const_iterator first, TndVariantVector::const_iterator last) {
  TndVariantVector copy = DeepCopyOf(first, last);
  Clear();
  m_vector = NewOwned<TndVariantVector>(std::move(copy));
  m_type = TYPE_VECTOR;
  return *this;
}

bool CTndVariant::HoldsNestedContainers() const noexcept {
  auto nested = [](const TndVariantPtr& child) {
    return child && child.use_count() == 1 &&
           (child->m_type == TYPE_VECTOR || child->m_type == TYPE_MAP || child->m_type == TYPE_SHARED);
  };
  switch (m_type) {
    case TYPE_VECTOR:
      return std::any_of(m_vector->begin(), m_vector->end(), nested);
    case TYPE_MAP:
      return std::any_of(m_map->begin(), m_map->end(), [&nested](const auto& entry) { return nested(entry.second); });
    case TYPE_SHARED:
      return nested(*m_sharedTarget);
    default:
      return false;
  }
}

void CTndVariant::MoveOutChildren(std::vector<TndVariantPtr>& pending) {
  switch (m_type) {
    case TYPE_VECTOR:
      for (TndVariantPtr& child : *m_vector)
        if (child) pending.push_back(std::move(child));
      break;
    case TYPE_MAP:
      for (auto& entry : *m_map)
        if (entry.second) pending.push_back(std::move(entry.second));
      break;
    case TYPE_SHARED:
      if (*m_sharedTarget) pending.push_back(std::move(*m_sharedTarget));
      break;
    default:
      break;
  }
}

void CTndVariant::ReleaseNestedIteratively() noexcept {
  try {
    std::vector<TndVariantPtr> pending;
    MoveOutChildren(pending);
    while (!pending.empty()) {
      TndVariantPtr child = std::move(pending.back());
      pending.pop_back();
      // A child held elsewhere too keeps its children; the last holder
      // releases them.
      if (child.use_count() == 1) child->MoveOutChildren(pending);
    }
  } catch (const std::bad_alloc&) {
    // Without room for the list, what is left goes the recursive way.
  }
}

void CTndVariant::Clear() noexcept {
  const bool container = IsContainerType(m_type);
  if (container && t_releaseLevel >= kRecursiveReleaseLevels && HoldsNestedContainers()) ReleaseNestedIteratively();
  if (container) ++t_releaseLevel;
  switch (m_type) {
    case TYPE_STRING:
      if (m_textSlot == SLOT_IN_USE) {
        m_text->~TTndString();
        m_textSlot = SLOT_FREE;
      } else {
        DeleteOwned(m_text);
      }
      break;
    case TYPE_VECTOR:
      DeleteOwned(m_vector);
      break;
    case TYPE_MAP:
      DeleteOwned(m_map);
      break;
    case TYPE_SHARED:
      DeleteOwned(m_sharedTarget);
      break;
    default:
      break;
  }
  if (container) --t_releaseLevel;
  m_bits = 0;
  m_type = TYPE_EMPTY;
}

void CTndVariant::SetType(int32_t type, bool force) {
  if (type < TYPE_EMPTY || type > TYPE_SHARED) {
    Clear();
    return;
  }
  if (!force && type == m_type) return;
  Clear();
  if (type == TYPE_STRING) m_text = NewText();
  if (type == TYPE_VECTOR) m_vector = NewOwned<TndVariantVector>();
  if (type == TYPE_MAP) m_map = NewOwned<TndVariantMap>();
  if (type == TYPE_SHARED) m_sharedTarget = NewOwned<TndVariantPtr>();
  m_type = type;
}

CTndVariant& CTndVariant::SetChar(char value) {
  SetType(TYPE_CHAR);
  m_bits = static_cast<unsigned char>(value);
  return *this;
}

CTndVariant& CTndVariant::SetInt16(int16_t value) {
  SetType(TYPE_INT16);
  m_bits = static_cast<uint64_t>(static_cast<int64_t>(value));
  return *this;
}

CTndVariant& CTndVariant::SetUInt16(uint16_t value) {
  SetType(TYPE_UINT16);
  m_bits = value;
  return *this;
}

CTndVariant& CTndVariant::SetInt32(int32_t value) {
  SetType(TYPE_INT32);
  m_bits = static_cast<uint64_t>(static_cast<int64_t>(value));
  return *this;
}

CTndVariant& CTndVariant::SetUInt32(uint32_t value) {
  SetType(TYPE_UINT32);
  m_bits = value;
  return *this;
}

CTndVariant& CTndVariant::SetInt64(int64_t value) {
  SetType(TYPE_INT64);
  m_bits = static_cast<uint64_t>(value);
  return *this;
}

CTndVariant& CTndVariant::SetUInt64(uint64_t value) {
  SetType(TYPE_UINT64);
  m_bits = value;
  return *this;
}

CTndVariant& CTndVariant::SetFloat(float value) {
  SetType(TYPE_FLOAT);
  m_bits = FloatBits(value);
  return *this;
}

CTndVariant& CTndVariant::SetDouble(double value) {
  SetType(TYPE_DOUBLE);
  m_bits = std::bit_cast<uint64_t>(value);
  return *this;
}

CTndVariant& CTndVariant::SetBool(bool value) {
  SetType(TYPE_BOOL);
  m_bits = value ? 1 : 0;
  return *this;
}

CTndVariant& CTndVariant::SetString(const TTndString<char>& value) { return SetString(value.data(), value.size()); }

CTndVariant& CTndVariant::SetString(const char* text, size_t length) {
  if (m_type == TYPE_STRING) {
    m_text->assign(text, length);
    return *this;
  }
  // Made before clearing: `text` may lie inside this variant's own container.
  // A variant of another type never holds its slot, so Clear leaves it.
  auto* owned = NewText(text, length);
  Clear();
  m_text = owned;
  m_type = TYPE_STRING;
  return *this;
}

TTndString<char>* CTndVariant::TextSlot() noexcept {
  // The slot follows the variant in its element block.
  return std::launder(reinterpret_cast<TTndString<char>*>(reinterpret_cast<std::byte*>(this) + sizeof(CTndVariant)));
}

template <class... TArgs>
TTndString<char>* CTndVariant::NewText(TArgs&&... args) {
  if (m_textSlot != SLOT_FREE) return NewOwned<TTndString<char>>(std::forward<TArgs>(args)...);
  TTndString<char>* text = new (TextSlot()) TTndString<char>(std::forward<TArgs>(args)...);
  m_textSlot = SLOT_IN_USE;
  return text;
}

namespace {

// An element block with room for the string object of its variant. The
// constructor is written out so that a new block is not zeroed first.
struct STextElement {
  STextElement() {}

  CTndVariant variant;
  alignas(TTndString<char>) std::byte text[sizeof(TTndString<char>)];
};

static_assert(offsetof(STextElement, text) == sizeof(CTndVariant));

}  // namespace

TndVariantPtr TndMakeTextVariant(const char* text, size_t length) {
  auto block = std::allocate_shared<STextElement>(TTndPoolAllocator<STextElement>());
  CTndVariant& variant = block->variant;
  // The variant is new and empty: its string goes straight into the slot.
  variant.m_text = new (variant.TextSlot()) TTndString<char>(text, length);
  variant.m_type = CTndVariant::TYPE_STRING;
  variant.m_textSlot = CTndVariant::SLOT_IN_USE;
  return TndVariantPtr(std::move(block), &variant);
}

CTndVariant& CTndVariant::SetVector(const TndVariantVector& elements) {
  TndVariantVector copy(elements);
  if (m_type == TYPE_VECTOR) {
    // The old elements are released only after the copy, when `copy` goes.
    m_vector->swap(copy);
    return *this;
  }
  auto* vector = NewOwned<TndVariantVector>(std::move(copy));
  Clear();
  m_vector = vector;
  m_type = TYPE_VECTOR;
  return *this;
}

CTndVariant& CTndVariant::SetMap(const TndVariantMap& entries) {
  TndVariantMap copy(entries);
  if (m_type == TYPE_MAP) {
    m_map->swap(copy);
    return *this;
  }
  auto* map = NewOwned<TndVariantMap>(std::move(copy));
  Clear();
  m_map = map;
  m_type = TYPE_MAP;
  return *this;
}

CTndVariant& CTndVariant::SetOpaque(std::uintptr_t value) {
  SetType(TYPE_OPAQUE);
  m_bits = value;
  return *this;
}

CTndVariant& CTndVariant::SetShared(TndVariantPtr target) {
  Clear();
  m_sharedTarget = NewOwned<TndVariantPtr>(std::move(target));
  m_type = TYPE_SHARED;
  return *this;
}

const TndVariantPtr& CTndVariant::GetShared() const {
  static const TndVariantPtr kNone;
  return m_type == TYPE_SHARED ? *m_sharedTarget : kNone;
}

bool CTndVariant::SetKey(const char* key, int32_t value) { return SetKeyShared(key, TndMakeVariant(value)); }

bool CTndVariant::SetKey(const char* key, uint32_t value) {
  auto element = TndMakeVariant();
  element->SetUInt32(value);
  return SetKeyShared(key, std::move(element));
}

bool CTndVariant::SetKey(const char* key, uint64_t value) {
  auto element = TndMakeVariant();
  element->SetUInt64(value);
  return SetKeyShared(key, std::move(element));
}

bool CTndVariant::SetKey(const char* key, float value) {
  auto element = TndMakeVariant();
  element->SetFloat(value);
  return SetKeyShared(key, std::move(element));
}

bool CTndVariant::SetKey(const char* key, bool value) { return SetKeyShared(key, TndMakeVariant(value)); }

bool CTndVariant::SetKey(const char* key, const char* value) { return SetKeyShared(key, TndMakeVariant(value)); }

bool CTndVariant::SetKey(const char* key, const TTndString<char>& value) {
  return SetKeyShared(key, TndMakeVariant(value));
}

bool CTndVariant::SetKey(const char* key, const CTndVariant& value) { return SetKeyShared(key, TndMakeVariant(value)); }

bool CTndVariant::SetKey(const char* key, CTndVariant&& value) {
  return SetKeyShared(key, TndMakeVariant(std::move(value)));
}

bool CTndVariant::SetKeyShared(const char* key, TndVariantPtr element) {
  // Containers never hold a null element.
  if (!element) element = TndMakeVariant();
  BecomeContainer(TYPE_MAP);
  m_map->insert_or_assign(TTndString<char>(key), std::move(element));
  return true;
}

CTndVariant* CTndVariant::GetOrAdd(const char* key) {
  BecomeContainer(TYPE_MAP);
  TndVariantPtr& element = (*m_map)[TTndString<char>(key)];
  if (!element) element = TndMakeVariant();
  return element.get();
}

bool CTndVariant::HasKey(const TTndString<char>& key) const {
  return m_type == TYPE_MAP && m_map->find(key) != m_map->end();
}

bool CTndVariant::HasKey(const char* key) const { return m_type == TYPE_MAP && HasKey(TTndString<char>(key)); }

bool CTndVariant::TryGet(const TTndString<char>& key, CTndVariant** element) const {
  if (m_type != TYPE_MAP) return false;
  const auto found = m_map->find(key);
  if (found == m_map->end()) return false;
  if (element) *element = found->second.get();
  return true;
}

bool CTndVariant::TryGetShared(const TTndString<char>& key, TndVariantPtr& element) const {
  if (m_type != TYPE_MAP) return false;
  const auto found = m_map->find(key);
  if (found == m_map->end()) return false;
  element = found->second;
  return true;
}

void CTndVariant::PushBack(int32_t value) { AppendElement(TndMakeVariant(value)); }

void CTndVariant::PushBack(int64_t value) {
  auto element = TndMakeVariant();
  element->SetInt64(value);
  AppendElement(std::move(element));
}

void CTndVariant::PushBack(uint64_t value) {
  auto element = TndMakeVariant();
  element->SetUInt64(value);
  AppendElement(std::move(element));
}

void CTndVariant::PushBack(const char* value) { AppendElement(TndMakeVariant(value)); }

void CTndVariant::PushBack(const TTndString<char>& value) { AppendElement(TndMakeVariant(value)); }

void CTndVariant::PushBack(const CTndVariant& value) { AppendElement(TndMakeVariant(value)); }

void CTndVariant::PushBack(CTndVariant&& value) { AppendElement(TndMakeVariant(std::move(value))); }

size_t CTndVariant::Count() const {
  if (m_type == TYPE_VECTOR) return m_vector->size();
  if (m_type == TYPE_MAP) return m_map->size();
  return 0;
}

const TndVariantVector& CTndVariant::GetVector() const {
  return m_type == TYPE_VECTOR ? *m_vector : TndEmptyVariantVector();
}

const TndVariantMap& CTndVariant::GetMap() const {
  static const TndVariantMap* const empty = new TndVariantMap();
  return m_type == TYPE_MAP ? *m_map : *empty;
}

TTndString<char>* CTndVariant::GetStringPtr() { return m_type == TYPE_STRING ? m_text : nullptr; }

TndVariantVector* CTndVariant::GetVectorPtr() { return m_type == TYPE_VECTOR ? m_vector : nullptr; }

TndVariantMap* CTndVariant::GetMapPtr() { return m_type == TYPE_MAP ? m_map : nullptr; }

std::uintptr_t CTndVariant::GetOpaque() const {
  return m_type == TYPE_OPAQUE ? static_cast<std::uintptr_t>(m_bits) : 0;
}

bool CTndVariant::ToBool() const {
  switch (m_type) {
    case TYPE_FLOAT:
      return BitsFloat(m_bits) != 0.0f;
    case TYPE_DOUBLE:
      return std::bit_cast<double>(m_bits) != 0.0;
    case TYPE_STRING:
      return *m_text != "0" && *m_text != "false";
    default:
      return (IsIntegerType(m_type) || m_type == TYPE_BOOL) && m_bits != 0;
  }
}

int16_t CTndVariant::ToInt16() const { return static_cast<int16_t>(ToInt32()); }

int32_t CTndVariant::ToInt32() const {
  switch (m_type) {
    case TYPE_FLOAT:
    case TYPE_DOUBLE:
      return TndClampToInteger<int32_t>(FloatingValue());
    case TYPE_STRING:
      return static_cast<int32_t>(SignedFromText(*m_text));
    default:
      return static_cast<int32_t>(ToInt64());
  }
}

int64_t CTndVariant::ToInt64() const {
  switch (m_type) {
    case TYPE_FLOAT:
    case TYPE_DOUBLE:
      return TndClampToInteger<int64_t>(FloatingValue());
    case TYPE_STRING:
      return SignedFromText(*m_text);
    default:
      return static_cast<int64_t>(ToUInt64());
  }
}

uint32_t CTndVariant::ToUInt32() const {
  switch (m_type) {
    case TYPE_FLOAT:
    case TYPE_DOUBLE:
      return static_cast<uint32_t>(TndClampToInteger<int64_t>(FloatingValue()));
    case TYPE_STRING:
      return UInt32FromText(*m_text);
    default:
      return static_cast<uint32_t>(ToUInt64());
  }
}

uint64_t CTndVariant::ToUInt64() const {
  switch (m_type) {
    case TYPE_FLOAT:
    case TYPE_DOUBLE:
      return TndClampToInteger<uint64_t>(FloatingValue());
    case TYPE_STRING:
      return UnsignedFromText(*m_text);
    default:
      return IsIntegerType(m_type) || m_type == TYPE_BOOL ? m_bits : 0;
  }
}

float CTndVariant::ToFloat() const {
  switch (m_type) {
    case TYPE_FLOAT:
      return BitsFloat(m_bits);
    case TYPE_DOUBLE:
      return static_cast<float>(std::bit_cast<double>(m_bits));
    case TYPE_STRING:
      return strtof_l(m_text->c_str(), nullptr, TndClassicLocale());
    default:
      if (IsSignedIntegerType(m_type)) return static_cast<float>(static_cast<int64_t>(m_bits));
      return static_cast<float>(ToUInt64());
  }
}

double CTndVariant::ToDouble() const {
  switch (m_type) {
    case TYPE_FLOAT:
    case TYPE_DOUBLE:
      return FloatingValue();
    case TYPE_STRING:
      return strtod_l(m_text->c_str(), nullptr, TndClassicLocale());
    default:
      if (IsSignedIntegerType(m_type)) return static_cast<double>(static_cast<int64_t>(m_bits));
      return static_cast<double>(ToUInt64());
  }
}

TTndString<char> CTndVariant::ToString() const {
  switch (m_type) {
    case TYPE_CHAR:
      return TTndString<char>(1, static_cast<char>(m_bits));
    case TYPE_FLOAT:
      return FixedText(FloatingValue(), 7);
    case TYPE_DOUBLE:
      return FixedText(FloatingValue(), 16);
    case TYPE_BOOL:
      return m_bits ? "true" : "false";
    case TYPE_STRING:
      return *m_text;
    default:
      return IsIntegerType(m_type) ? IntegerText() : TTndString<char>();
  }
}

const TTndString<char>& CTndVariant::GetStringRef() const { return m_type == TYPE_STRING ? *m_text : TndEmptyString(); }

bool CTndVariant::Equals(const CTndVariant& other) const {
  if (&other == this) return true;
  if (IsIntegerType(m_type) && IsIntegerType(other.m_type)) {
    if (m_type == TYPE_CHAR) return (m_bits & 0xFF) == (other.m_bits & 0xFF);
    return m_bits == other.m_bits;
  }
  if (m_type != other.m_type) return false;
  switch (m_type) {
    case TYPE_EMPTY:
      return true;
    case TYPE_BOOL:
    case TYPE_OPAQUE:
      return m_bits == other.m_bits;
    case TYPE_FLOAT:
      return std::fabs(BitsFloat(m_bits) - BitsFloat(other.m_bits)) <= static_cast<float>(kFloatingTolerance);
    case TYPE_DOUBLE:
      return std::fabs(FloatingValue() - other.FloatingValue()) <= kFloatingTolerance;
    case TYPE_STRING:
      return *m_text == *other.m_text;
    case TYPE_VECTOR:
      return VectorsEqual(*m_vector, *other.m_vector);
    case TYPE_MAP:
      return MapsEqual(*m_map, *other.m_map);
    default:
      return false;
  }
}

bool CTndVariant::IsNumber() const { return m_type >= TYPE_CHAR && m_type <= TYPE_DOUBLE; }

void CTndVariant::AppendElement(TndVariantPtr element) {
  BecomeContainer(TYPE_VECTOR);
  m_vector->push_back(std::move(element));
}

void CTndVariant::BecomeContainer(int32_t type) {
  if (m_type != type) SetType(type, true);
}

TTndString<char> CTndVariant::IntegerText() const {
  if (IsSignedIntegerType(m_type)) return DecimalText(static_cast<int64_t>(m_bits));
  return DecimalText(m_bits);
}

double CTndVariant::FloatingValue() const {
  if (m_type == TYPE_FLOAT) return BitsFloat(m_bits);
  if (m_type == TYPE_DOUBLE) return std::bit_cast<double>(m_bits);
  return 0.0;
}

bool TndVariantEquals(const CTndVariant& a, const CTndVariant& b) { return a.Equals(b); }

const CTndVariant& TndEmptyVariant() {
  static const CTndVariant* const empty = new CTndVariant();
  return *empty;
}

const TndVariantVector& TndEmptyVariantVector() {
  static const TndVariantVector* const empty = new TndVariantVector();
  return *empty;
}

namespace {

// The index a placeholder name stands for, when it is one of the keys "0" to
// count - 1 (decimal, no leading zeros).
bool ReadPlaceholderIndex(const TTndString<char>& name, uint64_t count, size_t& index) {
  if (name.empty() || name.size() > 19 || (name.size() > 1 && name[0] == '0')) return false;
  uint64_t value = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value >= count) return false;
  index = static_cast<size_t>(value);
  return true;
}

// The names of the placeholders of `pattern`, collected as ReplacePlaceholders
// reads them, so that only those names need a value.
std::vector<TTndString<char>> PlaceholderNames(const char* pattern) {
  std::vector<TTndString<char>> names;
  TTndString<char> name;
  bool inside = false;
  for (const char* cursor = pattern; *cursor; ++cursor) {
    if (*cursor == '{' && !inside) {
      name.clear();
      inside = true;
    } else if (*cursor == '}' && inside) {
      names.push_back(name);
      inside = false;
    } else if (inside) {
      name.push_back(*cursor);
    }
  }
  return names;
}

}  // namespace

template <>
TTndString<char> TTndString<char>::FormatIndexed(const char* pattern, const TndVariantVector& elements) {
  if (!pattern) return TTndString<char>();
  const uint64_t count = TndCountPlaceholders(pattern);
  // The values of "0" to count - 1, limited to the names the pattern uses: a
  // large index must not build a large map.
  TndPlaceholderMap values;
  for (TTndString<char>& name : PlaceholderNames(pattern)) {
    size_t index = 0;
    if (!ReadPlaceholderIndex(name, count, index)) continue;
    const TTndString<char>& text = index < elements.size() ? elements[index]->GetStringRef() : TndEmptyString();
    values.emplace(std::move(name), text);
  }
  return TTndString<char>::ReplacePlaceholders(TTndString<char>(pattern), values);
}
