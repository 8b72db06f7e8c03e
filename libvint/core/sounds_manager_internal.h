#pragma once

#include "libvint/core/sounds_manager.h"

namespace libvint {

// The lifecycle half of a sound manager, used only by the engine singleton:
// bring the output up once, stop and restart the update thread around a
// pause, and release everything before the manager is destroyed.
class ISoundsManagerInternal : public ISoundsManager {
 public:
  ~ISoundsManagerInternal() override = default;

  // Brings the output up and starts the update thread; nothing when the
  // output is up already or cannot be made. Main thread.
  virtual void Initialize() = 0;
  // Tells the update thread to stop; with `wait` also waits for it and frees it.
  virtual void StopUpdateThread(bool wait) = 0;
  // Starts the update thread when the output is up and the thread is not
  // running; a thread told to stop earlier is joined first.
  virtual void StartUpdateThread() = 0;
  // Stops the update thread, waits for it and releases the output.
  virtual void Stop() = 0;
};

}  // namespace libvint
