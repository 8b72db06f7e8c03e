#include "tndpokerlib/services/server_value_readers.h"

#include <charconv>
#include <exception>

#include "foundation/variant.h"

namespace tndpokerlib {

bool TndReadUInt32(const CTndVariant& value, uint32_t& out) {
  out = 0;
  const int32_t type = value.GetType();
  if (type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP) return false;
  try {
    out = value.ToUInt32();
    return true;
  } catch (const std::exception&) {
    out = 0;
    return false;
  }
}

bool TndReadInt32Key(const TTndString<char>& key, int32_t& out) {
  out = 0;
  const char* at = key.c_str();
  const char* end = at + key.size();
  while (at < end && (*at == ' ' || (*at >= '\t' && *at <= '\r'))) ++at;
  if (at < end && *at == '+') ++at;
  int32_t value = 0;
  const std::from_chars_result read = std::from_chars(at, end, value);
  if (read.ec != std::errc() || read.ptr == at) return false;
  out = value;
  return true;
}

bool TndReadMessageId(const CTndVariant& value, uint32_t& out) {
  out = 0;
  if (!value.IsNumber()) return false;
  const int64_t id = value.ToInt64();
  const bool inRange = (id >= 108000 && id <= 113999) || (id >= 208000 && id <= 210999);
  if (!inRange) return false;
  out = static_cast<uint32_t>(id);
  return true;
}

}  // namespace tndpokerlib
