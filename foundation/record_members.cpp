#include "foundation/record_members.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <stdexcept>
#include <utility>

#include "foundation/object.h"

namespace TndRecord {

namespace {

// A number as read, before it is fitted to the asked type.
struct SNumber {
  enum EKind { SIGNED, UNSIGNED, FLOATING };
  EKind kind = SIGNED;
  int64_t signedValue = 0;
  uint64_t unsignedValue = 0;
  double floatingValue = 0.0;
};

template <class TValue>
bool ParsesWhole(const char* first, const char* last, TValue& value, std::errc& error) {
  const std::from_chars_result result = std::from_chars(first, last, value);
  error = result.ec;
  return result.ptr == last && (result.ec == std::errc() || result.ec == std::errc::result_out_of_range);
}

// A text that is wholly one decimal number, with an optional sign.
ENumberRead ScanText(const TTndString<char>& text, SNumber& number) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return ENumberRead::NOT_A_NUMBER;
  }
  if (first == last) return ENumberRead::NOT_A_NUMBER;
  std::errc error{};
  if (ParsesWhole(first, last, number.signedValue, error)) {
    if (error == std::errc()) return ENumberRead::FOUND;
    number.kind = SNumber::UNSIGNED;
    if (*first != '-' && ParsesWhole(first, last, number.unsignedValue, error) && error == std::errc())
      return ENumberRead::FOUND;
    // Beyond every integer: a floating read may still take it.
  }
  number.kind = SNumber::FLOATING;
  if (!ParsesWhole(first, last, number.floatingValue, error) || !std::isfinite(number.floatingValue))
    return ENumberRead::NOT_A_NUMBER;
  return error == std::errc() ? ENumberRead::FOUND : ENumberRead::OUT_OF_RANGE;
}

ENumberRead Scan(const CTndVariant* pointer, SNumber& number) {
  if (pointer == nullptr) return ENumberRead::MISSING;
  const CTndVariant& value = Resolved(*pointer);
  switch (value.GetType()) {
    case CTndVariant::TYPE_EMPTY:
      return ENumberRead::MISSING;
    case CTndVariant::TYPE_INT16:
    case CTndVariant::TYPE_INT32:
    case CTndVariant::TYPE_INT64:
      number.signedValue = value.ToInt64();
      return ENumberRead::FOUND;
    case CTndVariant::TYPE_CHAR:
    case CTndVariant::TYPE_UINT16:
    case CTndVariant::TYPE_UINT32:
    case CTndVariant::TYPE_UINT64:
    case CTndVariant::TYPE_BOOL:
      number.kind = SNumber::UNSIGNED;
      number.unsignedValue = value.ToUInt64();
      return ENumberRead::FOUND;
    case CTndVariant::TYPE_FLOAT:
    case CTndVariant::TYPE_DOUBLE:
      number.kind = SNumber::FLOATING;
      number.floatingValue = value.ToDouble();
      return std::isnan(number.floatingValue) ? ENumberRead::NOT_A_NUMBER : ENumberRead::FOUND;
    case CTndVariant::TYPE_STRING:
      return ScanText(value.GetStringRef(), number);
    default:
      return ENumberRead::NOT_A_NUMBER;
  }
}

template <std::integral TInt>
bool FitsFloating(double value) {
  // Both ends are powers of two, so exact as doubles.
  const double lowest = static_cast<double>(std::numeric_limits<TInt>::min());
  const double beyondHighest = static_cast<double>(std::numeric_limits<TInt>::max() / 2 + 1) * 2.0;
  return value >= lowest && value < beyondHighest;
}

template <std::integral TInt>
ENumberRead Fit(const SNumber& number, TInt& out) {
  switch (number.kind) {
    case SNumber::SIGNED:
      if (!std::in_range<TInt>(number.signedValue)) return ENumberRead::OUT_OF_RANGE;
      out = static_cast<TInt>(number.signedValue);
      return ENumberRead::FOUND;
    case SNumber::UNSIGNED:
      if (!std::in_range<TInt>(number.unsignedValue)) return ENumberRead::OUT_OF_RANGE;
      out = static_cast<TInt>(number.unsignedValue);
      return ENumberRead::FOUND;
    default: {
      const double truncated = std::trunc(number.floatingValue);
      if (!FitsFloating<TInt>(truncated)) return ENumberRead::OUT_OF_RANGE;
      out = static_cast<TInt>(truncated);
      return ENumberRead::FOUND;
    }
  }
}

ENumberRead Fit(const SNumber& number, double& out) {
  switch (number.kind) {
    case SNumber::SIGNED:
      out = static_cast<double>(number.signedValue);
      break;
    case SNumber::UNSIGNED:
      out = static_cast<double>(number.unsignedValue);
      break;
    default:
      out = number.floatingValue;
  }
  return ENumberRead::FOUND;
}

template <class TNumber>
ENumberRead Read(const CTndVariant* value, TNumber& out) {
  SNumber number;
  const ENumberRead scanned = Scan(value, number);
  return scanned == ENumberRead::FOUND ? Fit(number, out) : scanned;
}

template <class TNumber>
TNumber NumberMember(const CTndVariant& record, const char* key, TNumber fallback) {
  TNumber value{};
  return ReadNumberMember(record, key, value) == ENumberRead::FOUND ? value : fallback;
}

}  // namespace

const CTndVariant& Resolved(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_SHARED && value.GetShared() != nullptr) return *value.GetShared();
  return value;
}

const CTndVariant* MemberPointer(const CTndVariant& record, const char* key) {
  const CTndVariant& map = Resolved(record);
  CTndVariant* member = nullptr;
  if (map.GetType() != CTndVariant::TYPE_MAP || !map.TryGet(key, &member) || member == nullptr) return nullptr;
  return &Resolved(*member);
}

const CTndVariant* MemberPointer(const CTndVariant* record, const char* key) {
  return record != nullptr ? MemberPointer(*record, key) : nullptr;
}

const CTndVariant* MemberPointer(const CTndObject& record, const char* key) {
  CTndVariant* member = nullptr;
  if (!record.GetPtr(key, &member) || member == nullptr) return nullptr;
  return &Resolved(*member);
}

const CTndVariant* MemberPointerAt(const CTndVariant& record, std::initializer_list<const char*> path) {
  const CTndVariant* member = &record;
  for (const char* key : path) {
    member = MemberPointer(*member, key);
    if (member == nullptr) return nullptr;
  }
  return member;
}

const CTndVariant& Member(const CTndVariant& record, const char* key) {
  const CTndVariant* member = MemberPointer(record, key);
  return member != nullptr ? *member : TndEmptyVariant();
}

const CTndVariant& Element(const CTndVariant& list, size_t index) {
  const TndVariantVector& elements = Elements(list);
  if (index >= elements.size() || elements[index] == nullptr) return TndEmptyVariant();
  return *elements[index];
}

bool IsMap(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_MAP; }

bool IsArray(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_VECTOR; }

const TTndString<char>& Text(const CTndVariant& value) { return value.GetStringRef(); }

const TTndString<char>& TextOf(const CTndVariant* value) {
  return value != nullptr ? value->GetStringRef() : TndEmptyString();
}

const TndVariantVector& Elements(const CTndVariant& value) { return value.GetVector(); }

std::vector<TTndString<char>> Texts(const CTndVariant& list) {
  std::vector<TTndString<char>> texts;
  for (const TndVariantPtr& element : Elements(list)) texts.push_back(TextOf(element.get()));
  return texts;
}

bool ArrayHoldsText(const CTndVariant& list, const TTndString<char>& text) {
  for (const TndVariantPtr& element : Elements(list))
    if (element != nullptr && element->GetType() == CTndVariant::TYPE_STRING && element->GetStringRef() == text)
      return true;
  return false;
}

bool IsNumberOrBool(const CTndVariant& value) { return value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL; }

bool IsConvertible(const CTndVariant& value) {
  return IsNumberOrBool(value) || value.GetType() == CTndVariant::TYPE_STRING;
}

ENumberRead ReadNumber(const CTndVariant* value, int32_t& out) { return Read(value, out); }
ENumberRead ReadNumber(const CTndVariant* value, int64_t& out) { return Read(value, out); }
ENumberRead ReadNumber(const CTndVariant* value, uint32_t& out) { return Read(value, out); }
ENumberRead ReadNumber(const CTndVariant* value, uint64_t& out) { return Read(value, out); }
ENumberRead ReadNumber(const CTndVariant* value, double& out) { return Read(value, out); }

int32_t Int32Member(const CTndVariant& record, const char* key, int32_t fallback) {
  return NumberMember(record, key, fallback);
}

int64_t Int64Member(const CTndVariant& record, const char* key, int64_t fallback) {
  return NumberMember(record, key, fallback);
}

uint32_t UInt32Member(const CTndVariant& record, const char* key, uint32_t fallback) {
  return NumberMember(record, key, fallback);
}

uint64_t UInt64Member(const CTndVariant& record, const char* key, uint64_t fallback) {
  return NumberMember(record, key, fallback);
}

double DoubleMember(const CTndVariant& record, const char* key, double fallback) {
  return NumberMember(record, key, fallback);
}

float FloatMember(const CTndVariant& record, const char* key, float fallback) {
  return static_cast<float>(DoubleMember(record, key, fallback));
}

bool BoolMember(const CTndVariant& record, const char* key, bool fallback) {
  const CTndVariant& member = Member(record, key);
  if (member.GetType() == CTndVariant::TYPE_BOOL) return member.ToBool();
  if (member.GetStringRef() == "true") return true;
  if (member.GetStringRef() == "false") return false;
  double number = 0.0;
  return ReadNumber(&member, number) == ENumberRead::FOUND ? number != 0.0 : fallback;
}

TTndString<char> TextMember(const CTndVariant& record, const char* key, const TTndString<char>& fallback) {
  const CTndVariant& member = Member(record, key);
  return member.GetType() == CTndVariant::TYPE_STRING ? member.GetStringRef() : fallback;
}

const CTndVariant& RecordMember(const CTndVariant& record, const char* key) {
  const CTndVariant& member = Member(record, key);
  return IsMap(member) ? member : TndEmptyVariant();
}

const TndVariantVector& ListMember(const CTndVariant& record, const char* key) { return Elements(Member(record, key)); }

uint32_t UInt32(const CTndVariant& value, uint32_t fallback) {
  uint32_t number = fallback;
  TryUInt32(value, number);
  return number;
}

bool TryUInt32(const CTndVariant& value, uint32_t& out) {
  try {
    out = value.ToUInt32();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void Erase(CTndVariant& record, const char* key) {
  if (TndVariantMap* entries = record.GetMapPtr(); entries != nullptr) entries->erase(TTndString<char>(key));
}

CTndVariant UInt32Value(uint32_t value) { return CTndVariant().SetUInt32(value); }

CTndVariant UInt64Value(uint64_t value) { return CTndVariant().SetUInt64(value); }

CTndVariant Int64Value(int64_t value) { return CTndVariant().SetInt64(value); }

}  // namespace TndRecord
