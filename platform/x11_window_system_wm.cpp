#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/icon_resources.h"
#include "platform/x11_window_system.h"

namespace platform {

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long kMwmHintsFunctions = 1;
constexpr long kMwmHintsDecorations = 2;
constexpr long kMwmFuncResize = 2;
constexpr long kMwmFuncMove = 4;
constexpr long kMwmFuncMinimise = 8;
constexpr long kMwmFuncMaximise = 16;
constexpr long kMwmFuncClose = 32;
constexpr long kMwmDecorBorder = 2;
constexpr long kMwmDecorResizeHandle = 4;
constexpr long kMwmDecorTitle = 8;
constexpr long kMwmDecorMenu = 16;
constexpr long kMwmDecorMinimise = 32;
constexpr long kMwmDecorMaximise = 64;
constexpr int kMwmHintsLength = 5;

constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;
// The requests come from an application, not from a pager.
constexpr long kSourceApplication = 1;
constexpr long kIconicState = 3;

bool Has(uint32_t style, uint32_t bits) { return (style & bits) == bits; }

std::vector<long> MotifHintsFor(uint32_t style) {
  long functions = 0;
  long decorations = 0;
  if (Has(style, kStyleCaption)) {
    functions |= kMwmFuncMove;
    decorations |= kMwmDecorTitle | kMwmDecorBorder;
  }
  if (Has(style, kStyleBorder) || Has(style, kStyleDialogFrame)) decorations |= kMwmDecorBorder;
  if (Has(style, kStyleThickFrame)) {
    functions |= kMwmFuncResize;
    decorations |= kMwmDecorBorder | kMwmDecorResizeHandle;
  }
  if (Has(style, kStyleSystemMenu)) {
    functions |= kMwmFuncClose;
    decorations |= kMwmDecorMenu;
  }
  if (Has(style, kStyleMinimiseBox)) {
    functions |= kMwmFuncMinimise;
    decorations |= kMwmDecorMinimise;
  }
  if (Has(style, kStyleMaximiseBox)) {
    functions |= kMwmFuncMaximise;
    decorations |= kMwmDecorMaximise;
  }
  return {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
}

// The atoms of a list property of format 32; empty when it is absent.
std::vector<Atom> AtomList(Display* display, Window xid, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> atoms;
  if (XGetWindowProperty(display, xid, property, 0, 64, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success) {
    return atoms;
  }
  if (data != nullptr && format == 32) {
    const auto* values = reinterpret_cast<const Atom*>(data);
    atoms.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return atoms;
}

bool Contains(const std::vector<Atom>& atoms, Atom atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

}  // namespace

void CX11WindowSystem::InternWmAtoms() {
  m_wm.motifHints = XInternAtom(m_display, "_MOTIF_WM_HINTS", False);
  m_wm.netSupportingCheck = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
  m_wm.netActiveWindow = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
  m_wm.netWorkArea = XInternAtom(m_display, "_NET_WORKAREA", False);
  m_wm.netWmState = XInternAtom(m_display, "_NET_WM_STATE", False);
  m_wm.netWmStateAttention = XInternAtom(m_display, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
  m_wm.netWmStateHidden = XInternAtom(m_display, "_NET_WM_STATE_HIDDEN", False);
  m_wm.netWmStateMaxVert = XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  m_wm.netWmStateMaxHorz = XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  m_wm.wmState = XInternAtom(m_display, "WM_STATE", False);
  m_wm.netWmIcon = XInternAtom(m_display, "_NET_WM_ICON", False);
  m_wm.netFrameExtents = XInternAtom(m_display, "_NET_FRAME_EXTENTS", False);
  m_wm.netRequestFrameExtents = XInternAtom(m_display, "_NET_REQUEST_FRAME_EXTENTS", False);
}

bool CX11WindowSystem::HasWindowManager() { return !AtomList(m_display, m_root, m_wm.netSupportingCheck).empty(); }

// The instance is the program's name, the class the same capitalised, as
// window managers and docks expect to group a program's windows.
void CX11WindowSystem::ApplyWmIdentity(unsigned long xid) {
  std::string name = program_invocation_short_name != nullptr ? program_invocation_short_name : "client";
  std::string className = name;
  if (!className.empty()) className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));
  XClassHint hint;
  hint.res_name = name.data();
  hint.res_class = className.data();
  XSetClassHint(m_display, xid, &hint);
}

// Width, height, then one ARGB value per pixel, row by row; Xlib takes
// 32-bit properties as longs.
void CX11WindowSystem::ApplyIcon(unsigned long xid, uint16_t iconId) {
  const std::optional<SIconImage> icon = FindIconResource(iconId);
  if (!icon) return;
  std::vector<long> data{icon->width, icon->height};
  data.reserve(data.size() + icon->rgba.size() / 4);
  for (size_t at = 0; at + 3 < icon->rgba.size(); at += 4) {
    const auto* p = &icon->rgba[at];
    const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) | (static_cast<unsigned long>(p[0]) << 16) |
                               (static_cast<unsigned long>(p[1]) << 8) | p[2];
    data.push_back(static_cast<long>(argb));
  }
  XChangeProperty(m_display, xid, m_wm.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

void CX11WindowSystem::ApplyMotifHints(unsigned long xid, uint32_t style) {
  const std::vector<long> hints = MotifHintsFor(style);
  XChangeProperty(m_display, xid, m_wm.motifHints, m_wm.motifHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints.data()), kMwmHintsLength);
}

void CX11WindowSystem::RequestFrameExtents(unsigned long xid) {
  if (!HasWindowManager()) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid;
  event.xclient.message_type = m_wm.netRequestFrameExtents;
  event.xclient.format = 32;
  XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void CX11WindowSystem::ChangeNetWmState(const SWindow& w, bool add, unsigned long first, unsigned long second) {
  // A shown window is the window manager's from its map request on, even
  // before its map notice reaches us: it keeps the property then.
  if (w.visible && HasWindowManager()) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w.xid;
    event.xclient.message_type = m_wm.netWmState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? kNetWmStateAdd : kNetWmStateRemove;
    event.xclient.data.l[1] = static_cast<long>(first);
    event.xclient.data.l[2] = static_cast<long>(second);
    event.xclient.data.l[3] = kSourceApplication;
    XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(m_display);
    return;
  }
  std::vector<Atom> atoms = AtomList(m_display, w.xid, m_wm.netWmState);
  for (const unsigned long atom : {first, second}) {
    if (atom == 0) continue;
    atoms.erase(std::remove(atoms.begin(), atoms.end(), atom), atoms.end());
    if (add) atoms.push_back(atom);
  }
  XChangeProperty(m_display, w.xid, m_wm.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
  XFlush(m_display);
}

bool CX11WindowSystem::RequestActivationLocked(const SWindow& w) {
  if (!w.mapped || !HasWindowManager()) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w.xid;
  event.xclient.message_type = m_wm.netActiveWindow;
  event.xclient.format = 32;
  event.xclient.data.l[0] = kSourceApplication;
  // The time of the latest event: window managers refuse activations that
  // come without one as focus stealing.
  event.xclient.data.l[1] = static_cast<long>(m_lastServerTime);
  XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(m_display);
  return true;
}

void CX11WindowSystem::LeaveWmStates(WindowId window) {
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr) return;
  if (w->maximised) ChangeNetWmState(*w, false, m_wm.netWmStateMaxVert, m_wm.netWmStateMaxHorz);
  // Mapping an iconic window asks the window manager to show it again.
  if (w->minimised) XMapRaised(m_display, w->xid);
  XFlush(m_display);
}

void CX11WindowSystem::TranslateProperty(WindowId window, XEvent& event) {
  const Atom property = event.xproperty.atom;
  if (property != m_wm.netWmState && property != m_wm.wmState && property != m_wm.netFrameExtents) return;
  std::lock_guard lock(m_mutex);
  SWindow* w = FindLocked(window);
  if (w == nullptr) return;
  if (property == m_wm.netFrameExtents) {
    const bool guessed = !w->frameExtents;
    const std::vector<Atom> widths = AtomList(m_display, w->xid, m_wm.netFrameExtents);
    w->frameExtents.reset();
    if (widths.size() == 4) {
      const auto width = [&](size_t i) { return static_cast<int32_t>(widths[i]); };
      w->frameExtents = SRect{width(0), width(2), width(1), width(3)};
    }
    // The client area was sized from a guessed frame: the real one keeps the
    // outer rectangle the window was given.
    const std::optional<SRect> asked = std::exchange(w->askedOuter, std::nullopt);
    if (guessed && w->frameExtents && asked && !w->maximised && !w->minimised) {
      // A window the window manager places keeps the place it was given.
      w->outer = w->positionGiven ? *asked
                                  : SRect{w->outer.left, w->outer.top, w->outer.left + asked->Width(),
                                          w->outer.top + asked->Height()};
      // The engine still holds the client area of the guessed frame: the
      // server's report of the new one goes on to it.
      const std::optional<SRect> told = w->reportedClient;
      // The size only for a window the window manager places: the place
      // recorded here may still be the default one it was opened at.
      PlacedLocked(window, w->positionGiven);
      w->reportedClient = told;
      return;
    }
    ReportOuterLocked(window, *w);
    return;
  }
  if (property == m_wm.netWmState) {
    const std::vector<Atom> states = AtomList(m_display, w->xid, m_wm.netWmState);
    w->maximised = Contains(states, m_wm.netWmStateMaxVert) && Contains(states, m_wm.netWmStateMaxHorz);
    w->minimised = Contains(states, m_wm.netWmStateHidden);
    return;
  }
  const std::vector<Atom> state = AtomList(m_display, w->xid, m_wm.wmState);
  if (!state.empty()) w->minimised = static_cast<long>(state.front()) == kIconicState;
}

// The record takes the focus the server (the window manager) gave, without
// asking for it again, which could undo what the window manager did since (a
// window minimised meanwhile would come back). When the focus left a window
// for another of ours, that window's own focus change follows; otherwise no
// window of the application has the focus any more.
void CX11WindowSystem::FollowServerFocus() {
  WindowId target = 0;
  {
    std::lock_guard lock(m_mutex);
    target = m_serverFocus;
    if (target == m_focus) return;
  }
  if (target != 0) {
    m_focusFromServer = true;
    ApplyActivate(target);
    m_focusFromServer = false;
    return;
  }
  Window focused = 0;
  int revert = 0;
  XGetInputFocus(m_display, &focused, &revert);
  std::vector<SSend> sends;
  {
    std::lock_guard lock(m_mutex);
    if (m_serverFocus != 0 || m_focus == 0 || FindByXidLocked(focused) != 0) return;
    ActivateLocked(0, sends);
  }
  SendAll(sends);
}

void CX11WindowSystem::NoteServerTime(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      m_lastServerTime = event.xkey.time;
      break;
    case ButtonPress:
    case ButtonRelease:
      m_lastServerTime = event.xbutton.time;
      break;
    case MotionNotify:
      m_lastServerTime = event.xmotion.time;
      break;
    case EnterNotify:
    case LeaveNotify:
      m_lastServerTime = event.xcrossing.time;
      break;
    case PropertyNotify:
      m_lastServerTime = event.xproperty.time;
      break;
    default:
      break;
  }
}

bool CX11WindowSystem::Attention(WindowId window, bool on) {
  if (!CWindowSystemCore::Attention(window, on)) return false;
  OnMain([this, window, on] {
    std::lock_guard lock(m_mutex);
    if (const SWindow* w = FindLocked(window)) ChangeNetWmState(*w, on, m_wm.netWmStateAttention, 0);
  });
  return true;
}

}  // namespace platform
