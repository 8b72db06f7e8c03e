#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_system.h"

namespace platform {

// What the window-system back-ends share: the handler, the queue of sends
// and posts that TakeEvent drains, the window-thread rule for changes, the
// outer-frame table, placing a window, and the z-order with the focus that
// follows it. A back-end keeps its own window table and reaches the common
// part of a record through FindCoreLocked; SetVisible, Restore and Raise run
// its Apply* hooks on the window's thread.
class CWindowSystemCore : public IWindowSystem {
 public:
  void SetHandler(EventHandler handler) override;
  bool TakeEvent(SEvent& out) override;
  void ExpandKeyText(const SEvent& keyDown) override;
  int64_t Deliver(const SEvent& event) override;
  int64_t DefaultHandling(const SEvent& event) override;
  void RequestQuit(int32_t code) override;
  bool Attention(WindowId window, bool on) override;
  SRect OuterForClient(SRect client, uint32_t style, uint32_t dpi) override;
  std::optional<SPoint> ToScreen(WindowId window, SPoint client) override;
  std::optional<SPoint> ToClient(WindowId window, SPoint screen) override;
  WindowId Foreground() override;
  uint16_t ScanToVirtualKey(uint8_t scan, bool extended) override;
  bool Place(WindowId window, std::optional<SPoint> position, std::optional<SSize> outerSize) override;
  bool SetVisible(WindowId window, bool visible) override;
  bool Restore(WindowId window) override;
  bool Raise(WindowId window, bool activate) override;

 protected:
  // The display with the largest share of the rectangle, else the nearest
  // (for an empty rectangle, the nearest to its corner); null without any.
  static const SDisplay* NearestDisplayIn(const std::vector<SDisplay>& displays, const SRect& rect);

  // The part of a window record both back-ends keep.
  struct SWindowCore {
    std::thread::id thread;
    SRect outer;
    uint32_t style = 0;
    std::string title;
    bool visible = false;
    bool attention = false;
    // The program chose the window's place (at creation or by a move); else
    // a window manager may place it.
    bool positionGiven = false;
  };

  // One entry of the queue: work that sends messages when the main thread
  // reaches it, then the event it posts (either may be absent).
  struct SQueued {
    std::function<void()> send;
    std::optional<SEvent> posted;
    // Input carries the keyboard as it was made; the quit marker takes its
    // code when taken.
    bool input = false;
    bool quit = false;
  };

  // A message the system sends straight to the handler.
  struct SSend {
    WindowId window = 0;
    uint32_t code = 0;
    uint64_t wparam = 0;
    int64_t lparam = 0;
  };

  // The frame around the client area: a side on each edge, a caption on top.
  struct SFrameSize {
    int32_t side = 0;
    int32_t caption = 0;
  };

  using SharedHandler = std::shared_ptr<const EventHandler>;

  // A thick frame is 8 pixels a side, a thin border 3, a caption 23, scaled
  // by DPI/96 (0 counts as 96).
  static SFrameSize FrameFor(uint32_t style, uint32_t dpi);
  static SRect ClientFor(const SRect& outer, uint32_t style, uint32_t dpi);
  // Empty without a caption.
  static SRect TitleBarFor(const SRect& outer, uint32_t style, uint32_t dpi);
  static int32_t Scale(int32_t base, uint32_t dpi);
  static int64_t PackPoint(int32_t x, int32_t y);
  static void SetKey(SKeySnapshot& keys, uint16_t virtualKey, bool down);
  // Shift, Ctrl and Alt are down while either of their sides is.
  static void SetSharedModifiers(SKeySnapshot& keys);
  static uint64_t MouseBits(const SKeySnapshot& keys);

  // Runs `change` at once when the caller is the window's thread, else
  // queues it for TakeEvent; `async` tells the change which happened.
  bool ApplyOnWindowThread(WindowId window, std::function<void(bool async)> change);
  // Calls the handler without the lock, so that it may call back in; a
  // message for a window closed meanwhile is dropped.
  int64_t Send(const SSend& send);
  void SendAll(const std::vector<SSend>& sends);
  // Moves and sizes the outer rectangle, then sends 71 when it changed.
  void ApplyPlace(WindowId window, std::optional<SPoint> position, std::optional<SSize> outerSize, bool async);

  // The back-end's steps of SetVisible, Restore and an activating Raise, run
  // on the window's thread without the lock; the window may have closed
  // since the call was made.
  virtual void ApplyVisible(WindowId window, bool visible) = 0;
  virtual void ApplyRestore(WindowId window) = 0;
  virtual void ApplyActivate(WindowId window) = 0;
  // Raises a window known to exist a moment ago, without activating it;
  // from any thread, without the lock.
  virtual void ApplyRaise(WindowId window) = 0;

  // The *Locked helpers and hooks expect m_mutex held.
  void PushLocked(SQueued item);
  void PushSendLocked(std::function<void()> send);
  // Drops a closed window from the z-order, the pointer and the focus.
  void ForgetLocked(WindowId window, std::vector<SSend>& sends);
  void ActivateLocked(WindowId window, std::vector<SSend>& sends);
  void ActivateNextLocked(WindowId leaving, std::vector<SSend>& sends);
  void RaiseLocked(WindowId window);
  virtual SWindowCore* FindCoreLocked(WindowId window) = 0;
  virtual SRect ClientLocked(const SWindowCore& w) const = 0;
  // Whether the window can take the focus another one leaves.
  virtual bool CanActivateLocked(WindowId window) { return FindCoreLocked(window)->visible; }
  // Called by ActivateLocked once the window is on top.
  virtual void ActivatingLocked(WindowId /*window*/) {}
  // The keyboard that sent messages and the quit message carry.
  virtual SKeySnapshot SentKeysLocked() const = 0;
  // Called by ApplyPlace after the outer rectangle changed; `moved` when
  // its place was asked for, not its size alone.
  virtual void PlacedLocked(WindowId /*window*/, bool /*moved*/) {}
  // Called by TakeEvent before it hands a posted event out.
  virtual void TakingLocked(const SQueued& /*item*/, SEvent& /*event*/) {}
  // Called by TakeEvent without the lock before it looks at the queue.
  virtual void BeforeTake() {}

  mutable std::mutex m_mutex;
  std::deque<SQueued> m_queue;
  // Top first, as far as this program raised them.
  std::vector<WindowId> m_zOrder;
  WindowId m_focus = 0;
  WindowId m_pointerHolder = 0;
  WindowId m_exitWatched = 0;
  SPoint m_pointer;
  int32_t m_pointerShape = 1;

 private:
  bool TakeCharacterLocked(SEvent& out);

  SharedHandler m_handler;
  // Characters of expanded key-downs, taken before the rest of the queue.
  std::deque<SEvent> m_characters;
  int32_t m_quitCode = 0;
  bool m_quitQueued = false;
};

}  // namespace platform
