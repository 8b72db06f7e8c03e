#pragma once

#include <cstdint>

#include "libvint/core/engine_windows.h"

namespace libvint {

class IWindow;

// The owner of every engine window, as game modules and the engine reach it:
// windows are made and closed through it, and the first one is the main
// window. Implemented by CWindowsManager.
//   IWindow* table = windows->CreateWindow(); ... windows->CloseWindow(table);
class IWindowsManager : public IEngineWindows {
 public:
  ~IWindowsManager() override = default;

  // A new window whose native side exists and whose threads run; null when
  // it could not be made. Any thread; off the main thread it blocks until the
  // main loop's next pass has made the native side.
  virtual IWindow* CreateWindow() = 0;
  // The main window is hidden and marked closed; any other window is
  // destroyed at the next "next_frame". False for null or a window that is
  // not managed. Any thread.
  virtual bool CloseWindow(IWindow* window) = 0;
  // Null when there is no window.
  virtual IWindow* GetMainWindow() = 0;
  // Whether a managed window has the platform window id.
  virtual bool IsEngineWindow(uintptr_t handle) = 0;
};

}  // namespace libvint
