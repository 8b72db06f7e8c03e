#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/multi_reader_writer_lock.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/iwindows_manager.h"

class CTndVariant;

namespace libvint {

class CEventListener;
class CWindowStub;
class IApp;
class IEvent;

// Owns every engine window and keeps their native side on the main thread.
// The engine singleton makes one and calls Init, which creates the main
// window (index 0). Windows asked for on other threads are created by the
// main thread at its next "next_frame"; closed windows are destroyed there
// too, and the main loop is asked to end once no window other than a closed
// main window is left. The window procedure hands it every routed message.
//   IWindow* window = manager->CreateWindow(); manager->CloseWindow(window);
// Locks: the windows lock guards the list (readers nest); no window is
// destroyed while it is held. While the main thread waits for a window's
// threads to end it keeps serving creation requests, so a window thread that
// asks for a window meanwhile is never waited for in a circle.
class CWindowsManager : public IWindowsManager, public CEventDispatcher {
 public:
  // Results of RouteWindowMessage.
  static constexpr int32_t kConsumed = 0;
  static constexpr int32_t kNotConsumed = -1;

  // The application is handed to every window (not owned; may be null).
  explicit CWindowsManager(IApp* application);
  // Destroys and deletes the windows that are left. Main thread.
  ~CWindowsManager() override;
  CWindowsManager(const CWindowsManager&) = delete;
  CWindowsManager& operator=(const CWindowsManager&) = delete;

  // Main thread, once: the calling thread becomes the main thread, the
  // manager listens to the engine's "next_frame", and the main window is
  // created. False when windows exist already or the main window could not
  // be created (nothing is kept then).
  bool Init() override;
  IWindow* CreateWindow() override;
  bool CloseWindow(IWindow* window) override;
  IWindow* GetMainWindow() override;
  uint64_t GetWindowsCount() override;
  IWindow* GetWindowAt(uint64_t index) override;
  void PostToEachWindow(uint32_t id, const CTndVariant& data) override;
  bool IsEngineWindow(uintptr_t handle) override;
  void StopWindowThreads() override;
  void ResumeWindows() override;
  // The windows are joined outside the windows lock: a thread that is ended
  // may be waiting for it.
  void EndWindowThreads() override;
  // Main thread: releases both listeners, fails creation requests from now
  // on, and destroys and deletes every window outside the windows lock.
  void DestroyWindows() override;

  // Main thread, from the window procedure: kConsumed when the manager or
  // the addressed window took the message, kNotConsumed when the system's
  // default handling should run (also for a malformed record or a window
  // that is not managed).
  virtual int32_t RouteWindowMessage(const CTndVariant& message);

  // Creates the window's native side on the main thread: at once there,
  // else through the main thread's next pass. False when creation failed or
  // the manager is shutting down.
  bool InitWindow(IWindow* window);
  // The managed window with the platform id; null when none. The pointer is
  // not protected once returned.
  IWindow* FindWindowByHandle(uintptr_t handle);
  // Main thread, each main-loop pass: serves a creation request, destroys
  // the windows closed since, and asks the main loop to end when no window
  // is left but a closed main window.
  void OnNextFrame(IEvent* event);
  // A window destroyed by someone else leaves the list; it is deleted at the
  // next pass, after its own teardown has finished.
  void OnWindowDestroy(IEvent* event);

 private:
  bool IsMainThread() const;
  CWindowStub* FindByHandle(uintptr_t handle, bool* isMain);
  bool Contains(const IWindow* window, bool* isMain);
  void Append(std::unique_ptr<CWindowStub> window);
  // Takes the window out of the list; the caller deletes what it gets.
  std::unique_ptr<CWindowStub> Remove(const CWindowStub* window);
  // Main thread. True when a request was pending.
  bool ServeCreationRequest();
  // Main thread: ends the window's threads while serving creation requests.
  void JoinThreadsServing(CWindowStub* window);
  void DestroyAndDelete(CWindowStub* window);
  void DrainCloseQueue(bool* quit);
  void FailCreationRequests();

  // The user's close, which the "close" listeners may refuse, unless the
  // window is already gone.
  int32_t CloseOnRequest(uintptr_t handle, bool gone);
  int32_t TrackingLimits(CWindowStub& window, const CTndVariant& message);
  int32_t KeepAspectRatio(CWindowStub& window, const CTndVariant& message);

  IApp* m_application;
  std::thread::id m_mainThread;
  CTndMultiReaderWriterLock m_windowsLock;
  std::vector<std::unique_ptr<CWindowStub>> m_windows;
  // Windows that OnWindowDestroy took out of the list; main thread deletes them.
  std::mutex m_detachedMutex;
  std::vector<std::unique_ptr<CWindowStub>> m_detached;
  std::atomic<bool> m_mainWindowClosed{false};
  // Platform ids, never reused, so a window destroyed meanwhile matches nothing.
  std::recursive_mutex m_closeQueueMutex;
  std::deque<uintptr_t> m_closeQueue;
  // One creation request in flight at a time.
  std::mutex m_requestMutex;
  // Guards the hand-over below; the main thread's wait for a join waits on it too.
  std::mutex m_handOverMutex;
  std::condition_variable m_handOverChanged;
  CWindowStub* m_pendingWindow = nullptr;
  bool m_requestPending = false;
  bool m_requestDone = true;
  bool m_creationResult = false;
  bool m_refusingRequests = false;
  std::shared_ptr<CEventListener> m_nextFrameListener;
  std::shared_ptr<CEventListener> m_destroyListener;
};

}  // namespace libvint
