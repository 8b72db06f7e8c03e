#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/app.h"
#include "libvint/core/window_app.h"
#include "platform/sync.h"

namespace platform {
class CInstanceGate;
struct SEvent;
}  // namespace platform

namespace libvint {

class CBoss;

// The code page the engine turns key strokes of a keyboard layout's language
// into characters with (the layout's low 16 bits, a Windows language id):
// 0 stands for the system's ANSI code page, 65001 for every unlisted id.
int32_t TndGetCodePageForLanguage(uint16_t languageId);

// The engine's application base class: the root of start-up and the main
// thread's loop, and the holder of the application settings the engine
// queries. The program makes exactly one object of a subclass on the main
// thread, gives it the single-instance gate when it is the first instance,
// and returns the result of Run as its exit code.
//   CMyApp app; app.SetInstanceGate(std::move(gate)); return app.Run();
// Run brings the device, the GPU programs and the engine singleton up, calls
// Initialize, then takes every waiting window-system event before each frame,
// raises "next_frame" once per idle pass and sleeps for the rest of the frame
// period; once the window system quits it calls OnTerminate, shuts the engine
// down and calls OnTerminated.
class CApp : public IApp, public IWindowApp {
 public:
  // The cursor kind Run starts with.
  static constexpr int32_t kCursorArrow = 1;
  static constexpr int32_t kDefaultFrameRate = 60;
  static constexpr int32_t kMaxFrameRate = 60;
  // The code page before Run reads the keyboard layout.
  static constexpr int32_t kInitialCodePage = 1252;

  // Becomes the current application; main thread.
  CApp();
  ~CApp() override;
  CApp(const CApp&) = delete;
  CApp& operator=(const CApp&) = delete;

  // The application object, null when there is none. Any thread.
  static CApp* GetCurrent();
  // The thread Run was called on; 0 before. Any thread.
  static uint64_t GetMainThreadId();
  // The layout keys are translated with and its code page (kInitialCodePage
  // until Run or SetKeyboardLayout sets them). Main thread.
  static uint32_t GetKeyboardLayout();
  static int32_t GetKeyboardCodePage();
  // Records a new layout and its code page; the window procedure calls it
  // when the user changes the layout.
  static void SetKeyboardLayout(uint32_t layout);

  // The main loop; 0 once the window system quit, -1 when Initialize failed
  // (the engine then stays up). Main thread, once.
  int32_t Run();

  // Hooks of the base are empty.
  void OnPause() override {}
  void OnResume() override {}
  void OnTerminate() override {}
  void OnTerminated() override {}

  // Only http and https URLs are opened, in the user's browser.
  bool OpenURL(const char* url) override;
  bool OpenURL(const TTndString<char>& url) override;
  uintptr_t GetForegroundWindowHandle() override;

  // The base knows no identity: the application class overrides these.
  void GetVersion(TTndString<char>& out) override { out = m_version; }
  void GetBuildNumber(TTndString<char>& out) override { out = m_buildNumber; }
  void GetAppName(TTndString<char>& out) override { out = m_appName; }
  void GetAppId(TTndString<char>& out) override { out = m_appId; }
  // The process's command line, filled by Run.
  void GetCommandLine(TTndString<char>& out) override { out = m_commandLine; }

  int32_t SetCursor(int32_t kind) override;
  // Registers the engine's built-in GPU programs in the process-wide registry.
  void RegisterBuiltInGPUPrograms() override;
  int32_t GetFrameRate() override { return m_frameRate.load(); }
  void SetFrameRate(int32_t fps) override;
  bool IsActive() override { return m_active.load(); }

  // The pointer shape the last SetCursor showed (1..5); 0 before the first.
  // Any thread.
  int32_t GetCursorHandle() override { return m_cursorShape.load(); }
  // The windows whose background the system erases; each at most once, 0
  // never. Main thread.
  virtual void AddEraseBackgroundWindow(uintptr_t window);
  virtual void RemoveEraseBackgroundWindow(uintptr_t window);
  bool IsEraseBackgroundWindow(uintptr_t window) override;
  void SetActive(bool active) override { m_active.store(active); }
  uint16_t GetIconResourceId() override { return m_iconResourceId; }
  // Reads the window system's keyboard layout again (message 81).
  void ReadKeyboardLayout() override;
  // The engine pauses (resumes) first, then OnPause (OnResume) runs.
  virtual void Pause();
  virtual void Resume();

  // The process entry's settings, made before Run.
  void SetIconResourceId(uint16_t id) { m_iconResourceId = id; }
  // The claimed gate whose hand-overs raise "app_invoke"; Run releases it
  // after OnTerminate.
  void SetInstanceGate(std::unique_ptr<platform::CInstanceGate> gate);

 protected:
  // Waits out the rest of a frame. Tests replace it to run the loop on a
  // fake clock.
  virtual void WaitForNextFrame(int64_t milliseconds);

 private:
  void RunLoop(CBoss* boss);
  // Hands one event to the window system's handler; 18 sets the quit flag instead.
  void HandleEvent(platform::SEvent& event, CBoss* boss);
  // Points an engine window's wheel event at the window under the pointer;
  // false when it went elsewhere (passed on, or over no window: dropped).
  bool RetargetWheel(platform::SEvent& event, CBoss* boss);
  void RaiseHandovers(CBoss* boss);
  void PaceFrame(int64_t passStartUs);
  void ShutDown();

  bool m_quit = false;
  uint16_t m_iconResourceId = 0;
  std::atomic<bool> m_active{false};
  TTndString<char> m_version;
  TTndString<char> m_buildNumber;
  TTndString<char> m_appName;
  TTndString<char> m_appId;
  TTndString<char> m_commandLine;
  // Set from display objects' threads while the window procedure reads them.
  std::atomic<int32_t> m_cursorKind{0};
  std::atomic<int32_t> m_cursorShape{0};
  std::vector<uintptr_t> m_eraseBackgroundWindows;
  std::atomic<int32_t> m_frameRate{kDefaultFrameRate};
  std::unique_ptr<platform::CInstanceGate> m_instanceGate;
  // Nothing sets it: the loop waits on it for the rest of a frame.
  platform::CSignalSet m_frameWait;
};

}  // namespace libvint
