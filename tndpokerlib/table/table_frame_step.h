#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "tndpokerlib/services/callback_gate.h"

namespace libvint {
class IAnimateable;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {

// A table's step of every frame on its window's juggler, which runs it on
// the render thread behind a callback gate. The table starts and stops it on
// its message thread; Stop waits for a step under way, so that what the step
// touches may go once it returns. A step takes stage locks only, never the
// module mutex, and Stop is never called under that mutex: the render
// thread would wait for the mutex while Stop waits for the render thread.
//   m_frameStep.Start(juggler, [this](int64_t elapsedMs) { UpdateAnimations(elapsedMs); });
//   m_frameStep.Stop(juggler);  // the module mutex not held
class CTndTableFrameStep {
 public:
  using TStep = std::function<void(int64_t elapsedMs)>;

  CTndTableFrameStep() = default;
  // The owner stops it first; a step still on a juggler does nothing then.
  ~CTndTableFrameStep();
  CTndTableFrameStep(const CTndTableFrameStep&) = delete;
  CTndTableFrameStep& operator=(const CTndTableFrameStep&) = delete;

  // False for a null juggler or step, or while it runs already.
  bool Start(libvint::IJuggler* juggler, TStep step);
  bool IsRunning() const { return m_animateable != nullptr; }
  // Takes it off the juggler (null when the window is gone: the closed gate
  // keeps it from running) and closes its gate; a later Start opens a new one.
  void Stop(libvint::IJuggler* juggler);

 private:
  std::shared_ptr<libvint::IAnimateable> m_animateable;
  CTndCallbackGate m_gate;
};

}  // namespace tndpokerlib
