#include "platform/window_system_core.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr int32_t kThickFrame = 8;
constexpr int32_t kThinBorder = 3;
constexpr int32_t kCaption = 23;

int64_t Area(const SRect& a, const SRect& b) {
  const int64_t width = std::min(a.right, b.right) - static_cast<int64_t>(std::max(a.left, b.left));
  const int64_t height = std::min(a.bottom, b.bottom) - static_cast<int64_t>(std::max(a.top, b.top));
  return width > 0 && height > 0 ? width * height : 0;
}

// Squared distance between a point and a rectangle's pixels.
int64_t PointGap(SPoint p, const SRect& r) {
  const int64_t dx = p.x < r.left ? int64_t{r.left} - p.x : p.x >= r.right ? int64_t{p.x} - r.right + 1 : 0;
  const int64_t dy = p.y < r.top ? int64_t{r.top} - p.y : p.y >= r.bottom ? int64_t{p.y} - r.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

int64_t RectGap(const SRect& a, const SRect& b) {
  const int64_t dx = std::max({int64_t{0}, int64_t{b.left} - a.right, int64_t{a.left} - b.right});
  const int64_t dy = std::max({int64_t{0}, int64_t{b.top} - a.bottom, int64_t{a.top} - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

void CWindowSystemCore::SetHandler(EventHandler handler) {
  auto shared = std::make_shared<const EventHandler>(std::move(handler));
  std::lock_guard lock(m_mutex);
  m_handler = std::move(shared);
}

bool CWindowSystemCore::TakeEvent(SEvent& out) {
  BeforeTake();
  for (;;) {
    SQueued item;
    {
      std::lock_guard lock(m_mutex);
      if (!m_characters.empty()) {
        if (TakeCharacterLocked(out)) return true;
        continue;
      }
      if (m_queue.empty()) return false;
      item = std::move(m_queue.front());
      m_queue.pop_front();
    }
    if (item.send) item.send();
    if (!item.posted) continue;
    std::lock_guard lock(m_mutex);
    SEvent& event = *item.posted;
    if (event.window != 0 && FindCoreLocked(event.window) == nullptr) continue;
    if (item.quit) {
      event.wparam = static_cast<uint64_t>(static_cast<int64_t>(m_quitCode));
      m_quitQueued = false;
    }
    TakingLocked(item, event);
    out = std::move(event);
    return true;
  }
}

void CWindowSystemCore::ExpandKeyText(const SEvent& keyDown) {
  if (keyDown.code != kMsgKeyDown && keyDown.code != kMsgSysKeyDown) return;
  const uint32_t code = keyDown.code == kMsgKeyDown ? kMsgChar : kMsgSysChar;
  std::lock_guard lock(m_mutex);
  for (char16_t unit : keyDown.text) {
    SEvent character;
    character.window = keyDown.window;
    character.code = code;
    character.wparam = unit;
    character.lparam = keyDown.lparam;
    character.keys = keyDown.keys;
    character.text = std::u16string(1, unit);
    m_characters.push_back(std::move(character));
  }
}

int64_t CWindowSystemCore::Deliver(const SEvent& event) {
  SharedHandler handler;
  {
    std::lock_guard lock(m_mutex);
    handler = m_handler;
  }
  return handler && *handler ? (*handler)(event) : 0;
}

int64_t CWindowSystemCore::DefaultHandling(const SEvent& event) {
  if (event.code == kMsgClose) Close(event.window);
  return event.code == kMsgEraseBackground ? 1 : 0;
}

void CWindowSystemCore::RequestQuit(int32_t code) {
  std::lock_guard lock(m_mutex);
  m_quitCode = code;
  if (m_quitQueued) return;
  m_quitQueued = true;
  SQueued item;
  item.posted = SEvent{};
  item.posted->code = kMsgQuit;
  item.posted->keys = SentKeysLocked();
  item.quit = true;
  PushLocked(std::move(item));
}

bool CWindowSystemCore::Attention(WindowId window, bool on) {
  std::lock_guard lock(m_mutex);
  SWindowCore* w = FindCoreLocked(window);
  if (w == nullptr) return false;
  w->attention = on;
  return true;
}

std::optional<SPoint> CWindowSystemCore::ToScreen(WindowId window, SPoint client) {
  std::lock_guard lock(m_mutex);
  const SWindowCore* w = FindCoreLocked(window);
  if (w == nullptr) return std::nullopt;
  const SRect area = ClientLocked(*w);
  return SPoint{area.left + client.x, area.top + client.y};
}

std::optional<SPoint> CWindowSystemCore::ToClient(WindowId window, SPoint screen) {
  std::lock_guard lock(m_mutex);
  const SWindowCore* w = FindCoreLocked(window);
  if (w == nullptr) return std::nullopt;
  const SRect area = ClientLocked(*w);
  return SPoint{screen.x - area.left, screen.y - area.top};
}

WindowId CWindowSystemCore::Foreground() {
  std::lock_guard lock(m_mutex);
  return m_focus;
}

SRect CWindowSystemCore::OuterForClient(SRect client, uint32_t style, uint32_t dpi) {
  const SFrameSize frame = FrameFor(style, dpi);
  return {client.left - frame.side, client.top - frame.side - frame.caption, client.right + frame.side,
          client.bottom + frame.side};
}

uint16_t CWindowSystemCore::ScanToVirtualKey(uint8_t scan, bool extended) {
  switch (scan) {
    case kScanLeftShift:
      return kVkLeftShift;
    case kScanRightShift:
      return kVkRightShift;
    case kScanControl:
      return extended ? kVkRightControl : kVkLeftControl;
    case kScanAlt:
      return extended ? kVkRightMenu : kVkLeftMenu;
    default:
      return 0;
  }
}

CWindowSystemCore::SFrameSize CWindowSystemCore::FrameFor(uint32_t style, uint32_t dpi) {
  if (dpi == 0) dpi = 96;
  SFrameSize frame;
  if ((style & kStyleThickFrame) != 0) {
    frame.side = Scale(kThickFrame, dpi);
  } else if ((style & (kStyleBorder | kStyleDialogFrame)) != 0) {
    frame.side = Scale(kThinBorder, dpi);
  }
  if ((style & kStyleCaption) == kStyleCaption) frame.caption = Scale(kCaption, dpi);
  return frame;
}

SRect CWindowSystemCore::ClientFor(const SRect& outer, uint32_t style, uint32_t dpi) {
  const SFrameSize frame = FrameFor(style, dpi);
  SRect client{outer.left + frame.side, outer.top + frame.side + frame.caption, outer.right - frame.side,
               outer.bottom - frame.side};
  client.right = std::max(client.left, client.right);
  client.bottom = std::max(client.top, client.bottom);
  return client;
}

SRect CWindowSystemCore::TitleBarFor(const SRect& outer, uint32_t style, uint32_t dpi) {
  const SFrameSize frame = FrameFor(style, dpi);
  if (frame.caption == 0) return {};
  const int32_t top = outer.top + frame.side;
  return {outer.left + frame.side, top, outer.right - frame.side, top + frame.caption};
}

int32_t CWindowSystemCore::Scale(int32_t base, uint32_t dpi) {
  return static_cast<int32_t>((static_cast<int64_t>(base) * dpi + 48) / 96);
}

int64_t CWindowSystemCore::PackPoint(int32_t x, int32_t y) {
  const uint32_t packed =
      static_cast<uint32_t>(static_cast<uint16_t>(x)) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
  return static_cast<int64_t>(packed);
}

void CWindowSystemCore::SetKey(SKeySnapshot& keys, uint16_t virtualKey, bool down) {
  uint8_t& entry = keys.state[virtualKey & 0xFF];
  if (down && (entry & 0x80) == 0) entry ^= 0x01;
  entry = static_cast<uint8_t>(down ? (entry | 0x80) : (entry & ~0x80));
}

void CWindowSystemCore::SetSharedModifiers(SKeySnapshot& keys) {
  const auto follow = [&keys](uint16_t shared, uint16_t left, uint16_t right) {
    const bool down = keys.IsDown(left) || keys.IsDown(right);
    if (keys.IsDown(shared) != down) SetKey(keys, shared, down);
  };
  follow(kVkShift, kVkLeftShift, kVkRightShift);
  follow(kVkControl, kVkLeftControl, kVkRightControl);
  follow(kVkMenu, kVkLeftMenu, kVkRightMenu);
}

uint64_t CWindowSystemCore::MouseBits(const SKeySnapshot& keys) {
  return (keys.IsDown(kVkLeftButton) ? kMkLeftButton : 0) | (keys.IsDown(kVkRightButton) ? kMkRightButton : 0) |
         (keys.IsDown(kVkShift) ? kMkShift : 0) | (keys.IsDown(kVkControl) ? kMkControl : 0) |
         (keys.IsDown(kVkMiddleButton) ? kMkMiddleButton : 0);
}

bool CWindowSystemCore::ApplyOnWindowThread(WindowId window, std::function<void(bool async)> change) {
  {
    std::lock_guard lock(m_mutex);
    const SWindowCore* w = FindCoreLocked(window);
    if (w == nullptr) return false;
    if (w->thread != std::this_thread::get_id()) {
      PushSendLocked([change = std::move(change)] { change(true); });
      return true;
    }
  }
  change(false);
  return true;
}

int64_t CWindowSystemCore::Send(const SSend& send) {
  SharedHandler handler;
  SEvent event;
  {
    std::lock_guard lock(m_mutex);
    if (send.window != 0 && FindCoreLocked(send.window) == nullptr) return 0;
    handler = m_handler;
    event.keys = SentKeysLocked();
  }
  if (!handler || !*handler) return 0;
  event.window = send.window;
  event.code = send.code;
  event.wparam = send.wparam;
  event.lparam = send.lparam;
  return (*handler)(event);
}

void CWindowSystemCore::SendAll(const std::vector<SSend>& sends) {
  for (const SSend& send : sends) Send(send);
}

void CWindowSystemCore::ApplyPlace(WindowId window, std::optional<SPoint> position, std::optional<SSize> outerSize,
                                   bool async) {
  SWindowPos pos;
  {
    std::lock_guard lock(m_mutex);
    SWindowCore* w = FindCoreLocked(window);
    if (w == nullptr) return;
    SRect next = w->outer;
    if (position) {
      next = {position->x, position->y, position->x + next.Width(), position->y + next.Height()};
      w->positionGiven = true;
    }
    if (outerSize) {
      next.right = next.left + std::max(0, outerSize->width);
      next.bottom = next.top + std::max(0, outerSize->height);
    }
    const bool moved = next.left != w->outer.left || next.top != w->outer.top;
    const bool sized = next.Width() != w->outer.Width() || next.Height() != w->outer.Height();
    if (!moved && !sized) return;
    w->outer = next;
    PlacedLocked(window, moved);
    pos = {window, 0, next.left, next.top, next.Width(), next.Height(), kSwpNoZOrder | kSwpNoActivate};
    if (!moved) pos.flags |= kSwpNoMove;
    if (!sized) pos.flags |= kSwpNoSize;
    if (async) pos.flags |= kSwpAsyncWindowPos;
  }
  Send({window, kMsgWindowPosChanged, 0, reinterpret_cast<intptr_t>(&pos)});
}

bool CWindowSystemCore::Place(WindowId window, std::optional<SPoint> position, std::optional<SSize> outerSize) {
  return ApplyOnWindowThread(
      window, [this, window, position, outerSize](bool async) { ApplyPlace(window, position, outerSize, async); });
}

bool CWindowSystemCore::SetVisible(WindowId window, bool visible) {
  return ApplyOnWindowThread(window, [this, window, visible](bool) { ApplyVisible(window, visible); });
}

bool CWindowSystemCore::Restore(WindowId window) {
  return ApplyOnWindowThread(window, [this, window](bool) { ApplyRestore(window); });
}

bool CWindowSystemCore::Raise(WindowId window, bool activate) {
  if (activate) return ApplyOnWindowThread(window, [this, window](bool) { ApplyActivate(window); });
  {
    std::lock_guard lock(m_mutex);
    if (FindCoreLocked(window) == nullptr) return false;
  }
  ApplyRaise(window);
  return true;
}

void CWindowSystemCore::PushLocked(SQueued item) { m_queue.push_back(std::move(item)); }

void CWindowSystemCore::PushSendLocked(std::function<void()> send) {
  SQueued item;
  item.send = std::move(send);
  PushLocked(std::move(item));
}

void CWindowSystemCore::ForgetLocked(WindowId window, std::vector<SSend>& sends) {
  m_zOrder.erase(std::remove(m_zOrder.begin(), m_zOrder.end(), window), m_zOrder.end());
  if (m_pointerHolder == window) m_pointerHolder = 0;
  if (m_exitWatched == window) m_exitWatched = 0;
  if (m_focus != window) return;
  m_focus = 0;
  ActivateNextLocked(window, sends);
}

// Focus and foreground move together: the window loses or gains both, and
// the application is active while one of its windows has them.
void CWindowSystemCore::ActivateLocked(WindowId window, std::vector<SSend>& sends) {
  if (window != 0) {
    RaiseLocked(window);
    ActivatingLocked(window);
  }
  if (window == m_focus) return;
  const WindowId old = m_focus;
  m_focus = window;
  if (old != 0) sends.push_back({old, kMsgKillFocus, window, 0});
  if ((old == 0) != (window == 0)) {
    for (WindowId each : m_zOrder) sends.push_back({each, kMsgActivateApp, window != 0 ? 1u : 0u, 0});
  }
  if (window != 0) sends.push_back({window, kMsgSetFocus, old, 0});
}

void CWindowSystemCore::ActivateNextLocked(WindowId leaving, std::vector<SSend>& sends) {
  for (WindowId each : m_zOrder) {
    if (each == leaving || !CanActivateLocked(each)) continue;
    ActivateLocked(each, sends);
    return;
  }
  ActivateLocked(0, sends);
}

void CWindowSystemCore::RaiseLocked(WindowId window) {
  const auto found = std::find(m_zOrder.begin(), m_zOrder.end(), window);
  if (found != m_zOrder.end()) std::rotate(m_zOrder.begin(), found, found + 1);
}

bool CWindowSystemCore::TakeCharacterLocked(SEvent& out) {
  out = std::move(m_characters.front());
  m_characters.pop_front();
  return FindCoreLocked(out.window) != nullptr;
}

const SDisplay* CWindowSystemCore::NearestDisplayIn(const std::vector<SDisplay>& displays, const SRect& rect) {
  if (displays.empty()) return nullptr;
  if (rect.IsEmpty()) {
    const SPoint corner{rect.left, rect.top};
    return &*std::min_element(displays.begin(), displays.end(), [&](const SDisplay& a, const SDisplay& b) {
      return PointGap(corner, a.bounds) < PointGap(corner, b.bounds);
    });
  }
  const auto largest = std::max_element(displays.begin(), displays.end(), [&](const SDisplay& a, const SDisplay& b) {
    return Area(rect, a.bounds) < Area(rect, b.bounds);
  });
  if (Area(rect, largest->bounds) > 0) return &*largest;
  return &*std::min_element(displays.begin(), displays.end(), [&](const SDisplay& a, const SDisplay& b) {
    return RectGap(rect, a.bounds) < RectGap(rect, b.bounds);
  });
}

}  // namespace platform
