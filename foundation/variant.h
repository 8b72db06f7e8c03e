#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/pool_allocator.h"
#include "foundation/string.h"
#include "foundation/variant/variant_map.h"

class CTndVariant;

// Containers hold their elements through shared pointers, so copies of a
// vector or map share the elements until one side is deep-copied.
using TndVariantPtr = std::shared_ptr<CTndVariant>;
using TndVariantVector = std::vector<TndVariantPtr>;
// Entries in one sorted array (see CTndVariantMap).
using TndVariantMap = CTndVariantMap;

// The tagged value in which the system carries data: message payloads,
// settings, parsed definitions and JSON documents are one variant or a tree
// of them. A variant holds one value of sixteen types; integers are stored
// widened to 64 bits, strings, vectors and maps are owned objects whose
// elements (for containers) are shared. Not synchronised: one variant is
// changed by one thread at a time.
//   CTndVariant record; record.SetKey("seat", 3); record.SetKey("name", "Ann");
class CTndVariant {
 public:
  // The type codes; they are also the codes of the binary form.
  enum EType : int32_t {
    TYPE_EMPTY = 0,
    TYPE_CHAR = 1,
    TYPE_INT16 = 2,
    TYPE_UINT16 = 3,
    TYPE_INT32 = 4,
    TYPE_UINT32 = 5,
    TYPE_INT64 = 6,
    TYPE_UINT64 = 7,
    TYPE_FLOAT = 8,
    TYPE_DOUBLE = 9,
    TYPE_BOOL = 10,
    TYPE_STRING = 11,
    TYPE_VECTOR = 12,
    TYPE_MAP = 13,
    // A pointer-sized value (such as a window handle) only its sender and
    // receiver interpret; never dereferenced, freed or serialised.
    TYPE_OPAQUE = 14,
    // Another variant carried by reference through the shared slot.
    TYPE_SHARED = 15,
  };

  CTndVariant() = default;
  CTndVariant(int32_t value);
  CTndVariant(bool value);
  // A null pointer gives the empty string.
  CTndVariant(const char* text);
  CTndVariant(const TTndString<char>& text);
  // A map holding the same element pointers as `entries`.
  CTndVariant(const TndVariantMap& entries);
  CTndVariant(const CTndVariant& source);
  CTndVariant(CTndVariant&& source) noexcept;
  ~CTndVariant();

  CTndVariant& operator=(const CTndVariant& source) { return CopyFrom(source); }
  CTndVariant& operator=(CTndVariant&& source) noexcept { return MoveFrom(source); }

  // Takes the source's type without force (a receiver of that type keeps its
  // string or container object), then its value; containers share elements.
  CTndVariant& CopyFrom(const CTndVariant& source);
  // Takes over the source's payload and type; the source is left empty.
  CTndVariant& MoveFrom(CTndVariant& source) noexcept;
  // As CopyFrom, except that vectors and maps get new elements, each a deep
  // copy; only what type-15 values reference stays shared. Safe with itself.
  CTndVariant& DeepCopyFrom(const CTndVariant& source);
  // Becomes a vector of deep copies of [first, last); the range may come from
  // this variant's own vector.
  CTndVariant& SetVectorDeep(TndVariantVector::const_iterator first, TndVariantVector::const_iterator last);

  // Frees an owned string or container, drops a type-15 reference, type 0.
  void Clear() noexcept;
  // With `force`, or when the type differs: clear, then an empty string,
  // vector or map for 11, 12, 13 and a zero payload otherwise. A code outside
  // 0..15 leaves the variant empty. Without `force` the same type keeps its value.
  void SetType(int32_t type, bool force = false);
  int32_t GetType() const { return m_type; }

  // Typed setters: a variant of another type is cleared first, one of the
  // same type is overwritten in place.
  CTndVariant& SetChar(char value);
  CTndVariant& SetInt16(int16_t value);
  CTndVariant& SetUInt16(uint16_t value);
  CTndVariant& SetInt32(int32_t value);
  CTndVariant& SetUInt32(uint32_t value);
  CTndVariant& SetInt64(int64_t value);
  CTndVariant& SetUInt64(uint64_t value);
  CTndVariant& SetFloat(float value);
  CTndVariant& SetDouble(double value);
  CTndVariant& SetBool(bool value);
  CTndVariant& SetString(const TTndString<char>& value);
  // The `length` bytes at `text`, which may hold zero bytes.
  CTndVariant& SetString(const char* text, size_t length);
  CTndVariant& SetVector(const TndVariantVector& elements);
  CTndVariant& SetMap(const TndVariantMap& entries);
  CTndVariant& SetOpaque(std::uintptr_t value);
  // Type 15 referencing `target` (which may be null).
  CTndVariant& SetShared(TndVariantPtr target);

  // Map setters. The key is a C string, a null key the empty key. A variant
  // that is not a map (an empty one included) first becomes an empty map. An
  // existing key gets a new element, so holders of the old one keep the old
  // value. Always true.
  bool SetKey(const char* key, int32_t value);
  bool SetKey(const char* key, uint32_t value);
  bool SetKey(const char* key, uint64_t value);
  bool SetKey(const char* key, float value);
  bool SetKey(const char* key, bool value);
  // A null text gives the empty string.
  bool SetKey(const char* key, const char* value);
  bool SetKey(const char* key, const TTndString<char>& value);
  bool SetKey(const char* key, const CTndVariant& value);
  // The element takes the value over; `value` is left empty.
  bool SetKey(const char* key, CTndVariant&& value);
  template <class TValue>
  bool SetMember(const char* key, TValue&& value) {
    return SetKey(key, std::forward<TValue>(value));
  }
  // Stores `element` itself (not null) under the key, shared with the caller.
  bool SetKeyShared(const char* key, TndVariantPtr element);
  // The element under the key; an absent key gets a new empty element, and a
  // variant that is not a map first becomes an empty map.
  CTndVariant* GetOrAdd(const char* key);
  // True only for a map holding the key.
  bool HasKey(const TTndString<char>& key) const;
  bool HasKey(const char* key) const;
  // For a map holding the key, *element points at the stored element (changing
  // it changes it for every holder); otherwise false and *element untouched.
  bool TryGet(const TTndString<char>& key, CTndVariant** element) const;
  bool TryGetShared(const TTndString<char>& key, TndVariantPtr& element) const;

  // Vector append: a variant that is not a vector (an empty one included)
  // first becomes an empty vector.
  void PushBack(int32_t value);
  void PushBack(int64_t value);
  void PushBack(uint64_t value);
  // A null text gives the empty string.
  void PushBack(const char* value);
  void PushBack(const TTndString<char>& value);
  void PushBack(const CTndVariant& value);
  // The new element takes the value over; `value` is left empty.
  void PushBack(CTndVariant&& value);
  // Elements of a vector or entries of a map; 0 for every other type.
  size_t Count() const;

  // The held container, or a shared empty one for other types (only read it).
  const TndVariantVector& GetVector() const;
  const TndVariantMap& GetMap() const;
  // The held string or container for changing in place, or null for other types.
  TTndString<char>* GetStringPtr();
  TndVariantVector* GetVectorPtr();
  TndVariantMap* GetMapPtr();
  // The type-14 value, or 0 for other types.
  std::uintptr_t GetOpaque() const;
  // What a type-15 variant references; empty for other types.
  const TndVariantPtr& GetShared() const;

  // Conversions never change the variant and never throw, except ToUInt32 of
  // a string: std::invalid_argument ("invalid stoul argument") without digits,
  // std::out_of_range ("stoul argument out of range") beyond 32 bits.
  // Floating values become integers truncated, NaN as 0, clamped to the range.
  bool ToBool() const;
  int16_t ToInt16() const;
  int32_t ToInt32() const;
  int64_t ToInt64() const;
  uint32_t ToUInt32() const;
  uint64_t ToUInt64() const;
  float ToFloat() const;
  double ToDouble() const;
  TTndString<char> ToString() const;
  // The held string, or the shared empty string for other types.
  const TTndString<char>& GetStringRef() const;

  // Value equality: integer types compare across types by 64-bit payload,
  // floats and doubles within an absolute 2^-23, containers element-wise;
  // type 15 never equals anything.
  bool Equals(const CTndVariant& other) const;
  // Types 1 to 9: the character, every integer, float and double.
  bool IsNumber() const;

  // Appends the binary form (little-endian, header 01 01, int32 type, payload)
  // to `out`. Map entries with the empty key are left out. Always true.
  bool WriteBinary(std::vector<uint8_t>& out) const;
  // Replaces the file (virtual prefixes allowed) by the binary form, atomically:
  // true only when every byte was written and the new file took the old one's
  // place; on failure the old file is untouched.
  bool Serialize(const TTndString<char>& path) const;
  // Reads one binary variant from the stream's position into this variant
  // (give it an empty one). A wrong header leaves it as it was; a value that
  // runs past the end of the data (or nests deeper than 512 levels) leaves it
  // empty and fails the stream: a cut value never reads as a shortened one.
  // Never throws; lengths are bounded by the bytes left, elements by the size
  // of the data. A stream other
  // than TndIMemoryStream is read to its end first and, when it can seek, put
  // back just after the variant.
  CTndVariant& ReadBinary(std::istream& in);
  // Reads the whole file and decodes it; a missing, empty or unreadable file
  // leaves the variant as it was, a cut one leaves it empty.
  CTndVariant& Deserialize(const TTndString<char>& path);

 private:
  void AppendElement(TndVariantPtr element);
  // Clears a variant of another type and makes it an empty container.
  void BecomeContainer(int32_t type);
  // Whether a child this variant alone holds is a container itself.
  bool HoldsNestedContainers() const noexcept;
  // Moves every child out of the container (or the shared target) into
  // `pending`.
  void MoveOutChildren(std::vector<TndVariantPtr>& pending);
  // Releases the children of a deep tree in a loop instead of by recursion,
  // so that no depth of nesting can overflow the stack.
  void ReleaseNestedIteratively() noexcept;
  TTndString<char> IntegerText() const;
  double FloatingValue() const;
  // A new string object for this variant: in its text slot when that is free.
  template <class... TArgs>
  TTndString<char>* NewText(TArgs&&... args);
  TTndString<char>* TextSlot() noexcept;

  friend TndVariantPtr TndMakeTextVariant(const char* text, size_t length);

  // Whether the element block that holds this variant has room for its string
  // object right after it (see TndMakeTextVariant), and whether that room
  // holds the string now.
  enum ETextSlot : uint8_t { SLOT_NONE = 0, SLOT_FREE = 1, SLOT_IN_USE = 2 };

  union {
    // Integers (widened to 64 bits), the character and bool byte, the float's
    // bits (low 4 bytes), the double's bits and the opaque value.
    uint64_t m_bits = 0;
    TTndString<char>* m_text;
    TndVariantVector* m_vector;
    TndVariantMap* m_map;
    // Owned like the containers, so that the variant stays two words: trees
    // hold one per element and few elements are references.
    TndVariantPtr* m_sharedTarget;
  };
  int32_t m_type = TYPE_EMPTY;
  // Belongs to the storage, not to the value: never copied or moved.
  ETextSlot m_textSlot = SLOT_NONE;
};

// A new container element constructed from `args`: one pooled block holds the
// reference counts and the variant together.
template <class... TArgs>
TndVariantPtr TndMakeVariant(TArgs&&... args) {
  return std::allocate_shared<CTndVariant>(TTndPoolAllocator<CTndVariant>(), std::forward<TArgs>(args)...);
}

// A new string element holding the `length` bytes at `text`: one pooled block
// holds the reference counts, the variant and its string object together,
// since parsed trees hold many short strings.
TndVariantPtr TndMakeTextVariant(const char* text, size_t length);

// Whether `a` equals `b` by a.Equals(b).
bool TndVariantEquals(const CTndVariant& a, const CTndVariant& b);

// The process-wide empty variant and empty vector that accessors finding
// nothing return; they are only read.
const CTndVariant& TndEmptyVariant();
const TndVariantVector& TndEmptyVariantVector();
