#include "platform/headless_window_system.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

namespace platform {

namespace {

constexpr SPoint kMinTrackSize{136, 39};
constexpr uint64_t kBitsPerPixel = 32;

// Shared by every instance, so that an id stays unique for the whole run.
std::atomic<WindowId> g_nextId{0x1000};
constexpr WindowId kIdStep = 16;

const SDisplay* PrimaryIn(const std::vector<SDisplay>& displays) {
  for (const SDisplay& display : displays) {
    if (display.primary) return &display;
  }
  return displays.empty() ? nullptr : &displays.front();
}

SRect VirtualScreen(const std::vector<SDisplay>& displays) {
  if (displays.empty()) return {};
  SRect all = displays.front().bounds;
  for (const SDisplay& display : displays) {
    all.left = std::min(all.left, display.bounds.left);
    all.top = std::min(all.top, display.bounds.top);
    all.right = std::max(all.right, display.bounds.right);
    all.bottom = std::max(all.bottom, display.bounds.bottom);
  }
  return all;
}

bool MovesLeftEdge(uint32_t edge) { return edge == kSizeLeft || edge == kSizeTopLeft || edge == kSizeBottomLeft; }

bool MovesTopEdge(uint32_t edge) { return edge == kSizeTop || edge == kSizeTopLeft || edge == kSizeTopRight; }

// Holds a dragged rectangle to the tracking limits, keeping the edge that is
// not being dragged where it is.
SRect HoldToTrackLimits(SRect rect, uint32_t edge, const SMinMaxInfo& info) {
  const SPoint least = info.minTrackSize;
  const SPoint most{std::max(least.x, info.maxTrackSize.x), std::max(least.y, info.maxTrackSize.y)};
  const int32_t width = std::clamp(rect.Width(), least.x, most.x);
  const int32_t height = std::clamp(rect.Height(), least.y, most.y);
  if (MovesLeftEdge(edge)) {
    rect.left = rect.right - width;
  } else {
    rect.right = rect.left + width;
  }
  if (MovesTopEdge(edge)) {
    rect.top = rect.bottom - height;
  } else {
    rect.bottom = rect.top + height;
  }
  return rect;
}

uint16_t MouseButtonKey(CHeadlessWindowSystem::EButton button) {
  switch (button) {
    case CHeadlessWindowSystem::EButton::Left:
      return kVkLeftButton;
    case CHeadlessWindowSystem::EButton::Right:
      return kVkRightButton;
    case CHeadlessWindowSystem::EButton::Middle:
      return kVkMiddleButton;
  }
  return kVkLeftButton;
}

uint32_t MouseButtonCode(CHeadlessWindowSystem::EButton button, bool down) {
  switch (button) {
    case CHeadlessWindowSystem::EButton::Left:
      return down ? kMsgLeftButtonDown : kMsgLeftButtonUp;
    case CHeadlessWindowSystem::EButton::Right:
      return down ? kMsgRightButtonDown : kMsgRightButtonUp;
    case CHeadlessWindowSystem::EButton::Middle:
      return down ? kMsgMiddleButtonDown : kMsgMiddleButtonUp;
  }
  return kMsgLeftButtonDown;
}

// Shift, Ctrl and Alt arrive under their shared key with the scan code and
// extended bit that tell the sides apart.
CHeadlessWindowSystem::SKeyStroke WithSharedModifier(CHeadlessWindowSystem::SKeyStroke stroke) {
  struct SSide {
    uint16_t sided;
    uint16_t shared;
    uint8_t scan;
    bool extended;
  };
  static constexpr SSide kSides[] = {
      {kVkLeftShift, kVkShift, kScanLeftShift, false},   {kVkRightShift, kVkShift, kScanRightShift, false},
      {kVkLeftControl, kVkControl, kScanControl, false}, {kVkRightControl, kVkControl, kScanControl, true},
      {kVkLeftMenu, kVkMenu, kScanAlt, false},           {kVkRightMenu, kVkMenu, kScanAlt, true},
  };
  for (const SSide& side : kSides) {
    if (stroke.virtualKey != side.sided) continue;
    stroke.virtualKey = side.shared;
    stroke.scan = side.scan;
    stroke.extended = side.extended;
    return stroke;
  }
  if (stroke.scan != 0) return stroke;
  if (stroke.virtualKey == kVkShift) stroke.scan = kScanLeftShift;
  if (stroke.virtualKey == kVkControl) stroke.scan = kScanControl;
  if (stroke.virtualKey == kVkMenu) stroke.scan = kScanAlt;
  return stroke;
}

// The left/right key a shared modifier stroke stands for; 0 for other keys.
uint16_t SidedKey(const CHeadlessWindowSystem::SKeyStroke& stroke) {
  if (stroke.virtualKey == kVkShift) return stroke.scan == kScanRightShift ? kVkRightShift : kVkLeftShift;
  if (stroke.virtualKey == kVkControl) return stroke.extended ? kVkRightControl : kVkLeftControl;
  if (stroke.virtualKey == kVkMenu) return stroke.extended ? kVkRightMenu : kVkLeftMenu;
  return 0;
}

}  // namespace

std::vector<SDisplay> CHeadlessWindowSystem::DefaultDisplays() {
  SDisplay display;
  display.name = "DISPLAY1";
  display.bounds = {0, 0, 1920, 1080};
  display.workArea = {0, 0, 1920, 1040};
  display.primary = true;
  display.dpi = 96;
  return {display};
}

CHeadlessWindowSystem::CHeadlessWindowSystem() : CHeadlessWindowSystem(DefaultDisplays()) {}

CHeadlessWindowSystem::CHeadlessWindowSystem(std::vector<SDisplay> displays) : m_displays(std::move(displays)) {}

CHeadlessWindowSystem::~CHeadlessWindowSystem() = default;

WindowId CHeadlessWindowSystem::Open(const SWindowSpec& spec) {
  SWindow window;
  window.thread = std::this_thread::get_id();
  window.style = spec.style;
  window.title = spec.titleUtf8;
  window.iconId = spec.iconId;
  const bool defaultSize = spec.outerWidth == kUseDefault || spec.outerHeight == kUseDefault;
  const SSize size =
      defaultSize ? kDefaultOuterSize : SSize{std::max(0, spec.outerWidth), std::max(0, spec.outerHeight)};
  const WindowId id = g_nextId.fetch_add(kIdStep);
  std::lock_guard lock(m_mutex);
  SPoint position{spec.x, spec.y};
  if (spec.x == kUseDefault || spec.y == kUseDefault) {
    const SDisplay* primary = PrimaryIn(m_displays);
    const SPoint origin = primary ? SPoint{primary->workArea.left, primary->workArea.top} : SPoint{};
    position = {origin.x + kDefaultPosition.x, origin.y + kDefaultPosition.y};
  }
  window.outer = {position.x, position.y, position.x + size.width, position.y + size.height};
  m_windows.emplace(id, std::move(window));
  m_zOrder.insert(m_zOrder.begin(), id);
  return id;
}

bool CHeadlessWindowSystem::Close(WindowId window) {
  std::vector<SSend> sends;
  {
    std::lock_guard lock(m_mutex);
    if (m_windows.erase(window) == 0) return false;
    ForgetLocked(window, sends);
  }
  SendAll(sends);
  return true;
}

bool CHeadlessWindowSystem::Post(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam) {
  std::lock_guard lock(m_mutex);
  if (window != 0 && FindLocked(window) == nullptr) return false;
  PushPostedLocked(window, code, wparam, lparam, false);
  return true;
}

bool CHeadlessWindowSystem::SetTitle(WindowId window, std::string_view utf8) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr) return false;
  w->title = utf8;
  return true;
}

bool CHeadlessWindowSystem::SetStyle(WindowId window, uint32_t style) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr) return false;
  w->style = style;
  return true;
}

bool CHeadlessWindowSystem::SetSizeLimits(WindowId window, const SSizeLimits& limits) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr) return false;
  w->limits = limits;
  return true;
}

std::optional<SWindowFacts> CHeadlessWindowSystem::Facts(WindowId window) {
  std::lock_guard lock(m_mutex);
  const SWindow* w = FindLocked(window);
  if (w == nullptr) return std::nullopt;
  SWindowFacts facts;
  facts.outer = w->outer;
  facts.client = ClientLocked(*w);
  facts.dpi = DpiOfLocked(*w);
  facts.titleBar = TitleBarFor(w->outer, w->style, facts.dpi);
  facts.style = w->style;
  facts.titleUtf8 = w->title;
  facts.visible = w->visible;
  facts.minimised = w->minimised;
  facts.maximised = w->maximised;
  facts.foreground = m_focus == window;
  facts.focused = m_focus == window;
  facts.attention = w->attention;
  facts.limits = w->limits;
  return facts;
}

uint32_t CHeadlessWindowSystem::DpiOf(WindowId window) {
  std::lock_guard lock(m_mutex);
  const SWindow* w = FindLocked(window);
  return w ? DpiOfLocked(*w) : 0;
}

uint32_t CHeadlessWindowSystem::SystemDpi() {
  std::lock_guard lock(m_mutex);
  const SDisplay* primary = PrimaryIn(m_displays);
  return primary ? primary->dpi : 96;
}

SPoint CHeadlessWindowSystem::PointerPosition() {
  std::lock_guard lock(m_mutex);
  return m_pointer;
}

WindowId CHeadlessWindowSystem::WindowAt(SPoint screen) {
  std::lock_guard lock(m_mutex);
  return WindowAtLocked(screen);
}

bool CHeadlessWindowSystem::HoldPointer(WindowId window) {
  std::lock_guard lock(m_mutex);
  if (FindLocked(window) == nullptr) return false;
  m_pointerHolder = window;
  return true;
}

void CHeadlessWindowSystem::ReleasePointer() {
  std::lock_guard lock(m_mutex);
  m_pointerHolder = 0;
  if (m_exitWatched != 0 && ClientWindowAtLocked(m_pointer) != m_exitWatched) PostPointerExitLocked();
}

bool CHeadlessWindowSystem::WatchPointerExit(WindowId window) {
  std::lock_guard lock(m_mutex);
  if (FindLocked(window) == nullptr) return false;
  m_exitWatched = window;
  if (m_pointerHolder == 0 && ClientWindowAtLocked(m_pointer) != window) PostPointerExitLocked();
  return true;
}

uint32_t CHeadlessWindowSystem::KeyboardLayout() {
  std::lock_guard lock(m_mutex);
  return m_keyboardLayout;
}

void CHeadlessWindowSystem::SetPointerShape(int32_t kind) {
  std::lock_guard lock(m_mutex);
  m_pointerShape = kind;
}

SPoint CHeadlessWindowSystem::PointerShapeCorner() { return kPointerShapeCorner; }

bool CHeadlessWindowSystem::ShowHint(WindowId owner, std::u16string_view text, SPoint screen, int32_t maxWidth) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(owner);
  if (w == nullptr) return false;
  w->hint = SHint{std::u16string(text), screen, maxWidth};
  return true;
}

bool CHeadlessWindowSystem::HideHint(WindowId owner) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(owner);
  if (w == nullptr) return false;
  w->hint.reset();
  return true;
}

std::vector<SDisplay> CHeadlessWindowSystem::Displays() {
  std::lock_guard lock(m_mutex);
  return m_displays;
}

std::optional<SDisplay> CHeadlessWindowSystem::NearestDisplay(SRect rect) {
  std::lock_guard lock(m_mutex);
  const SDisplay* nearest = NearestDisplayIn(m_displays, rect);
  if (nearest == nullptr) return std::nullopt;
  return *nearest;
}

bool CHeadlessWindowSystem::PresentFrame(WindowId window, int32_t width, int32_t height, std::span<const uint8_t> rgba,
                                         std::optional<SRect> /*changed*/) {
  if (width < 0 || height < 0) return false;
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 != rgba.size()) return false;
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr) return false;
  const uint64_t count = w->frame ? w->frame->count + 1 : 1;
  w->frame = SFrame{width, height, std::vector<uint8_t>(rgba.begin(), rgba.end()), count};
  return true;
}

void CHeadlessWindowSystem::InjectPointerMove(SPoint screen) {
  std::lock_guard lock(m_mutex);
  m_pointer = screen;
  const WindowId target = PointerTargetLocked();
  if (m_exitWatched != 0 && m_pointerHolder == 0 && target != m_exitWatched) PostPointerExitLocked();
  if (target == 0) return;
  const SRect area = ClientLocked(*FindLocked(target));
  SQueued item;
  if (m_pointerHolder == 0) {
    item.send = [this, target] { Send({target, kMsgSetCursor, target, kHitClient | (int64_t{kMsgMouseMove} << 16)}); };
  }
  item.posted =
      MakeInputLocked(target, kMsgMouseMove, MouseBitsLocked(), PackPoint(screen.x - area.left, screen.y - area.top));
  item.input = true;
  PushLocked(std::move(item));
}

bool CHeadlessWindowSystem::InjectPointerMove(WindowId window, SPoint client) {
  const std::optional<SPoint> screen = ToScreen(window, client);
  if (!screen) return false;
  InjectPointerMove(*screen);
  return true;
}

void CHeadlessWindowSystem::InjectButton(EButton button, bool down) {
  std::lock_guard lock(m_mutex);
  SetKey(m_injectedKeys, MouseButtonKey(button), down);
  const WindowId target = PointerTargetLocked();
  if (target == 0) return;
  const SRect area = ClientLocked(*FindLocked(target));
  SQueued item;
  if (down && m_pointerHolder == 0 && target != m_focus) item.send = [this, target] { ApplyActivate(target); };
  item.posted = MakeInputLocked(target, MouseButtonCode(button, down), MouseBitsLocked(),
                                PackPoint(m_pointer.x - area.left, m_pointer.y - area.top));
  item.input = true;
  PushLocked(std::move(item));
}

void CHeadlessWindowSystem::InjectWheel(int32_t delta, bool horizontal) {
  std::lock_guard lock(m_mutex);
  const WindowId target = m_focus != 0 ? m_focus : ClientWindowAtLocked(m_pointer);
  if (target == 0) return;
  const auto clamped = static_cast<int16_t>(
      std::clamp<int32_t>(delta, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
  const uint64_t wparam = MouseBitsLocked() | (uint64_t{static_cast<uint16_t>(clamped)} << 16);
  const uint32_t code = horizontal ? kMsgMouseHorizontalWheel : kMsgMouseWheel;
  PushPostedLocked(target, code, wparam, PackPoint(m_pointer.x, m_pointer.y), true);
}

void CHeadlessWindowSystem::InjectKey(const SKeyStroke& given) {
  const SKeyStroke stroke = WithSharedModifier(given);
  std::lock_guard lock(m_mutex);
  const bool altBefore = m_injectedKeys.IsDown(kVkMenu);
  const bool wasDown = m_injectedKeys.IsDown(stroke.virtualKey);
  SetKey(m_injectedKeys, stroke.virtualKey, stroke.down);
  if (const uint16_t sided = SidedKey(stroke)) {
    SetKey(m_injectedKeys, sided, stroke.down);
    SetSharedModifiers(m_injectedKeys);
  }
  if (m_focus == 0) return;
  const bool alt = stroke.down ? m_injectedKeys.IsDown(kVkMenu) : altBefore;
  const bool system = (alt && !m_injectedKeys.IsDown(kVkControl)) || stroke.virtualKey == kVkF10;
  const uint32_t code = stroke.down ? (system ? kMsgSysKeyDown : kMsgKeyDown) : (system ? kMsgSysKeyUp : kMsgKeyUp);
  const uint32_t lparam = 1u | (uint32_t{stroke.scan} << 16) | (uint32_t{stroke.extended} << 24) |
                          (uint32_t{alt} << 29) | (uint32_t{stroke.down ? wasDown : true} << 30) |
                          (uint32_t{!stroke.down} << 31);
  SQueued item;
  item.posted = MakeInputLocked(m_focus, code, stroke.virtualKey, static_cast<int64_t>(lparam));
  item.posted->text = stroke.text;
  item.input = true;
  PushLocked(std::move(item));
}

void CHeadlessWindowSystem::InjectImeText(std::u16string_view text) {
  std::lock_guard lock(m_mutex);
  if (m_focus == 0) return;
  for (char16_t unit : text) {
    SQueued item;
    item.posted = MakeInputLocked(m_focus, kMsgImeChar, unit, 1);
    item.posted->text = std::u16string(1, unit);
    item.input = true;
    PushLocked(std::move(item));
  }
}

void CHeadlessWindowSystem::InjectActivate(WindowId window) {
  std::lock_guard lock(m_mutex);
  PushSendLocked([this, window] { ApplyActivate(window); });
}

void CHeadlessWindowSystem::InjectClose(WindowId window) {
  std::lock_guard lock(m_mutex);
  if (FindLocked(window) != nullptr) PushPostedLocked(window, kMsgClose, 0, 0, false);
}

void CHeadlessWindowSystem::InjectUserResize(WindowId window, uint32_t edge, SRect outer) {
  std::lock_guard lock(m_mutex);
  PushSendLocked([this, window, edge, outer] { ApplyUserResize(window, edge, outer); });
}

void CHeadlessWindowSystem::InjectShowState(WindowId window, EShowState state) {
  std::lock_guard lock(m_mutex);
  PushSendLocked([this, window, state] { ApplyShowState(window, state); });
}

void CHeadlessWindowSystem::InjectKeyboardLayout(uint32_t layout) {
  std::lock_guard lock(m_mutex);
  PushSendLocked([this, layout] {
    WindowId focus = 0;
    {
      std::lock_guard inner(m_mutex);
      m_keyboardLayout = layout;
      focus = m_focus;
    }
    if (focus != 0) Send({focus, kMsgInputLanguageChange, 0, static_cast<int64_t>(layout)});
  });
}

void CHeadlessWindowSystem::InjectDisplays(std::vector<SDisplay> displays) {
  std::lock_guard lock(m_mutex);
  m_displays = std::move(displays);
  const SDisplay* primary = PrimaryIn(m_displays);
  const int64_t size = primary ? PackPoint(primary->bounds.Width(), primary->bounds.Height()) : 0;
  PushSendLocked([this, size] {
    std::vector<SSend> sends;
    {
      std::lock_guard inner(m_mutex);
      for (WindowId window : m_zOrder) sends.push_back({window, kMsgDisplayChange, kBitsPerPixel, size});
    }
    SendAll(sends);
  });
}

std::optional<CHeadlessWindowSystem::SHint> CHeadlessWindowSystem::HintOf(WindowId window) {
  std::lock_guard lock(m_mutex);
  const SWindow* w = FindLocked(window);
  return w ? w->hint : std::nullopt;
}

std::optional<CHeadlessWindowSystem::SFrame> CHeadlessWindowSystem::FrameOf(WindowId window) {
  std::lock_guard lock(m_mutex);
  const SWindow* w = FindLocked(window);
  return w ? w->frame : std::nullopt;
}

int32_t CHeadlessWindowSystem::PointerShape() {
  std::lock_guard lock(m_mutex);
  return m_pointerShape;
}

WindowId CHeadlessWindowSystem::PointerHolder() {
  std::lock_guard lock(m_mutex);
  return m_pointerHolder;
}

WindowId CHeadlessWindowSystem::Focus() {
  std::lock_guard lock(m_mutex);
  return m_focus;
}

uint16_t CHeadlessWindowSystem::IconOf(WindowId window) {
  std::lock_guard lock(m_mutex);
  const SWindow* w = FindLocked(window);
  return w ? w->iconId : 0;
}

void CHeadlessWindowSystem::ApplyVisible(WindowId window, bool visible) {
  std::vector<SSend> sends;
  {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return;
    w->visible = visible;
    if (visible) {
      ActivateLocked(window, sends);
    } else if (m_focus == window) {
      ActivateNextLocked(window, sends);
    }
  }
  SendAll(sends);
}

void CHeadlessWindowSystem::ApplyRestore(WindowId window) {
  std::vector<SSend> sends;
  {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return;
    w->minimised = false;
    w->maximised = false;
    w->visible = true;
    ActivateLocked(window, sends);
  }
  SendAll(sends);
}

void CHeadlessWindowSystem::ApplyActivate(WindowId window) {
  std::vector<SSend> sends;
  {
    std::lock_guard lock(m_mutex);
    if (window != 0 && FindLocked(window) == nullptr) return;
    ActivateLocked(window, sends);
  }
  SendAll(sends);
}

void CHeadlessWindowSystem::ApplyRaise(WindowId window) {
  std::lock_guard lock(m_mutex);
  if (FindLocked(window) != nullptr) RaiseLocked(window);
}

void CHeadlessWindowSystem::ApplyShowState(WindowId window, EShowState state) {
  std::vector<SSend> sends;
  {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return;
    w->minimised = state == EShowState::Minimised;
    w->maximised = state == EShowState::Maximised;
    if (w->minimised && m_focus == window) ActivateNextLocked(window, sends);
  }
  SendAll(sends);
}

void CHeadlessWindowSystem::ApplyUserResize(WindowId window, uint32_t edge, SRect outer) {
  SMinMaxInfo info;
  {
    std::lock_guard lock(m_mutex);
    const SWindow* w = FindLocked(window);
    if (w == nullptr) return;
    info = DefaultMinMaxInfoLocked(*w);
  }
  Send({window, kMsgGetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&info)});
  SRect dragged = HoldToTrackLimits(outer, edge, info);
  Send({window, kMsgSizing, edge, reinterpret_cast<intptr_t>(&dragged)});
  ApplyPlace(window, SPoint{dragged.left, dragged.top}, SSize{dragged.Width(), dragged.Height()}, false);
}

SMinMaxInfo CHeadlessWindowSystem::DefaultMinMaxInfoLocked(const SWindow& w) const {
  const uint32_t dpi = DpiOfLocked(w);
  const SFrameSize frame = FrameFor(w.style, dpi);
  const SDisplay* display = NearestDisplayIn(m_displays, w.outer);
  const SRect work = display ? display->workArea : SRect{};
  const SRect screen = VirtualScreen(m_displays);
  SMinMaxInfo info;
  info.maxSize = {work.Width() + 2 * frame.side, work.Height() + 2 * frame.side};
  info.maxPosition = {work.left - frame.side, work.top - frame.side};
  info.minTrackSize = {Scale(kMinTrackSize.x, dpi), Scale(kMinTrackSize.y, dpi)};
  info.maxTrackSize = {screen.Width() + 2 * frame.side, screen.Height() + 2 * frame.side + frame.caption};
  return info;
}

CWindowSystemCore::SWindowCore* CHeadlessWindowSystem::FindCoreLocked(WindowId window) { return FindLocked(window); }

SKeySnapshot CHeadlessWindowSystem::SentKeysLocked() const { return m_takenKeys; }

// A minimised window keeps its place but gives up the focus.
bool CHeadlessWindowSystem::CanActivateLocked(WindowId window) {
  const SWindow& w = m_windows.at(window);
  return w.visible && !w.minimised;
}

// Input sets the keyboard later events see until the next input is taken.
void CHeadlessWindowSystem::TakingLocked(const SQueued& item, SEvent& event) {
  if (item.input) {
    m_takenKeys = event.keys;
  } else {
    event.keys = m_takenKeys;
  }
}

CHeadlessWindowSystem::SWindow* CHeadlessWindowSystem::FindLocked(WindowId window) {
  const auto found = m_windows.find(window);
  return found == m_windows.end() ? nullptr : &found->second;
}

const CHeadlessWindowSystem::SWindow* CHeadlessWindowSystem::FindLocked(WindowId window) const {
  const auto found = m_windows.find(window);
  return found == m_windows.end() ? nullptr : &found->second;
}

SRect CHeadlessWindowSystem::ClientLocked(const SWindowCore& w) const {
  return ClientFor(w.outer, w.style, DpiOfLocked(w));
}

uint32_t CHeadlessWindowSystem::DpiOfLocked(const SWindowCore& w) const {
  const SDisplay* display = NearestDisplayIn(m_displays, w.outer);
  return display ? display->dpi : 96;
}

WindowId CHeadlessWindowSystem::WindowAtLocked(SPoint screen) const {
  for (WindowId each : m_zOrder) {
    const SWindow& w = m_windows.at(each);
    if (w.visible && !w.minimised && w.outer.Contains(screen)) return each;
  }
  return 0;
}

WindowId CHeadlessWindowSystem::ClientWindowAtLocked(SPoint screen) const {
  const WindowId window = WindowAtLocked(screen);
  if (window == 0) return 0;
  return ClientLocked(m_windows.at(window)).Contains(screen) ? window : 0;
}

WindowId CHeadlessWindowSystem::PointerTargetLocked() const {
  return m_pointerHolder != 0 ? m_pointerHolder : ClientWindowAtLocked(m_pointer);
}

void CHeadlessWindowSystem::PostPointerExitLocked() {
  PushPostedLocked(m_exitWatched, kMsgMouseLeave, 0, 0, true);
  m_exitWatched = 0;
}

void CHeadlessWindowSystem::PushPostedLocked(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam,
                                             bool input) {
  SQueued item;
  item.posted = MakeInputLocked(window, code, wparam, lparam);
  item.input = input;
  PushLocked(std::move(item));
}

uint64_t CHeadlessWindowSystem::MouseBitsLocked() const { return MouseBits(m_injectedKeys); }

SEvent CHeadlessWindowSystem::MakeInputLocked(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam) const {
  SEvent event;
  event.window = window;
  event.code = code;
  event.wparam = wparam;
  event.lparam = lparam;
  event.keys = m_injectedKeys;
  return event;
}

}  // namespace platform
