#include "app/common/view_root.h"

#include "browser/poker_web_view.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"

std::shared_ptr<libvint::CDisplayObject> TalmirFindOrBuildViewRoot(
    const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions, const char* rootName,
    libvint::CDisplayObjectsCreator* creator) {
  auto parentObject = std::dynamic_pointer_cast<libvint::CDisplayObject>(parent);
  if (!parentObject) return nullptr;
  if (auto found = TalmirFindViewRootOnStage(parentObject->GetStage(), rootName)) return found;
  if (parentObject->GetName() == rootName) return parentObject;
  CTndVariant* record = nullptr;
  const CTndVariant& definition = definitions.TryGet(rootName, &record) ? *record : definitions;
  if (definition.GetType() != CTndVariant::TYPE_MAP) return nullptr;
  if (creator == nullptr) {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    creator = boss == nullptr ? nullptr : boss->GetDisplayObjectsCreator();
  }
  if (creator == nullptr) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(definition);
  if (!root) return nullptr;
  parentObject->AddChild(root, true);
  return root;
}

std::shared_ptr<libvint::CDisplayObject> TalmirFindViewRootOnStage(libvint::IStage* stage, const char* rootName) {
  if (stage == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(rootName));
}

std::shared_ptr<libvint::CDisplayObject> TalmirFindInViewShared(const std::shared_ptr<libvint::CDisplayObject>& root,
                                                                const char* name) {
  libvint::IStage* stage = root ? root->GetStage() : nullptr;
  if (stage == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameUnderShared(name, root.get()));
}

libvint::CDisplayObject* TalmirFindInView(const std::shared_ptr<libvint::CDisplayObject>& root, const char* name) {
  return TalmirFindInViewShared(root, name).get();
}

bool TalmirViewContains(const std::shared_ptr<libvint::CDisplayObject>& root, const libvint::IDisplayObject* object) {
  for (const libvint::IDisplayObject* at = object; at != nullptr && root; at = at->GetParent()) {
    if (at == root.get()) return true;
  }
  return false;
}

bool TalmirSetViewText(const std::shared_ptr<libvint::CDisplayObject>& root, const char* name,
                       const TTndString<char>& text) {
  libvint::CDisplayObject* object = TalmirFindInView(root, name);
  auto* field =
      object == nullptr ? nullptr : static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField));
  if (field == nullptr) return false;
  field->SetText(text);
  return true;
}

void TalmirOpenWebPage(const std::shared_ptr<libvint::CDisplayObject>& root, tndpokerlib::CPokerWebView& page) {
  root->RequestLayout();
  if (auto* stage = dynamic_cast<libvint::CStage*>(root->GetStage())) stage->UpdateLayout();
  if (!page.IsValid() && !page.IsBrowserRequested()) page.CreateBrowser();
}
