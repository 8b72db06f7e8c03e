#include "libvint/core/window_stub.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "libvint/core/boss.h"
#include "libvint/core/event.h"
#include "libvint/core/iassets_manager.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/internal/window_stub_internal.h"
#include "libvint/core/istage.h"
#include "libvint/render/irender_support.h"
#include "libvint/render/video_driver.h"
#include "libvint/render/video_driver_window.h"
#include "platform/clock.h"

namespace libvint {

using window_stub_internal::CReadGuard;
using window_stub_internal::CWriteGuard;

namespace {

// What the video drivers learn of a window: its client size and native
// handle. A window without a native side cannot answer.
bool QueryDriverWindow(IWindow* window, SVideoDriverWindow* out) {
  const uintptr_t handle = window->GetNativeHandle();
  if (!handle) return false;
  const SSize client = window->GetClientSize();
  *out = {client.width, client.height, handle};
  return true;
}

}  // namespace

CWindowStub::CWindowStub(IApp* application) : m_application(application) {
  TndSetVideoDriverWindowQuery(&QueryDriverWindow);
}

CWindowStub::~CWindowStub() {
  // A last resort against std::terminate; the owner should have stopped both threads.
  StopAndJoinThreads();
}

void CWindowStub::AddEventListener(const std::shared_ptr<CEventListener>& listener) {
  CEventDispatcher::AddEventListener(listener);
}

void CWindowStub::RemoveEventListener(const std::shared_ptr<CEventListener>& listener) {
  CEventDispatcher::RemoveEventListener(listener);
}

void CWindowStub::RemoveEventListeners(const TTndString<char>& type) { CEventDispatcher::RemoveEventListeners(type); }

void CWindowStub::DispatchEvent(IEvent* event) { CEventDispatcher::DispatchEvent(event); }

void CWindowStub::DispatchEventWith(const TTndString<char>& type, bool bubbles, void* data) {
  CEventDispatcher::DispatchEventWith(type, bubbles, data);
}

bool CWindowStub::HasEventListener(const TTndString<char>& type) { return CEventDispatcher::HasEventListener(type); }

bool CWindowStub::Show(bool /*visible*/) { return false; }

bool CWindowStub::SetPosition(const SPoint& position) {
  StorePosition(position);
  return true;
}

bool CWindowStub::SetPosition(int32_t x, int32_t y) { return SetPosition(SPoint{x, y}); }

bool CWindowStub::SetClientSize(const SSize& size) {
  StoreClientSize(size);
  return true;
}

bool CWindowStub::SetClientSize(int32_t width, int32_t height) { return SetClientSize(SSize{width, height}); }

bool CWindowStub::SetWindowSize(const SSize& size) {
  StoreWindowSize(size);
  return true;
}

bool CWindowStub::SetWindowSize(int32_t width, int32_t height) { return SetWindowSize(SSize{width, height}); }

bool CWindowStub::SetTitle(const char* utf8) {
  m_title = utf8 ? utf8 : "";
  return true;
}

bool CWindowStub::SetStyle(int32_t flags) {
  m_styleFlags = flags;
  return true;
}

void CWindowStub::ShowTooltip(const std::string& /*utf8Text*/, int32_t /*x*/, int32_t /*y*/) {}

SSize CWindowStub::GetOuterSize() { return GetWindowSize(); }

bool CWindowStub::SetOuterSize(const SSize& size) { return SetWindowSize(size); }

bool CWindowStub::SetOuterSize(int32_t width, int32_t height) { return SetWindowSize(SSize{width, height}); }

void CWindowStub::SetMinWindowSize(int32_t width, int32_t height) { SetSizeLimit(m_minWindowSize, {width, height}); }

void CWindowStub::SetMinWindowSize(const SSize& size) { SetSizeLimit(m_minWindowSize, size); }

void CWindowStub::SetMaxWindowSize(int32_t width, int32_t height) { SetSizeLimit(m_maxWindowSize, {width, height}); }

void CWindowStub::SetMaxWindowSize(const SSize& size) { SetSizeLimit(m_maxWindowSize, size); }

void CWindowStub::SetWindowAspectRatio(int32_t width, int32_t height) {
  SetSizeLimit(m_windowAspectRatio, {width, height});
}

void CWindowStub::SetWindowAspectRatio(const SSize& ratio) { SetSizeLimit(m_windowAspectRatio, ratio); }

void CWindowStub::SetMinClientSize(int32_t width, int32_t height) { SetSizeLimit(m_minClientSize, {width, height}); }

void CWindowStub::SetMinClientSize(const SSize& size) { SetSizeLimit(m_minClientSize, size); }

void CWindowStub::SetMaxClientSize(int32_t width, int32_t height) { SetSizeLimit(m_maxClientSize, {width, height}); }

void CWindowStub::SetMaxClientSize(const SSize& size) { SetSizeLimit(m_maxClientSize, size); }

void CWindowStub::SetClientAspectRatio(int32_t width, int32_t height) {
  SetSizeLimit(m_clientAspectRatio, {width, height});
}

void CWindowStub::SetClientAspectRatio(const SSize& ratio) { SetSizeLimit(m_clientAspectRatio, ratio); }

bool CWindowStub::GetTitleBarSize(SSize* /*out*/) { return false; }

bool CWindowStub::ClientToScreen(const SPoint& /*client*/, SPoint* /*screen*/) { return false; }

bool CWindowStub::BringToFront(bool /*activate*/) { return false; }

int32_t CWindowStub::EnterFullScreen() {
  if (GetStyle() == kFullScreenStyle) return 1;
  SRect display;
  if (!GetDisplayRect(&display)) return -1;
  m_savedStyleFlags = GetStyle();
  m_savedPosition = GetPosition();
  const SSize client = GetClientSize();
  m_savedFarCorner = {m_savedPosition.x + client.width, m_savedPosition.y + client.height};
  PauseRendering();
  SetStyle(kFullScreenStyle);
  SetPosition(SPoint{display.left, display.top});
  SetWindowSize(SSize{display.right - display.left, display.bottom - display.top});
  m_fullScreen = true;
  PostMessage(nullptr, VRM_LIBVINT_WINDOW_FULLSCREEN_ENTERED, CTndVariant());
  return 0;
}

int32_t CWindowStub::LeaveFullScreen() {
  if (GetStyle() != kFullScreenStyle) return 1;
  PauseRendering();
  SetStyle(m_savedStyleFlags);
  // A far corner left of the saved position means nothing was saved.
  if (m_savedFarCorner.x > m_savedPosition.x) {
    SetPosition(m_savedPosition);
    SetClientSize(SSize{m_savedFarCorner.x - m_savedPosition.x, m_savedFarCorner.y - m_savedPosition.y});
  }
  m_fullScreen = false;
  PostMessage(nullptr, VRM_LIBVINT_WINDOW_FULLSCREEN_LEFT, CTndVariant());
  return 0;
}

int32_t CWindowStub::PostMessage(const std::shared_ptr<IDisplayObject>& sender, uint32_t id, const CTndVariant& data) {
  return m_messages.PostMessage(sender, id, data);
}

void CWindowStub::AddMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback) {
  m_messages.AddMessageCallback(callback);
}

void CWindowStub::RemoveMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback) {
  m_messages.RemoveMessageCallback(callback);
}

void CWindowStub::SuspendMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback, bool suspend) {
  m_messages.SuspendMessageCallback(callback, suspend);
}

uint32_t CWindowStub::GetStagesCount() {
  CReadGuard lock(m_windowLock);
  return static_cast<uint32_t>(m_stages.size());
}

IStage* CWindowStub::CreateStage() {
  const auto& factory = CBoss::GetPartFactories().createStage;
  std::shared_ptr<IStage> stage = factory ? factory(this) : nullptr;
  if (!stage) return nullptr;
  CWriteGuard lock(m_windowLock);
  m_stages.push_back(stage);
  m_stagesChanged = true;
  stage->RequestStageLayout();
  return stage.get();
}

IStage* CWindowStub::GetMainStage() { return GetStageAt(0); }

IStage* CWindowStub::GetStageAt(uint32_t index) {
  CReadGuard lock(m_windowLock);
  return index < m_stages.size() ? m_stages[index].get() : nullptr;
}

void CWindowStub::RemoveStage(IStage* stage) {
  if (!stage) return;
  std::shared_ptr<IStage> removed;
  {
    // Found and erased under one write lock, so no other change comes in between.
    CWriteGuard lock(m_windowLock);
    const auto found =
        std::find_if(m_stages.begin(), m_stages.end(), [stage](const auto& entry) { return entry.get() == stage; });
    if (found == m_stages.end()) return;
    removed = std::move(*found);
    m_stages.erase(found);
    m_stagesChanged = true;
  }
  // The stage dies here, outside the window lock, unless others still hold it.
}

bool CWindowStub::ConstrainSize(const SSize& /*requested*/, SSize* out) {
  *out = GetWindowSize();
  return true;
}

std::shared_ptr<IDisplayObject> CWindowStub::GetFocusedObject() {
  std::lock_guard<std::mutex> lock(m_focusMutex);
  return m_focused.lock();
}

void CWindowStub::SetFocusedObject(const std::shared_ptr<IDisplayObject>& object) {
  std::shared_ptr<IDisplayObject> previous;
  {
    std::lock_guard<std::mutex> lock(m_focusMutex);
    previous = m_focused.lock();
    m_focused = object;
  }
  if (previous && previous != object) previous->SetFocused(false);
}

bool CWindowStub::Create() {
  const CBoss::SPartFactories parts = CBoss::GetPartFactories();
  if (parts.createRenderSupport) m_renderSupport = parts.createRenderSupport(m_videoDriver.get());
  m_lastFrameNs = platform::clock::MonotonicNs();
  CreateStage();
  if (parts.createJuggler) m_juggler = parts.createJuggler();
  StartMessageThread();
  StartRenderThread();
  return true;
}

void CWindowStub::Destroy() {
  StopAndJoinThreads();
  DispatchEventWith("destroy", false, nullptr);
  if (m_juggler) {
    m_juggler->Purge();
    m_juggler.reset();
  }
  m_renderSupport.reset();
  ReleaseDrivers();
}

void CWindowStub::StopAndJoinThreads() {
  m_messages.StopMessageThread();
  StopRenderThread();
  m_messages.JoinMessageThread();
  JoinRenderThread();
}

bool CWindowStub::RequestClose() {
  CEvent event("close", false, reinterpret_cast<void*>(GetNativeHandle()));
  DispatchEvent(&event);
  return !event.IsStopped();
}

void CWindowStub::StopThreads() {
  StopRenderThread();
  m_messages.StopMessageThread();
}

void CWindowStub::Resume() {
  m_lastFrameNs = platform::clock::MonotonicNs();
  StartMessageThread();
  StartRenderThread();
}

void CWindowStub::StartMessageThread() { m_messages.StartMessageThread(); }

void CWindowStub::ShowFrameStats(const TTndString<char>& /*text*/) {}

void CWindowStub::SortStagesIfNeeded() {
  const auto sortsBefore = [](const auto& a, const auto& b) {
    if (a->GetOrder() != b->GetOrder()) return a->GetOrder() < b->GetOrder();
    return a->GetStageObject().GetInsertionIndex() < b->GetStageObject().GetInsertionIndex();
  };
  if (!m_stagesChanged) {
    // A stage's order can change after it was added (IStage::SetOrder).
    CReadGuard lock(m_windowLock);
    if (std::is_sorted(m_stages.begin(), m_stages.end(), sortsBefore)) return;
  }
  CWriteGuard lock(m_windowLock);
  // The orders are read once each, without the stages' locks (another
  // thread may set one during the sort), so that the sort's keys hold still.
  std::vector<std::pair<int32_t, std::shared_ptr<IStage>>> keyed;
  keyed.reserve(m_stages.size());
  for (std::shared_ptr<IStage>& stage : m_stages) keyed.emplace_back(stage->GetOrder(), std::move(stage));
  // Stable, so stages of equal keys keep their list order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->GetStageObject().GetInsertionIndex() < b.second->GetStageObject().GetInsertionIndex();
  });
  for (size_t i = 0; i < keyed.size(); ++i) m_stages[i] = std::move(keyed[i].second);
  m_stagesChanged = false;
}

void CWindowStub::NotifyStagesResized(const SSize& client) {
  std::vector<std::shared_ptr<IStage>> stages;
  {
    CReadGuard lock(m_windowLock);
    stages = m_stages;
  }
  for (const std::shared_ptr<IStage>& stage : stages) {
    window_stub_internal::CObjectLock stageLock(stage->GetStageObject());
    stage->OnWindowResized(client.width, client.height);
  }
}

bool CWindowStub::OnMoved(int32_t x, int32_t y) { return OnMoved(SPoint{x, y}); }

bool CWindowStub::OnResized(int32_t width, int32_t height) { return OnResized(SSize{width, height}); }

bool CWindowStub::GetDisplayRect(SRect* /*out*/) { return false; }

void CWindowStub::SetVideoDriver(std::unique_ptr<IVideoDriver> driver) { m_videoDriver = std::move(driver); }

void CWindowStub::SetSharedDriver(std::unique_ptr<IVideoDriver> driver) { m_sharedDriver = std::move(driver); }

void CWindowStub::SetViewportRect(const SRect& viewport) {
  std::lock_guard<std::mutex> lock(m_viewportMutex);
  m_viewport = viewport;
  m_viewportChanged = true;
}

SRect CWindowStub::GetViewportRect() {
  std::lock_guard<std::mutex> lock(m_viewportMutex);
  return m_viewport;
}

// Under the lock: the render thread writes the sizes (native resize
// reports) and the drivers read them while the main thread sets them.
SSize CWindowStub::GetClientSize() {
  const std::lock_guard<std::mutex> lock(m_sizeMutex);
  return m_clientSize;
}

SSize CWindowStub::GetWindowSize() {
  const std::lock_guard<std::mutex> lock(m_sizeMutex);
  return m_windowSize;
}

void CWindowStub::StoreClientSize(const SSize& size) {
  const std::lock_guard<std::mutex> lock(m_sizeMutex);
  m_clientSize = size;
}

void CWindowStub::StoreWindowSize(const SSize& size) {
  const std::lock_guard<std::mutex> lock(m_sizeMutex);
  m_windowSize = size;
}

void CWindowStub::StoreSizes(const SSize& client, const SSize& outer) {
  const std::lock_guard<std::mutex> lock(m_sizeMutex);
  m_clientSize = client;
  m_windowSize = outer;
}

SPoint CWindowStub::GetPosition() {
  const std::lock_guard<std::mutex> lock(m_geometryMutex);
  return m_position;
}

bool CWindowStub::StorePosition(const SPoint& position) {
  const std::lock_guard<std::mutex> lock(m_geometryMutex);
  if (m_position == position) return false;
  m_position = position;
  return true;
}

SRect CWindowStub::GetContentRect() {
  const std::lock_guard<std::mutex> lock(m_geometryMutex);
  return m_contentRect;
}

void CWindowStub::SetContentRect(const SRect& rect) {
  const std::lock_guard<std::mutex> lock(m_geometryMutex);
  m_contentRect = rect;
}

SSize CWindowStub::ReadLimit(const SSize& limit) {
  const std::lock_guard<std::mutex> lock(m_geometryMutex);
  return limit;
}

void CWindowStub::SetSizeLimit(SSize& limit, const SSize& value) {
  {
    const std::lock_guard<std::mutex> lock(m_geometryMutex);
    if (limit == value) return;
    limit = value;
  }
  OnSizeLimitsChanged();
  const SSize current = GetWindowSize();
  SSize constrained;
  if (!ConstrainSize(current, &constrained)) return;
  if (constrained == current) return;
  SetWindowSize(constrained);
}

void CWindowStub::ReleaseDrivers() {
  if (m_videoDriver) m_videoDriver->MakeCurrent();
  // The stages die at the end of this statement, outside the window lock.
  TakeStages();
  if (m_videoDriver) m_videoDriver->ReleaseIdleResources();
  if (m_sharedDriver) ReleaseSharedDriver();
  m_videoDriver.reset();
}

void CWindowStub::ReleaseSharedDriver() {
  m_sharedDriver->MakeCurrent();
  CBoss* const boss = CBoss::FindInstance();
  IAssetsManager* const assets = boss ? boss->GetAssetsManager() : nullptr;
  if (assets) assets->RemoveAll();
  m_sharedDriver->ReleaseIdleResources();
  // Only this window's own driver is taken back from the engine.
  if (boss && boss->GetVideoDriver() == m_sharedDriver.get()) boss->SetVideoDriver(nullptr);
  m_sharedDriver.reset();
}

std::vector<std::shared_ptr<IStage>> CWindowStub::TakeStages() {
  CWriteGuard lock(m_windowLock);
  return std::exchange(m_stages, {});
}

void CWindowStub::JoinRenderThread() {
  if (!m_renderThread.joinable() || m_renderThread.get_id() == std::this_thread::get_id()) return;
  try {
    m_renderThread.join();
  } catch (const std::system_error&) {
    // A thread that cannot be joined is left to end by itself.
    m_renderThread.detach();
  }
}

}  // namespace libvint
