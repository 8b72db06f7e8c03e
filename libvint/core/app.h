#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace libvint {

// The application object as the engine sees it: the root of start-up and of
// the main loop, and the holder of the process-wide application settings
// (frame rate, mouse cursor, active flag, identity strings). The program
// makes exactly one, of a subclass of the engine's application base class.
//   int32_t fps = app->GetFrameRate();   app->SetCursor(3);
class IApp {
 public:
  virtual ~IApp() = default;

  // The application's own start-up, called once by the main loop after the
  // engine singleton is up; false makes the run end with -1.
  virtual bool Initialize() = 0;
  // Hooks: after the engine paused, after it resumed, after the main loop
  // ended (before the engine shuts down), and after the engine shut down.
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual void OnTerminate() = 0;
  virtual void OnTerminated() = 0;

  // Opens a URL (UTF-8) in the system's browser; false when it cannot.
  virtual bool OpenURL(const char* url) = 0;
  virtual bool OpenURL(const TTndString<char>& url) = 0;
  // The platform id of the system's foreground window, of any process; 0 for none.
  virtual uintptr_t GetForegroundWindowHandle() = 0;

  // Each copies the corresponding identity string into `out`; the command
  // line is UTF-8.
  virtual void GetVersion(TTndString<char>& out) = 0;
  virtual void GetBuildNumber(TTndString<char>& out) = 0;
  virtual void GetAppName(TTndString<char>& out) = 0;
  virtual void GetAppId(TTndString<char>& out) = 0;
  virtual void GetCommandLine(TTndString<char>& out) = 0;

  // Sets the mouse cursor: 1 arrow, 2 cross, 3 hand, 4 I-beam, 5 wait; any
  // other kind shows the arrow but is recorded. Returns the previous kind (0
  // before the first call). Any thread.
  virtual int32_t SetCursor(int32_t kind) = 0;
  // Registers the engine's built-in GPU programs; an override calls the base.
  virtual void RegisterBuiltInGPUPrograms() = 0;
  // The target frames per second of the main loop, always in 1..60. A value
  // outside that range leaves the rate unchanged. Any thread.
  virtual int32_t GetFrameRate() = 0;
  virtual void SetFrameRate(int32_t fps) = 0;
  // Whether the application is the active one, as the system last reported.
  virtual bool IsActive() = 0;
};

}  // namespace libvint
