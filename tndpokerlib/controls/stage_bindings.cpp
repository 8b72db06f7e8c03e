#include "tndpokerlib/controls/stage_bindings.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"

namespace tndpokerlib {

std::weak_ptr<libvint::IDisplayObject> TndStageLifetimeOf(libvint::IStage* stage) {
  if (stage == nullptr) return {};
  return stage->GetStageObject().GetSharedPtr();
}

libvint::CDisplayObject* TndFindStageChild(libvint::IStage* stage, const TTndString<char>& name, const char* suffix) {
  if (stage == nullptr) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name + suffix));
}

std::shared_ptr<libvint::CDisplayObject> TndFindStageChildShared(libvint::IStage* stage, const TTndString<char>& name,
                                                                 const char* suffix) {
  if (stage == nullptr) return nullptr;
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(name + suffix));
}

std::vector<libvint::CDisplayObject*> TndCollectNumberedChildren(libvint::IStage* stage, const TTndString<char>& prefix,
                                                                 const char* infix, int32_t first) {
  std::vector<libvint::CDisplayObject*> found;
  if (stage == nullptr) return found;
  for (int32_t n = first;; ++n) {
    auto* object = TndFindStageChild(stage, prefix + infix + std::to_string(n).c_str(), "");
    if (object == nullptr) return found;
    found.push_back(object);
  }
}

}  // namespace tndpokerlib
