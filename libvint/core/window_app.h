#pragma once

#include <cstdint>

namespace libvint {

// What the native windows and the window procedure need of the application
// object besides IApp: its pointer shape, the windows whose background the
// system paints, its active flag, its keyboard layout and its window icon.
// The application object implements it and installs itself with
// TndSetWindowApp when its main loop starts.
//   TndSetWindowApp(this); ... TndSetWindowApp(nullptr);
class IWindowApp {
 public:
  virtual ~IWindowApp() = default;

  // The pointer shape kind to show over a client area (1 arrow .. 5 wait).
  virtual int32_t GetCursorHandle() = 0;
  // Whether the system paints the background of this platform window.
  virtual bool IsEraseBackgroundWindow(uintptr_t window) = 0;
  virtual void SetActive(bool active) = 0;
  // Reads the keyboard layout of the process again after it changed.
  virtual void ReadKeyboardLayout() = 0;
  // The program's icon resource; 0 for none.
  virtual uint16_t GetIconResourceId() = 0;
};

// Installs the application the window procedure and new windows ask (not
// owned; null removes it). Main thread, while no window procedure runs.
void TndSetWindowApp(IWindowApp* app);
// Null when none is installed. Main thread.
IWindowApp* TndGetWindowApp();

}  // namespace libvint
