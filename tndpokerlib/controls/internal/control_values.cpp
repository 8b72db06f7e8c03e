#include "tndpokerlib/controls/internal/control_values.h"

#include <stdexcept>

#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"

namespace tndpokerlib {

uint32_t TndReadUInt32Logged(const CTndVariant& value, const char* owner, const char* key) {
  try {
    return value.ToUInt32();
  } catch (const std::exception&) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[%s::LoadDefinition] \"%s\" is not a number; read as 0", owner, key));
    return 0;
  }
}

float TndFloatMember(const CTndVariant& record, const char* key, float fallback) {
  return static_cast<float>(TndRecord::DoubleMember(record, key, fallback));
}

}  // namespace tndpokerlib
