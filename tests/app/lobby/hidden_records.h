#pragma once

#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"

namespace lobbytest {

// Hides the objects whose records say "visible": false, as the lobby does
// after building a stage from its definition (the creator leaves them shown).
inline void HideMarked(libvint::IStage& stage, const CTndVariant& records) {
  if (records.GetType() != CTndVariant::TYPE_VECTOR) return;
  for (const TndVariantPtr& record : records.GetVector()) {
    CTndVariant* visible = nullptr;
    CTndVariant* name = nullptr;
    if (record->TryGet("visible", &visible) && !visible->ToBool() && record->TryGet("name", &name)) {
      if (auto* object = dynamic_cast<libvint::CDisplayObject*>(stage.FindObjectByName(name->ToString()))) {
        object->SetVisible(false);
      }
    }
    CTndVariant* children = nullptr;
    if (record->TryGet("children", &children)) HideMarked(stage, *children);
  }
}

// The lobby definition's main layout and modal layer on the stage, each in a
// full-size frame, with the marked records hidden.
inline void AddLobbyLayers(libvint::CStage& stage, libvint::CDisplayObjectsCreator& creator, CTndVariant& lobby) {
  for (const char* key : {"layout", "stageModalLandscape"}) {
    CTndVariant root(TndVariantMap{});
    root.SetKey("type", "framelayout");
    root.SetKey("layout_width", "match_parent");
    root.SetKey("layout_height", "match_parent");
    root.SetKey("children", *lobby.GetOrAdd(key));
    stage.AddChild(creator.CreateFromDefinition(root));
    HideMarked(stage, *lobby.GetOrAdd(key));
  }
}

}  // namespace lobbytest
