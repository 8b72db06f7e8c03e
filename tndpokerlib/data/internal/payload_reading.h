#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "foundation/variant.h"

// Lenient reading of server payloads for the lobby tables: absent members and
// elements read as the shared empty variant, texts of other kinds as empty.
namespace tndpokerlib::payload {

inline const CTndVariant& Member(const CTndVariant& object, const char* key) {
  CTndVariant* element = nullptr;
  if (object.GetType() != CTndVariant::TYPE_MAP || !object.TryGet(key, &element) || element == nullptr)
    return TndEmptyVariant();
  return *element;
}

inline const CTndVariant& Element(const CTndVariant& array, size_t index) {
  if (array.GetType() != CTndVariant::TYPE_VECTOR) return TndEmptyVariant();
  const TndVariantVector& elements = array.GetVector();
  if (index >= elements.size() || elements[index] == nullptr) return TndEmptyVariant();
  return *elements[index];
}

// The member under the key, as the account tables read it: nullptr when the
// object is no map or lacks the key.
inline const CTndVariant* MemberPointer(const CTndVariant& object, const char* key) {
  CTndVariant* element = nullptr;
  if (object.GetType() != CTndVariant::TYPE_MAP || !object.TryGet(key, &element)) return nullptr;
  return element;
}

// The text a member pointer holds; empty for nullptr or a value of another kind.
inline TTndString<char> TextOf(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

inline bool IsMap(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_MAP; }
inline bool IsArray(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_VECTOR; }

inline const TTndString<char>& Text(const CTndVariant& value) {
  static const TTndString<char> empty;
  return value.GetType() == CTndVariant::TYPE_STRING ? value.GetStringRef() : empty;
}

// The elements of an array; an empty list for any other kind.
inline const TndVariantVector& Elements(const CTndVariant& value) {
  static const TndVariantVector empty;
  return IsArray(value) ? value.GetVector() : empty;
}

// The texts of an array's elements, in order; elements that are no text read as empty.
inline std::vector<TTndString<char>> Texts(const CTndVariant& array) {
  std::vector<TTndString<char>> texts;
  for (const TndVariantPtr& element : Elements(array)) texts.push_back(element ? Text(*element) : TTndString<char>());
  return texts;
}

// A value the number conversions read without throwing: a number, a truth value or a text.
inline bool IsReadableNumber(const CTndVariant& value) {
  return value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL || value.GetType() == CTndVariant::TYPE_STRING;
}

// ToUInt32 without its exceptions: `fallback` for text that is not a number.
inline uint32_t UInt32(const CTndVariant& value, uint32_t fallback = 0) {
  try {
    return value.ToUInt32();
  } catch (const std::exception&) {
    return fallback;
  }
}

// ToUInt32 that answers false, `out` untouched, for text that is not a number.
inline bool TryUInt32(const CTndVariant& value, uint32_t& out) {
  try {
    out = value.ToUInt32();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

inline bool ArrayHoldsText(const CTndVariant& array, const TTndString<char>& text) {
  for (const TndVariantPtr& element : Elements(array))
    if (element != nullptr && element->GetType() == CTndVariant::TYPE_STRING && element->GetStringRef() == text)
      return true;
  return false;
}

inline void Erase(CTndVariant& object, const char* key) {
  if (TndVariantMap* entries = object.GetMapPtr(); entries != nullptr && IsMap(object))
    entries->erase(TTndString<char>(key));
}

// The status code of a ticket's status text: "active" 0, "inplay" 1,
// "cleared" 2, "expired" 3, "used" 4, anything else 5.
inline int32_t TicketStatusCode(const TTndString<char>& status) {
  static const char* const kStatuses[] = {"active", "inplay", "cleared", "expired", "used"};
  for (int32_t code = 0; code < 5; ++code)
    if (status == kStatuses[code]) return code;
  return 5;
}

// The notice of a ticket new to its table: its id, name, amount, creation and expiry.
template <class TTicket>
CTndVariant NewTicketNotice(const TTicket& ticket) {
  CTndVariant notice(TndVariantMap{});
  notice.SetKey("id", ticket.id);
  notice.SetKey("name", ticket.name);
  CTndVariant amount;
  amount.SetInt64(ticket.amount);
  notice.SetKey("amount", amount);
  notice.SetKey("created", ticket.created);
  notice.SetKey("expires", ticket.expires);
  return notice;
}

inline CTndVariant UInt32Value(uint32_t value) {
  CTndVariant variant;
  variant.SetUInt32(value);
  return variant;
}

inline CTndVariant UInt64Value(uint64_t value) {
  CTndVariant variant;
  variant.SetUInt64(value);
  return variant;
}

}  // namespace tndpokerlib::payload
