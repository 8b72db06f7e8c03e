#pragma once

#include "libvint/core/libvintaro_unknown.h"
#include "libvint/core/rect.h"

namespace tndpokerlib {

// A game module the tiling manager can place in a part of its window.
// Reached through QueryInterface; called on the module's message thread.
class ITndTileableGameModule : public libvint::ILibVintaroUnknown {
 public:
  static constexpr const char* kInterfaceId = "f2a779a1-9758-4831-9771-1ec7a265c806";

  ~ITndTileableGameModule() override = default;

  // Left, top, right, bottom in client pixels; an empty rectangle is the
  // whole window.
  virtual void SetTileableGameModuleArea(const libvint::SRect& area) = 0;
};

}  // namespace tndpokerlib
