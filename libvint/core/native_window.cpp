#include "libvint/core/native_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/numeric_cast.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/window_app.h"
#include "libvint/core/window_procedure.h"
#include "libvint/render/video_driver.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window_system.h"

namespace libvint {

namespace {

constexpr uint32_t kPostedSize = 5;
// Native windows clip their children and siblings; the frame ignores the bits.
constexpr uint32_t kClipStyles = 0x06000000;

// The process-wide bans of driver APIs whose initialisation failed; main thread.
bool g_driverBanned[3] = {false, false, false};

// Engine style flags in the order they are applied, with their native bits.
struct SStyleRow {
  int32_t flag;
  uint32_t bits;
};
constexpr SStyleRow kStyleRows[] = {
    {CWindow::kStyleFlagBorder, platform::kStyleBorder},
    {CWindow::kStyleFlagCaption, platform::kStyleCaption},
    {CWindow::kStyleFlagSystemMenu, platform::kStyleSystemMenu},
    {CWindow::kStyleFlagMinimiseBox, platform::kStyleMinimiseBox},
    {CWindow::kStyleFlagMaximiseBox, platform::kStyleMaximiseBox},
    {CWindow::kStyleFlagThickFrame, platform::kStyleThickFrame},
    {CWindow::kStyleFlagPopup, platform::kStylePopup},
};

// Null when the engine registered no driver of the API.
std::unique_ptr<IVideoDriver> MakeDriver(int32_t api) {
  const CBoss::SPartFactories parts = CBoss::GetPartFactories();
  const auto& factory = api == 0   ? parts.createVideoDriverDirectX12
                        : api == 1 ? parts.createVideoDriverDirectX11
                                   : parts.createVideoDriverDirectX10;
  return factory ? factory() : nullptr;
}

int32_t DriverTypeOf(int32_t api) {
  constexpr int32_t types[] = {kVideoDriverDirectX12, kVideoDriverDirectX11, kVideoDriverDirectX10};
  return types[api];
}

const char* DriverFailureLine(int32_t api) {
  constexpr const char* lines[] = {CWindow::kDriverFailureDirectX12, CWindow::kDriverFailureDirectX11,
                                   CWindow::kDriverFailureDirectX10};
  return lines[api];
}

// ConstrainSize's working state: the frame, the outer size being built, the
// client size inside it, and which sides a limit has set.
struct SConstraint {
  SSize frame;
  SSize outer;
  int32_t clientWidth;
  int32_t clientHeight;
  bool widthSet;
  bool heightSet;
};

int32_t RoundHalfUp(float value) { return TndClampToInteger<int32_t>(std::floor(value + 0.5f)); }

int32_t Truncate(float value) { return TndClampToInteger<int32_t>(value); }

bool IsUnset(const SSize& limit) { return limit.width == -1; }

bool Beyond(int32_t value, int32_t limit, bool minimum) { return minimum ? value < limit : value > limit; }

// A limit on the client area; the outer size keeps the frame around it.
void LimitClient(SConstraint& c, const SSize& limit, bool minimum) {
  if (Beyond(c.clientWidth, limit.width, minimum)) {
    c.clientWidth = limit.width;
    c.outer.width = limit.width + c.frame.width;
    c.widthSet = true;
  }
  if (Beyond(c.clientHeight, limit.height, minimum)) {
    c.clientHeight = limit.height;
    c.outer.height = limit.height + c.frame.height;
    c.heightSet = true;
  }
}

void LimitWindow(SConstraint& c, const SSize& limit, bool minimum) {
  if (Beyond(c.outer.width, limit.width, minimum)) {
    c.outer.width = limit.width;
    c.clientWidth = limit.width - c.frame.width;
    c.widthSet = true;
  }
  if (Beyond(c.outer.height, limit.height, minimum)) {
    c.outer.height = limit.height;
    c.clientHeight = limit.height - c.frame.height;
    c.heightSet = true;
  }
}

// The side a limit did not set follows the other; with both or neither set,
// the shorter client side decides.
void KeepClientRatio(SConstraint& c, const SSize& ratio) {
  if (ratio.height == 0) return;
  const float r = static_cast<float>(ratio.width) / static_cast<float>(ratio.height);
  const float cw = static_cast<float>(c.clientWidth);
  const float ch = static_cast<float>(c.clientHeight);
  if (c.clientHeight != 0 && r == cw / ch) return;
  const SSize frame = c.frame;
  if (c.widthSet && !c.heightSet) {
    c.outer = {c.clientWidth + frame.width, RoundHalfUp(cw / r) + frame.height};
  } else if (c.heightSet && !c.widthSet) {
    c.outer = {RoundHalfUp(ch * r) + frame.width, c.clientHeight + frame.height};
  } else if (c.clientHeight < c.clientWidth) {
    c.outer = {Truncate(ch * r) + frame.width, c.clientHeight + frame.height};
  } else {
    c.outer = {c.clientWidth + frame.width, Truncate(cw / r) + frame.height};
  }
}

void KeepWindowRatio(SConstraint& c, const SSize& ratio) {
  if (ratio.height == 0) return;
  const float r = static_cast<float>(ratio.width) / static_cast<float>(ratio.height);
  const float width = static_cast<float>(c.outer.width);
  const float height = static_cast<float>(c.outer.height);
  if (c.outer.height != 0 && r == width / height) return;
  if (c.widthSet && !c.heightSet) {
    c.outer.height = RoundHalfUp(width / r);
  } else if (c.heightSet && !c.widthSet) {
    c.outer.width = RoundHalfUp(r * height);
  } else if (height > width / r) {
    c.outer.height = RoundHalfUp(width / r);
  } else {
    c.outer.width = RoundHalfUp(r * height);
  }
}

}  // namespace

CWindow::CWindow(IApp* application)
    : CWindowStub(application),
      m_lastNativePosition{platform::kUseDefault, platform::kUseDefault},
      m_nativeStyle(platform::kStyleOverlappedWindow) {
  StorePosition({platform::kUseDefault, platform::kUseDefault});
  m_clientSize = {platform::kUseDefault, platform::kUseDefault};
  m_styleFlags = kDefaultStyleFlags;
}

CWindow::~CWindow() {
  if (GetNativeHandle() != 0) Destroy();
}

void CWindow::ResetDriverBans() { std::fill(std::begin(g_driverBanned), std::end(g_driverBanned), false); }

bool CWindow::Show(bool visible) {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0) return false;
  SetVisibleFlag(visible);
  platform::Windows().SetVisible(handle, visible);
  return true;
}

bool CWindow::SetPosition(const SPoint& position) {
  if (!StorePosition(position)) return true;
  if (const uintptr_t handle = GetNativeHandle()) {
    platform::Windows().Place(handle, position, std::nullopt);
  }
  return true;
}

bool CWindow::SetClientSize(const SSize& size) {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0) {
    StoreClientSize(size);
    return true;
  }
  const uint32_t dpi = CurrentDpi();
  if (size == GetClientSize() && dpi == m_dpi.load()) return true;
  m_dpi = dpi;
  const SSize frame = Frame(dpi);
  {
    const std::lock_guard<std::mutex> lock(m_askedMutex);
    m_askedClient.reset();
    if (frame == StyleFrame(dpi)) m_askedClient = size;
    m_askedFrame = frame;
  }
  const SSize outer{size.width + frame.width, size.height + frame.height};
  // Stored first: the listeners of "resize" read it, and the native report of
  // the new size may reach the render thread before this returns.
  StoreSizes(size, outer);
  PauseRendering();
  platform::Windows().Place(handle, std::nullopt, outer);
  if (HasDirect3DDriver()) SetResizePending(true);
  SSize requested = size;
  DispatchEventWith("resize", false, &requested);
  PostClientSize(size);
  return true;
}

bool CWindow::SetWindowSize(const SSize& size) {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0) {
    StoreWindowSize(size);
    return true;
  }
  const uint32_t dpi = CurrentDpi();
  if (size == GetWindowSize() && dpi == m_dpi.load()) return true;
  m_dpi = dpi;
  platform::Windows().Place(handle, std::nullopt, size);
  const SSize frame = Frame(dpi);
  StoreSizes({std::max(0, size.width - frame.width), std::max(0, size.height - frame.height)}, size);
  if (HasDirect3DDriver()) SetResizePending(true);
  return true;
}

bool CWindow::GetTitleBarSize(SSize* out) {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0 || out == nullptr) return false;
  const auto facts = platform::Windows().Facts(handle);
  if (!facts) return false;
  *out = {facts->titleBar.Width(), facts->titleBar.Height()};
  return true;
}

bool CWindow::SetTitle(const char* utf8) {
  const TTndString<char> title(utf8 ? utf8 : "");
  {
    const std::lock_guard<std::mutex> lock(m_titleMutex);
    if (title == m_title) return true;
    m_title = title;
  }
  ApplyTitle();
  return true;
}

bool CWindow::SetStyle(int32_t flags) {
  if (flags == m_styleFlags.load()) return true;
  const uintptr_t handle = GetNativeHandle();
  uint32_t style = 0;
  if (handle != 0) {
    if (const auto facts = platform::Windows().Facts(handle)) style = facts->style;
  }
  m_styleFlags = flags;
  for (const SStyleRow& row : kStyleRows) {
    style = (flags & row.flag) != 0 ? (style | row.bits) : (style & ~row.bits);
  }
  m_nativeStyle = style;
  if (handle != 0) platform::Windows().SetStyle(handle, style);
  return true;
}

bool CWindow::ClientToScreen(const SPoint& client, SPoint* screen) {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0 || screen == nullptr) return false;
  const auto converted = platform::Windows().ToScreen(handle, client);
  if (!converted) return false;
  *screen = {converted->x, converted->y};
  return true;
}

bool CWindow::BringToFront(bool activate) {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0) return false;
  platform::IWindowSystem& system = platform::Windows();
  const auto facts = system.Facts(handle);
  if (!facts) return false;
  if (!facts->visible || facts->minimised) system.Restore(handle);
  if (activate) return system.Raise(handle, true);
  if (!IsMainThread()) {
    m_pendingWork.fetch_or(kPendingBringToFront);
    return true;
  }
  m_pendingWork.fetch_and(~kPendingBringToFront);
  return system.Raise(handle, false);
}

bool CWindow::Flash() {
  const uintptr_t handle = GetNativeHandle();
  return handle != 0 && platform::Windows().Attention(handle, true);
}

bool CWindow::IsForeground() {
  const uintptr_t handle = GetNativeHandle();
  return handle != 0 && platform::Windows().Foreground() == handle;
}

bool CWindow::Activate() {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0 || IsForeground()) return false;
  return platform::Windows().Raise(handle, true);
}

bool CWindow::IsMinimized() {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0) return false;
  const auto facts = platform::Windows().Facts(handle);
  return facts && facts->minimised;
}

bool CWindow::IsMaximized() {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0) return false;
  const auto facts = platform::Windows().Facts(handle);
  return facts && facts->maximised;
}

void CWindow::ShowTooltip(const std::string& utf8Text, int32_t x, int32_t y) {
  const uintptr_t handle = GetNativeHandle();
  if (!m_hasTooltip || handle == 0) return;
  platform::IWindowSystem& system = platform::Windows();
  m_tooltipText = platform::text::FromUtf8(utf8Text);
  const int32_t maxWidth = std::max<int32_t>(80, static_cast<int32_t>(m_tooltipText.size()));
  platform::SPoint screen;
  if (x < 0 && y < 0) {
    // The tooltip's corner sits at the lower right of the visible pointer shape.
    const platform::SPoint pointer = system.PointerPosition();
    const platform::SPoint corner = system.PointerShapeCorner();
    screen = {pointer.x + corner.x, pointer.y + corner.y};
  } else {
    const auto converted = system.ToScreen(handle, platform::SPoint{x, y});
    if (!converted) return;
    screen = *converted;
  }
  system.ShowHint(handle, m_tooltipText, screen, maxWidth);
}

void CWindow::HideTooltip() {
  const uintptr_t handle = GetNativeHandle();
  if (!m_hasTooltip || handle == 0) return;
  m_tooltipText.clear();
  platform::Windows().HideHint(handle);
}

bool CWindow::ConstrainSize(const SSize& requested, SSize* out) {
  SConstraint c{Frame(CurrentDpi()), requested, requested.width, requested.height, false, false};
  c.clientWidth -= c.frame.width;
  c.clientHeight -= c.frame.height;
  const SSize minClient = GetMinClientSize();
  const SSize maxClient = GetMaxClientSize();
  if (!IsUnset(minClient)) LimitClient(c, minClient, true);
  if (!IsUnset(maxClient)) LimitClient(c, maxClient, false);
  const SSize minWindow = GetMinWindowSize();
  const SSize maxWindow = GetMaxWindowSize();
  if (IsUnset(minClient) && !IsUnset(minWindow)) LimitWindow(c, minWindow, true);
  if (IsUnset(maxClient) && !IsUnset(maxWindow)) LimitWindow(c, maxWindow, false);
  const SSize clientRatio = GetClientAspectRatio();
  const SSize windowRatio = GetWindowAspectRatio();
  if (!IsUnset(clientRatio)) {
    KeepClientRatio(c, clientRatio);
  } else if (!IsUnset(windowRatio)) {
    KeepWindowRatio(c, windowRatio);
  }
  *out = c.outer;
  return true;
}

void CWindow::OnSizeLimitsChanged() {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0) return;
  // The system takes client sizes; outer limits lose the frame.
  const SSize frame = Frame(CurrentDpi());
  const auto client = [&frame](const SSize& clientLimit, const SSize& outerLimit) {
    if (!IsUnset(clientLimit)) return clientLimit;
    if (IsUnset(outerLimit)) return clientLimit;
    return SSize{outerLimit.width - frame.width, outerLimit.height - frame.height};
  };
  platform::SSizeLimits limits;
  limits.minClient = client(GetMinClientSize(), GetMinWindowSize());
  limits.maxClient = client(GetMaxClientSize(), GetMaxWindowSize());
  limits.aspect = IsUnset(GetClientAspectRatio()) ? GetWindowAspectRatio() : GetClientAspectRatio();
  platform::Windows().SetSizeLimits(handle, limits);
}

bool CWindow::Create() {
  if (GetNativeHandle() != 0) return false;
  m_mainThread = std::this_thread::get_id();
  platform::IWindowSystem& system = platform::Windows();
  system.SetHandler(&TndWindowProc);
  const SPoint position = GetPosition();
  const bool positionDefault = position.x == platform::kUseDefault || position.y == platform::kUseDefault;
  const SSize client = GetClientSize();
  const bool sizeDefault = client.width == platform::kUseDefault || client.height == platform::kUseDefault;
  platform::SWindowSpec spec;
  {
    const std::lock_guard<std::mutex> lock(m_titleMutex);
    spec.titleUtf8 = m_title.c_str();
  }
  spec.x = position.x;
  spec.y = position.y;
  if (!sizeDefault) {
    const SSize outer = OuterForClient(client, system.SystemDpi());
    StoreWindowSize(outer);
    spec.outerWidth = outer.width;
    spec.outerHeight = outer.height;
  }
  spec.style = m_nativeStyle.load() | kClipStyles;
  IWindowApp* app = TndGetWindowApp();
  spec.iconId = app ? app->GetIconResourceId() : 0;
  const uintptr_t handle = system.Open(spec);
  if (handle == 0) return false;
  m_nativeHandle = handle;
  m_hasTooltip = true;
  OnSizeLimitsChanged();
  if (!ReadBackNativeGeometry(positionDefault, sizeDefault)) return false;
  if (!CreateVideoDriver()) return false;
  m_driverType = GetVideoDriver()->GetType();
  const SSize created = GetClientSize();
  SetViewportRect({0, 0, created.width, created.height});
  if (CBoss* boss = CBoss::FindInstance()) {
    m_nextFrameListener = CEventListener::Create(CBoss::kEventNextFrame, [this](IEvent* event) { OnNextFrame(event); });
    boss->AddEventListener(m_nextFrameListener);
  }
  return CWindowStub::Create();
}

void CWindow::Destroy() {
  CWindowStub::Destroy();
  m_nextFrameListener.reset();
  CloseNative();
}

void CWindow::RenderFrame() {
  bool resize = false;
  {
    const std::lock_guard<std::recursive_mutex> lock(m_resizeMutex);
    resize = std::exchange(m_resizePending, false);
  }
  IVideoDriver* driver = GetVideoDriver();
  if (resize && driver != nullptr && !driver->ResizeBuffers(this)) {
    SetResizePending(true);
    return;
  }
  CWindowStub::RenderFrame();
}

bool CWindow::OnMoved(const SPoint& position) {
  if (!(position == m_lastNativePosition)) {
    StorePosition(position);
    m_lastNativePosition = position;
    // Recomputes the outer size when the window reached a display of another DPI.
    SetClientSize(GetClientSize());
  }
  SPoint moved = GetPosition();
  DispatchEventWith("move", false, &moved);
  return true;
}

bool CWindow::OnResized(const SSize& outer) {
  if (GetNativeHandle() != 0 && StoreNativeSize(outer) && HasDirect3DDriver()) SetResizePending(true);
  KeepAskedClientSize(CurrentDpi());
  const SSize client = GetClientSize();
  const SRect viewport{0, 0, client.width, client.height};
  const SRect current = GetViewportRect();
  if (current.left != 0 || current.top != 0 || current.right != client.width || current.bottom != client.height) {
    SetViewportRect(viewport);
    OnViewportChanged();
  }
  SSize data = client;
  DispatchEventWith("resize", false, &data);
  NotifyStagesResized(client);
  PostClientSize(client);
  return true;
}

void CWindow::ShowFrameStats(const TTndString<char>& text) {
  {
    const std::lock_guard<std::mutex> lock(m_titleMutex);
    m_suffixedTitle = m_title;
    m_suffixedTitle += text;
  }
  ApplyTitleWithSuffix();
}

void CWindow::ApplyTitle() {
  if (!ClaimMainThreadWork(kPendingTitle)) return;
  TTndString<char> title;
  {
    const std::lock_guard<std::mutex> lock(m_titleMutex);
    title = m_title;
  }
  platform::Windows().SetTitle(GetNativeHandle(), title.c_str());
}

void CWindow::ApplyTitleWithSuffix() {
  if (!ClaimMainThreadWork(kPendingSuffixedTitle)) return;
  TTndString<char> title;
  {
    const std::lock_guard<std::mutex> lock(m_titleMutex);
    title = m_suffixedTitle;
  }
  platform::Windows().SetTitle(GetNativeHandle(), title.c_str());
}

void CWindow::OnNextFrame(IEvent* /*event*/) {
  const int32_t pending = m_pendingWork.load();
  if (pending == 0) return;
  if ((pending & kPendingTitle) != 0) ApplyTitle();
  if ((pending & kPendingSuffixedTitle) != 0) ApplyTitleWithSuffix();
  if ((pending & kPendingBringToFront) != 0) {
    m_pendingWork.fetch_and(~kPendingBringToFront);
    RaiseNow();
  }
}

bool CWindow::GetDisplayRect(SRect* out) {
  const uintptr_t handle = GetNativeHandle();
  if (handle == 0 || out == nullptr) return false;
  platform::IWindowSystem& system = platform::Windows();
  const auto facts = system.Facts(handle);
  if (!facts) return false;
  const auto display = system.NearestDisplay(facts->outer);
  if (!display) return false;
  *out = {display->bounds.left, display->bounds.top, display->bounds.right, display->bounds.bottom};
  return true;
}

bool CWindow::IsMainThread() const { return std::this_thread::get_id() == m_mainThread; }

// The frame the window system reports for the window once it has one (a
// window manager's own frame may differ from the style's), else the style's.
SSize CWindow::Frame(uint32_t dpi) const {
  if (const uintptr_t handle = m_nativeHandle.load()) {
    if (const auto facts = platform::Windows().Facts(handle); facts && facts->dpi == dpi)
      return {facts->outer.Width() - facts->client.Width(), facts->outer.Height() - facts->client.Height()};
  }
  return StyleFrame(dpi);
}

SSize CWindow::StyleFrame(uint32_t dpi) const {
  const platform::SRect outer = platform::Windows().OuterForClient({0, 0, 0, 0}, m_nativeStyle.load(), dpi);
  return {outer.Width(), outer.Height()};
}

void CWindow::KeepAskedClientSize(uint32_t dpi) {
  const uintptr_t handle = GetNativeHandle();
  const SSize frame = Frame(dpi);
  SSize asked;
  {
    const std::lock_guard<std::mutex> lock(m_askedMutex);
    if (!m_askedClient || frame == m_askedFrame) return;
    asked = *m_askedClient;
    m_askedClient.reset();
  }
  if (handle == 0 || asked == GetClientSize()) return;
  platform::Windows().Place(handle, std::nullopt, SSize{asked.width + frame.width, asked.height + frame.height});
}

SSize CWindow::OuterForClient(const SSize& client, uint32_t dpi) const {
  const SSize frame = Frame(dpi);
  return {client.width + frame.width, client.height + frame.height};
}

uint32_t CWindow::CurrentDpi() const {
  platform::IWindowSystem& system = platform::Windows();
  const uintptr_t handle = m_nativeHandle.load();
  const uint32_t dpi = handle != 0 ? system.DpiOf(handle) : 0;
  return dpi != 0 ? dpi : system.SystemDpi();
}

bool CWindow::HasDirect3DDriver() const {
  return m_driverType == kVideoDriverDirectX10 || m_driverType == kVideoDriverDirectX11 ||
         m_driverType == kVideoDriverDirectX12;
}

bool CWindow::StoreNativeSize(const SSize& outer) {
  const uint32_t dpi = CurrentDpi();
  const SSize frame = Frame(dpi);
  const SSize client{std::max(0, outer.width - frame.width), std::max(0, outer.height - frame.height)};
  // Compared and stored in one step, so that a size the main thread sets
  // meanwhile is never half overwritten by this report.
  const std::lock_guard<std::mutex> lock(m_sizeMutex);
  if (outer == m_windowSize && client == m_clientSize && dpi == m_dpi.load()) return false;
  m_dpi = dpi;
  m_windowSize = outer;
  m_clientSize = client;
  return true;
}

void CWindow::SetResizePending(bool pending) {
  const std::lock_guard<std::recursive_mutex> lock(m_resizeMutex);
  m_resizePending = pending;
}

bool CWindow::ReadBackNativeGeometry(bool positionDefault, bool sizeDefault) {
  if (!positionDefault && !sizeDefault) return true;
  const auto facts = platform::Windows().Facts(GetNativeHandle());
  if (!facts) return false;
  if (positionDefault) StorePosition({facts->outer.left, facts->outer.top});
  if (sizeDefault) {
    StoreSizes({facts->client.Width(), facts->client.Height()}, {facts->outer.Width(), facts->outer.Height()});
  }
  return true;
}

bool CWindow::CreateVideoDriver() {
  for (int32_t api = kApi12; api < kApiCount && GetVideoDriver() == nullptr; ++api) {
    if (!g_driverBanned[api]) TryDriverApi(static_cast<EDriverApi>(api));
  }
  return GetVideoDriver() != nullptr;
}

bool CWindow::TryDriverApi(EDriverApi api) {
  if (api == kApi12 && !platform::system::VersionAtLeast(10, 0, 0)) {
    g_driverBanned[api] = true;
    return false;
  }
  CBoss* boss = CBoss::FindInstance();
  IVideoDriver* shared = boss ? boss->GetVideoDriver() : nullptr;
  // Never hand a driver the shared driver of another API.
  if (shared != nullptr && shared->GetType() != DriverTypeOf(api)) return false;
  std::unique_ptr<IVideoDriver> madeShared;
  if (shared == nullptr) {
    madeShared = MakeDriver(api);
    if (!madeShared || !madeShared->Init(this, nullptr)) {
      TndEngineLog(DriverFailureLine(api));
      g_driverBanned[api] = true;
      return false;
    }
    shared = madeShared.get();
  }
  std::unique_ptr<IVideoDriver> own = MakeDriver(api);
  if (!own || !own->Init(this, shared)) {
    // A shared driver made here goes with it, so the next API makes its own.
    if (api != kApi10) g_driverBanned[api] = true;
    return false;
  }
  if (madeShared != nullptr) {
    if (boss != nullptr) boss->SetVideoDriver(madeShared.get());
    SetSharedDriver(std::move(madeShared));
  }
  const SSize client = GetClientSize();
  own->SetViewport(0, 0, client.width, client.height, true);
  SetVideoDriver(std::move(own));
  return true;
}

void CWindow::RaiseNow() {
  if (const uintptr_t handle = GetNativeHandle()) platform::Windows().Raise(handle, false);
}

bool CWindow::ClaimMainThreadWork(int32_t bit) {
  if (GetNativeHandle() == 0) return false;
  if (!IsMainThread()) {
    m_pendingWork.fetch_or(bit);
    return false;
  }
  // Cleared before the work is done, so a request made meanwhile sets it again.
  m_pendingWork.fetch_and(~bit);
  return true;
}

void CWindow::PostClientSize(const SSize& client) {
  CTndVariant data;
  data.SetKey("width", client.width);
  data.SetKey("height", client.height);
  PostMessage(nullptr, kPostedSize, data);
}

void CWindow::CloseNative() {
  const uintptr_t handle = m_nativeHandle.exchange(0);
  if (handle == 0) return;
  platform::IWindowSystem& system = platform::Windows();
  if (m_hasTooltip) system.HideHint(handle);
  m_hasTooltip = false;
  system.Close(handle);
}

}  // namespace libvint
