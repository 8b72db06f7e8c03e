#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/rect.h"

namespace libvint {

class IWindow;

// Operating-system families (IDevice::GetOSType). The engine reports the
// Windows family on every system, so that the code written for it runs.
inline constexpr int32_t kOSTypeWindows = 0;
inline constexpr int32_t kOSTypeLinux = 1;
inline constexpr int32_t kOSTypeOSX = 2;
inline constexpr int32_t kOSTypeAndroid = 3;
inline constexpr int32_t kOSTypeIOS = 4;
inline constexpr int32_t kOSTypeWeb = 5;

// Device classes (IDevice::GetDeviceClass); game modules refuse to start on
// kDeviceClassNone. 2 and 3 are the two handheld classes, which count as
// "mobile"; no device of this platform answers them.
inline constexpr int32_t kDeviceClassNone = 0;
inline constexpr int32_t kDeviceClassDesktop = 1;

// Orientations (IDevice::GetOrientation).
inline constexpr int32_t kOrientationPortrait = 1;
inline constexpr int32_t kOrientationLandscape = 2;

// One display of the virtual screen.
struct SMonitorInfo {
  // The system's name of the output that shows it (UTF-8).
  TTndString<char> name;
  // The system's enumeration index of that output.
  int32_t index = 0;
  // Virtual-screen pixels.
  SRect monitor;
  // The monitor rectangle without task bars and docked bars.
  SRect workArea;
  bool primary = false;
  // Names the display for this run: its place in the system's enumeration
  // plus one; 0 for none.
  uintptr_t handle = 0;
};

// The engine's view of the machine it runs on: platform family, device class
// and orientation, the displays and their work areas, the screen's DPI, the
// user-interface language, the clipboard, connectivity, a machine identifier
// and fresh UUIDs. Rectangles are left, top, right, bottom in screen pixels.
//   int32_t dpi = CDevice::GetInstance()->GetDpi();
class IDevice {
 public:
  virtual ~IDevice() = default;

  // The machine's identifier for this application, as UUID text; false when
  // it cannot be had (out unchanged). Computed once, then kept.
  virtual bool GetMachineId(TTndString<char>& out) = 0;
  virtual int32_t GetOSType() = 0;
  // The running system's name, such as "Linux Debian GNU/Linux 12
  // (bookworm)"; built once, then kept. Always true.
  virtual bool GetOSName(TTndString<char>& out) = 0;
  virtual int32_t GetDeviceClass() = 0;
  // True when the machine has a local network with a way out (a default route).
  virtual bool IsInternetConnected() = 0;
  // True when a physical network adapter is up and connected.
  virtual bool HasConnectedNetworkAdapter() = 0;

  virtual int64_t GetMonitorsCount() = 0;
  // The monitor rectangle or work area of the display nearest to a window
  // (false for a null window or one without a native window) or to a
  // rectangle. False when no display is found; out is then unchanged. Any thread.
  virtual bool GetDisplayRect(IWindow* window, SRect& out) = 0;
  virtual bool GetDisplayRectFromRect(const SRect& rect, SRect& out) = 0;
  virtual bool GetWorkAreaRect(IWindow* window, SRect& out) = 0;
  virtual bool GetWorkAreaRectFromRect(const SRect& rect, SRect& out) = 0;
  // Every display, the primary first, then by the work area's left edge,
  // then by its top edge. Always true.
  virtual bool GetMonitors(std::vector<SMonitorInfo>& out) = 0;
  // The screen's horizontal dots per inch, measured when the device was made.
  virtual int32_t GetDpi() = 0;

  // The user-interface language as a code such as "fr_FR".
  virtual void GetUILanguage(TTndString<char>& out) = 0;
  virtual int32_t GetOrientation() = 0;

  // Put text on the clipboard, replacing what it held; a null or empty text
  // changes nothing. The wide form takes UTF-16 units, the 8-bit form bytes
  // as they are.
  virtual void SetClipboardTextW(const wchar_t* text) = 0;
  virtual void SetClipboardText(const char* text) = 0;
  // The clipboard's text as UTF-16 units: wide text as it is, 8-bit text
  // read as UTF-8; empty when it holds none.
  virtual TTndString<wchar_t> GetClipboardText() = 0;

  // A new random UUID, lower-case 8-4-4-4-12; empty when none could be made.
  virtual TTndString<char> CreateUuid() = 0;
};

}  // namespace libvint
