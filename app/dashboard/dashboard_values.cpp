#include "app/dashboard/dashboard_values.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/variant.h"

int64_t TndDashboardSaturatingProduct(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t TndDashboardSaturatingSum(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

namespace {

bool ReadDecimal(const char* text, uint64_t& out) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  uint64_t value = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
    if (value > (std::numeric_limits<uint64_t>::max() - 9) / 10) return false;
    value = value * 10 + static_cast<uint64_t>(*text - '0');
  }
  out = value;
  return true;
}

}  // namespace

bool TndDashboardReadId(const CTndVariant& value, uint32_t& out) {
  uint64_t wide = 0;
  const int32_t type = value.GetType();
  if (type == CTndVariant::TYPE_STRING) {
    if (!ReadDecimal(value.GetStringRef().c_str(), wide)) return false;
  } else if (type == CTndVariant::TYPE_FLOAT || type == CTndVariant::TYPE_DOUBLE) {
    const double number = value.ToDouble();
    if (!std::isfinite(number) || number < 1 || number != std::floor(number)) return false;
    wide = number > 4294967295.0 ? 0 : static_cast<uint64_t>(number);
  } else if (value.IsNumber()) {
    if (type != CTndVariant::TYPE_UINT64 && value.ToInt64() < 0) return false;
    wide = value.ToUInt64();
  } else {
    return false;
  }
  if (wide == 0 || wide > std::numeric_limits<uint32_t>::max()) return false;
  out = static_cast<uint32_t>(wide);
  return true;
}
