#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace libvint {
class CEventListener;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

class ITanduWebViewServiceEngineView;

// The frame pump of the web view service and the parts of it that need no
// browser engine: readiness, the "next_frame" listener, the task queue and
// the engine views. Start, Stop and the pump run on the main thread; tasks
// and engine views may be handed in from any thread.
class CTanduWebViewServiceStub {
 public:
  virtual ~CTanduWebViewServiceStub();

  // Starts the engine and hooks the pump to the engine singleton's
  // "next_frame"; false (and nothing hooked) when the engine cannot start.
  virtual bool Start();
  // Clears ready and unhooks the pump.
  virtual void Stop();
  // Queues the task for the next pass, run there only while the owner
  // lives. A null owner or an empty task queues nothing.
  virtual void PostTask(const std::shared_ptr<void>& owner, std::function<void()> task);
  // False for a null or already registered view.
  virtual bool AddEngineView(ITanduWebViewServiceEngineView* view);
  // False for a null or unknown view; the others keep their order.
  virtual bool RemoveEngineView(ITanduWebViewServiceEngineView* view);
  // The pump, once ready: browser requests, close requests, one engine
  // step, the engine views, the tasks (those posted meanwhile included),
  // then close requests again. Tasks run without the tasks lock held, so a
  // task may take any lock the posting threads hold.
  virtual void OnNextFrame(libvint::IEvent* event);
  virtual bool StartEngine() = 0;
  virtual bool IsReady();
  virtual void ProcessBrowserRequests() = 0;
  virtual void DoMessageLoopWork() = 0;
  virtual void ProcessCloseRequests() = 0;

 protected:
  void SetReady(bool ready);
  // Discards the queued tasks unrun and forgets the engine views.
  void DiscardTasksAndViews();

 private:
  struct STaskRecord {
    std::weak_ptr<void> owner;
    std::function<void()> task;
  };

  void RunEngineViews();
  void RunTasks();

  std::recursive_mutex m_readyLock;
  bool m_ready = false;
  std::shared_ptr<libvint::CEventListener> m_frameListener;
  std::recursive_mutex m_tasksLock;
  std::deque<STaskRecord> m_tasks;
  std::recursive_mutex m_viewsLock;
  std::vector<ITanduWebViewServiceEngineView*> m_engineViews;
};

}  // namespace tndpokerlib
