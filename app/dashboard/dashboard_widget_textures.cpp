#include "app/dashboard/dashboard_widget_textures.h"

#include "foundation/record_members.h"
#include "foundation/variant.h"

const CTndVariant* TndDashboardTexturesFor(const CTndVariant* textures, const TTndString<char>& key) {
  if (textures == nullptr) return nullptr;
  const CTndVariant& value = TndRecord::Resolved(*textures);
  if (value.GetType() == CTndVariant::TYPE_VECTOR) return &value;
  if (value.GetType() != CTndVariant::TYPE_MAP || key.empty()) return nullptr;
  const CTndVariant* entry = TndRecord::MemberPointer(&value, key.c_str());
  return entry != nullptr ? &TndRecord::Resolved(*entry) : nullptr;
}
