#include "app/selectors/selector_stage_root.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"

std::shared_ptr<libvint::CDisplayObject> TalmirCreateSelectorStageRoot(const CTndVariant& configuration,
                                                                       const TTndString<char>& prefix,
                                                                       int32_t orientation, libvint::IStage* stage,
                                                                       const TTndString<char>& containerName,
                                                                       libvint::CDisplayObjectsCreator* creator) {
  const TTndString<char> key = prefix + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant* definition = TndRecord::MemberPointer(configuration, key.c_str());
  if (definition == nullptr || !TndRecord::IsMap(*definition) || definition->Count() == 0) return nullptr;
  auto* container =
      stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(containerName));
  if (container == nullptr || creator == nullptr) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*definition);
  if (!root) return nullptr;
  root->SetVisible(false);
  container->AddChild(root, true);
  return root;
}
