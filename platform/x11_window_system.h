#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_system_core.h"
#include "platform/x11_frame_presenter.h"
#include "platform/x11_hint_window.h"

// Xlib's types, kept out of the header so that its macros (None, Bool,
// Status...) do not leak into every includer.
struct _XDisplay;
struct _XIM;
struct _XIC;
union _XEvent;

namespace platform {

// The window system on a real X server through Xlib. Windows get the same
// messages with the same packing as on the headless back-end; the frame
// around the client area follows the same table (the X window is the client
// area, the window manager draws the rest), at the one DPI of the screen
// that the server's resources or its size give (X11Dpi). The window manager
// learns the close protocol (WM_DELETE_WINDOW becomes 16) and, each time a
// window is shown or placed, the size limits the handler answers to 36. A
// window another client destroys is reported closed (16) as well, once, as
// gone (kCloseWindowGone).
//
// Connections: the main thread (the one that connected) owns one connection
// and alone reads events from it; operations from other threads that change
// what the server shows are queued and run by its next TakeEvent (Open, Close
// and changes on a window's own thread use it directly, Xlib being set up for
// threads). PresentFrame goes through a CX11FramePresenter, a connection of
// its own, so a render thread presents without waiting for the main thread.
//   auto system = CX11WindowSystem::Connect(nullptr);  // $DISPLAY
//   if (system) { WindowId w = system->Open({.titleUtf8 = "Table"}); system->SetVisible(w, true); }
class CX11WindowSystem final : public CWindowSystemCore {
 public:
  // Null when the display (null: $DISPLAY) cannot be opened.
  static std::unique_ptr<CX11WindowSystem> Connect(const char* displayName);

  CX11WindowSystem(const CX11WindowSystem&) = delete;
  CX11WindowSystem& operator=(const CX11WindowSystem&) = delete;
  ~CX11WindowSystem() override;

  std::string_view Name() const override { return "x11"; }
  WindowId Open(const SWindowSpec& spec) override;
  bool Close(WindowId window) override;
  bool Post(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam) override;
  bool SetTitle(WindowId window, std::string_view utf8) override;
  bool SetStyle(WindowId window, uint32_t style) override;
  // WM_NORMAL_HINTS again: the handler's minimum and maximum and the aspect.
  bool SetSizeLimits(WindowId window, const SSizeLimits& limits) override;
  std::optional<SWindowFacts> Facts(WindowId window) override;
  uint32_t DpiOf(WindowId window) override;
  uint32_t SystemDpi() override;
  SPoint PointerPosition() override;
  WindowId WindowAt(SPoint screen) override;
  bool HoldPointer(WindowId window) override;
  void ReleasePointer() override;
  bool WatchPointerExit(WindowId window) override;
  uint32_t KeyboardLayout() override;
  void SetPointerShape(int32_t kind) override;
  SPoint PointerShapeCorner() override;
  bool ShowHint(WindowId owner, std::u16string_view text, SPoint screen, int32_t maxWidth) override;
  bool HideHint(WindowId owner) override;
  std::vector<SDisplay> Displays() override;
  std::optional<SDisplay> NearestDisplay(SRect rect) override;
  bool PresentFrame(WindowId window, int32_t width, int32_t height, std::span<const uint8_t> rgba,
                    std::optional<SRect> changed) override;
  // Also shown to the window manager (_NET_WM_STATE_DEMANDS_ATTENTION).
  bool Attention(WindowId window, bool on) override;

  // The X window behind a window; 0 for an unknown id. For tests and for
  // code that reads the screen back.
  unsigned long NativeWindow(WindowId window);
  // The X window of the window's tooltip; 0 before its first ShowHint.
  unsigned long HintWindow(WindowId owner);

 private:
  struct SWindow : SWindowCore {
    unsigned long xid = 0;
    // Another client destroyed the X window; the record stays until the
    // program closes it.
    bool destroyed = false;
    bool mapped = false;
    bool focusWhenMapped = false;
    _XIC* inputContext = nullptr;
    // The request of our latest move or resize.
    unsigned long configureSerial = 0;
    SSizeLimits limits;
    // The client's least and largest size as WM_NORMAL_HINTS last gave them.
    std::optional<SSize> hintedLeast;
    SSize hintedMost{};
    // The client size the program last asked for, which the aspect hint
    // spans: a report of the size before it, read meanwhile, is not it.
    std::optional<SSize> askedClient;
    // As the window manager last reported them.
    bool minimised = false;
    bool maximised = false;
    // The client area the server last reported, and the frame the window
    // manager draws around it (_NET_FRAME_EXTENTS as left, top, right,
    // bottom widths); without a frame the style's own frame counts.
    std::optional<SRect> serverClient;
    std::optional<SRect> frameExtents;
    // The outer rectangle last asked for while the frame was still guessed;
    // the window manager's reports meanwhile do not replace it.
    std::optional<SRect> askedOuter;
    // The client area the engine was last told of: a frame that turns out
    // other than guessed changes it while the outer rectangle stays.
    std::optional<SRect> reportedClient;
    // Made on the first ShowHint, destroyed with the window.
    std::unique_ptr<CX11HintWindow> hint;
  };

  CX11WindowSystem(_XDisplay* display, std::unique_ptr<CX11FramePresenter> presenter);

  bool OnMainThread() const { return std::this_thread::get_id() == m_mainThread; }
  // Runs `work` now on the main thread, else queues it for TakeEvent.
  void OnMain(std::function<void()> work);

  SWindowCore* FindCoreLocked(WindowId window) override;
  SKeySnapshot SentKeysLocked() const override;
  SRect ClientLocked(const SWindowCore& w) const override;
  // The server is asked for the focus once the window can take it.
  void ActivatingLocked(WindowId window) override;
  // Moves the X window to the client area of the new outer rectangle; a
  // size alone resizes it where the server has it: the place recorded here
  // may be older than the window manager's.
  void PlacedLocked(WindowId window, bool moved) override;
  // Only the main thread reads the server.
  void BeforeTake() override;

  void ApplyVisible(WindowId window, bool visible) override;
  void ApplyRestore(WindowId window) override;
  void ApplyActivate(WindowId window) override;
  // The z-order changes on the main thread, with the server's.
  void ApplyRaise(WindowId window) override;
  void ApplyTitle(unsigned long xid, const std::string& utf8);
  // Asks the handler for the size limits (36) and hands them to the window
  // manager; without the lock.
  void ApplySizeHints(WindowId window);
  void WriteSizeHintsLocked(const SWindow& w);

  // Reads what the server has sent and turns it into queued items.
  void ReadServerEvents();
  void Translate(_XEvent& event);
  void TranslateKey(WindowId window, _XEvent& event);
  void TranslateButton(WindowId window, _XEvent& event);
  void TranslateMotion(WindowId window, _XEvent& event);
  void TranslateCrossing(WindowId window, _XEvent& event);
  void TranslateClientMessage(WindowId window, _XEvent& event);
  void TranslateFocus(WindowId window, _XEvent& event);
  void TranslateMap(WindowId window, bool mapped);
  void TranslateExpose(WindowId window, _XEvent& event);
  void TranslateConfigure(WindowId window, _XEvent& event);
  void TranslateDestroy(WindowId window);
  // The outer rectangle of the reported client area; a change goes to the
  // window as a position change.
  void ReportOuterLocked(WindowId window, SWindow& w);
  std::u16string KeyText(const SWindow& w, _XEvent& event, unsigned long keysym);

  // The window manager's conventions (ICCCM, EWMH, Motif), in
  // x11_window_system_wm.cpp. Atoms are interned once at connection.
  struct SWmAtoms {
    unsigned long motifHints = 0;
    unsigned long netSupportingCheck = 0;
    unsigned long netActiveWindow = 0;
    unsigned long netWmState = 0;
    unsigned long netWmStateAttention = 0;
    unsigned long netWmStateHidden = 0;
    unsigned long netWmStateMaxVert = 0;
    unsigned long netWmStateMaxHorz = 0;
    unsigned long wmState = 0;
    unsigned long netWorkArea = 0;
    unsigned long netWmIcon = 0;
    unsigned long netFrameExtents = 0;
    unsigned long netRequestFrameExtents = 0;
  };
  void InternWmAtoms();
  // The first desktop's rectangle of _NET_WORKAREA; none without one.
  std::optional<SRect> ReadWorkArea();
  // Whether a window manager that follows EWMH runs on the screen now.
  bool HasWindowManager();
  // WM_CLASS and the Motif decorations of the style; when a window opens and
  // when its style changes.
  void ApplyWmIdentity(unsigned long xid);
  // _NET_WM_ICON from the registered icon resource; nothing without one.
  void ApplyIcon(unsigned long xid, uint16_t iconId);
  void ApplyMotifHints(unsigned long xid, uint32_t style);
  // Asks the window manager for the frame it will draw around the window,
  // so that the client area fits the outer rectangle before it is shown.
  void RequestFrameExtents(unsigned long xid);
  // Adds or removes up to two _NET_WM_STATE atoms: through the window
  // manager while it manages the window, on the property itself otherwise.
  void ChangeNetWmState(const SWindow& w, bool add, unsigned long first, unsigned long second);
  // Asks the window manager to activate the window; false when none runs
  // or the window is not mapped, so that the caller sets the focus itself.
  bool RequestActivationLocked(const SWindow& w);
  // Leaves the minimised and maximised states the window manager keeps.
  void LeaveWmStates(WindowId window);
  // _NET_WM_STATE and WM_STATE as the window manager changes them.
  void TranslateProperty(WindowId window, _XEvent& event);
  // Brings the focus record to the server's latest focus, asking for
  // nothing; main thread.
  void FollowServerFocus();
  // Keeps the server time of input and property events; main thread.
  void NoteServerTime(const _XEvent& event);

  // The *Locked helpers expect m_mutex held.
  SWindow* FindLocked(WindowId window);
  WindowId FindByXidLocked(unsigned long xid) const;
  void RequestFocusLocked(WindowId window, SWindow& w);
  void PostLocked(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam);
  uint64_t MouseBitsLocked() const;
  void PostPointerExitLocked();

  _XDisplay* m_display = nullptr;
  std::unique_ptr<CX11FramePresenter> m_presenter;
  _XIM* m_inputMethod = nullptr;
  std::thread::id m_mainThread;
  unsigned long m_root = 0;
  unsigned long m_atomProtocols = 0;
  unsigned long m_atomDeleteWindow = 0;
  unsigned long m_atomNetWmName = 0;
  unsigned long m_atomUtf8String = 0;
  SWmAtoms m_wm;
  // Set on the main thread while FollowServerFocus runs; activations on other
  // threads meanwhile still ask for the focus.
  std::atomic<bool> m_focusFromServer{false};
  // Read under m_mutex by activation requests, written on the main thread.
  std::atomic<unsigned long> m_lastServerTime{0};
  std::map<int32_t, unsigned long> m_cursors;
  SSize m_screenSize;
  // One DPI for the whole screen, as the server's resources or size give it.
  uint32_t m_dpi = 96;
  // Focus events older than our last focus request answer an earlier one.
  unsigned long m_focusRequestSerial = 0;
  // Our window that has the server's focus as its latest focus event or our
  // latest request gave it; 0 for none. Under m_mutex.
  WindowId m_serverFocus = 0;

  std::map<WindowId, SWindow> m_windows;
  // The window whose client area the pointer is in, 0 for none.
  WindowId m_pointerInside = 0;
  SKeySnapshot m_keys;
};

}  // namespace platform
