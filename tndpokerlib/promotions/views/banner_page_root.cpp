#include "tndpokerlib/promotions/views/banner_page_root.h"

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"

namespace tndpokerlib {

std::shared_ptr<libvint::CDisplayObject> TndCreateBannerPageRoot(const CTndVariant& definitions,
                                                                 const TTndString<char>& prefix, int32_t orientation,
                                                                 libvint::IDisplayObject* parent) {
  const CTndVariant* layout =
      TndRecord::MemberPointer(definitions, (prefix + (orientation == 2 ? "Landscape" : "Portrait")).c_str());
  auto* parentObject = dynamic_cast<libvint::CDisplayObject*>(parent);
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (layout == nullptr || layout->GetType() != CTndVariant::TYPE_MAP || layout->GetMap().empty() ||
      parentObject == nullptr || creator == nullptr)
    return nullptr;
  std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*layout);
  if (!root) return nullptr;
  root->SetVisible(false);
  parentObject->AddChild(root);
  return root;
}

}  // namespace tndpokerlib
