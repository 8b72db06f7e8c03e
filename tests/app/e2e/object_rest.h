#pragma once

#include <cstdint>
#include <string>

class CX11ClientRun;

namespace libvint {
class IDisplayObject;
class IGameModule;
class IStage;
}  // namespace libvint

namespace e2etest {

// Whether a shown object has come to rest as a player sees it: a fade, a
// tween or a page change on its way ends after the frame that showed it
// first, and a picture or a click taken before then meets it half way. Each
// check takes the stage's lock; main thread.
class CObjectRest {
 public:
  // The object and every parent draw at full alpha: no fade on its way.
  static bool Opaque(libvint::IStage* stage, const libvint::IDisplayObject* object);
  // Neither the object nor a parent is an animation that plays: its place,
  // size and alpha are the ones it keeps.
  static bool Still(libvint::IStage* stage, const libvint::IDisplayObject* object);
  // The page fills the page switch it is a page of: the switch's change or
  // drag is over, and a touch goes to the page instead of taking the pages.
  static bool InPlace(libvint::IStage* stage, const libvint::IDisplayObject* page);
  // A slide menu's container has reached the margin its tag gives the open
  // menu ("marginNormal" at its "marginAt" edge, the left by default): the
  // slide in is over, and a click meets the row it aims at.
  static bool SlidIn(libvint::IStage* stage, const libvint::IDisplayObject* container);
  // Opaque and still.
  static bool AtRest(libvint::IStage* stage, const libvint::IDisplayObject* object);
  // A click at the middle of the stage's shown object of that name (of its
  // child at `child` when that is 0 or more) once it is at rest and enabled;
  // false, with no click, while it is not.
  static bool ClickAtRest(CX11ClientRun& run, libvint::IStage* stage, const std::string& name, int32_t child = -1);
  // The same on any of the module's active stages, `fx` of its width in.
  static bool ClickAtRest(CX11ClientRun& run, libvint::IGameModule& module, const std::string& name, float fx = 0.5f);
};

}  // namespace e2etest
