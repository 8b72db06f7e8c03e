#include "tndpokerlib/shell/escape_key.h"

#include "foundation/record_members.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kKeyDown = 256;
constexpr int32_t kEscapeKey = 27;

}  // namespace

bool TndIsEscapeKeyDown(const libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender != nullptr || id != kKeyDown) return false;
  const CTndVariant* key = TndRecord::MemberPointer(data, "key");
  return key != nullptr && key->ToInt32() == kEscapeKey;
}

}  // namespace tndpokerlib
