#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "libvint/core/application.h"

namespace libvint {
class CEventListener;
class CLibVintaroLogger;
class IEvent;
}  // namespace libvint

// The client's application object: its identity, a frame rate of 30, the
// engine's log sink and the start and end lines of the client log. Until the
// start-up module exists it shows the main window only. It asks the main
// window to close after a set number of frames when told to, and whenever
// RequestClose was called (the program's signal handlers do).
//   CTalmirApp app(0); return app.Run();
class CTalmirApp : public libvint::CApp {
 public:
  static constexpr int32_t kFrameRate = 30;
  static constexpr uint16_t kIconResourceId = 102;

  // `closeAfterFrames` 0 runs until the main window closes.
  explicit CTalmirApp(uint64_t closeAfterFrames);
  ~CTalmirApp() override;

  // Asks the main window to close at the next frame; safe in a signal handler.
  static void RequestClose();

  bool Initialize() override;
  // Writes "Application terminating" and removes the log sink.
  void OnTerminate() override;
  void RegisterBuiltInGPUPrograms() override;
  void GetVersion(TTndString<char>& out) override;
  void GetBuildNumber(TTndString<char>& out) override;
  void GetAppName(TTndString<char>& out) override;
  void GetAppId(TTndString<char>& out) override;

 private:
  void WriteSystemReport();
  void OnNextFrame(libvint::IEvent* event);
  void CloseMainWindow();

  uint64_t m_closeAfterFrames;
  uint64_t m_frames = 0;
  bool m_closeSent = false;
  std::unique_ptr<libvint::CLibVintaroLogger> m_logger;
  std::shared_ptr<libvint::CEventListener> m_nextFrameListener;
};
