#include "app/shell/talmir_table_combined_promo_view.h"

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/controls/stage_lock.h"

bool CTalmirTableCombinedPromoView::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                           const CTndVariant& definitions) {
  auto* parent = dynamic_cast<libvint::CDisplayObject*>(container.get());
  if (parent == nullptr || parent->GetStage() == nullptr) return false;
  const CTndVariant* layout = TndRecord::MemberPointer(definitions, kLayoutDefinition);
  if (layout == nullptr || layout->GetType() != CTndVariant::TYPE_MAP) return false;
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (creator == nullptr) return false;
  std::shared_ptr<libvint::CDisplayObject> root;
  {
    const tndpokerlib::CTndStageLock lock(parent->GetStage());
    root = creator->CreateFromDefinition(*layout);
    if (!root) return false;
    root->SetVisible(false);
    parent->AddChild(root);
  }
  if (CTalmirCombinedPromoView::Create(root, definitions)) return true;
  const tndpokerlib::CTndStageLock lock(parent->GetStage());
  parent->RemoveChild(root.get());
  return false;
}
