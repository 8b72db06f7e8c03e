#include "browser/tandu_web_view_service_stub.h"

#include <algorithm>

#include "browser/tandu_web_view_service_engine_view.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"

namespace tndpokerlib {

CTanduWebViewServiceStub::~CTanduWebViewServiceStub() = default;

bool CTanduWebViewServiceStub::Start() {
  if (!StartEngine()) {
    return false;
  }
  m_frameListener = libvint::CEventListener::Create(libvint::CBoss::kEventNextFrame,
                                                    [this](libvint::IEvent* event) { OnNextFrame(event); });
  libvint::CBoss::GetInstance()->AddEventListener(m_frameListener);
  return true;
}

void CTanduWebViewServiceStub::Stop() {
  SetReady(false);
  m_frameListener.reset();
}

void CTanduWebViewServiceStub::PostTask(const std::shared_ptr<void>& owner, std::function<void()> task) {
  if (!owner || !task) {
    return;
  }
  const std::lock_guard<std::recursive_mutex> hold(m_tasksLock);
  m_tasks.push_back(STaskRecord{owner, std::move(task)});
}

bool CTanduWebViewServiceStub::AddEngineView(ITanduWebViewServiceEngineView* view) {
  const std::lock_guard<std::recursive_mutex> hold(m_viewsLock);
  if (view == nullptr || std::find(m_engineViews.begin(), m_engineViews.end(), view) != m_engineViews.end()) {
    return false;
  }
  m_engineViews.push_back(view);
  return true;
}

bool CTanduWebViewServiceStub::RemoveEngineView(ITanduWebViewServiceEngineView* view) {
  const std::lock_guard<std::recursive_mutex> hold(m_viewsLock);
  const auto found = std::find(m_engineViews.begin(), m_engineViews.end(), view);
  if (view == nullptr || found == m_engineViews.end()) {
    return false;
  }
  m_engineViews.erase(found);
  return true;
}

void CTanduWebViewServiceStub::OnNextFrame(libvint::IEvent*) {
  if (!IsReady()) {
    return;
  }
  ProcessBrowserRequests();
  // Closes first, so that a view destroyed since the last pass has its
  // browser closed before the engine step could call into it.
  ProcessCloseRequests();
  DoMessageLoopWork();
  RunEngineViews();
  RunTasks();
  ProcessCloseRequests();
}

bool CTanduWebViewServiceStub::IsReady() {
  const std::lock_guard<std::recursive_mutex> hold(m_readyLock);
  return m_ready;
}

void CTanduWebViewServiceStub::SetReady(bool ready) {
  const std::lock_guard<std::recursive_mutex> hold(m_readyLock);
  m_ready = ready;
}

void CTanduWebViewServiceStub::DiscardTasksAndViews() {
  {
    const std::lock_guard<std::recursive_mutex> hold(m_viewsLock);
    m_engineViews.clear();
  }
  std::deque<STaskRecord> dropped;
  {
    const std::lock_guard<std::recursive_mutex> hold(m_tasksLock);
    dropped.swap(m_tasks);
  }
}

void CTanduWebViewServiceStub::RunEngineViews() {
  const std::lock_guard<std::recursive_mutex> hold(m_viewsLock);
  for (size_t index = 0; index < m_engineViews.size(); ++index) {
    m_engineViews[index]->OnEngineFrame();
  }
}

void CTanduWebViewServiceStub::RunTasks() {
  for (;;) {
    std::deque<STaskRecord> batch;
    {
      const std::lock_guard<std::recursive_mutex> hold(m_tasksLock);
      batch.swap(m_tasks);
    }
    if (batch.empty()) {
      return;
    }
    for (STaskRecord& record : batch) {
      if (const auto owner = record.owner.lock()) {
        record.task();
      }
    }
  }
}

}  // namespace tndpokerlib
