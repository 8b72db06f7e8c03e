#include "tndpokerlib/table/seats/hud_support.h"

#include <charconv>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/idevice.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"

namespace tndpokerlib {

int64_t TndHudTruncate(float value) { return TndClampToInteger<int32_t>(static_cast<double>(value)); }

float TndHudFraction(int32_t part, int32_t whole) {
  if (whole <= 0) return 0.0f;
  return static_cast<float>(part) / static_cast<float>(whole);
}

uint64_t TndHudReadTableId(const CTndVariant& data) {
  const CTndVariant* tid = TndRecord::MemberPointer(data, "tid");
  if (tid == nullptr) return 0;
  if (tid->GetType() == CTndVariant::TYPE_STRING) {
    const TTndString<char>& text = tid->GetStringRef();
    uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.c_str(), text.c_str() + text.size(), id);
    return error == std::errc() && end == text.c_str() + text.size() ? id : 0;
  }
  if (!tid->IsNumber()) return 0;
  return tid->ToUInt64();
}

bool TndHudAliasListed(const CTndVariant& data, const TTndString<char>& alias) {
  const CTndVariant* aliases = TndRecord::MemberPointer(data, "aliases");
  if (alias.empty() || aliases == nullptr || aliases->GetType() != CTndVariant::TYPE_VECTOR) return false;
  for (const auto& entry : aliases->GetVector()) {
    if (entry && entry->GetType() == CTndVariant::TYPE_STRING && entry->GetStringRef() == alias) return true;
  }
  return false;
}

bool TndHudIsDesktop() { return libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop; }

void TndHudFillPlaceholder(libvint::CDisplayObject& placeholder, const CTndVariant* record) {
  if (record == nullptr || placeholder.GetNumChildren() > 0) return;
  const CTndVariant* children = TndRecord::MemberPointer(*record, "children");
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (children == nullptr || children->GetType() != CTndVariant::TYPE_VECTOR || creator == nullptr) return;
  for (const auto& child : children->GetVector()) {
    if (!child) continue;
    if (std::shared_ptr<libvint::CDisplayObject> object = creator->CreateFromDefinition(*child)) {
      placeholder.AddChild(object);
    }
  }
}

}  // namespace tndpokerlib
