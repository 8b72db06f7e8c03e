#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "tndpokerlib/shell/poker_lib_app.h"

namespace libvint {
class CEventListener;
class CLibVintaroLogger;
class IEvent;
}  // namespace libvint

// The client's application object: its identity, a frame rate of 30, the
// engine's log sink, the start-up registrations and the start and end of a
// run (the start-up module "talmirStartup" when it is registered; the
// service container's shutdown at the end). It asks the main window to
// close whenever RequestClose was called, and ends the main loop without
// asking after a set number of frames when told to and once RequestStop was
// called (the program's stop signals do). Main thread.
//   CTalmirApp app(0); return app.Run();
class CTalmirApp : public tndpokerlib::CTndPokerLibApp {
 public:
  static constexpr int32_t kFrameRate = 30;
  static constexpr uint16_t kIconResourceId = 102;
  static constexpr const char* kBrandCode = "morvikfr";
  static constexpr const char* kBrandDefine = "BRAND_USES_QUORVEL";
  static constexpr const char* kStartupModule = "talmirStartup";

  // `closeAfterFrames` 0 runs until the main window closes.
  explicit CTalmirApp(uint64_t closeAfterFrames);
  ~CTalmirApp() override;

  // Asks the main window to close at the next frame; a second request while
  // the close waits ends the main loop. Safe in a signal handler. The
  // requests go with the application object they came during.
  static void RequestClose();
  // Ends the main loop at the next frame without a question: a stop signal
  // (the desktop's session ending) gives no one to answer it. The run then
  // ends as a run of a fixed length does: the modules and the service
  // container shut down, the settings saved. Async-signal-safe; the request
  // goes with the application object it came during.
  static void RequestStop();
  // Starts the window system before a run. False when the back-end asked for
  // cannot start: one line saying why then goes to standard error and to the
  // log, and the program ends rather than run on an invisible window.
  static bool StartWindowSystem();

  // Installs the log sink, reads the launch parameters, writes the system
  // report, makes the registrations and creates and loads "talmirStartup".
  // Without that module (not built yet) it initialises the service
  // container with an empty configuration and shows the main window.
  bool Initialize() override;
  // Writes "Application terminating", shuts the service container down,
  // then removes the log sink.
  void OnTerminate() override;
  void RegisterBuiltInGPUPrograms() override;
  void GetVersion(TTndString<char>& out) override;
  void GetBuildNumber(TTndString<char>& out) override;
  void GetAppName(TTndString<char>& out) override;
  void GetAppId(TTndString<char>& out) override;
  TTndString<char> GetAppVersion();

  libvint::ILibVintaroExternalLog* GetLogSink() override;
  libvint::ILibVintaroExternalLog* GetExternalLog() { return GetLogSink(); }

 private:
  void WriteSystemReport();
  bool StartStartupModule();
  void OnNextFrame(libvint::IEvent* event);
  void CloseMainWindow();

  uint64_t m_closeAfterFrames;
  uint64_t m_frames = 0;
  bool m_closeSent = false;
  bool m_quitSent = false;
  std::unique_ptr<libvint::CLibVintaroLogger> m_logger;
  std::shared_ptr<libvint::CEventListener> m_nextFrameListener;
};
