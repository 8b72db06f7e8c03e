#include "platform/browser/engine/web_engine_loop.h"

#include <glib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::browser {

namespace {

class CLoop {
 public:
  CLoop() {
    std::unique_lock<std::mutex> hold(m_lock);
    m_thread = std::thread([this] { Main(); });
    m_started.wait(hold, [this] { return m_context != nullptr; });
  }

  void Post(std::function<void()> task) {
    auto* owned = new std::function<void()>(std::move(task));
    g_main_context_invoke_full(
        m_context, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        owned, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }

  bool IsLoopThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

 private:
  void Main() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    {
      const std::lock_guard<std::mutex> hold(m_lock);
      m_context = context;
    }
    m_started.notify_all();
    g_main_loop_run(loop);
  }

  std::mutex m_lock;
  std::condition_variable m_started;
  GMainContext* m_context = nullptr;
  std::thread m_thread;
};

// Never destroyed: the loop outlives every static object that may still
// post to it while the process ends.
CLoop& Loop() {
  static CLoop* loop = new CLoop();
  return *loop;
}

}  // namespace

void CWebEngineLoop::Post(std::function<void()> task) { Loop().Post(std::move(task)); }

void CWebEngineLoop::Run(const std::function<void()>& task) {
  if (Loop().IsLoopThread()) {
    task();
    return;
  }
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  Loop().Post([&] {
    task();
    const std::lock_guard<std::mutex> hold(lock);
    finished = true;
    done.notify_all();
  });
  std::unique_lock<std::mutex> hold(lock);
  done.wait(hold, [&] { return finished; });
}

bool CWebEngineLoop::IsLoopThread() { return Loop().IsLoopThread(); }

}  // namespace platform::browser
