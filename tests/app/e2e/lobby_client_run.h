#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "app/shell/talmir_app.h"
#include "platform/gpu/rgba_image.h"
#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"

namespace libvint {
class CEventListener;
class CGameModulesManager;
class IWindow;
}  // namespace libvint

// The client run in the test process on the headless back-end against the
// operator test double, with the built asset set as "app:". A step function
// runs on the main thread at every frame with the lobby (null until it
// exists) and ends the run by answering true; the lobby window's last frame
// is read back on its render thread whenever a test asks for a picture.
// Every run writes its client log to a fresh home, read by Log().
//   CLobbyClientRun run;
//   run.Run("ticket=T1", [&](CTalmirLobby* lobby) { return lobby != nullptr && lobby->IsLoggedIn(); });
class CLobbyClientRun {
 public:
  using TStep = std::function<bool(CTalmirLobby* lobby)>;
  // The wall-clock guard that ends a hung run with a failure and its log, a
  // little under the test program's own time-out. A step waits for its
  // events and never counts on this: a loaded machine only slows a run.
  static constexpr std::chrono::seconds kTimeLimit{270};
  std::chrono::seconds m_timeLimit = kTimeLimit;
  // A cap on the run's frames as well, for a walk that counts them (0: none).
  int32_t m_maxFrames = 0;

  explicit CLobbyClientRun(const std::vector<std::string>& doubleArguments = {});
  ~CLobbyClientRun();

  COperatorDouble& Double() { return m_double; }
  // Runs before the client registers its modules (the first registration of
  // a name wins), so a test can give the lobby a context of its own or add
  // modules.
  std::function<void(libvint::CGameModulesManager& modules)> m_registerModules;
  // Makes the run the client's first instance: it holds the instance gate in
  // RuntimeFolder(), where a later start of the program hands over.
  bool m_holdsInstanceGate = false;
  std::string RuntimeFolder() const { return m_home.Path() + "run"; }
  // False when the double did not start.
  bool IsReady() const { return m_double.IsRunning(); }
  // The exit code of the client's run. The step may also be ended by the
  // client itself (its window closed).
  int32_t Run(const std::string& commandLine, TStep step);

  // Asks the render thread for the next frame of the window (the lobby's by
  // default; another window is watched from its first request on); Picture()
  // is filled once HasPicture() says so (again after each request). Main
  // thread only.
  void RequestPicture(libvint::IWindow* window = nullptr);
  bool HasPicture() const { return m_pictureTaken.load(); }
  platform::gpu::SRgbaImage Picture();
  // For a step that waits for the window to show what it changed: asks for
  // frames of the window (the lobby's by default) on each call and answers
  // true once a frame begun after the first call was drawn (the second: the
  // first may have begun before), then starts over.
  bool DrewSinceAsked(libvint::IWindow* window = nullptr);
  // Writes the picture beside the test program's folder; its path.
  std::string SavePicture(const std::string& name);

  std::string Log() const;
  // Module ids that reported ready (4101), in order, and whether the
  // start-up module was destroyed.
  std::vector<int64_t> ReadyModules();
  bool StartupDestroyed() const { return m_startupDestroyed.load(); }
  int32_t Frames() const { return m_frames.load(); }
  // Whether the guard ended the run (the step never answered true, nor did
  // the client end by itself first).
  bool TimedOut() const { return m_timedOut.load(); }
  // How often the main window received the message so far.
  int32_t Received(uint32_t id);
  // Called by the run's window callback for each message of the main window.
  void Count(uint32_t id);
  // The main window (the lobby's).
  static libvint::IWindow* MainWindow();
  // The lobby among the game modules, or null.
  static CTalmirLobby* FindLobby();

 private:
  friend class CLobbyTestApp;
  void OnFrameFinished(libvint::IWindow* window);

  COperatorDouble m_double;
  CTempDir m_home;
  std::string m_previousDirectory;
  // The window whose next frame is wanted, null while none is.
  std::atomic<libvint::IWindow*> m_pictureWanted{nullptr};
  // The listener the run holds for the frames of the windows other than the
  // lobby's (a window holds its listeners weakly).
  std::shared_ptr<libvint::CEventListener> m_frameListener;
  std::atomic<bool> m_pictureTaken{false};
  int32_t m_framesAsked = 0;
  std::atomic<bool> m_startupDestroyed{false};
  std::atomic<int32_t> m_frames{0};
  std::atomic<bool> m_timedOut{false};
  std::mutex m_mutex;
  platform::gpu::SRgbaImage m_picture;
  std::vector<int64_t> m_readyModules;
  std::map<uint32_t, int32_t> m_received;
};
