#pragma once

#include <cstdint>

class CTndVariant;

namespace libvint {

class IWindow;

// What the engine singleton needs of the windows manager, which owns every
// engine window under its read-write lock. The singleton makes one through
// its part factories during Init and destroys it at Shutdown; tests install
// fakes in its place.
class IEngineWindows {
 public:
  virtual ~IEngineWindows() = default;

  // Creates the main window, which publishes the shared video driver on the
  // engine singleton when it is the first. False when no window could be made.
  virtual bool Init() = 0;
  // Each takes the windows' read lock for the read only, so a window may be
  // gone by the time the caller uses the pointer of another read.
  virtual uint64_t GetWindowsCount() = 0;
  // Null when the index is not below the count.
  virtual IWindow* GetWindowAt(uint64_t index) = 0;
  // Under the read lock: posts the message to every window, so that a window
  // closing meanwhile either takes it or is gone, never deleted under it.
  virtual void PostToEachWindow(uint32_t id, const CTndVariant& data) = 0;
  // Under the read lock: stops every window's render and message threads
  // without waiting for them.
  virtual void StopWindowThreads() = 0;
  // Under the read lock: starts every window's threads again.
  virtual void ResumeWindows() = 0;
  // Main thread, at shutdown: refuses window creation from now on, then
  // stops every window's render and message threads and waits for them to
  // end, so that no handler runs while the engine's managers go.
  virtual void EndWindowThreads() = 0;
  // Releases the manager's listeners and takes every window out of the list
  // under the write lock, then destroys and deletes each one after the lock
  // is released (a window thread may be waiting for the read lock). Main thread.
  virtual void DestroyWindows() = 0;
};

}  // namespace libvint
