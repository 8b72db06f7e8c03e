#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_geometry.h"
#include "platform/window_messages.h"

namespace platform {

// A window of the window system. Never 0 and never reused within a run, so a
// stale id names no window instead of a newer one.
using WindowId = std::uintptr_t;

// Stands for the system's default position or size in SWindowSpec.
inline constexpr int32_t kUseDefault = INT32_MIN;

// The keyboard and mouse buttons as of one event, indexed by virtual key:
// bit 7 set while the key is down, bit 0 flipped by each press (the Caps Lock
// and Num Lock state). The left/right modifier keys (160-165) and their
// shared keys (16-18) are both kept; 1, 2 and 4 are the mouse buttons.
struct SKeySnapshot {
  std::array<uint8_t, 256> state{};

  bool IsDown(uint16_t virtualKey) const { return virtualKey < 256 && (state[virtualKey] & 0x80) != 0; }
  bool IsToggled(uint16_t virtualKey) const { return virtualKey < 256 && (state[virtualKey] & 0x01) != 0; }
};

// One message for a window (window 0 for a message to the thread, such as 18).
// Packing, as the engine decodes it:
// - mouse (512-521, 675): lparam = x | y << 16, client coordinates, each a
//   signed 16-bit half (negative while the pointer is held outside the
//   client area); wparam = the kMk* bits after the event's own transition.
//   675 carries zeros.
// - wheel (522, 526): wparam = kMk* bits | delta << 16, delta a signed 16-bit
//   multiple of kWheelDelta per notch (partial notches possible); lparam =
//   the pointer in *screen* coordinates, packed as for the mouse.
// - keys (256, 257, 260, 261): wparam = the virtual key; lparam = repeat
//   count 1 | scan << 16 | extended << 24 | Alt-held << 29 | was-down << 30 |
//   is-up << 31, as an unsigned 32-bit value. Shift, Ctrl and Alt arrive as
//   16, 17 and 18 with scan 0x2A or 0x36, 0x1D and 0x38, the right-hand Ctrl
//   and Alt with the extended bit. 260/261 replace 256/257 while Alt is held
//   without Ctrl (the Alt key itself included) and for F10.
// - characters (258, 262, 646): wparam = one UTF-16 unit, so a character
//   outside the BMP comes as two messages; lparam = the key-down's lparam
//   (646: 1). 262 follows 260.
// - 32: wparam = the window, lparam = kHitClient | 512 << 16.
// - 36: lparam = the address of an SMinMaxInfo; 71: of an SWindowPos; 532:
//   wparam = the sizing edge (kSize*), lparam = the address of the SRect of
//   the outer rectangle being dragged. Each is valid during the call only.
// - 7, 8: wparam = the window that lost (7) or gains (8) the focus, 0 for none.
// - 28: wparam 1 when the application becomes active, 0 when another does.
// - 81: lparam = the new keyboard layout (as KeyboardLayout()).
// - 126: wparam = 32 (bits per pixel), lparam = width | height << 16 of the
//   primary display.
// - 18: wparam = the code given to RequestQuit.
struct SEvent {
  WindowId window = 0;
  uint32_t code = 0;
  uint64_t wparam = 0;
  int64_t lparam = 0;
  // The keyboard when the event was made, as the engine reads it while it
  // handles the event.
  SKeySnapshot keys;
  // Keys: what the keyboard layout makes of the key under `keys` (the text a
  // key-down expands to, empty for keys without one); characters: their unit.
  std::u16string text;
};

// The limits a user resize is held to, laid out as the system's MINMAXINFO.
// Sizes are outer sizes. The receiver of 36 may change them.
struct SMinMaxInfo {
  SPoint reserved;
  SPoint maxSize;
  SPoint maxPosition;
  SPoint minTrackSize;
  SPoint maxTrackSize;
};

// A position change that has happened (message 71), laid out as the system's
// WINDOWPOS: the new outer rectangle and kSwp* flags. kSwpNoMove/kSwpNoSize
// are set when the position/size stayed; kSwpAsyncWindowPos when the change
// was asked for on another thread.
struct SWindowPos {
  WindowId window = 0;
  WindowId insertAfter = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t cx = 0;
  int32_t cy = 0;
  uint32_t flags = 0;
};

// The window procedure: one for every window, called on the thread that
// takes events (and, for a change made on a window's own thread, on that
// thread during the call that made it). Returns the message's result.
using EventHandler = std::function<int64_t(const SEvent&)>;

// What a new window is. The outer rectangle is in screen pixels; kUseDefault
// in x or y (in the outer width or height) asks for the system's default
// position (size).
struct SWindowSpec {
  std::string titleUtf8;
  int32_t x = kUseDefault;
  int32_t y = kUseDefault;
  int32_t outerWidth = kUseDefault;
  int32_t outerHeight = kUseDefault;
  uint32_t style = kStyleOverlappedWindow;
  // The program's icon resource, 0 for none.
  uint16_t iconId = 0;
};

// A display (monitor) of the virtual screen.
struct SDisplay {
  std::string name;
  int32_t index = 0;
  SRect bounds;
  // The bounds without task bars and docked bars.
  SRect workArea;
  bool primary = false;
  uint32_t dpi = 96;
};

// The client sizes a window may take, as the window manager is told them: a
// width of -1 leaves that limit unset; the aspect is width : height.
struct SSizeLimits {
  SSize minClient{-1, -1};
  SSize maxClient{-1, -1};
  SSize aspect{-1, -1};
};

// What a window is now.
struct SWindowFacts {
  SRect outer;
  // The client area, in screen coordinates.
  SRect client;
  // The title bar in screen coordinates; empty for a style without a caption.
  SRect titleBar;
  uint32_t style = 0;
  std::string titleUtf8;
  // The DPI of the display the window is on.
  uint32_t dpi = 96;
  bool visible = false;
  bool minimised = false;
  bool maximised = false;
  bool foreground = false;
  bool focused = false;
  // Flashing to ask for the user's attention.
  bool attention = false;
  SSizeLimits limits;
};

// The native window service: windows, their messages and input, the pointer,
// tooltips, displays and DPI. The program has one, found with Windows(); its
// numbering and packing of messages are those the engine's window procedure
// decodes (see SEvent).
//
// Threads. Events are taken and delivered on the main thread. A change to a
// window (Place, SetVisible, Restore, Raise) made on the window's own thread
// (the one that opened it) applies at once and reports what it caused to the
// handler before it returns; made on another thread it is queued, in order
// with that thread's posts, and applied by the main thread's next TakeEvent,
// which reports it then (71 carries kSwpAsyncWindowPos). Messages the system
// sends (7, 8, 28, 32, 36, 71, 81, 126, 532) reach the handler that way or
// inside TakeEvent; messages it posts (16, 18, input, Post) come out of
// TakeEvent in order. Every other operation may be called from any thread.
//
//   platform::SEvent event;
//   while (system.TakeEvent(event)) { system.ExpandKeyText(event); system.Deliver(event); }
class IWindowSystem {
 public:
  virtual ~IWindowSystem() = default;

  // The name it is chosen by ("headless", "x11").
  virtual std::string_view Name() const = 0;

  // Main thread.
  virtual void SetHandler(EventHandler handler) = 0;
  // Opens a hidden window; 0 when it cannot. The calling thread becomes the
  // window's thread.
  virtual WindowId Open(const SWindowSpec& spec) = 0;
  // Destroys the window at once; its queued events are dropped. The focus
  // passes to the next visible window. False for an unknown id.
  virtual bool Close(WindowId window) = 0;
  // Never blocks: false when nothing is queued. Applies queued changes and
  // delivers what they send on the way to the next posted event.
  virtual bool TakeEvent(SEvent& out) = 0;
  // For a key-down (256, 260) with text, queues one 258 (262) per UTF-16 unit
  // ahead of everything else queued, so the characters follow their key.
  virtual void ExpandKeyText(const SEvent& keyDown) = 0;
  // Calls the handler with the event; 0 without a handler.
  virtual int64_t Deliver(const SEvent& event) = 0;
  // What the system does with a message the handler does not take: 16
  // closes the window, 20 answers 1 (erased), the rest 0.
  virtual int64_t DefaultHandling(const SEvent& event) = 0;

  // Any thread.
  // Queues 18 with the code behind what is already queued; a second request
  // before 18 was taken only replaces the code.
  virtual void RequestQuit(int32_t code) = 0;
  // Queues an event for the window (0: for the main thread); false for an
  // unknown window.
  virtual bool Post(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam) = 0;
  virtual bool SetTitle(WindowId window, std::string_view utf8) = 0;
  // Moves and/or resizes the outer rectangle (see the class comment for when
  // it applies); 71 reports a change that happened. False for an unknown id.
  virtual bool Place(WindowId window, std::optional<SPoint> position, std::optional<SSize> outerSize) = 0;
  // Showing also activates the window; hiding the focus window passes the
  // focus to the next visible one.
  virtual bool SetVisible(WindowId window, bool visible) = 0;
  // Leaves the minimised or maximised state, shows and activates the window.
  virtual bool Restore(WindowId window) = 0;
  // The outer rectangle stays; the client area follows the new frame.
  virtual bool SetStyle(WindowId window, uint32_t style) = 0;
  // Brings the window to the top. With activate it also becomes the
  // foreground window and takes the focus (8 to the old focus, 7 to it, 28
  // when the application was not active).
  virtual bool Raise(WindowId window, bool activate) = 0;
  // Starts or stops flashing the window for attention.
  virtual bool Attention(WindowId window, bool on) = 0;
  // Tells the window manager the sizes the user may give the window; the
  // engine keeps to them itself as well. False for an unknown id and where
  // the system has no such hints.
  virtual bool SetSizeLimits(WindowId /*window*/, const SSizeLimits& /*limits*/) { return false; }
  virtual std::optional<SWindowFacts> Facts(WindowId window) = 0;
  // The outer rectangle of a window of the style whose client area is
  // `client`, with the frame at `dpi`.
  virtual SRect OuterForClient(SRect client, uint32_t style, uint32_t dpi) = 0;
  // The DPI of the display the window is on; 0 for an unknown id.
  virtual uint32_t DpiOf(WindowId window) = 0;
  // The DPI of the primary display, which sizes things not yet on a display.
  virtual uint32_t SystemDpi() = 0;
  // Client to screen coordinates and back; none for an unknown id.
  virtual std::optional<SPoint> ToScreen(WindowId window, SPoint client) = 0;
  virtual std::optional<SPoint> ToClient(WindowId window, SPoint screen) = 0;
  virtual SPoint PointerPosition() = 0;
  // The top visible window under a screen point; 0 for none.
  virtual WindowId WindowAt(SPoint screen) = 0;
  // The window that has the user's attention; 0 when another application has.
  virtual WindowId Foreground() = 0;
  // Pointer events go to the window wherever the pointer is, until released.
  virtual bool HoldPointer(WindowId window) = 0;
  virtual void ReleasePointer() = 0;
  // Posts 675 once when the pointer next leaves the window's client area (at
  // once when it is outside); while the pointer is held, not before release.
  virtual bool WatchPointerExit(WindowId window) = 0;
  // The left/right virtual key of a modifier's scan code (0x2A 160, 0x36 161,
  // 0x1D 162 or 163 extended, 0x38 164 or 165 extended); 0 for other codes.
  virtual uint16_t ScanToVirtualKey(uint8_t scan, bool extended) = 0;
  // The layout keys are translated with: a language id in the low 16 bits.
  virtual uint32_t KeyboardLayout() = 0;
  // 1 arrow, 2 cross, 3 hand, 4 I-beam, 5 wait; any other kind shows the arrow.
  virtual void SetPointerShape(int32_t kind) = 0;
  // The lower right of the visible pointer shape, relative to its hotspot.
  virtual SPoint PointerShapeCorner() = 0;
  // The window's tooltip at a screen point, wrapped at maxWidth pixels;
  // showing again replaces it.
  virtual bool ShowHint(WindowId owner, std::u16string_view text, SPoint screen, int32_t maxWidth) = 0;
  virtual bool HideHint(WindowId owner) = 0;
  // In the order the system enumerates them.
  virtual std::vector<SDisplay> Displays() = 0;
  // The display with the largest share of the rectangle, else the closest
  // one (an empty rectangle counts as its top-left point); none without
  // displays.
  virtual std::optional<SDisplay> NearestDisplay(SRect rect) = 0;
  // Shows a frame in the window: width × height RGBA pixels, rows top down.
  // `changed`, when given, is the part that differs from the frame presented
  // to the window before; a system may then show only that part. False for
  // an unknown id or when the bytes do not match the size.
  virtual bool PresentFrame(WindowId window, int32_t width, int32_t height, std::span<const uint8_t> rgba,
                            std::optional<SRect> changed) = 0;
};

// The program's window system, made on first use: the TND_WINDOW_SYSTEM
// setting ("headless" or "x11") when given, else a name ChooseWindowSystem
// gave, else "x11" when $DISPLAY is set and "headless" otherwise. The x11
// back-end also makes platform::clipboard the display's shared clipboard.
// Made by first use, a back-end that cannot start gives the headless one;
// programs with users call StartWindowSystem first.
IWindowSystem& Windows();
// Makes the window system Windows() answers now. False, with `failure` as
// one line saying why, when the back-end asked for cannot start: x11 without
// $DISPLAY, or a display that does not answer. Only an unset $DISPLAY, without another choice, gives the
// headless back-end. True at once when one is already made.
bool StartWindowSystem(std::string& failure);
// Names the back-end Windows() makes. False for an unknown name or once
// Windows() has made one.
bool ChooseWindowSystem(std::string_view name);
// Makes Windows() answer `system` (not owned) until called with null.
void UseWindowSystemForTests(IWindowSystem* system);

}  // namespace platform
