#pragma once

#include <cstdint>

namespace libvint {

// Something a juggler moves forward in time once per rendered frame (tweens
// and delayed calls). The juggler holds it weakly: it runs while its owner
// keeps it. One that has finished asks to be taken out by dispatching
// "remove_from_juggler" on itself when it is an event dispatcher.
class IAnimateable {
 public:
  virtual ~IAnimateable() = default;

  // Advances by the whole milliseconds since the previous frame; called on the
  // owning window's render thread.
  virtual void AdvanceTime(int64_t elapsedMs) = 0;
};

}  // namespace libvint
