#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_system_core.h"

namespace platform {

// The window system without a display, for tests and CI: windows are records
// in memory, the screen is a configured list of displays, input is injected
// through the Inject* operations and presented frames are kept for reading
// back. It has no threads of its own and is deterministic.
//   CHeadlessWindowSystem system; UseWindowSystemForTests(&system);
//   WindowId w = system.Open({}); system.SetVisible(w, true);
//   system.InjectKey({.virtualKey = 'A', .scan = 0x1E, .text = u"a"});
// Frames follow a fixed table scaled by DPI/96: a thick frame is 8 pixels a
// side, a thin border 3, a caption 23, so the overlapped style at 96 DPI has
// a 16 × 39 frame. Ids start at 0x1000 and step by 16 across every instance.
class CHeadlessWindowSystem final : public CWindowSystemCore {
 public:
  enum class EButton { Left, Right, Middle };
  enum class EShowState { Normal, Minimised, Maximised };

  struct SKeyStroke {
    // 160-165 stand for Shift, Ctrl or Alt with their left/right scan code
    // and extended bit; they arrive as 16, 17 or 18.
    uint16_t virtualKey = 0;
    uint8_t scan = 0;
    bool extended = false;
    bool down = true;
    // What the keyboard layout makes of the key (see SEvent::text).
    std::u16string text;
  };

  struct SHint {
    std::u16string text;
    SPoint position;
    int32_t maxWidth = 0;
  };

  struct SFrame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
    // Frames presented to the window so far.
    uint64_t count = 0;
  };

  static constexpr SPoint kDefaultPosition{26, 26};
  static constexpr SSize kDefaultOuterSize{1024, 768};
  static constexpr uint32_t kDefaultKeyboardLayout = 0x04090409;
  static constexpr SPoint kPointerShapeCorner{16, 20};

  // One 1920 × 1080 display at (0, 0), work area 1920 × 1040, 96 DPI.
  static std::vector<SDisplay> DefaultDisplays();

  CHeadlessWindowSystem();
  explicit CHeadlessWindowSystem(std::vector<SDisplay> displays);
  CHeadlessWindowSystem(const CHeadlessWindowSystem&) = delete;
  CHeadlessWindowSystem& operator=(const CHeadlessWindowSystem&) = delete;
  ~CHeadlessWindowSystem() override;

  std::string_view Name() const override { return "headless"; }
  WindowId Open(const SWindowSpec& spec) override;
  bool Close(WindowId window) override;
  bool Post(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam) override;
  bool SetTitle(WindowId window, std::string_view utf8) override;
  bool SetStyle(WindowId window, uint32_t style) override;
  // Recorded for Facts.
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

  // Injection: what the user does. Any thread; the messages are queued in
  // the order of the calls and produced as the system would: pointer events
  // go to the window holding the pointer, else to the client area under it;
  // keys and input-method text to the focus window; the wheel to the focus
  // window, else to the client area under the pointer.
  //
  // Moves the pointer to a screen point: 675 to a watched window it leaves,
  // then 32 (not while held) and 512 to the window it is over.
  void InjectPointerMove(SPoint screen);
  // The same with a point in the window's client area; false for an unknown id.
  bool InjectPointerMove(WindowId window, SPoint client);
  // A press activates the window it lands on (while nothing holds the pointer).
  void InjectButton(EButton button, bool down);
  // `delta` in wheel units, kWheelDelta a notch.
  void InjectWheel(int32_t delta, bool horizontal);
  void InjectKey(const SKeyStroke& stroke);
  // 646 for each UTF-16 unit.
  void InjectImeText(std::u16string_view text);
  // The user brings the window to the front, or another application comes
  // to the front (window 0).
  void InjectActivate(WindowId window);
  // The user asks the window to close (16).
  void InjectClose(WindowId window);
  // The user drags an edge (kSize*) to make the outer rectangle `outer`:
  // 36 then 532, whose changes are honoured, then the change and 71.
  void InjectUserResize(WindowId window, uint32_t edge, SRect outer);
  void InjectShowState(WindowId window, EShowState state);
  // 81 to the focus window.
  void InjectKeyboardLayout(uint32_t layout);
  // The displays change at once; 126 goes to every window.
  void InjectDisplays(std::vector<SDisplay> displays);

  // What tests read back. Any thread.
  std::optional<SHint> HintOf(WindowId window);
  std::optional<SFrame> FrameOf(WindowId window);
  int32_t PointerShape();
  WindowId PointerHolder();
  WindowId Focus();
  uint16_t IconOf(WindowId window);

 private:
  struct SWindow : SWindowCore {
    uint16_t iconId = 0;
    bool minimised = false;
    bool maximised = false;
    std::optional<SHint> hint;
    std::optional<SFrame> frame;
    SSizeLimits limits;
  };

  SWindowCore* FindCoreLocked(WindowId window) override;
  SKeySnapshot SentKeysLocked() const override;
  SRect ClientLocked(const SWindowCore& w) const override;
  bool CanActivateLocked(WindowId window) override;
  void TakingLocked(const SQueued& item, SEvent& event) override;

  void ApplyVisible(WindowId window, bool visible) override;
  void ApplyRestore(WindowId window) override;
  void ApplyActivate(WindowId window) override;
  void ApplyRaise(WindowId window) override;
  void ApplyShowState(WindowId window, EShowState state);
  void ApplyUserResize(WindowId window, uint32_t edge, SRect outer);

  // The *Locked helpers expect m_mutex held.
  SMinMaxInfo DefaultMinMaxInfoLocked(const SWindow& w) const;
  SWindow* FindLocked(WindowId window);
  const SWindow* FindLocked(WindowId window) const;
  uint32_t DpiOfLocked(const SWindowCore& w) const;
  WindowId WindowAtLocked(SPoint screen) const;
  WindowId ClientWindowAtLocked(SPoint screen) const;
  WindowId PointerTargetLocked() const;
  void PostPointerExitLocked();
  void PushPostedLocked(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam, bool input);
  uint64_t MouseBitsLocked() const;
  // An event with the keyboard as injection has left it.
  SEvent MakeInputLocked(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam) const;

  std::vector<SDisplay> m_displays;
  std::map<WindowId, SWindow> m_windows;
  uint32_t m_keyboardLayout = kDefaultKeyboardLayout;
  // The keyboard as injection leaves it, and as of the last input taken.
  SKeySnapshot m_injectedKeys;
  SKeySnapshot m_takenKeys;
};

}  // namespace platform
