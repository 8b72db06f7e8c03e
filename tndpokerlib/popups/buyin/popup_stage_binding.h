#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

// What the buy-in and tournament dialogs share about their place on a stage,
// on the dialog owner's message thread.

// Takes the root's name and hides the root (a dialog that cannot be made
// must not cover its stage), then runs `bind` (libvint::IStage*) with the
// root's stage under its lock. The stage, or null for a root without a stage
// or a name.
template <class TBind>
libvint::IStage* TndCreateHiddenPopup(const std::shared_ptr<libvint::IDisplayObject>& root, TTndString<char>& name,
                                      bool& shown, TBind bind) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty()) return nullptr;
  name = root->GetName();
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->SetVisible(false);
  shown = false;
  libvint::IStage* stage = root->GetStage();
  CTndStageLock lock(stage);
  bind(stage);
  return stage;
}

// The root of a dialog's bound controls (a record with a `root`), for
// GetRootObject; null before the first binding.
template <class TControls>
std::shared_ptr<libvint::IDisplayObject> TndBoundPopupRoot(const TControls* controls) {
  return controls != nullptr && controls->root != nullptr ? controls->root->GetSharedPtr() : nullptr;
}

// Posts to the dialog's owner through the stage object, as its buttons do.
inline void TndPostFromPopupStage(libvint::IStage* stage, uint32_t id, const CTndVariant& data) {
  if (stage == nullptr) return;
  if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) {
    stageObject->PostMessage(id, data);
  }
}

}  // namespace tndpokerlib
