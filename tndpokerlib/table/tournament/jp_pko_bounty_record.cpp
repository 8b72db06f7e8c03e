#include "tndpokerlib/table/tournament/jp_pko_bounty_record.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tndpokerlib {
namespace {

int32_t Saturated(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The leading decimal number of a text, as atoi reads it but saturated.
int64_t LeadingNumber(const TTndString<char>& text, bool& found) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t number = 0;
  found = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    found = true;
    if (number < (int64_t{1} << 40)) number = number * 10 + (text[i] - '0');
  }
  return negative ? -number : number;
}

}  // namespace

bool TndJpPkoReadInt(const CTndVariant& value, int32_t& out) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_CHAR:
      out = static_cast<int32_t>(static_cast<uint8_t>(value.ToInt32()));
      return true;
    case CTndVariant::TYPE_INT16:
    case CTndVariant::TYPE_UINT16:
    case CTndVariant::TYPE_INT32:
    case CTndVariant::TYPE_UINT32:
    case CTndVariant::TYPE_INT64:
    case CTndVariant::TYPE_UINT64:
    case CTndVariant::TYPE_FLOAT:
    case CTndVariant::TYPE_DOUBLE:
      out = Saturated(value.ToDouble());
      return true;
    case CTndVariant::TYPE_BOOL:
      out = value.ToBool() ? 1 : 0;
      return true;
    case CTndVariant::TYPE_STRING: {
      bool found = false;
      out = Saturated(static_cast<double>(LeadingNumber(value.GetStringRef(), found)));
      return true;
    }
    default:
      return false;
  }
}

int32_t TndJpPkoLevelOf(const CTndVariant& record) {
  CTndVariant* level = nullptr;
  if (record.GetType() != CTndVariant::TYPE_MAP || !record.TryGet("level", &level) || level == nullptr) return 0;
  int32_t value = 0;
  return TndJpPkoReadInt(*level, value) ? value : 0;
}

uint32_t TndJpPkoColorOf(const CTndVariant& value) {
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    bool found = false;
    const int64_t number = LeadingNumber(value.GetStringRef(), found);
    if (number <= 0) return 0;
    return number > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(number);
  }
  if (!value.IsNumber()) return 0;
  const double number = value.ToDouble();
  if (!(number > 0)) return 0;
  return number >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(number);
}

}  // namespace tndpokerlib
