#include "libvint/core/application.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/window.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "platform/clock.h"
#include "platform/instance_gate.h"
#include "platform/system.h"
#include "platform/window_system.h"

namespace libvint {

namespace {

std::atomic<CApp*> g_currentApp{nullptr};
std::atomic<uint64_t> g_mainThreadId{0};
std::atomic<uint32_t> g_keyboardLayout{0};
std::atomic<int32_t> g_keyboardCodePage{CApp::kInitialCodePage};

// Any second signal would do: nothing ever sets it.
constexpr uint32_t kNeverSignalled = 1;

struct SCodePageLanguages {
  int32_t codePage;
  std::vector<uint16_t> languages;
};

const std::array<SCodePageLanguages, 16>& CodePageTable() {
  static const std::array<SCodePageLanguages, 16> table{{
      {874, {1054}},
      {932, {1041}},
      {936, {2052, 4100}},
      {949, {1042}},
      {950, {1028, 3076, 5124}},
      {1250, {1029, 1038, 1045, 1048, 1050, 1051, 1052, 1060, 2074}},
      {1251, {1026, 1049, 1058, 1059, 1071, 1087, 1088, 1092, 1104, 2092, 2115, 3098}},
      {1252, {1027,  1030,  1031,  1033,  1034,  1035,  1036,  1039,  1040,  1043,  1044,  1046,  1053,  1057,
              1069,  1078,  1080,  1086,  1089,  1110,  2055,  2057,  2058,  2060,  2064,  2067,  2068,  2070,
              2077,  2110,  3079,  3081,  3082,  3084,  4103,  4105,  4106,  4108,  5127,  5129,  5130,  5132,
              6153,  6154,  6156,  7177,  7178,  8201,  8202,  9225,  9226,  10249, 10250, 11273, 11274, 12297,
              12298, 13321, 13322, 14346, 15370, 16394, 17418, 18442, 19466, 20490}},
      {1253, {1032}},
      {1254, {1055, 1068, 1091}},
      {1255, {1037}},
      {1256,
       {1025, 1056, 1065, 2049, 3073, 4097, 5121, 6145, 7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337, 15361,
        16385}},
      {1257, {1061, 1062, 1063}},
      {1258, {1066}},
      {0, {1067, 1079, 1081, 1094, 1095, 1097, 1098, 1099, 1102, 1103, 1111, 1114, 1125}},
      {65001, {}},
  }};
  return table;
}

bool IsEngineWindow(IEngineWindows* windows, platform::WindowId id) {
  if (windows == nullptr || id == 0) {
    return false;
  }
  const uint64_t count = windows->GetWindowsCount();
  for (uint64_t index = 0; index < count; ++index) {
    IWindow* window = windows->GetWindowAt(index);
    if (window != nullptr && window->GetNativeHandle() == id) {
      return true;
    }
  }
  return false;
}

int32_t PointerShapeOf(int32_t kind) { return kind >= 1 && kind <= 5 ? kind : CApp::kCursorArrow; }

}  // namespace

int32_t TndGetCodePageForLanguage(uint16_t languageId) {
  for (const SCodePageLanguages& entry : CodePageTable()) {
    if (std::find(entry.languages.begin(), entry.languages.end(), languageId) != entry.languages.end()) {
      return entry.codePage;
    }
  }
  return 65001;
}

CApp::CApp() { g_currentApp.store(this); }

CApp::~CApp() {
  CApp* self = this;
  g_currentApp.compare_exchange_strong(self, nullptr);
  if (TndGetWindowApp() == this) {
    TndSetWindowApp(nullptr);
  }
}

CApp* CApp::GetCurrent() { return g_currentApp.load(); }

uint64_t CApp::GetMainThreadId() { return g_mainThreadId.load(); }

uint32_t CApp::GetKeyboardLayout() { return g_keyboardLayout.load(); }

int32_t CApp::GetKeyboardCodePage() { return g_keyboardCodePage.load(); }

void CApp::SetKeyboardLayout(uint32_t layout) {
  g_keyboardLayout.store(layout);
  g_keyboardCodePage.store(TndGetCodePageForLanguage(static_cast<uint16_t>(layout & 0xFFFF)));
}

int32_t CApp::Run() {
  g_mainThreadId.store(platform::ThisThreadId());
  // The window procedure asks this object for the cursor, the active flag and the layout.
  TndSetWindowApp(this);
  CDevice::GetInstance();
  m_commandLine = platform::ProcessCommandLine();
  RegisterBuiltInGPUPrograms();
  CBoss* boss = CBoss::GetInstance();
  // Initialize checks whether the engine came up and tells the user.
  boss->Init();
  ReadKeyboardLayout();
  if (!Initialize()) {
    return -1;
  }
  SetCursor(kCursorArrow);
  boss->ApplicationInvokedFire(m_commandLine);
  RunLoop(boss);
  ShutDown();
  return 0;
}

void CApp::RunLoop(CBoss* boss) {
  platform::IWindowSystem& windows = platform::Windows();
  while (!m_quit) {
    const int64_t passStartUs = platform::clock::MonotonicUs();
    platform::SEvent event;
    // Every waiting event is handled before any frame work.
    if (windows.TakeEvent(event)) {
      HandleEvent(event, boss);
      continue;
    }
    RaiseHandovers(boss);
    if (boss->IsInitialized()) {
      boss->DispatchEventWith(CBoss::kEventNextFrame, false, nullptr);
    }
    PaceFrame(passStartUs);
  }
}

void CApp::HandleEvent(platform::SEvent& event, CBoss* boss) {
  // The quit request is the thread's, not a window's: nobody handles it.
  if (event.code == platform::kMsgQuit) {
    m_quit = true;
    return;
  }
  if (event.code == platform::kMsgMouseWheel && !RetargetWheel(event, boss)) {
    return;
  }
  platform::IWindowSystem& windows = platform::Windows();
  windows.ExpandKeyText(event);
  windows.Deliver(event);
}

bool CApp::RetargetWheel(platform::SEvent& event, CBoss* boss) {
  IEngineWindows* engineWindows = boss->GetWindowsManager();
  // A wheel already passed to a window of another kind is that window's.
  if (!IsEngineWindow(engineWindows, event.window)) {
    return true;
  }
  platform::IWindowSystem& windows = platform::Windows();
  const platform::WindowId under = windows.WindowAt(windows.PointerPosition());
  // Over no window the wheel goes nowhere: posting it to the thread would
  // only bring it back here.
  if (under == 0) {
    return false;
  }
  if (!IsEngineWindow(engineWindows, under)) {
    windows.Post(under, event.code, event.wparam, event.lparam);
    return false;
  }
  event.window = under;
  return true;
}

void CApp::RaiseHandovers(CBoss* boss) {
  if (m_instanceGate == nullptr) {
    return;
  }
  // Each hand-over raises its own "app_invoke", in the order they came.
  while (std::optional<std::string> commandLine = m_instanceGate->NextHandover()) {
    boss->ApplicationInvokedFire(TTndString<char>(*commandLine));
  }
}

void CApp::PaceFrame(int64_t passStartUs) {
  const auto framePeriodMs = static_cast<int64_t>(1000.0f / static_cast<float>(GetFrameRate()));
  const int64_t elapsedUs = platform::clock::MonotonicUs() - passStartUs;
  const int64_t sleepMs = (framePeriodMs * 1000 - elapsedUs) / 1000;
  if (sleepMs > 0) {
    WaitForNextFrame(sleepMs);
  }
}

void CApp::WaitForNextFrame(int64_t milliseconds) {
  m_frameWait.WaitAny(kNeverSignalled, std::chrono::milliseconds(milliseconds));
}

void CApp::ShutDown() {
  OnTerminate();
  m_instanceGate.reset();
  CBoss::Shutdown();
  OnTerminated();
}

bool CApp::OpenURL(const char* url) { return platform::system::OpenInBrowser(url == nullptr ? "" : url); }

bool CApp::OpenURL(const TTndString<char>& url) { return OpenURL(url.c_str()); }

uintptr_t CApp::GetForegroundWindowHandle() { return platform::Windows().Foreground(); }

int32_t CApp::SetCursor(int32_t kind) {
  const int32_t previous = m_cursorKind.exchange(kind);
  if (previous == kind) {
    return kind;
  }
  const int32_t shape = PointerShapeOf(kind);
  m_cursorShape.store(shape);
  platform::Windows().SetPointerShape(shape);
  return previous;
}

void CApp::RegisterBuiltInGPUPrograms() { TndRegisterBuiltInGPUPrograms(); }

void CApp::SetFrameRate(int32_t fps) {
  if (fps < 1 || fps > kMaxFrameRate) {
    return;
  }
  m_frameRate.store(fps);
}

void CApp::AddEraseBackgroundWindow(uintptr_t window) {
  if (window == 0 || IsEraseBackgroundWindow(window)) {
    return;
  }
  m_eraseBackgroundWindows.push_back(window);
}

void CApp::RemoveEraseBackgroundWindow(uintptr_t window) {
  const auto found = std::find(m_eraseBackgroundWindows.begin(), m_eraseBackgroundWindows.end(), window);
  if (found != m_eraseBackgroundWindows.end()) {
    m_eraseBackgroundWindows.erase(found);
  }
}

void CApp::ReadKeyboardLayout() { SetKeyboardLayout(platform::Windows().KeyboardLayout()); }

bool CApp::IsEraseBackgroundWindow(uintptr_t window) {
  if (window == 0) {
    return false;
  }
  return std::find(m_eraseBackgroundWindows.begin(), m_eraseBackgroundWindows.end(), window) !=
         m_eraseBackgroundWindows.end();
}

void CApp::Pause() {
  if (CBoss* boss = CBoss::FindInstance()) {
    boss->ApplicationPaused();
  }
  OnPause();
}

void CApp::Resume() {
  if (CBoss* boss = CBoss::FindInstance()) {
    boss->ApplicationResumed();
  }
  OnResume();
}

void CApp::SetInstanceGate(std::unique_ptr<platform::CInstanceGate> gate) { m_instanceGate = std::move(gate); }

}  // namespace libvint
