#include "libvint/core/windows_manager.h"

#include <algorithm>
#include <utility>

#include "foundation/numeric_cast.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/native_window.h"
#include "platform/window_system.h"

namespace libvint {

namespace {

using CReadGuard = std::shared_lock<CTndMultiReaderWriterLock>;
using CWriteGuard = std::unique_lock<CTndMultiReaderWriterLock>;

constexpr int32_t kMsgMove = 3;
constexpr int32_t kMsgSize = 5;
constexpr int32_t kMsgClose = 16;
constexpr int32_t kMsgGetMinMaxInfo = 36;
constexpr int32_t kMsgDisplayChange = 126;
constexpr int32_t kMsgSizing = 532;

bool IsQueuedInput(int32_t number) {
  return (number >= 256 && number <= 258) || (number >= 260 && number <= 262) || (number >= 512 && number <= 522) ||
         number == 646 || number == 675;
}

bool IsQueuedWindowChange(int32_t number) {
  return number == kMsgMove || number == kMsgSize || number == VRM_LIBVINT_WINDOW_FULLSCREEN_ENTERED ||
         number == VRM_LIBVINT_WINDOW_FULLSCREEN_LEFT;
}

// The record's window and number; false for a record the manager cannot read.
bool DecodeRecord(const CTndVariant& message, uintptr_t* handle, int32_t* number) {
  if (message.GetType() != CTndVariant::TYPE_MAP) return false;
  CTndVariant* window = nullptr;
  CTndVariant* id = nullptr;
  if (!message.TryGet("window", &window) || !message.TryGet("message", &id)) return false;
  const int32_t type = id->GetType();
  if (!id->IsNumber() && type != CTndVariant::TYPE_BOOL && type != CTndVariant::TYPE_STRING) return false;
  *number = id->ToInt32();
  *handle =
      window->GetType() == CTndVariant::TYPE_OPAQUE ? window->GetOpaque() : static_cast<uintptr_t>(window->ToUInt64());
  return true;
}

// A close whose window the window system reports gone.
bool IsGone(const CTndVariant& message) {
  CTndVariant* gone = nullptr;
  return message.TryGet("gone", &gone) && gone->ToBool();
}

// The opaque address a record carries under the key; null when absent.
template <class T>
T* AddressIn(const CTndVariant& message, const char* key) {
  CTndVariant* value = nullptr;
  if (!message.TryGet(key, &value)) return nullptr;
  return reinterpret_cast<T*>(value->GetOpaque());
}

uint32_t DpiOf(uintptr_t handle) {
  platform::IWindowSystem& system = platform::Windows();
  const uint32_t dpi = system.DpiOf(handle);
  return dpi != 0 ? dpi : system.SystemDpi();
}

// The frame around the window's client area: the one the window system
// reports (a window manager's own), else the one of the window's style.
SSize FrameOf(uintptr_t handle, uint32_t style, uint32_t dpi) {
  if (const auto facts = platform::Windows().Facts(handle); facts && facts->dpi == dpi)
    return {facts->outer.Width() - facts->client.Width(), facts->outer.Height() - facts->client.Height()};
  const platform::SRect outer = platform::Windows().OuterForClient({0, 0, 0, 0}, style, dpi);
  return {outer.Width(), outer.Height()};
}

// Writes a tracking limit: the client limit grown by the frame when set,
// else the window limit as it is; false when neither applies.
bool WriteTrackLimit(const SSize& clientLimit, const SSize& windowLimit, const SSize& frame, platform::SPoint* out) {
  if (clientLimit.width != -1) {
    if (clientLimit.width <= 0 || clientLimit.height <= 0) return false;
    *out = {clientLimit.width + frame.width, clientLimit.height + frame.height};
    return true;
  }
  if (windowLimit.width <= 0 || windowLimit.height <= 0) return false;
  *out = {windowLimit.width, windowLimit.height};
  return true;
}

int32_t Truncate(float value) { return TndClampToInteger<int32_t>(value); }

// Moves the edge the sizing edge code names so that the rectangle keeps the
// ratio r = width / height.
void AdjustForRatio(platform::SRect& rect, int32_t edge, float r) {
  const float width = static_cast<float>(rect.Width());
  const float height = static_cast<float>(rect.Height());
  switch (edge) {
    case platform::kSizeLeft:
    case platform::kSizeRight:
      rect.bottom = rect.top + Truncate(width / r);
      break;
    case platform::kSizeTop:
    case platform::kSizeBottom:
      rect.right = rect.left + Truncate(height * r);
      break;
    case platform::kSizeTopLeft:
      if (r >= 1.0f)
        rect.top = rect.bottom - Truncate(width / r);
      else
        rect.left = rect.right - Truncate(height * r);
      break;
    case platform::kSizeTopRight:
      if (r >= 1.0f)
        rect.top = rect.bottom - Truncate(width / r);
      else
        rect.right = rect.left + Truncate(height * r);
      break;
    case platform::kSizeBottomLeft:
      if (r >= 1.0f)
        rect.bottom = rect.top + Truncate(width / r);
      else
        rect.left = rect.right - Truncate(height * r);
      break;
    case platform::kSizeBottomRight:
      if (r >= 1.0f)
        rect.bottom = rect.top + Truncate(width / r);
      else
        rect.right = rect.left + Truncate(height * r);
      break;
    default:
      break;
  }
}

}  // namespace

CWindowsManager::CWindowsManager(IApp* application) : m_application(application) {}

CWindowsManager::~CWindowsManager() { DestroyWindows(); }

bool CWindowsManager::Init() {
  {
    CReadGuard lock(m_windowsLock);
    if (!m_windows.empty()) return false;
  }
  m_mainThread = std::this_thread::get_id();
  m_destroyListener = CEventListener::Create("destroy", [this](IEvent* event) { OnWindowDestroy(event); });
  m_nextFrameListener = CEventListener::Create(CBoss::kEventNextFrame, [this](IEvent* event) { OnNextFrame(event); });
  if (CBoss* boss = CBoss::FindInstance()) boss->AddEventListener(m_nextFrameListener);
  auto window = std::make_unique<CWindow>(m_application);
  if (!InitWindow(window.get())) return false;
  window->AddEventListener(m_destroyListener);
  Append(std::move(window));
  return true;
}

IWindow* CWindowsManager::CreateWindow() {
  auto window = std::make_unique<CWindow>(m_application);
  if (!InitWindow(window.get())) return nullptr;
  if (m_destroyListener) window->AddEventListener(m_destroyListener);
  IWindow* created = window.get();
  Append(std::move(window));
  return created;
}

bool CWindowsManager::CloseWindow(IWindow* window) {
  if (window == nullptr) return false;
  CReadGuard lock(m_windowsLock);
  bool isMain = false;
  if (!Contains(window, &isMain)) return false;
  if (isMain) {
    m_mainWindowClosed = true;
    window->Show(false);
    return true;
  }
  window->RemoveEventListener(m_destroyListener);
  const std::lock_guard<std::recursive_mutex> queueLock(m_closeQueueMutex);
  m_closeQueue.push_back(window->GetNativeHandle());
  return true;
}

IWindow* CWindowsManager::GetMainWindow() { return GetWindowAt(0); }

uint64_t CWindowsManager::GetWindowsCount() {
  CReadGuard lock(m_windowsLock);
  return m_windows.size();
}

IWindow* CWindowsManager::GetWindowAt(uint64_t index) {
  CReadGuard lock(m_windowsLock);
  return index < m_windows.size() ? m_windows[index].get() : nullptr;
}

void CWindowsManager::PostToEachWindow(uint32_t id, const CTndVariant& data) {
  // A post only queues a copy: the read lock is held briefly, and the window's
  // removal under the write lock waits for it.
  CReadGuard lock(m_windowsLock);
  for (const auto& window : m_windows) {
    if (window) window->PostMessage(nullptr, id, data);
  }
}

bool CWindowsManager::IsEngineWindow(uintptr_t handle) { return FindWindowByHandle(handle) != nullptr; }

void CWindowsManager::StopWindowThreads() {
  CReadGuard lock(m_windowsLock);
  for (const auto& window : m_windows) window->StopThreads();
}

void CWindowsManager::ResumeWindows() {
  CReadGuard lock(m_windowsLock);
  for (const auto& window : m_windows) window->Resume();
}

void CWindowsManager::EndWindowThreads() {
  // A refused request answers at once, so no window thread waits for this one.
  FailCreationRequests();
  std::vector<CWindowStub*> windows;
  {
    CReadGuard lock(m_windowsLock);
    for (const auto& window : m_windows) windows.push_back(window.get());
  }
  // Only this thread removes windows, so the pointers stay valid.
  for (CWindowStub* window : windows) window->StopAndJoinThreads();
}

void CWindowsManager::DestroyWindows() {
  FailCreationRequests();
  m_nextFrameListener.reset();
  m_destroyListener.reset();
  std::vector<std::unique_ptr<CWindowStub>> windows;
  {
    CWriteGuard lock(m_windowsLock);
    windows.swap(m_windows);
  }
  for (const auto& window : windows) window->Destroy();
  windows.clear();
  const std::lock_guard<std::mutex> lock(m_detachedMutex);
  m_detached.clear();
}

int32_t CWindowsManager::RouteWindowMessage(const CTndVariant& message) {
  uintptr_t handle = 0;
  int32_t number = 0;
  if (!DecodeRecord(message, &handle, &number)) return kNotConsumed;
  if (number == kMsgDisplayChange) {
    if (CBoss* boss = CBoss::FindInstance()) boss->PostMessage(VRM_LIBVINT_SCREEN_RESOLUTION_CHANGED, CTndVariant());
    return kNotConsumed;
  }
  if (number == kMsgClose) return CloseOnRequest(handle, IsGone(message));
  // Only the main thread removes windows, and this is it: the window stays.
  CWindowStub* window = FindByHandle(handle, nullptr);
  if (window == nullptr) return kNotConsumed;
  if (IsQueuedWindowChange(number)) {
    window->QueueInputMessage(message);
    return kNotConsumed;
  }
  if (IsQueuedInput(number)) {
    window->QueueInputMessage(message);
    return kConsumed;
  }
  if (number == kMsgGetMinMaxInfo) return TrackingLimits(*window, message);
  if (number == kMsgSizing) return KeepAspectRatio(*window, message);
  return kNotConsumed;
}

bool CWindowsManager::InitWindow(IWindow* window) {
  auto* stub = dynamic_cast<CWindowStub*>(window);
  if (stub == nullptr) return false;
  if (IsMainThread()) return stub->Create();
  const std::lock_guard<std::mutex> request(m_requestMutex);
  std::unique_lock<std::mutex> lock(m_handOverMutex);
  if (m_refusingRequests) return false;
  m_pendingWindow = stub;
  m_creationResult = false;
  m_requestDone = false;
  m_requestPending = true;
  m_handOverChanged.notify_all();
  m_handOverChanged.wait(lock, [this] { return m_requestDone; });
  return m_creationResult;
}

IWindow* CWindowsManager::FindWindowByHandle(uintptr_t handle) { return FindByHandle(handle, nullptr); }

void CWindowsManager::OnNextFrame(IEvent* /*event*/) {
  ServeCreationRequest();
  {
    const std::lock_guard<std::mutex> lock(m_detachedMutex);
    m_detached.clear();
  }
  bool quit = false;
  DrainCloseQueue(&quit);
  if (m_mainWindowClosed && !quit) {
    CWindowStub* last = nullptr;
    uint64_t count = 0;
    {
      CReadGuard lock(m_windowsLock);
      count = m_windows.size();
      if (count == 1) last = m_windows.front().get();
    }
    if (last != nullptr) JoinThreadsServing(last);
    quit = count <= 1;
  }
  if (quit) platform::Windows().RequestQuit(0);
}

void CWindowsManager::OnWindowDestroy(IEvent* event) {
  auto* window = event ? dynamic_cast<CWindowStub*>(event->GetTarget()) : nullptr;
  if (window == nullptr) return;
  window->RemoveEventListener(m_destroyListener);
  std::unique_ptr<CWindowStub> detached = Remove(window);
  if (detached == nullptr) return;
  // Its teardown goes on after this dispatch, so it must outlive it.
  const std::lock_guard<std::mutex> lock(m_detachedMutex);
  m_detached.push_back(std::move(detached));
}

bool CWindowsManager::IsMainThread() const { return std::this_thread::get_id() == m_mainThread; }

CWindowStub* CWindowsManager::FindByHandle(uintptr_t handle, bool* isMain) {
  if (handle == 0) return nullptr;
  CReadGuard lock(m_windowsLock);
  for (size_t index = 0; index < m_windows.size(); ++index) {
    CWindowStub* window = m_windows[index].get();
    if (window == nullptr || window->GetNativeHandle() != handle) continue;
    if (isMain != nullptr) *isMain = index == 0;
    return window;
  }
  return nullptr;
}

bool CWindowsManager::Contains(const IWindow* window, bool* isMain) {
  CReadGuard lock(m_windowsLock);
  for (size_t index = 0; index < m_windows.size(); ++index) {
    if (m_windows[index].get() != window) continue;
    *isMain = index == 0;
    return true;
  }
  return false;
}

void CWindowsManager::Append(std::unique_ptr<CWindowStub> window) {
  CWriteGuard lock(m_windowsLock);
  m_windows.push_back(std::move(window));
}

std::unique_ptr<CWindowStub> CWindowsManager::Remove(const CWindowStub* window) {
  CWriteGuard lock(m_windowsLock);
  const auto found =
      std::find_if(m_windows.begin(), m_windows.end(), [window](const auto& entry) { return entry.get() == window; });
  if (found == m_windows.end()) return nullptr;
  std::unique_ptr<CWindowStub> removed = std::move(*found);
  m_windows.erase(found);
  return removed;
}

bool CWindowsManager::ServeCreationRequest() {
  CWindowStub* window = nullptr;
  {
    const std::lock_guard<std::mutex> lock(m_handOverMutex);
    if (!m_requestPending) return false;
    window = m_pendingWindow;
  }
  const bool created = window->Create();
  {
    const std::lock_guard<std::mutex> lock(m_handOverMutex);
    m_creationResult = created;
    m_pendingWindow = nullptr;
    m_requestPending = false;
    m_requestDone = true;
  }
  m_handOverChanged.notify_all();
  return true;
}

void CWindowsManager::JoinThreadsServing(CWindowStub* window) {
  bool joined = false;
  std::thread joiner([this, window, &joined] {
    window->StopAndJoinThreads();
    {
      const std::lock_guard<std::mutex> lock(m_handOverMutex);
      joined = true;
    }
    m_handOverChanged.notify_all();
  });
  for (;;) {
    std::unique_lock<std::mutex> lock(m_handOverMutex);
    m_handOverChanged.wait(lock, [this, &joined] { return joined || m_requestPending; });
    if (!m_requestPending) break;
    lock.unlock();
    ServeCreationRequest();
  }
  joiner.join();
}

void CWindowsManager::DestroyAndDelete(CWindowStub* window) {
  window->RemoveEventListener(m_destroyListener);
  JoinThreadsServing(window);
  // The threads have ended, so the teardown waits for nothing.
  window->Destroy();
  std::unique_ptr<CWindowStub> removed = Remove(window);
}

void CWindowsManager::DrainCloseQueue(bool* quit) {
  size_t queued = 0;
  {
    const std::lock_guard<std::recursive_mutex> lock(m_closeQueueMutex);
    queued = m_closeQueue.size();
  }
  while (queued != 0) {
    uintptr_t handle = 0;
    {
      const std::lock_guard<std::recursive_mutex> lock(m_closeQueueMutex);
      handle = m_closeQueue.front();
      m_closeQueue.pop_front();
      queued = m_closeQueue.size();
    }
    if (CWindowStub* window = FindByHandle(handle, nullptr)) DestroyAndDelete(window);
    if (queued != 0) continue;
    const uint64_t count = GetWindowsCount();
    *quit = count == 0 || (m_mainWindowClosed && count == 1);
  }
}

void CWindowsManager::FailCreationRequests() {
  {
    const std::lock_guard<std::mutex> lock(m_handOverMutex);
    m_refusingRequests = true;
    if (m_requestPending) {
      m_creationResult = false;
      m_pendingWindow = nullptr;
      m_requestPending = false;
      m_requestDone = true;
    }
  }
  m_handOverChanged.notify_all();
}

int32_t CWindowsManager::CloseOnRequest(uintptr_t handle, bool gone) {
  bool isMain = false;
  CWindowStub* window = FindByHandle(handle, &isMain);
  if (window == nullptr) return kNotConsumed;
  // The "close" listeners run without the windows lock, so that they may
  // create or close windows; only this thread removes windows. A window
  // that is gone is not asked: a question shown in it could never be
  // answered.
  if (isMain) {
    if (!m_mainWindowClosed && !gone && !window->RequestClose()) return kNotConsumed;
    m_mainWindowClosed = true;
    return kConsumed;
  }
  if (!gone && !window->RequestClose()) return kNotConsumed;
  DestroyAndDelete(window);
  return kConsumed;
}

int32_t CWindowsManager::TrackingLimits(CWindowStub& window, const CTndVariant& message) {
  auto* info = AddressIn<platform::SMinMaxInfo>(message, "data");
  if (info == nullptr) return kNotConsumed;
  const SSize frame = FrameOf(window.GetNativeHandle(), window.GetNativeStyle(), DpiOf(window.GetNativeHandle()));
  const bool minimum =
      WriteTrackLimit(window.GetMinClientSize(), window.GetMinWindowSize(), frame, &info->minTrackSize);
  const bool maximum =
      WriteTrackLimit(window.GetMaxClientSize(), window.GetMaxWindowSize(), frame, &info->maxTrackSize);
  return minimum || maximum ? kConsumed : kNotConsumed;
}

int32_t CWindowsManager::KeepAspectRatio(CWindowStub& window, const CTndVariant& message) {
  window.PauseRendering();
  auto* rect = AddressIn<platform::SRect>(message, "rect");
  if (rect == nullptr) return kNotConsumed;
  CTndVariant* edgeValue = nullptr;
  const int32_t edge = message.TryGet("edge", &edgeValue) ? edgeValue->ToInt32() : 0;
  const SSize clientRatio = window.GetClientAspectRatio();
  const bool onClient = clientRatio.width != -1;
  const SSize ratio = onClient ? clientRatio : window.GetWindowAspectRatio();
  if (ratio.width <= 0 || ratio.height <= 0) return kNotConsumed;
  platform::IWindowSystem& system = platform::Windows();
  const uintptr_t handle = window.GetNativeHandle();
  const auto facts = system.Facts(handle);
  const uint32_t style = facts ? facts->style : window.GetNativeStyle();
  const uint32_t dpi = DpiOf(handle);
  if (onClient) {
    // The frame grown onto the rectangle, taken off twice, leaves its client area.
    const platform::SRect grown = system.OuterForClient(*rect, style, dpi);
    *rect = {2 * rect->left - grown.left, 2 * rect->top - grown.top, 2 * rect->right - grown.right,
             2 * rect->bottom - grown.bottom};
  }
  AdjustForRatio(*rect, edge, static_cast<float>(ratio.width) / static_cast<float>(ratio.height));
  if (onClient) *rect = system.OuterForClient(*rect, style, dpi);
  return kConsumed;
}

}  // namespace libvint
