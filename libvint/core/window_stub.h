#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/multi_reader_writer_lock.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_queue.h"
#include "platform/sync.h"

namespace libvint {

class IApp;
class IJuggler;
class IRenderSupport;

// Posted by a window to itself when it entered or left full screen.
inline constexpr uint32_t VRM_LIBVINT_WINDOW_FULLSCREEN_ENTERED = 4103;
inline constexpr uint32_t VRM_LIBVINT_WINDOW_FULLSCREEN_LEFT = 4104;

// The platform-independent core of every engine window: its stages, juggler
// and render support (made through the engine's part factories), the render thread that draws the frames, the message
// thread that delivers posted messages, the input queue that the main thread
// fills and the render thread drains, the stored geometry, style, full-screen
// state and keyboard focus. A native window derives from it, replaces the
// operations that touch the platform and reports moves and resizes (the
// abstract OnMoved and OnResized), sets the video driver and viewport and then
// calls Create; it calls Destroy before it goes.
//   window->Create(); window->Show(true); ... window->Destroy(); delete window;
// Lock order: the window lock (stage list) before a stage's lock; the frame
// events and posted messages run with neither held.
class CWindowStub : public IWindow, public CEventDispatcher {
 public:
  // Bits of the native window's mask of changes to apply on the main thread.
  static constexpr int32_t kPendingTitle = 0x10;
  static constexpr int32_t kPendingSuffixedTitle = 0x2000;
  static constexpr int32_t kPendingBringToFront = 0x4000;
  // The engine style flags of full screen.
  static constexpr int32_t kFullScreenStyle = 0x40;

  // The application gives the target frame rate and sets the mouse cursor;
  // it is not owned and may be null (60 frames per second, no cursor).
  explicit CWindowStub(IApp* application);
  // Frees the members only: Destroy (or StopAndJoinThreads) must have ended
  // the threads, since they call operations of the derived window.
  ~CWindowStub() override;
  CWindowStub(const CWindowStub&) = delete;
  CWindowStub& operator=(const CWindowStub&) = delete;

  void AddEventListener(const std::shared_ptr<CEventListener>& listener) override;
  void RemoveEventListener(const std::shared_ptr<CEventListener>& listener) override;
  void RemoveEventListeners(const TTndString<char>& type) override;
  void DispatchEvent(IEvent* event) override;
  void DispatchEventWith(const TTndString<char>& type, bool bubbles, void* data) override;
  bool HasEventListener(const TTndString<char>& type) override;
  bool IsDisplayObject() const override { return false; }

  // The native window replaces these; the window core's bodies behave as a
  // window whose native side does not exist (yet): Show fails, the getters
  // return the stored values and the setters only store them.
  bool Show(bool visible) override;
  SPoint GetPosition() override;
  bool SetPosition(const SPoint& position) override;
  bool SetPosition(int32_t x, int32_t y) override;
  SSize GetClientSize() override;
  int32_t GetClientWidth() override { return GetClientSize().width; }
  int32_t GetClientHeight() override { return GetClientSize().height; }
  bool SetClientSize(const SSize& size) override;
  bool SetClientSize(int32_t width, int32_t height) override;
  SSize GetWindowSize() override;
  int32_t GetWindowWidth() override { return GetWindowSize().width; }
  int32_t GetWindowHeight() override { return GetWindowSize().height; }
  bool SetWindowSize(const SSize& size) override;
  bool SetWindowSize(int32_t width, int32_t height) override;
  bool SetTitle(const char* utf8) override;
  uint32_t GetNativeStyle() override { return 0; }
  bool SetStyle(int32_t flags) override;
  uintptr_t GetNativeHandle() override { return 0; }
  void OnViewportChanged() override {}
  void ShowTooltip(const std::string& utf8Text, int32_t x, int32_t y) override;
  void HideTooltip() override {}
  SSize GetOuterSize() final;
  bool SetOuterSize(const SSize& size) final;
  bool SetOuterSize(int32_t width, int32_t height) final;

  SSize GetMinWindowSize() override { return ReadLimit(m_minWindowSize); }
  void SetMinWindowSize(int32_t width, int32_t height) override;
  void SetMinWindowSize(const SSize& size) override;
  SSize GetMaxWindowSize() override { return ReadLimit(m_maxWindowSize); }
  void SetMaxWindowSize(int32_t width, int32_t height) override;
  void SetMaxWindowSize(const SSize& size) override;
  SSize GetWindowAspectRatio() override { return ReadLimit(m_windowAspectRatio); }
  void SetWindowAspectRatio(int32_t width, int32_t height) override;
  void SetWindowAspectRatio(const SSize& ratio) override;
  SSize GetMinClientSize() override { return ReadLimit(m_minClientSize); }
  void SetMinClientSize(int32_t width, int32_t height) override;
  void SetMinClientSize(const SSize& size) override;
  SSize GetMaxClientSize() override { return ReadLimit(m_maxClientSize); }
  void SetMaxClientSize(int32_t width, int32_t height) override;
  void SetMaxClientSize(const SSize& size) override;
  SSize GetClientAspectRatio() override { return ReadLimit(m_clientAspectRatio); }
  void SetClientAspectRatio(int32_t width, int32_t height) override;
  void SetClientAspectRatio(const SSize& ratio) override;

  // The window core knows no title bar.
  bool GetTitleBarSize(SSize* out) override;
  SRect GetContentRect() override;
  void SetContentRect(const SRect& rect) override;
  SRect GetBoundsRect() final { return GetContentRect(); }
  // The flags last given to SetStyle.
  int32_t GetStyle() override { return m_styleFlags; }

  // The window core knows no screen.
  bool ClientToScreen(const SPoint& client, SPoint* screen) override;
  IVideoDriver* GetVideoDriver() override { return m_videoDriver.get(); }
  // Defaults for a window without a native side.
  bool BringToFront(bool activate) override;
  bool Flash() override { return false; }
  bool IsForeground() override { return true; }
  bool Activate() override { return true; }
  bool IsMinimized() override { return false; }
  bool IsMaximized() override { return false; }

  // Any thread. Saves the style, position and client area, pauses rendering
  // and covers the display the window is on.
  int32_t EnterFullScreen() override;
  // Any thread. Restores what EnterFullScreen saved.
  int32_t LeaveFullScreen() override;
  bool IsFullScreen() override { return m_fullScreen; }
  int32_t EnterFullscreen() final { return EnterFullScreen(); }
  int32_t LeaveFullscreen() final { return LeaveFullScreen(); }
  bool IsFullscreen() final { return IsFullScreen(); }

  void ReadLock() override { m_windowLock.ReadLock(); }
  void ReadUnlock() override { m_windowLock.ReadUnlock(); }
  // Throws std::system_error when the caller reads while another thread
  // waits for the write lock (each would wait for the other).
  void WriteLock() override { m_windowLock.WriteLock(); }
  void WriteUnlock() override { m_windowLock.WriteUnlock(); }
  void LockFrame() final { WriteLock(); }
  void UnlockFrame() final { WriteUnlock(); }
  void Lock() final { WriteLock(); }
  void Unlock() final { WriteUnlock(); }

  IJuggler* GetJuggler() override { return m_juggler.get(); }
  int32_t PostMessage(const std::shared_ptr<IDisplayObject>& sender, uint32_t id, const CTndVariant& data) override;
  void AddMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback) override;
  void RemoveMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback) override;
  void SuspendMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback, bool suspend) override;

  // Any thread; each takes the window lock itself.
  uint32_t GetStagesCount() override;
  // The new stage is sorted into place before the next drawn frame.
  IStage* CreateStage() override;
  IStage* GetMainStage() override;
  IStage* GetFirstStage() final { return GetMainStage(); }
  IStage* GetStageAt(uint32_t index) override;
  void RemoveStage(IStage* stage) override;

  // The window core's version applies no limit: the stored window size.
  bool ConstrainSize(const SSize& requested, SSize* out) override;

  // Any thread.
  std::shared_ptr<IDisplayObject> GetFocusedObject() override;
  void SetFocusedObject(const std::shared_ptr<IDisplayObject>& object) override;

  // Main thread, once the native window and its video driver exist: makes the
  // render support, the main stage and the juggler and starts both threads.
  virtual bool Create();
  // Main thread, never one of the window's own threads: ends and joins both
  // threads, raises "destroy" and releases the juggler, render support,
  // stages and drivers.
  virtual void Destroy();
  // Main thread: tells both threads to stop and waits for them.
  virtual void StopAndJoinThreads();
  // Main thread: raises the cancellable "close" (data: the native handle);
  // true when no listener stopped it.
  virtual bool RequestClose();

  // Called by the render thread before each frame; empty here.
  virtual void OnBeforeFrame() {}
  // One frame, render thread: after a pause (PauseRendering) nothing for
  // 51 ms; otherwise drains the input queue, advances the juggler and, while
  // the window is visible and has stages, draws every active stage between
  // "eventRenderFrameStarts" and "eventRenderFrameFinished" (data: the
  // IWindow*) and presents.
  virtual void RenderFrame();

  // Tells both threads to stop without waiting; queued input and messages
  // stay queued. Any thread.
  virtual void StopThreads();
  // Starts both threads again (each start joins the old thread first); the
  // new message thread first delivers what was posted meanwhile. Main thread.
  virtual void Resume();

  // Mouse records (512 to 522, 675), render thread: routes them to the
  // objects of the stages, top-most stage first. True when an object handled it.
  virtual bool TranslateMouseMessage(const CTndVariant& record);
  // Key and character records, render thread: offers them to the active,
  // visible stages in list order; a record that none handled is posted to
  // the window under its message number. True when a stage handled it.
  virtual bool HandleInputMessage(const CTndVariant& record);
  // Main thread: appends a copy of the record for the render thread; a move
  // (512) replaces a move at the back of the queue. Always false.
  virtual bool QueueInputMessage(const CTndVariant& record);

  // Native reports of a new position and outer size, render thread (input
  // records 3 and 5).
  virtual bool OnMoved(const SPoint& position) = 0;
  virtual bool OnMoved(int32_t x, int32_t y);
  virtual bool OnResized(const SSize& outer) = 0;
  virtual bool OnResized(int32_t width, int32_t height);

  // The display lost the window's pixels: the next frame is presented even
  // when nothing in it changed. Any thread.
  void RequestReshow() { m_reshowRequested = true; }
  // Skips frames for 51 ms from now; any thread. Returns now (ns, monotonic).
  virtual int64_t PauseRendering();
  // (Re)starts the render thread, joining a previous one first (which is
  // told to stop, so the start never waits for ever). Main thread.
  virtual void StartRenderThread();
  // (Re)starts the message thread in the same way. Main thread.
  virtual void StartMessageThread();

  // Shows the frame-rate text after the title; empty here. Render thread.
  virtual void ShowFrameStats(const TTndString<char>& text);
  // Converts a client position into the space of the object's stage through
  // the stage's viewport and size; (0, 0) when the object has no stage or
  // the viewport is empty.
  virtual void WindowToStage(IDisplayObject* object, int32_t& x, int32_t& y);
  // Render thread: dispatches every queued record, also those queued meanwhile.
  virtual void ProcessInputQueue();
  // Render thread: routes one record by its message number; records without
  // a number or with one the window does not handle are dropped. True when
  // an object handled it.
  virtual bool DispatchInputMessage(const CTndVariant& record);
  // Render thread. The window procedure drops the system key-up (261), so a
  // key that went down may never come up: the stages get the key-up the
  // moment a record shows the key released (its modifier flag off; for a
  // key whose key-up may be a system one, Alt off or a fresh press of it)
  // or the window loses the focus (input record 8); the real key-up that
  // may still follow is then dropped.
  void ReleaseKeysShownUp(const CTndVariant& record, int32_t number);
  void ReleaseHeldKey(const CTndVariant& record, int32_t key);

  // Render thread, every drawn frame: sorts the stages by z order, then by
  // insertion index, when the list or an order changed.
  virtual void SortStagesIfNeeded();
  // Tells the render thread to stop; does not wait. Any thread.
  virtual void StopRenderThread();
  // Clears the stop signal; StartRenderThread does it before each start.
  virtual void ResetRenderStopEvent();

 protected:
  // The rectangle of the display the window is on, in screen pixels; false
  // when it is not available. The window core knows no display.
  virtual bool GetDisplayRect(SRect* out);
  // A size limit or aspect changed; the native window tells the system.
  virtual void OnSizeLimitsChanged() {}

  // For the native window: the drivers it made (owned from now on), the
  // visible flag that gates drawing, and the viewport rectangle that the next
  // frame hands to the driver.
  void SetVideoDriver(std::unique_ptr<IVideoDriver> driver);
  void SetSharedDriver(std::unique_ptr<IVideoDriver> driver);
  void SetVisibleFlag(bool visible) { m_visible = visible; }
  void SetViewportRect(const SRect& viewport);
  SRect GetViewportRect();
  // Tells every stage the new client size ("resize" on each, then a layout
  // pass), each under its own lock, after the window's stage-list lock.
  void NotifyStagesResized(const SSize& client);
  // Every change of the stored sizes goes through these, so that a read on
  // another thread sees whole sizes; StoreSizes changes both in one step.
  void StoreClientSize(const SSize& size);
  void StoreWindowSize(const SSize& size);
  void StoreSizes(const SSize& client, const SSize& outer);
  // The same for the stored position; false when it was stored already.
  bool StorePosition(const SPoint& position);

 private:
  // A mouse handler of a display object for one input-event record.
  using THandler = bool (IDisplayObject::*)(const CTndVariant&);
  // The state of one mouse translation, shared by its steps.
  struct SMouseWalk;

  void RenderThreadProc();
  void JoinRenderThread();
  bool IsRenderPaused(int64_t nowNs);
  void DrawFrame(int64_t elapsedMs);
  void DrawStages(int64_t elapsedMs);
  void UpdateFrameStatistics();
  bool AreFrameStatisticsOn();
  SSize ReadLimit(const SSize& limit);
  void SetSizeLimit(SSize& limit, const SSize& value);
  void ReleaseDrivers();
  void ReleaseSharedDriver();
  std::vector<std::shared_ptr<IStage>> TakeStages();
  // Takes the focus from the focused object unless it is `keep`.
  void TakeFocus(const IDisplayObject* keep);
  // Takes the focus from the focused object when it belongs to the stage.
  void ForgetFocusOf(const IStage* stage);
  void SetCursor(int32_t kind);
  void ApplyCursorOf(IDisplayObject* object, bool& cursorReset);

  // Mouse translation, render thread, under the window's read lock.
  bool TranslateRelease(int32_t number, const CTndVariant& record);
  // One stage of the hit-test walk; false when the walk stops there.
  bool TranslateOverStage(IStage& stage, SMouseWalk& walk);
  // A move while the left button holds a target goes to that target.
  bool DragLeftTarget(SMouseWalk& walk);
  void LeaveEmptyArea(IStage& stage, bool nothingHit, SMouseWalk& walk);
  void TranslateOverObject(IStage& stage, const std::shared_ptr<IDisplayObject>& hit, CTndVariant eventRecord,
                           SMouseWalk& walk);
  // Each returns the object whose cursor counts, or null.
  IDisplayObject* TranslateMove(const std::shared_ptr<IDisplayObject>& hit, const CTndVariant& eventRecord,
                                SMouseWalk& walk);
  void TranslatePress(const std::shared_ptr<IDisplayObject>& hit, const CTndVariant& eventRecord, SMouseWalk& walk);
  IDisplayObject* TranslateWheel(IStage& stage, const std::shared_ptr<IDisplayObject>& hit, CTndVariant& eventRecord,
                                 SMouseWalk& walk);
  // Calls the handler with a copy of the record in the object's own stage
  // coordinates; false when the object is gone or takes no mouse calls.
  bool Deliver(const std::shared_ptr<IDisplayObject>& object, const CTndVariant& record, THandler handler);
  // Calls the handler with the record as it is, under the object's lock.
  bool Call(IDisplayObject* object, const CTndVariant& record, THandler handler);
  // Delivers to the referenced object and forgets it.
  bool DeliverAndForget(std::weak_ptr<IDisplayObject>& reference, const CTndVariant& record, THandler handler);

 protected:
  // The stored sizes and state that the native window reads and writes.
  // Guards both sizes; a step that compares and changes them holds it throughout.
  std::mutex m_sizeMutex;
  SSize m_clientSize{1024, 768};
  SSize m_windowSize{1024, 768};
  TTndString<char> m_title;
  std::atomic<int32_t> m_styleFlags = 1;

 private:
  IApp* m_application;
  // Guards the position, the size limits and the content rect, which any
  // thread sets and the render thread writes (native moves) and reads.
  std::mutex m_geometryMutex;
  SPoint m_position;
  SSize m_minClientSize{-1, -1};
  SSize m_maxClientSize{-1, -1};
  SSize m_clientAspectRatio{-1, -1};
  SSize m_minWindowSize{-1, -1};
  SSize m_maxWindowSize{-1, -1};
  SSize m_windowAspectRatio{-1, -1};
  SRect m_contentRect;
  std::atomic<bool> m_fullScreen = false;
  std::atomic<bool> m_visible = false;
  // Written by the native window, taken by the render thread's next frame.
  std::mutex m_viewportMutex;
  SRect m_viewport;
  std::atomic<bool> m_viewportChanged = false;
  std::unique_ptr<IVideoDriver> m_videoDriver;
  std::unique_ptr<IVideoDriver> m_sharedDriver;
  std::unique_ptr<IRenderSupport> m_renderSupport;
  // Monotonic nanoseconds of the previous frame; Resume writes it too.
  std::atomic<int64_t> m_lastFrameNs = 0;
  // Set by RequestReshow, taken by the render thread's next drawn frame.
  std::atomic<bool> m_reshowRequested = false;
  int64_t m_statisticsStartNs = 0;
  int32_t m_statisticsFrameCount = 0;
  float m_lastShownFrameRate = 0.0f;
  int64_t m_lastShownDrawCount = 0;
  // Guards m_stages and the sort; see the lock order above.
  CTndMultiReaderWriterLock m_windowLock;
  std::vector<std::shared_ptr<IStage>> m_stages;
  std::atomic<bool> m_stagesChanged = false;
  std::unique_ptr<IJuggler> m_juggler;
  CWindowMessageQueue m_messages;
  // Held only to append or take one record.
  std::recursive_mutex m_inputMutex;
  std::deque<CTndVariant> m_input;
  // Render thread only: the keys down, each with whether its key-up may come
  // as a system key (it went down as one, or Alt went down meanwhile), and
  // those released here before their own key-up.
  std::map<int32_t, bool> m_heldKeys;
  std::set<int32_t> m_releasedEarly;
  std::thread m_renderThread;
  platform::CSignalSet m_renderSignals;
  // Render thread only.
  std::weak_ptr<IDisplayObject> m_leftTarget;
  std::weak_ptr<IDisplayObject> m_middleTarget;
  std::weak_ptr<IDisplayObject> m_rightTarget;
  std::weak_ptr<IDisplayObject> m_hovered;
  // Other threads read and set the focus too.
  std::mutex m_focusMutex;
  std::weak_ptr<IDisplayObject> m_focused;
  // Guards the pause start and flag, which any thread may set.
  std::mutex m_pauseMutex;
  int64_t m_renderPauseStartNs = 0;
  bool m_renderPaused = false;
  int32_t m_savedStyleFlags = 1;
  SPoint m_savedPosition;
  SPoint m_savedFarCorner;
};

}  // namespace libvint
