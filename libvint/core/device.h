#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/idevice.h"

namespace libvint {

// The device of this process: a singleton made on first use and never
// destroyed, answering as a landscape desktop of the Windows family (see
// IDevice). Displays come from the platform's window system, facts from the
// platform's system layer, text from its clipboard. Every operation may be
// called from any thread; the kept machine id and OS name are guarded.
//   TTndString<char> id; CDevice::GetInstance()->GetMachineId(id);
class CDevice final : public IDevice {
 public:
  static CDevice* GetInstance();

  CDevice(const CDevice&) = delete;
  CDevice& operator=(const CDevice&) = delete;

  // The key of the machine identifier: the application's id (IApp::GetAppId),
  // set by the main loop when it makes the device. Until then GetMachineId
  // fails; a different id forgets the identifier kept for the previous one.
  void SetApplicationId(const TTndString<char>& applicationId);

  bool GetMachineId(TTndString<char>& out) override;
  int32_t GetOSType() override { return kOSTypeWindows; }
  bool GetOSName(TTndString<char>& out) override;
  int32_t GetDeviceClass() override { return kDeviceClassDesktop; }
  bool IsInternetConnected() override;
  bool HasConnectedNetworkAdapter() override;
  int64_t GetMonitorsCount() override;
  bool GetDisplayRect(IWindow* window, SRect& out) override;
  bool GetDisplayRectFromRect(const SRect& rect, SRect& out) override;
  bool GetWorkAreaRect(IWindow* window, SRect& out) override;
  bool GetWorkAreaRectFromRect(const SRect& rect, SRect& out) override;
  bool GetMonitors(std::vector<SMonitorInfo>& out) override;
  int32_t GetDpi() override { return m_dpi; }
  void GetUILanguage(TTndString<char>& out) override;
  // Landscape: a desktop never rotates, unless a test turns it.
  int32_t GetOrientation() override { return m_orientation.load(); }
  // The test seam of the portrait paths: stores the orientation and raises
  // "deviceOrientationChanged" on the engine singleton (data: the int32_t
  // orientation), as a rotating device does. Any thread.
  void SetOrientationForTests(int32_t orientation);
  void SetClipboardTextW(const wchar_t* text) override;
  void SetClipboardText(const char* text) override;
  TTndString<wchar_t> GetClipboardText() override;
  TTndString<char> CreateUuid() override;

 private:
  CDevice();

  const int32_t m_dpi;
  std::atomic<int32_t> m_orientation{kOrientationLandscape};
  std::mutex m_cacheMutex;
  TTndString<char> m_applicationId;
  TTndString<char> m_machineId;
  TTndString<char> m_osName;
};

// True when the running system is at least the given version, compared as
// the system's version test does (major, then minor, then service pack).
// The engine answers as Windows 10.0.
bool TndIsWindowsVersionOrGreater(int32_t major, int32_t minor, int32_t servicePackMajor);

}  // namespace libvint
