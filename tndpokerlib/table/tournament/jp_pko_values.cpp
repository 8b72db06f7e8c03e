#include "tndpokerlib/table/tournament/jp_pko_values.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "foundation/record_members.h"

namespace tndpokerlib {

int64_t TndJpPkoReadInt64(const CTndVariant* value) {
  if (value == nullptr) return 0;
  switch (value->GetType()) {
    case CTndVariant::TYPE_BOOL:
      return value->ToBool() ? 1 : 0;
    case CTndVariant::TYPE_STRING: {
      errno = 0;
      const long long parsed = std::strtoll(value->GetStringRef().c_str(), nullptr, 10);
      return errno == ERANGE ? (parsed < 0 ? INT64_MIN : INT64_MAX) : parsed;
    }
    default:
      return value->IsNumber() ? value->ToInt64() : 0;
  }
}

int32_t TndJpPkoReadInt32(const CTndVariant* value) {
  const int64_t wide = TndJpPkoReadInt64(value);
  if (wide > INT32_MAX) return INT32_MAX;
  if (wide < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(wide);
}

TTndString<char> TndJpPkoAlias(const CTndVariant* record) {
  return TndRecord::TextOf(TndRecord::MemberPointer(record, "alias"));
}

bool TndJpPkoIsFilled(const CTndVariant& value) {
  const int32_t type = value.GetType();
  return (type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP) && value.Count() > 0;
}

}  // namespace tndpokerlib
