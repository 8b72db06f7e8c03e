#include "tndpokerlib/table/tournament/jp_pko_view_root.h"

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/table/tournament/jp_pko_values.h"

namespace tndpokerlib {

std::shared_ptr<libvint::CDisplayObject> TndJpPkoCreateViewRoot(
    const CTndVariant& definitions, const TTndString<char>& prefix, int32_t orientation,
    const std::shared_ptr<libvint::CDisplayObject>& container) {
  const TTndString<char> recordName = prefix + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant* record = TndRecord::MemberPointer(definitions, recordName.c_str());
  if (record == nullptr || record->GetType() != CTndVariant::TYPE_MAP || !TndJpPkoIsFilled(*record) || !container)
    return nullptr;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CDisplayObjectsCreator* creator = boss == nullptr ? nullptr : boss->GetDisplayObjectsCreator();
  const std::shared_ptr<libvint::CDisplayObject> root = creator ? creator->CreateFromDefinition(*record) : nullptr;
  if (!root) return nullptr;
  root->SetVisible(false);
  container->AddChild(root, true);
  return root;
}

}  // namespace tndpokerlib
