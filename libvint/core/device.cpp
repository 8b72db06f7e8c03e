#include "libvint/core/device.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "libvint/core/boss.h"
#include "libvint/core/window.h"
#include "platform/clipboard.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window_system.h"

namespace libvint {

namespace {

SRect ToEngineRect(const platform::SRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

platform::SRect ToPlatformRect(const SRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

bool ComesBefore(const SMonitorInfo& a, const SMonitorInfo& b) {
  if (a.primary != b.primary) return a.primary;
  if (a.workArea.left != b.workArea.left) return a.workArea.left < b.workArea.left;
  return a.workArea.top < b.workArea.top;
}

// The monitor rectangle or the work area of the display nearest to the
// rectangle; false when there is none.
bool NearestDisplayRect(const SRect& rect, bool workArea, SRect& out) {
  const std::optional<platform::SDisplay> display = platform::Windows().NearestDisplay(ToPlatformRect(rect));
  if (!display) return false;
  out = ToEngineRect(workArea ? display->workArea : display->bounds);
  return true;
}

// The same for the display nearest to the window's native window.
bool WindowDisplayRect(IWindow* window, bool workArea, SRect& out) {
  if (window == nullptr) return false;
  const uintptr_t handle = window->GetNativeHandle();
  if (handle == 0) return false;
  const std::optional<platform::SWindowFacts> facts = platform::Windows().Facts(handle);
  if (!facts) return false;
  return NearestDisplayRect(ToEngineRect(facts->outer), workArea, out);
}

}  // namespace

CDevice* CDevice::GetInstance() {
  // Never destroyed: threads may still ask it while the process exits.
  static CDevice* const instance = new CDevice();
  return instance;
}

CDevice::CDevice() : m_dpi(static_cast<int32_t>(std::min<uint32_t>(platform::Windows().SystemDpi(), INT32_MAX))) {}

void CDevice::SetApplicationId(const TTndString<char>& applicationId) {
  std::lock_guard lock(m_cacheMutex);
  if (applicationId == m_applicationId) return;
  m_applicationId = applicationId;
  m_machineId.clear();
}

bool CDevice::GetMachineId(TTndString<char>& out) {
  std::lock_guard lock(m_cacheMutex);
  if (m_machineId.empty()) {
    if (m_applicationId.empty()) return false;
    const std::optional<std::string> identity = platform::system::MachineIdentity(m_applicationId);
    if (!identity) return false;
    m_machineId = *identity;
  }
  out = m_machineId;
  return true;
}

bool CDevice::GetOSName(TTndString<char>& out) {
  std::lock_guard lock(m_cacheMutex);
  if (m_osName.empty()) m_osName = platform::system::SystemName();
  out = m_osName;
  return true;
}

bool CDevice::IsInternetConnected() { return platform::system::LanReachable(); }

bool CDevice::HasConnectedNetworkAdapter() { return platform::system::PhysicalAdapterConnected(); }

int64_t CDevice::GetMonitorsCount() { return static_cast<int64_t>(platform::Windows().Displays().size()); }

bool CDevice::GetDisplayRect(IWindow* window, SRect& out) { return WindowDisplayRect(window, false, out); }

bool CDevice::GetDisplayRectFromRect(const SRect& rect, SRect& out) { return NearestDisplayRect(rect, false, out); }

bool CDevice::GetWorkAreaRect(IWindow* window, SRect& out) { return WindowDisplayRect(window, true, out); }

bool CDevice::GetWorkAreaRectFromRect(const SRect& rect, SRect& out) { return NearestDisplayRect(rect, true, out); }

bool CDevice::GetMonitors(std::vector<SMonitorInfo>& out) {
  const std::vector<platform::SDisplay> displays = platform::Windows().Displays();
  std::vector<SMonitorInfo> monitors;
  monitors.reserve(displays.size());
  for (size_t i = 0; i < displays.size(); ++i) {
    const platform::SDisplay& display = displays[i];
    monitors.push_back({display.name, display.index, ToEngineRect(display.bounds), ToEngineRect(display.workArea),
                        display.primary, i + 1});
  }
  std::stable_sort(monitors.begin(), monitors.end(), ComesBefore);
  out = std::move(monitors);
  return true;
}

void CDevice::GetUILanguage(TTndString<char>& out) { out = platform::system::InterfaceLanguage(); }

void CDevice::SetClipboardTextW(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return;
  platform::clipboard::PutUnits(platform::text::NarrowUnits(text));
}

void CDevice::SetClipboardText(const char* text) {
  if (text == nullptr || *text == '\0') return;
  platform::clipboard::PutBytes(text);
}

TTndString<wchar_t> CDevice::GetClipboardText() {
  if (const std::optional<std::u16string> units = platform::clipboard::GetUnits()) {
    return platform::text::WidenUnits(*units);
  }
  if (const std::optional<std::string> bytes = platform::clipboard::GetBytes()) {
    return platform::text::WidenUnits(platform::text::FromUtf8(*bytes));
  }
  return TTndString<wchar_t>();
}

TTndString<char> CDevice::CreateUuid() { return platform::system::RandomUuid(); }

bool TndIsWindowsVersionOrGreater(int32_t major, int32_t minor, int32_t servicePackMajor) {
  return platform::system::VersionAtLeast(major, minor, servicePackMajor);
}

void CDevice::SetOrientationForTests(int32_t orientation) {
  m_orientation.store(orientation);
  CBoss* boss = CBoss::FindInstance();
  if (boss == nullptr) return;
  int32_t data = orientation;
  boss->DispatchEventWith("deviceOrientationChanged", false, &data);
}

}  // namespace libvint
