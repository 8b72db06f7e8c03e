#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

class CTndObject;

// Reading the members of a record: a map variant from the server, a settings
// table or a definition. Every reader is lenient: a record that is no map, an
// absent member or a member of another kind reads as "nothing" (null, the
// shared empty variant, an empty list or the caller's fallback) and never
// throws. Lookups read a shared (type 15) record or member through to what it
// references, so they never hand out a shared value; the kind tests take a
// value as it is. Pure functions over values the caller keeps alive; any thread.
//   const int64_t seats = TndRecord::Int64Member(game, "seats", 9);
//   int32_t level = 0;
//   if (TndRecord::ReadNumberMember(update, "level", level) != TndRecord::ENumberRead::FOUND) return false;
namespace TndRecord {

// The value itself, or what a shared value references.
const CTndVariant& Resolved(const CTndVariant& value);

// The member under the key; null when the record is no map or lacks the key.
const CTndVariant* MemberPointer(const CTndVariant& record, const char* key);
// The same for a record that may itself be null.
const CTndVariant* MemberPointer(const CTndVariant* record, const char* key);
// The same for a command, reply or definition record.
const CTndVariant* MemberPointer(const CTndObject& record, const char* key);
// The member at the end of a path of keys, each step into a record; null when
// a step is missing.
const CTndVariant* MemberPointerAt(const CTndVariant& record, std::initializer_list<const char*> path);
// The member under the key, or the shared empty variant.
const CTndVariant& Member(const CTndVariant& record, const char* key);
// Element `index` of a list, or the shared empty variant past its end or for
// any other kind.
const CTndVariant& Element(const CTndVariant& list, size_t index);

bool IsMap(const CTndVariant& value);
bool IsArray(const CTndVariant& value);
// The held text, or the shared empty text for any other kind.
const TTndString<char>& Text(const CTndVariant& value);
// The text a member pointer holds; empty for null or another kind.
const TTndString<char>& TextOf(const CTndVariant* value);
// The elements of a list; an empty list for any other kind.
const TndVariantVector& Elements(const CTndVariant& value);
// The texts of a list's elements, in order; elements that are no text read as empty.
std::vector<TTndString<char>> Texts(const CTndVariant& list);
// Whether one element of the list is the text.
bool ArrayHoldsText(const CTndVariant& list, const TTndString<char>& text);

// The kinds of value "is it a number" means in this client:
// a number (types 1-9) is CTndVariant::IsNumber; a number or a truth value,
// which the To... conversions read as the value or as 0/1:
bool IsNumberOrBool(const CTndVariant& value);
// a value the To... conversions read meaningfully: a number, a truth value or
// a text (read by its leading digits, a text without any as 0):
bool IsConvertible(const CTndVariant& value);

// The result of a checked number read.
enum class ENumberRead {
  FOUND,
  // No value: a null pointer, an absent member or an empty variant.
  MISSING,
  // A value of another kind, a text that is not wholly a decimal number, NaN.
  NOT_A_NUMBER,
  // A number beyond the range of the asked type.
  OUT_OF_RANGE,
};

// Reads a number into `out`, telling a missing or wrong value apart from a
// real 0: numbers and truth values (0/1) read as they are, a text when it is
// wholly a decimal number ("12", "-3", "2.5e3"; a number sent as a text).
// Floating values read into an integer truncated toward zero. `out` is set
// only on FOUND.
ENumberRead ReadNumber(const CTndVariant* value, int32_t& out);
ENumberRead ReadNumber(const CTndVariant* value, int64_t& out);
ENumberRead ReadNumber(const CTndVariant* value, uint32_t& out);
ENumberRead ReadNumber(const CTndVariant* value, uint64_t& out);
ENumberRead ReadNumber(const CTndVariant* value, double& out);
template <class TNumber>
ENumberRead ReadNumberMember(const CTndVariant& record, const char* key, TNumber& out) {
  return ReadNumber(MemberPointer(record, key), out);
}

// Typed members with defaults: `fallback` for anything ReadNumber does not
// find, so an out-of-range number is never cut to a wrong one.
int32_t Int32Member(const CTndVariant& record, const char* key, int32_t fallback = 0);
int64_t Int64Member(const CTndVariant& record, const char* key, int64_t fallback = 0);
uint32_t UInt32Member(const CTndVariant& record, const char* key, uint32_t fallback = 0);
uint64_t UInt64Member(const CTndVariant& record, const char* key, uint64_t fallback = 0);
double DoubleMember(const CTndVariant& record, const char* key, double fallback = 0.0);
// DoubleMember narrowed, for the engine's float geometry and ratios.
float FloatMember(const CTndVariant& record, const char* key, float fallback = 0.0f);
// A truth value, a number (non-zero is true) or the texts "true", "false"
// and decimal numbers; `fallback` for anything else.
bool BoolMember(const CTndVariant& record, const char* key, bool fallback = false);
// A text member; `fallback` for any other kind.
TTndString<char> TextMember(const CTndVariant& record, const char* key, const TTndString<char>& fallback = {});
// A nested record, or the shared empty variant (a record without members)
// when the member is missing or no map.
const CTndVariant& RecordMember(const CTndVariant& record, const char* key);
// A list member's elements; an empty list when missing or no list.
const TndVariantVector& ListMember(const CTndVariant& record, const char* key);

// ToUInt32 without its exceptions: `fallback` for a text without digits or
// beyond 32 bits; other kinds as ToUInt32 reads them.
uint32_t UInt32(const CTndVariant& value, uint32_t fallback = 0);
// ToUInt32 that answers false, `out` untouched, where UInt32 falls back.
bool TryUInt32(const CTndVariant& value, uint32_t& out);

// Removes the member from a map record; anything else is left as it is.
void Erase(CTndVariant& record, const char* key);
// Values of the unsigned widths, which CTndVariant has no constructor for.
CTndVariant UInt32Value(uint32_t value);
CTndVariant UInt64Value(uint64_t value);
CTndVariant Int64Value(int64_t value);

}  // namespace TndRecord
