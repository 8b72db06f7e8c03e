#pragma once

#include "libvint/core/libvintaro_unknown.h"
#include "libvint/core/rect.h"

namespace tndpokerlib {

// A game module the tiling manager can place in a part of its window:
// tables, promotion games, the casino game and the tournament lobby (never
// the lobby). The manager reaches it through QueryInterface with
// kInterfaceId and shows or hides the module's stages separately. Called on
// the thread that tiles (a module event's, a window message thread).
class ITndTileableGameModule : public libvint::ILibVintaroUnknown {
 public:
  static constexpr const char* kInterfaceId = "f2a779a1-9758-4831-9771-1ec7a265c806";

  ~ITndTileableGameModule() override = default;

  // Left, top, right, bottom (exclusive) in client pixels of the window that
  // shows the module. A non-empty rectangle is kept as given and the stages
  // are laid out inside it; an empty one (left == right, top == bottom, all
  // zeros from the managers) untiles: the whole client area.
  virtual void SetTileableGameModuleArea(const libvint::SRect& area) = 0;
};

}  // namespace tndpokerlib
