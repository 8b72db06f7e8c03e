#include "platform/x11_window_system.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/key_mappings.h"
#include "platform/text.h"
#include "platform/x11_dpi.h"
#include "platform/x11_errors.h"

namespace platform {

namespace {

constexpr SPoint kDefaultPosition{26, 26};
constexpr SSize kDefaultOuterSize{1024, 768};
constexpr uint32_t kKeyboardLayout = 0x04090409;
constexpr SPoint kPointerShapeCorner{16, 20};
constexpr unsigned long kNoWindow = 0;
// The smallest outer size a user can drag a window to, at 96 DPI.
constexpr SPoint kMinTrackSize{136, 39};

std::atomic<WindowId> g_nextId{0x80000};
constexpr WindowId kIdStep = 16;

bool IsKeypad(KeySym keysym) { return keysym >= XK_KP_Space && keysym <= XK_KP_9; }

// The virtual key of the key's unshifted symbol; the keypad follows Num Lock
// (the digits with it on, the navigation keys with it off), so it takes the
// symbol the modifiers made.
uint16_t VirtualKeyOf(KeySym base, KeySym applied) {
  return VirtualKeyOfKeysym(static_cast<uint32_t>(IsKeypad(base) ? applied : base));
}

struct SScanCode {
  uint8_t scan = 0;
  bool extended = false;
};

// Linux key codes below 89 are the PC scan codes; the extended keys sit
// higher and share the scan code of their main-block twin.
SScanCode ScanOf(unsigned int keycode) {
  struct SExtended {
    unsigned int linuxCode;
    uint8_t scan;
  };
  static constexpr SExtended kExtended[] = {
      {96, 0x1C},  {97, 0x1D},  {98, 0x35},  {99, 0x37},  {100, 0x38}, {102, 0x47},
      {103, 0x48}, {104, 0x49}, {105, 0x4B}, {106, 0x4D}, {107, 0x4F}, {108, 0x50},
      {109, 0x51}, {110, 0x52}, {111, 0x53}, {125, 0x5B}, {126, 0x5C}, {127, 0x5D},
  };
  if (keycode < 8) return {};
  const unsigned int linuxCode = keycode - 8;
  // Num Lock carries the extended bit; Pause has its scan code without it.
  if (linuxCode == 69) return {0x45, true};
  if (linuxCode <= 88) return {static_cast<uint8_t>(linuxCode), false};
  if (linuxCode == 119) return {0x45, false};
  for (const SExtended& each : kExtended) {
    if (each.linuxCode == linuxCode) return {each.scan, true};
  }
  return {};
}

// The left/right key of a shared modifier, by its scan code.
uint16_t SidedKey(uint16_t virtualKey, SScanCode scan) {
  if (virtualKey == kVkShift) return scan.scan == kScanRightShift ? kVkRightShift : kVkLeftShift;
  if (virtualKey == kVkControl) return scan.extended ? kVkRightControl : kVkLeftControl;
  if (virtualKey == kVkMenu) return scan.extended ? kVkRightMenu : kVkLeftMenu;
  return 0;
}

void AppendUtf16(std::u16string& out, uint32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

int CursorShapeOf(int32_t kind) {
  switch (kind) {
    case 2:
      return XC_crosshair;
    case 3:
      return XC_hand2;
    case 4:
      return XC_xterm;
    case 5:
      return XC_watch;
    default:
      return XC_left_ptr;
  }
}

}  // namespace

std::unique_ptr<CX11WindowSystem> CX11WindowSystem::Connect(const char* displayName) {
  XInitThreads();
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) return nullptr;
  std::unique_ptr<CX11FramePresenter> presenter = CX11FramePresenter::Connect(displayName);
  if (presenter == nullptr) {
    XCloseDisplay(display);
    return nullptr;
  }
  x11errors::Install();
  return std::unique_ptr<CX11WindowSystem>(new CX11WindowSystem(display, std::move(presenter)));
}

CX11WindowSystem::CX11WindowSystem(Display* display, std::unique_ptr<CX11FramePresenter> presenter)
    : m_display(display), m_presenter(std::move(presenter)), m_mainThread(std::this_thread::get_id()) {
  m_root = DefaultRootWindow(m_display);
  m_atomProtocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
  m_atomDeleteWindow = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
  m_atomNetWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
  m_atomUtf8String = XInternAtom(m_display, "UTF8_STRING", False);
  InternWmAtoms();
  const int screen = DefaultScreen(m_display);
  m_screenSize = {DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
  const char* resources = XResourceManagerString(m_display);
  m_dpi = X11Dpi(resources != nullptr ? resources : "", m_screenSize.width, DisplayWidthMM(m_display, screen));
  // Held keys repeat as presses alone, so a repeat shows as a press of a key
  // that is down.
  XkbSetDetectableAutoRepeat(m_display, True, nullptr);
  m_inputMethod = XOpenIM(m_display, nullptr, nullptr, nullptr);
}

CX11WindowSystem::~CX11WindowSystem() {
  for (auto& [id, w] : m_windows) {
    if (w.inputContext != nullptr) XDestroyIC(w.inputContext);
    w.hint.reset();
    if (!w.destroyed) XDestroyWindow(m_display, w.xid);
  }
  for (const auto& [kind, cursor] : m_cursors) XFreeCursor(m_display, cursor);
  if (m_inputMethod != nullptr) XCloseIM(m_inputMethod);
  m_presenter.reset();
  XCloseDisplay(m_display);
}

// Open and Close answer at once, so they use the main connection from the
// calling thread, as does a change made on a window's own thread; Xlib is set
// up for threads, and only the main thread reads events from the connection.
WindowId CX11WindowSystem::Open(const SWindowSpec& spec) {
  const bool defaultSize = spec.outerWidth == kUseDefault || spec.outerHeight == kUseDefault;
  const SSize size =
      defaultSize ? kDefaultOuterSize : SSize{std::max(0, spec.outerWidth), std::max(0, spec.outerHeight)};
  SPoint position{spec.x, spec.y};
  const bool positionGiven = spec.x != kUseDefault && spec.y != kUseDefault;
  if (!positionGiven) position = kDefaultPosition;
  SWindow w;
  w.thread = std::this_thread::get_id();
  w.positionGiven = positionGiven;
  w.style = spec.style;
  w.title = spec.titleUtf8;
  w.outer = {position.x, position.y, position.x + size.width, position.y + size.height};
  w.askedOuter = w.outer;
  const SRect client = ClientLocked(w);
  w.reportedClient = client;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(m_display, DefaultScreen(m_display));
  attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          EnterWindowMask | LeaveWindowMask | StructureNotifyMask | FocusChangeMask | ExposureMask |
                          PropertyChangeMask;
  w.xid = XCreateWindow(m_display, m_root, client.left, client.top, static_cast<unsigned>(std::max(1, client.Width())),
                        static_cast<unsigned>(std::max(1, client.Height())), 0, CopyFromParent, InputOutput,
                        CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  if (w.xid == kNoWindow) return 0;
  Atom protocols[] = {m_atomDeleteWindow};
  XSetWMProtocols(m_display, w.xid, protocols, 1);
  ApplyWmIdentity(w.xid);
  ApplyIcon(w.xid, spec.iconId);
  ApplyMotifHints(w.xid, w.style);
  RequestFrameExtents(w.xid);
  XSizeHints* hints = XAllocSizeHints();
  // Static gravity: a position we ask for is the client area's, wherever the
  // window manager puts its frame. A window opened at no place of its own is
  // the window manager's to place, as a desktop places a new window beside
  // the others rather than on top of the first.
  hints->flags = (w.positionGiven ? PPosition : 0) | PWinGravity;
  hints->x = client.left;
  hints->y = client.top;
  hints->win_gravity = StaticGravity;
  XSetWMNormalHints(m_display, w.xid, hints);
  XFree(hints);
  ApplyTitle(w.xid, w.title);
  if (m_inputMethod != nullptr) {
    w.inputContext = XCreateIC(m_inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w.xid,
                               XNFocusWindow, w.xid, nullptr);
  }
  XFlush(m_display);
  const WindowId id = g_nextId.fetch_add(kIdStep);
  std::lock_guard lock(m_mutex);
  m_windows.emplace(id, std::move(w));
  m_zOrder.insert(m_zOrder.begin(), id);
  return id;
}

bool CX11WindowSystem::Close(WindowId window) {
  std::vector<SSend> sends;
  {
    std::lock_guard lock(m_mutex);
    const auto found = m_windows.find(window);
    if (found == m_windows.end()) return false;
    if (found->second.inputContext != nullptr) XDestroyIC(found->second.inputContext);
    if (!found->second.destroyed) XDestroyWindow(m_display, found->second.xid);
    // A round trip, so that once Close returns no other connection can still
    // draw into the window.
    XSync(m_display, False);
    m_windows.erase(found);
    if (m_pointerInside == window) m_pointerInside = 0;
    if (m_serverFocus == window) m_serverFocus = 0;
    ForgetLocked(window, sends);
  }
  SendAll(sends);
  return true;
}

bool CX11WindowSystem::Post(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam) {
  std::lock_guard lock(m_mutex);
  if (window != 0 && FindLocked(window) == nullptr) return false;
  PostLocked(window, code, wparam, lparam);
  return true;
}

bool CX11WindowSystem::SetTitle(WindowId window, std::string_view utf8) {
  unsigned long xid = 0;
  {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return false;
    w->title = utf8;
    xid = w->xid;
  }
  OnMain([this, window, xid, title = std::string(utf8)] {
    std::lock_guard lock(m_mutex);
    if (FindLocked(window) != nullptr) ApplyTitle(xid, title);
  });
  return true;
}

bool CX11WindowSystem::SetStyle(WindowId window, uint32_t style) {
  {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return false;
    w->style = style;
  }
  OnMain([this, window, style] {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return;
    ApplyMotifHints(w->xid, style);
    PlacedLocked(window, true);
  });
  return true;
}

bool CX11WindowSystem::SetSizeLimits(WindowId window, const SSizeLimits& limits) {
  {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return false;
    w->limits = limits;
  }
  // The minimum and maximum come from the handler's 36, as at showing; the
  // aspect from the limits kept here.
  OnMain([this, window] { ApplySizeHints(window); });
  return true;
}

std::optional<SWindowFacts> CX11WindowSystem::Facts(WindowId window) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr) return std::nullopt;
  SWindowFacts facts;
  facts.outer = w->outer;
  facts.client = ClientLocked(*w);
  facts.dpi = m_dpi;
  facts.titleBar = TitleBarFor(w->outer, w->style, m_dpi);
  facts.style = w->style;
  facts.titleUtf8 = w->title;
  facts.visible = w->visible;
  facts.foreground = m_focus == window;
  facts.focused = m_focus == window;
  facts.attention = w->attention;
  facts.limits = w->limits;
  facts.minimised = w->minimised;
  facts.maximised = w->maximised;
  return facts;
}

uint32_t CX11WindowSystem::DpiOf(WindowId window) {
  std::lock_guard lock(m_mutex);
  return FindLocked(window) != nullptr ? m_dpi : 0;
}

uint32_t CX11WindowSystem::SystemDpi() { return m_dpi; }

SPoint CX11WindowSystem::PointerPosition() {
  if (OnMainThread()) {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    if (XQueryPointer(m_display, m_root, &root, &child, &rootX, &rootY, &x, &y, &mask)) {
      std::lock_guard lock(m_mutex);
      m_pointer = {rootX, rootY};
    }
  }
  std::lock_guard lock(m_mutex);
  return m_pointer;
}

WindowId CX11WindowSystem::WindowAt(SPoint screen) {
  std::lock_guard lock(m_mutex);
  for (WindowId each : m_zOrder) {
    const SWindow& w = m_windows.at(each);
    if (w.visible && w.outer.Contains(screen)) return each;
  }
  return 0;
}

bool CX11WindowSystem::HoldPointer(WindowId window) {
  unsigned long xid = 0;
  {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return false;
    m_pointerHolder = window;
    xid = w->xid;
  }
  OnMain([this, xid] {
    XGrabPointer(m_display, xid, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
    XFlush(m_display);
  });
  return true;
}

void CX11WindowSystem::ReleasePointer() {
  {
    std::lock_guard lock(m_mutex);
    m_pointerHolder = 0;
    if (m_exitWatched != 0 && m_pointerInside != m_exitWatched) PostPointerExitLocked();
  }
  OnMain([this] {
    XUngrabPointer(m_display, CurrentTime);
    XFlush(m_display);
  });
}

bool CX11WindowSystem::WatchPointerExit(WindowId window) {
  std::lock_guard lock(m_mutex);
  if (FindLocked(window) == nullptr) return false;
  m_exitWatched = window;
  if (m_pointerHolder == 0 && m_pointerInside != window) PostPointerExitLocked();
  return true;
}

uint32_t CX11WindowSystem::KeyboardLayout() { return kKeyboardLayout; }

void CX11WindowSystem::SetPointerShape(int32_t kind) {
  {
    std::lock_guard lock(m_mutex);
    m_pointerShape = kind;
  }
  OnMain([this, kind] {
    auto found = m_cursors.find(kind);
    if (found == m_cursors.end()) {
      found = m_cursors.emplace(kind, XCreateFontCursor(m_display, static_cast<unsigned>(CursorShapeOf(kind)))).first;
    }
    std::lock_guard lock(m_mutex);
    for (const auto& [id, w] : m_windows) XDefineCursor(m_display, w.xid, found->second);
    XFlush(m_display);
  });
}

SPoint CX11WindowSystem::PointerShapeCorner() { return kPointerShapeCorner; }

bool CX11WindowSystem::ShowHint(WindowId owner, std::u16string_view text, SPoint screen, int32_t maxWidth) {
  {
    std::lock_guard lock(m_mutex);
    if (FindLocked(owner) == nullptr) return false;
  }
  OnMain([this, owner, text = std::u16string(text), screen, maxWidth] {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(owner);
    if (w == nullptr) return;
    if (!w->hint) w->hint = std::make_unique<CX11HintWindow>(m_display, DefaultScreen(m_display));
    w->hint->Show(text, screen, maxWidth);
  });
  return true;
}

bool CX11WindowSystem::HideHint(WindowId owner) {
  {
    std::lock_guard lock(m_mutex);
    if (FindLocked(owner) == nullptr) return false;
  }
  OnMain([this, owner] {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(owner);
    if (w != nullptr && w->hint) w->hint->Hide();
  });
  return true;
}

unsigned long CX11WindowSystem::HintWindow(WindowId owner) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(owner);
  return w != nullptr && w->hint ? w->hint->Native() : 0;
}

// The monitors RandR reports (the whole screen when it reports none), each
// with its part of the work area the window manager publishes.
std::vector<SDisplay> CX11WindowSystem::Displays() {
  const std::optional<SRect> workArea = ReadWorkArea();
  std::vector<SDisplay> displays;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(m_display, m_root, True, &count);
  for (int i = 0; i < count; ++i) {
    SDisplay display;
    display.name = "DISPLAY" + std::to_string(i + 1);
    display.index = i;
    display.bounds = {monitors[i].x, monitors[i].y, monitors[i].x + monitors[i].width,
                      monitors[i].y + monitors[i].height};
    display.primary = monitors[i].primary != 0;
    display.dpi = m_dpi;
    displays.push_back(display);
  }
  if (monitors != nullptr) XRRFreeMonitors(monitors);
  if (displays.empty()) {
    SDisplay display;
    display.name = "DISPLAY1";
    display.bounds = {0, 0, m_screenSize.width, m_screenSize.height};
    displays.push_back(display);
  }
  if (std::none_of(displays.begin(), displays.end(), [](const SDisplay& d) { return d.primary; })) {
    displays.front().primary = true;
  }
  for (SDisplay& display : displays) {
    display.workArea = display.bounds;
    if (!workArea) continue;
    const SRect part{std::max(display.bounds.left, workArea->left), std::max(display.bounds.top, workArea->top),
                     std::min(display.bounds.right, workArea->right),
                     std::min(display.bounds.bottom, workArea->bottom)};
    if (part.right > part.left && part.bottom > part.top) display.workArea = part;
  }
  return displays;
}

std::optional<SDisplay> CX11WindowSystem::NearestDisplay(SRect rect) {
  const std::vector<SDisplay> displays = Displays();
  const SDisplay* nearest = NearestDisplayIn(displays, rect);
  if (nearest == nullptr) return std::nullopt;
  return *nearest;
}

std::optional<SRect> CX11WindowSystem::ReadWorkArea() {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::optional<SRect> area;
  if (XGetWindowProperty(m_display, m_root, m_wm.netWorkArea, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32 && count >= 4) {
    const auto* values = reinterpret_cast<const long*>(data);
    area = SRect{static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]),
                 static_cast<int32_t>(values[0] + values[2]), static_cast<int32_t>(values[1] + values[3])};
  }
  if (data != nullptr) XFree(data);
  return area;
}

bool CX11WindowSystem::PresentFrame(WindowId window, int32_t width, int32_t height, std::span<const uint8_t> rgba,
                                    std::optional<SRect> changed) {
  if (width < 0 || height < 0) return false;
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 != rgba.size()) return false;
  unsigned long xid = 0;
  SSize client;
  {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return false;
    xid = w->xid;
    const SRect area = ClientLocked(*w);
    client = {std::max(1, area.Width()), std::max(1, area.Height())};
  }
  return m_presenter->Present(xid, client, width, height, rgba, changed);
}

unsigned long CX11WindowSystem::NativeWindow(WindowId window) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  return w ? w->xid : 0;
}

void CX11WindowSystem::OnMain(std::function<void()> work) {
  if (OnMainThread()) {
    work();
    return;
  }
  std::lock_guard lock(m_mutex);
  PushSendLocked(std::move(work));
}

// The round trip after mapping makes the window viewable before anything is
// drawn into it through the present connection.
void CX11WindowSystem::ApplyVisible(WindowId window, bool visible) {
  if (visible) ApplySizeHints(window);
  std::vector<SSend> sends;
  {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return;
    w->visible = visible;
    if (visible) {
      XMapRaised(m_display, w->xid);
      ActivateLocked(window, sends);
    } else {
      XUnmapWindow(m_display, w->xid);
      w->mapped = false;
      if (m_focus == window) ActivateNextLocked(window, sends);
    }
    XSync(m_display, False);
  }
  SendAll(sends);
}

void CX11WindowSystem::ApplyRestore(WindowId window) {
  LeaveWmStates(window);
  ApplyVisible(window, true);
}

// The handler sets the limits through 36 as it would for a drag on the
// system's own frame; the window manager that draws the frame here holds a
// resize to them, given for the client area. A window without a thick frame
// keeps its size.
void CX11WindowSystem::ApplySizeHints(WindowId window) {
  SMinMaxInfo info;
  {
    std::lock_guard lock(m_mutex);
    const SWindow* w = FindLocked(window);
    if (w == nullptr) return;
    const SFrameSize frame = FrameFor(w->style, m_dpi);
    info.maxSize = {m_screenSize.width + 2 * frame.side, m_screenSize.height + 2 * frame.side};
    info.maxPosition = {-frame.side, -frame.side};
    info.minTrackSize = {Scale(kMinTrackSize.x, m_dpi), Scale(kMinTrackSize.y, m_dpi)};
    info.maxTrackSize = {m_screenSize.width + 2 * frame.side, m_screenSize.height + 2 * frame.side + frame.caption};
  }
  Send({window, kMsgGetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&info)});
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr) return;
  const SRect client = ClientLocked(*w);
  const SSize frame{w->outer.Width() - client.Width(), w->outer.Height() - client.Height()};
  SSize least{std::max(1, info.minTrackSize.x - frame.width), std::max(1, info.minTrackSize.y - frame.height)};
  SSize most{std::max(least.width, info.maxTrackSize.x - frame.width),
             std::max(least.height, info.maxTrackSize.y - frame.height)};
  if ((w->style & kStyleThickFrame) == 0) {
    least = {std::max(1, client.Width()), std::max(1, client.Height())};
    most = least;
  }
  w->hintedLeast = least;
  w->hintedMost = most;
  WriteSizeHintsLocked(*w);
  XFlush(m_display);
}

// The aspect binds a drag on the frame, as the system's own frame keeps it;
// a size the program asks for is taken as asked. A window manager holds
// every resize to the hint, so the hint spans the aspect and the shape last
// asked for.
void CX11WindowSystem::WriteSizeHintsLocked(const SWindow& w) {
  if (!w.hintedLeast) return;
  const SRect client = ClientLocked(w);
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = (w.positionGiven ? PPosition : 0) | PMinSize | PMaxSize | PWinGravity;
  hints->x = client.left;
  hints->y = client.top;
  hints->win_gravity = StaticGravity;
  hints->min_width = w.hintedLeast->width;
  hints->min_height = w.hintedLeast->height;
  hints->max_width = w.hintedMost.width;
  hints->max_height = w.hintedMost.height;
  const SSize aspect = w.limits.aspect;
  if (aspect.width > 0 && aspect.height > 0) {
    const SSize asked = w.askedClient.value_or(SSize{std::max(1, client.Width()), std::max(1, client.Height())});
    const bool narrower =
        static_cast<int64_t>(asked.width) * aspect.height < static_cast<int64_t>(aspect.width) * asked.height;
    const SSize low = narrower ? asked : aspect;
    const SSize high = narrower ? aspect : asked;
    hints->flags |= PAspect;
    hints->min_aspect.x = low.width;
    hints->min_aspect.y = low.height;
    hints->max_aspect.x = high.width;
    hints->max_aspect.y = high.height;
  }
  XSetWMNormalHints(m_display, w.xid, hints);
  XFree(hints);
}

void CX11WindowSystem::ApplyActivate(WindowId window) {
  std::vector<SSend> sends;
  {
    std::lock_guard lock(m_mutex);
    if (window != 0 && FindLocked(window) == nullptr) return;
    ActivateLocked(window, sends);
    XFlush(m_display);
  }
  SendAll(sends);
}

void CX11WindowSystem::ApplyRaise(WindowId window) {
  OnMain([this, window] {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w == nullptr) return;
    RaiseLocked(window);
    XRaiseWindow(m_display, w->xid);
    XFlush(m_display);
  });
}

void CX11WindowSystem::ApplyTitle(unsigned long xid, const std::string& utf8) {
  XChangeProperty(m_display, xid, m_atomNetWmName, m_atomUtf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  XStoreName(m_display, xid, utf8.c_str());
  XFlush(m_display);
}

void CX11WindowSystem::ReadServerEvents() {
  while (XPending(m_display) > 0) {
    XEvent event;
    XNextEvent(m_display, &event);
    if (XFilterEvent(&event, None)) continue;
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      continue;
    }
    Translate(event);
  }
}

void CX11WindowSystem::Translate(XEvent& event) {
  WindowId window = 0;
  {
    std::lock_guard lock(m_mutex);
    window = FindByXidLocked(event.xany.window);
  }
  if (window == 0) return;
  NoteServerTime(event);
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      TranslateKey(window, event);
      break;
    case ButtonPress:
    case ButtonRelease:
      TranslateButton(window, event);
      break;
    case MotionNotify:
      TranslateMotion(window, event);
      break;
    case EnterNotify:
    case LeaveNotify:
      TranslateCrossing(window, event);
      break;
    case ClientMessage:
      TranslateClientMessage(window, event);
      break;
    case MapNotify:
      TranslateMap(window, true);
      break;
    case Expose:
      TranslateExpose(window, event);
      break;
    case UnmapNotify:
      TranslateMap(window, false);
      break;
    case ConfigureNotify:
      TranslateConfigure(window, event);
      break;
    case DestroyNotify:
      TranslateDestroy(window);
      break;
    case PropertyNotify:
      TranslateProperty(window, event);
      break;
    case FocusIn:
    case FocusOut:
      TranslateFocus(window, event);
      break;
    default:
      break;
  }
}

void CX11WindowSystem::TranslateKey(WindowId window, XEvent& event) {
  const bool down = event.type == KeyPress;
  const KeySym base = XLookupKeysym(&event.xkey, 0);
  KeySym applied = 0;
  XLookupString(&event.xkey, nullptr, 0, &applied, nullptr);
  const uint16_t virtualKey = VirtualKeyOf(base, applied);
  if (virtualKey == 0) return;
  const SScanCode scan = ScanOf(event.xkey.keycode);
  std::u16string text;
  if (down) {
    std::lock_guard lock(m_mutex);
    SWindow* w = FindLocked(window);
    if (w != nullptr) text = KeyText(*w, event, applied);
  }
  std::lock_guard lock(m_mutex);
  const bool altBefore = m_keys.IsDown(kVkMenu);
  const bool wasDown = m_keys.IsDown(virtualKey);
  SetKey(m_keys, virtualKey, down);
  if (const uint16_t sided = SidedKey(virtualKey, scan)) {
    SetKey(m_keys, sided, down);
    SetSharedModifiers(m_keys);
  }
  const bool alt = down ? m_keys.IsDown(kVkMenu) : altBefore;
  const bool system = (alt && !m_keys.IsDown(kVkControl)) || virtualKey == kVkF10;
  const uint32_t code = down ? (system ? kMsgSysKeyDown : kMsgKeyDown) : (system ? kMsgSysKeyUp : kMsgKeyUp);
  const uint32_t lparam = 1u | (uint32_t{scan.scan} << 16) | (uint32_t{scan.extended} << 24) | (uint32_t{alt} << 29) |
                          (uint32_t{down ? wasDown : true} << 30) | (uint32_t{!down} << 31);
  PostLocked(window, code, virtualKey, static_cast<int64_t>(lparam));
  m_queue.back().posted->text = std::move(text);
}

// Delete has no character, although X gives it one.
std::u16string CX11WindowSystem::KeyText(const SWindow& w, XEvent& event, unsigned long keysym) {
  if (keysym == XK_Delete || keysym == XK_KP_Delete) return {};
  char buffer[64];
  if (w.inputContext != nullptr) {
    KeySym looked = 0;
    Status status = 0;
    const int length = Xutf8LookupString(w.inputContext, &event.xkey, buffer, sizeof buffer, &looked, &status);
    if (status != XLookupChars && status != XLookupBoth) return {};
    return text::FromUtf8(std::string_view(buffer, static_cast<size_t>(std::max(0, length))));
  }
  const int length = XLookupString(&event.xkey, buffer, sizeof buffer, nullptr, nullptr);
  std::u16string text;
  if (keysym >= 0x01000100 && keysym <= 0x0110FFFF) {
    AppendUtf16(text, static_cast<uint32_t>(keysym - 0x01000000));
    return text;
  }
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(static_cast<uint8_t>(buffer[i])));
  return text;
}

void CX11WindowSystem::TranslateButton(WindowId window, XEvent& event) {
  const bool down = event.type == ButtonPress;
  const unsigned int button = event.xbutton.button;
  std::lock_guard lock(m_mutex);
  m_pointer = {event.xbutton.x_root, event.xbutton.y_root};
  if (button >= 4 && button <= 7) {
    if (!down) return;
    const int32_t delta = (button == 4 || button == 7) ? kWheelDelta : -kWheelDelta;
    const uint64_t wparam = MouseBitsLocked() | (uint64_t{static_cast<uint16_t>(static_cast<int16_t>(delta))} << 16);
    PostLocked(window, button <= 5 ? kMsgMouseWheel : kMsgMouseHorizontalWheel, wparam,
               PackPoint(event.xbutton.x_root, event.xbutton.y_root));
    return;
  }
  uint16_t key = 0;
  uint32_t code = 0;
  if (button == 1) {
    key = kVkLeftButton;
    code = down ? kMsgLeftButtonDown : kMsgLeftButtonUp;
  } else if (button == 2) {
    key = kVkMiddleButton;
    code = down ? kMsgMiddleButtonDown : kMsgMiddleButtonUp;
  } else if (button == 3) {
    key = kVkRightButton;
    code = down ? kMsgRightButtonDown : kMsgRightButtonUp;
  } else {
    return;
  }
  SetKey(m_keys, key, down);
  SQueued item;
  if (down && m_pointerHolder == 0 && window != m_focus) item.send = [this, window] { ApplyActivate(window); };
  const WindowId target = m_pointerHolder != 0 ? m_pointerHolder : window;
  SEvent posted;
  posted.window = target;
  posted.code = code;
  posted.wparam = MouseBitsLocked();
  posted.lparam = PackPoint(event.xbutton.x, event.xbutton.y);
  posted.keys = m_keys;
  item.posted = std::move(posted);
  PushLocked(std::move(item));
}

void CX11WindowSystem::TranslateMotion(WindowId window, XEvent& event) {
  std::lock_guard lock(m_mutex);
  m_pointer = {event.xmotion.x_root, event.xmotion.y_root};
  SQueued item;
  if (m_pointerHolder == 0) {
    item.send = [this, window] { Send({window, kMsgSetCursor, window, kHitClient | (int64_t{kMsgMouseMove} << 16)}); };
  }
  SEvent posted;
  posted.window = m_pointerHolder != 0 ? m_pointerHolder : window;
  posted.code = kMsgMouseMove;
  posted.wparam = MouseBitsLocked();
  posted.lparam = PackPoint(event.xmotion.x, event.xmotion.y);
  posted.keys = m_keys;
  item.posted = std::move(posted);
  PushLocked(std::move(item));
}

void CX11WindowSystem::TranslateCrossing(WindowId window, XEvent& event) {
  if (event.xcrossing.mode != NotifyNormal) return;
  std::lock_guard lock(m_mutex);
  m_pointer = {event.xcrossing.x_root, event.xcrossing.y_root};
  if (event.type == EnterNotify) {
    m_pointerInside = window;
    return;
  }
  if (m_pointerInside == window) m_pointerInside = 0;
  if (m_exitWatched == window && m_pointerHolder == 0) PostPointerExitLocked();
}

void CX11WindowSystem::TranslateClientMessage(WindowId window, XEvent& event) {
  if (event.xclient.message_type != m_atomProtocols) return;
  if (static_cast<unsigned long>(event.xclient.data.l[0]) != m_atomDeleteWindow) return;
  std::lock_guard lock(m_mutex);
  PostLocked(window, kMsgClose, 0, 0);
}

// The focus as the window manager or the user moved it. A keyboard grab
// (a menu, a window switcher) only passes through; a change made before our
// latest focus request answers an earlier one and is left to that request.
// The record follows the latest change once the queue gets there, never the
// change an item was queued for: several may be read before the first runs.
void CX11WindowSystem::TranslateFocus(WindowId window, XEvent& event) {
  const XFocusChangeEvent& focus = event.xfocus;
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab || focus.detail == NotifyPointer) return;
  const bool in = event.type == FocusIn;
  // Out to a window inside ours leaves the focus with us.
  if (!in && focus.detail == NotifyInferior) return;
  std::lock_guard lock(m_mutex);
  if (focus.serial < m_focusRequestSerial) return;
  if (in) {
    m_serverFocus = window;
  } else if (m_serverFocus == window) {
    m_serverFocus = 0;
  } else {
    return;
  }
  PushSendLocked([this] { FollowServerFocus(); });
}

void CX11WindowSystem::TranslateMap(WindowId window, bool mapped) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr) return;
  w->mapped = mapped;
  if (mapped && w->focusWhenMapped) RequestFocusLocked(window, *w);
}

// The server lost some of the window's pixels (mapped, uncovered): the last
// burst of reports asks the window to show its frame again.
void CX11WindowSystem::TranslateExpose(WindowId window, XEvent& event) {
  if (event.xexpose.count != 0) return;
  std::lock_guard lock(m_mutex);
  PostLocked(window, kMsgPaint, 0, 0);
}

// A move or resize made by the window manager or the user; the frame table
// gives the outer rectangle around the client area the server reports. The
// answer to a change asked for before our latest one is stale.
void CX11WindowSystem::TranslateConfigure(WindowId window, XEvent& event) {
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  // Fails once another client destroyed the window: its place is no news.
  if (!XTranslateCoordinates(m_display, event.xconfigure.window, m_root, 0, 0, &rootX, &rootY, &child)) return;
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr || event.xconfigure.serial < w->configureSerial) return;
  w->serverClient = SRect{rootX, rootY, rootX + event.xconfigure.width, rootY + event.xconfigure.height};
  ReportOuterLocked(window, *w);
}

// Our own windows leave the table before the server reports them gone, so
// this is another client's doing: the program hears of it as of a close from
// the window manager, one it cannot refuse, and closes the record in its own
// time. The requests it makes on the window meanwhile fail, and the error
// handler drops them.
void CX11WindowSystem::TranslateDestroy(WindowId window) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr || w->destroyed) return;
  w->destroyed = true;
  w->mapped = false;
  PostLocked(window, kMsgClose, kCloseWindowGone, 0);
}

void CX11WindowSystem::ReportOuterLocked(WindowId window, SWindow& w) {
  if (!w.serverClient) return;
  const SRect& client = *w.serverClient;
  SRect outer = OuterForClient(client, w.style, m_dpi);
  if (w.frameExtents) {
    const SRect& frame = *w.frameExtents;
    outer = {client.left - frame.left, client.top - frame.top, client.right + frame.right,
             client.bottom + frame.bottom};
  }
  if (outer == w.outer && w.reportedClient == client) return;
  w.outer = outer;
  w.reportedClient = client;
  SQueued item;
  item.send = [this, window, outer] {
    SWindowPos pos{window, 0, outer.left, outer.top, outer.Width(), outer.Height(), kSwpNoZOrder | kSwpNoActivate};
    Send({window, kMsgWindowPosChanged, 0, reinterpret_cast<intptr_t>(&pos)});
  };
  PushLocked(std::move(item));
}

CWindowSystemCore::SWindowCore* CX11WindowSystem::FindCoreLocked(WindowId window) { return FindLocked(window); }

SKeySnapshot CX11WindowSystem::SentKeysLocked() const { return m_keys; }

void CX11WindowSystem::PlacedLocked(WindowId window, bool moved) {
  SWindow& w = m_windows.at(window);
  if (!w.frameExtents) w.askedOuter = w.outer;
  const SRect client = ClientLocked(w);
  w.reportedClient = client;
  w.configureSerial = NextRequest(m_display);
  const auto width = static_cast<unsigned>(std::max(1, client.Width()));
  const auto height = static_cast<unsigned>(std::max(1, client.Height()));
  w.askedClient = SSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
  // The window manager reads the hints as it takes the request: the shape
  // asked for is in them first.
  if (w.visible) WriteSizeHintsLocked(w);
  if (moved) {
    XMoveResizeWindow(m_display, w.xid, client.left, client.top, width, height);
  } else {
    XResizeWindow(m_display, w.xid, width, height);
  }
  XFlush(m_display);
  // The limits may have changed with the size; the handler is asked without the lock.
  if (w.visible) PushSendLocked([this, window] { ApplySizeHints(window); });
}

void CX11WindowSystem::ActivatingLocked(WindowId window) {
  if (!m_focusFromServer || !OnMainThread()) RequestFocusLocked(window, m_windows.at(window));
}

void CX11WindowSystem::BeforeTake() {
  if (OnMainThread()) ReadServerEvents();
}

CX11WindowSystem::SWindow* CX11WindowSystem::FindLocked(WindowId window) {
  const auto found = m_windows.find(window);
  return found == m_windows.end() ? nullptr : &found->second;
}

WindowId CX11WindowSystem::FindByXidLocked(unsigned long xid) const {
  for (const auto& [id, w] : m_windows) {
    if (w.xid == xid) return id;
  }
  return 0;
}

SRect CX11WindowSystem::ClientLocked(const SWindowCore& core) const {
  const auto& w = static_cast<const SWindow&>(core);
  if (!w.frameExtents) return ClientFor(w.outer, w.style, m_dpi);
  const SRect& frame = *w.frameExtents;
  return {w.outer.left + frame.left, w.outer.top + frame.top, w.outer.right - frame.right,
          w.outer.bottom - frame.bottom};
}

void CX11WindowSystem::RequestFocusLocked(WindowId window, SWindow& w) {
  // A minimised window stays so until it is restored.
  if ((!w.mapped && !w.visible) || w.minimised) return;
  w.focusWhenMapped = !w.mapped;
  m_focusRequestSerial = NextRequest(m_display);
  m_serverFocus = window;
  if (!RequestActivationLocked(w)) XSetInputFocus(m_display, w.xid, RevertToParent, CurrentTime);
  if (w.inputContext != nullptr) XSetICFocus(w.inputContext);
}

void CX11WindowSystem::PostLocked(WindowId window, uint32_t code, uint64_t wparam, int64_t lparam) {
  SQueued item;
  item.posted = SEvent{};
  item.posted->window = window;
  item.posted->code = code;
  item.posted->wparam = wparam;
  item.posted->lparam = lparam;
  item.posted->keys = m_keys;
  PushLocked(std::move(item));
}

uint64_t CX11WindowSystem::MouseBitsLocked() const { return MouseBits(m_keys); }

void CX11WindowSystem::PostPointerExitLocked() {
  PostLocked(m_exitWatched, kMsgMouseLeave, 0, 0);
  m_exitWatched = 0;
}

}  // namespace platform
