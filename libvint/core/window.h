#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "libvint/core/ievent_dispatcher.h"
#include "libvint/core/point.h"
#include "libvint/core/rect.h"
#include "libvint/core/size.h"

class CTndVariant;

namespace libvint {

class IDisplayObject;
class IJuggler;
class IStage;
class IVideoDriver;
class IWindowMessageCallback;

// An engine window as the rest of the program sees it: its stages, its
// geometry and style, full screen, the keyboard focus, its juggler and video
// driver, and the numbered messages posted to it. Every window is a
// CWindowStub (the platform-independent core) completed by a native window.
// Its events ("close", "destroy", "resize", "move", "eventRenderFrameStarts",
// "eventRenderFrameFinished") are raised synchronously on the thread that
// causes them. Sizes and positions are physical pixels: client sizes of the
// client area, window sizes of the outer frame, positions on the screen.
//   IStage* stage = window->CreateStage(); window->PostMessage(nullptr, 4101, data);
class IWindow : public IEventDispatcher {
 public:
  ~IWindow() override = default;

  // Shows or hides the native window; the window draws no frame while hidden.
  // False without a native window.
  virtual bool Show(bool visible) = 0;

  // The stored values, also before the native window exists. The setters
  // return true once the value is stored (and applied when there is a
  // native window); any thread. The getters return copies: the render thread
  // changes the position and sizes while other threads read.
  virtual SPoint GetPosition() = 0;
  virtual bool SetPosition(const SPoint& position) = 0;
  virtual bool SetPosition(int32_t x, int32_t y) = 0;
  virtual SSize GetClientSize() = 0;
  virtual int32_t GetClientWidth() = 0;
  virtual int32_t GetClientHeight() = 0;
  virtual bool SetClientSize(const SSize& size) = 0;
  virtual bool SetClientSize(int32_t width, int32_t height) = 0;
  virtual SSize GetWindowSize() = 0;
  virtual int32_t GetWindowWidth() = 0;
  virtual int32_t GetWindowHeight() = 0;
  virtual bool SetWindowSize(const SSize& size) = 0;
  virtual bool SetWindowSize(int32_t width, int32_t height) = 0;
  // The same as GetWindowSize and SetWindowSize.
  virtual SSize GetOuterSize() = 0;
  virtual bool SetOuterSize(const SSize& size) = 0;
  virtual bool SetOuterSize(int32_t width, int32_t height) = 0;

  // Size limits: pairs whose width -1 means unset. A setter stores the limit
  // and, when the stored window size no longer fits it, resizes the window.
  virtual SSize GetMinWindowSize() = 0;
  virtual void SetMinWindowSize(int32_t width, int32_t height) = 0;
  virtual void SetMinWindowSize(const SSize& size) = 0;
  virtual SSize GetMaxWindowSize() = 0;
  virtual void SetMaxWindowSize(int32_t width, int32_t height) = 0;
  virtual void SetMaxWindowSize(const SSize& size) = 0;
  // Width : height of the outer size.
  virtual SSize GetWindowAspectRatio() = 0;
  virtual void SetWindowAspectRatio(int32_t width, int32_t height) = 0;
  virtual void SetWindowAspectRatio(const SSize& ratio) = 0;
  virtual SSize GetMinClientSize() = 0;
  virtual void SetMinClientSize(int32_t width, int32_t height) = 0;
  virtual void SetMinClientSize(const SSize& size) = 0;
  virtual SSize GetMaxClientSize() = 0;
  virtual void SetMaxClientSize(int32_t width, int32_t height) = 0;
  virtual void SetMaxClientSize(const SSize& size) = 0;
  // Width : height of the client area.
  virtual SSize GetClientAspectRatio() = 0;
  virtual void SetClientAspectRatio(int32_t width, int32_t height) = 0;
  virtual void SetClientAspectRatio(const SSize& ratio) = 0;

  // The size of the native title bar; false when it cannot be read.
  virtual bool GetTitleBarSize(SSize* out) = 0;

  // A rectangle of the client area that game modules keep their stages in;
  // all zero means the whole client area. Stored unchanged.
  virtual SRect GetContentRect() = 0;
  virtual void SetContentRect(const SRect& rect) = 0;
  // The same as GetContentRect.
  virtual SRect GetBoundsRect() = 0;

  virtual bool SetTitle(const char* utf8) = 0;
  // The native style bits the engine style flags map to.
  virtual uint32_t GetNativeStyle() = 0;
  // Engine style flags; 0x40 is the full-screen style.
  virtual int32_t GetStyle() = 0;
  virtual bool SetStyle(int32_t flags) = 0;

  // Converts a client position to the screen; false without a native window.
  virtual bool ClientToScreen(const SPoint& client, SPoint* screen) = 0;
  // The platform window's id; 0 without a native window.
  virtual uintptr_t GetNativeHandle() = 0;
  // The window's own drawing driver; not transferred.
  virtual IVideoDriver* GetVideoDriver() = 0;

  virtual bool BringToFront(bool activate) = 0;
  virtual bool Flash() = 0;
  virtual bool IsForeground() = 0;
  virtual bool Activate() = 0;
  virtual bool IsMinimized() = 0;
  virtual bool IsMaximized() = 0;

  // 0 done, 1 the window has the full-screen style already, -1 the display's
  // rectangle is not available. Posts 4103 to the window when done.
  virtual int32_t EnterFullScreen() = 0;
  // 0 done, 1 the window does not have the full-screen style. Posts 4104 when done.
  virtual int32_t LeaveFullScreen() = 0;
  virtual bool IsFullScreen() = 0;
  // The same as EnterFullScreen, LeaveFullScreen and IsFullScreen.
  virtual int32_t EnterFullscreen() = 0;
  virtual int32_t LeaveFullscreen() = 0;
  virtual bool IsFullscreen() = 0;

  // The window lock, which guards the stage list: the render thread reads
  // under it while it draws and feeds input, so holding the write lock keeps
  // a frame from being drawn half-changed. Lock order: the window lock before
  // any stage's lock. Pair each lock with its unlock on the same thread.
  virtual void ReadLock() = 0;
  virtual void ReadUnlock() = 0;
  virtual void WriteLock() = 0;
  virtual void WriteUnlock() = 0;
  // The write lock under the names other code knows it by.
  virtual void LockFrame() = 0;
  virtual void UnlockFrame() = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;

  // Null before the window is created; not transferred.
  virtual IJuggler* GetJuggler() = 0;

  // Queues the message for the window's message callbacks, which receive it
  // later on the window's message thread, in posting order. The sender may be
  // empty and is held weakly. Any thread; always 0.
  virtual int32_t PostMessage(const std::shared_ptr<IDisplayObject>& sender, uint32_t id, const CTndVariant& data) = 0;

  // Called after the native window changed the viewport rectangle.
  virtual void OnViewportChanged() = 0;

  // Shows a tooltip at a client position, or next to the pointer when both
  // coordinates are negative. Render thread.
  virtual void ShowTooltip(const std::string& utf8Text, int32_t x, int32_t y) = 0;
  virtual void HideTooltip() = 0;

  // The callbacks are held weakly; a callback is registered once. Any thread,
  // also from inside OnMessage.
  virtual void AddMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback) = 0;
  // Removing or suspending from another thread than the message thread
  // returns only once a delivery to the callback under way has returned, so
  // the caller must not hold anything that callback waits for.
  virtual void RemoveMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback) = 0;
  // A suspended callback stays registered and receives nothing until resumed.
  virtual void SuspendMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback, bool suspend) = 0;

  // The stages in draw order (the last is drawn on top and offered input
  // first). The window owns them; the pointers stay valid until the stage is
  // removed or the window destroyed.
  virtual uint32_t GetStagesCount() = 0;
  // Appends a new stage, which is not active yet.
  virtual IStage* CreateStage() = 0;
  // The first stage; null when there is none.
  virtual IStage* GetMainStage() = 0;
  // The same as GetMainStage.
  virtual IStage* GetFirstStage() = 0;
  // Null when the index is not below the count.
  virtual IStage* GetStageAt(uint32_t index) = 0;
  // Ignores a stage that is not in the list.
  virtual void RemoveStage(IStage* stage) = 0;

  // The outer size the size limits make of a requested one; true when `out` was written.
  virtual bool ConstrainSize(const SSize& requested, SSize* out) = 0;

  // The object with the keyboard focus; empty when none or when it no longer exists.
  virtual std::shared_ptr<IDisplayObject> GetFocusedObject() = 0;
  // Takes the focus flag from the current object (when it is another one) and
  // remembers the given one, which may be empty. It does not set the new
  // object's focus flag: the caller does.
  virtual void SetFocusedObject(const std::shared_ptr<IDisplayObject>& object) = 0;
};

}  // namespace libvint
