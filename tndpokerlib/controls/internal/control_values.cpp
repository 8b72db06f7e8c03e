#include "tndpokerlib/controls/internal/control_values.h"

#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"

namespace tndpokerlib {

uint32_t TndReadUInt32Logged(const CTndVariant& value, const char* owner, const char* key) {
  uint32_t number = 0;
  if (TndRecord::TryUInt32(value, number)) return number;
  libvint::TndEngineLog(TTndString<char>::Format("[%s::LoadDefinition] \"%s\" is not a number; read as 0", owner, key));
  return 0;
}

}  // namespace tndpokerlib
