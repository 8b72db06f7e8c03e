#pragma once

#include <cstdint>
#include <memory>

#include "foundation/variant.h"
#include "libvint/animation/animateable.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"

namespace tndpokerlib {

// Has the juggler of the object's stage window call (object.*step)() after
// delayMs, unless the object is gone by then, and puts the call's handle in
// `handle`: the juggler holds the call weakly, so replacing the handle
// cancels it. False, the handle untouched, without a juggler. On the stage's
// thread.
template <typename TObject>
bool TndDelayMemberCall(TObject& object, int64_t delayMs, void (TObject::*step)(),
                        std::shared_ptr<libvint::IAnimateable>& handle) {
  libvint::IStage* stage = object.GetStage();
  libvint::IWindow* window = stage ? stage->GetWindow() : nullptr;
  libvint::IJuggler* juggler = window ? window->GetJuggler() : nullptr;
  if (!juggler) return false;
  std::weak_ptr<libvint::CDisplayObject> weak = object.weak_from_this();
  handle = juggler->DelayCall(
      [weak, step](const CTndVariant&) {
        const std::shared_ptr<libvint::CDisplayObject> self = weak.lock();
        if (self) (static_cast<TObject*>(self.get())->*step)();
      },
      delayMs, {});
  return true;
}

}  // namespace tndpokerlib
