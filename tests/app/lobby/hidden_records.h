#pragma once

#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"

namespace lobbytest {

// The lobby definition's main layout and modal layer on the stage, each in a
// full-size frame.
inline void AddLobbyLayers(libvint::CStage& stage, libvint::CDisplayObjectsCreator& creator, CTndVariant& lobby) {
  for (const char* key : {"layout", "stageModalLandscape"}) {
    CTndVariant root(TndVariantMap{});
    root.SetKey("type", "framelayout");
    root.SetKey("layout_width", "match_parent");
    root.SetKey("layout_height", "match_parent");
    root.SetKey("children", *lobby.GetOrAdd(key));
    stage.AddChild(creator.CreateFromDefinition(root));
  }
}

}  // namespace lobbytest
