#include "platform/browser/browser_process.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/browser/app.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_process_handler.h"
#include "platform/browser/cookie_manager.h"
#include "platform/browser/request_context.h"
#include "platform/browser/web_cookie_store.h"
#include "platform/browser/web_engine_context.h"

namespace platform::browser {

namespace {

constexpr int64_t kRendererQuitLimitMs = 2000;

// The IO thread: runs its tasks in order until stopped.
class CIoThread {
 public:
  void Start() {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
  }

  void Post(std::function<void()> task) {
    {
      const std::lock_guard<std::mutex> hold(m_lock);
      if (!m_thread.joinable() || m_stop) {
        return;
      }
      m_tasks.push_back(std::move(task));
    }
    m_changed.notify_one();
  }

  void Stop() {
    {
      const std::lock_guard<std::mutex> hold(m_lock);
      m_stop = true;
    }
    m_changed.notify_one();
    if (m_thread.joinable()) {
      m_thread.join();
    }
    std::deque<std::function<void()>> dropped;
    const std::lock_guard<std::mutex> hold(m_lock);
    dropped.swap(m_tasks);
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [this] { return m_stop || !m_tasks.empty(); });
        if (m_stop) {
          return;
        }
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
      }
      task();
    }
  }

  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<std::function<void()>> m_tasks;
  std::thread m_thread;
  bool m_stop = false;
};

struct SState {
  std::mutex lock;
  std::condition_variable workQueued;
  std::deque<std::function<void()>> uiTasks;
  std::vector<std::shared_ptr<CBrowser>> browsers;
  bool initialized = false;
  std::thread::id uiThread;
  SSettings settings;
  CCommandLine commandLine;
  int nextBrowserId = 1;
  std::atomic<int> violations{0};
  std::atomic<bool> shuttingDown{false};
  CIoThread io;
};

SState& State() {
  static SState state;
  return state;
}

}  // namespace

bool CBrowserProcess::Initialize(const SMainArgs& args, const SSettings& settings, const std::shared_ptr<CApp>& app,
                                 void*) {
  SState& state = State();
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    if (state.initialized) {
      return false;
    }
    state.initialized = true;
    state.uiThread = std::this_thread::get_id();
    state.settings = settings;
    state.commandLine = CCommandLine(args.argc, args.argv);
    state.shuttingDown.store(false);
  }
  CRequestContext::GetGlobalContext()->ClearPreferences();
  CCookieManager::GetGlobalManager()->Clear();
  if (settings.webEngine && !CWebEngineContext::Start(settings)) {
    std::fprintf(stderr, "[CBrowserProcess::Initialize] the web engine cannot start\n");
    const std::lock_guard<std::mutex> hold(state.lock);
    state.initialized = false;
    return false;
  }
  if (app) {
    CCommandLine commandLine = GetCommandLine();
    app->OnBeforeCommandLineProcessing(std::string(), commandLine);
    const std::lock_guard<std::mutex> hold(state.lock);
    state.commandLine = commandLine;
  }
  state.io.Start();
  if (app) {
    if (const auto handler = app->GetBrowserProcessHandler()) {
      handler->OnContextInitialized();
    }
  }
  return true;
}

void CBrowserProcess::DoMessageLoopWork() {
  if (!IsInitialized() || !CheckUiThread("DoMessageLoopWork")) {
    return;
  }
  SState& state = State();
  std::deque<std::function<void()>> tasks;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    tasks.swap(state.uiTasks);
  }
  for (auto& task : tasks) {
    task();
  }
  for (const auto& browser : GetBrowsers()) {
    browser->DeliverPaints();
  }
}

void CBrowserProcess::Shutdown() {
  if (!IsInitialized() || !CheckUiThread("Shutdown")) {
    return;
  }
  SState& state = State();
  state.shuttingDown.store(true);
  std::vector<std::shared_ptr<CBrowser>> browsers;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    browsers.swap(state.browsers);
  }
  for (const auto& browser : browsers) {
    browser->EndRenderer(kRendererQuitLimitMs);
  }
  for (const auto& browser : browsers) {
    browser->JoinRenderer();
  }
  // Every browser reports closed before the framework ends, so that no
  // client keeps its browser (and the browser its client) for ever.
  for (const auto& browser : browsers) {
    browser->FinishClose();
  }
  browsers.clear();
  if (CWebEngineContext::IsStarted() && GetSettings().persistSessionCookies != 0) {
    CWebCookieStore::KeepSessionCookies();
  }
  CWebEngineContext::Stop();
  state.io.Stop();
  std::deque<std::function<void()>> dropped;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    dropped.swap(state.uiTasks);
    state.initialized = false;
  }
  dropped.clear();
  CCookieManager::GetGlobalManager()->Clear();
}

bool CBrowserProcess::IsInitialized() {
  SState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.initialized;
}

bool CBrowserProcess::WaitForWork(int timeoutMs) {
  SState& state = State();
  std::unique_lock<std::mutex> hold(state.lock);
  return state.workQueued.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                                   [&state] { return !state.uiTasks.empty(); });
}

void CBrowserProcess::PostUiTask(std::function<void()> task) {
  SState& state = State();
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    if (!state.initialized) {
      return;
    }
    state.uiTasks.push_back(std::move(task));
  }
  state.workQueued.notify_all();
}

void CBrowserProcess::PostIoTask(std::function<void()> task) { State().io.Post(std::move(task)); }

bool CBrowserProcess::IsUiThread() {
  SState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.initialized && state.uiThread == std::this_thread::get_id();
}

bool CBrowserProcess::CheckUiThread(const char* operation) {
  if (IsUiThread()) {
    return true;
  }
  State().violations.fetch_add(1);
  std::fprintf(stderr, "[CBrowserProcess::CheckUiThread] %s called off the UI thread\n", operation);
  return false;
}

int CBrowserProcess::ThreadViolations() { return State().violations.load(); }

SSettings CBrowserProcess::GetSettings() {
  SState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.settings;
}

CCommandLine CBrowserProcess::GetCommandLine() {
  SState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.commandLine;
}

const std::atomic<bool>& CBrowserProcess::ShutdownFlag() { return State().shuttingDown; }

std::vector<std::shared_ptr<CBrowser>> CBrowserProcess::GetBrowsers() {
  SState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  return state.browsers;
}

bool CBrowserProcess::CreateBrowser(const SWindowInfo& windowInfo, const std::shared_ptr<CClient>& client,
                                    const std::string& url, const SBrowserSettings& settings) {
  if (!IsInitialized() || !CheckUiThread("CreateBrowser") || !client) {
    return false;
  }
  SState& state = State();
  int identifier = 0;
  std::string helperPath;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    identifier = state.nextBrowserId++;
    helperPath = state.settings.browserSubprocessPath;
  }
  auto browser = std::make_shared<CBrowser>(identifier, client, windowInfo, settings);
  if (!browser->StartRenderer(helperPath, GetCommandLine().GetSwitches())) {
    return false;
  }
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    state.browsers.push_back(browser);
  }
  const std::weak_ptr<CBrowser> weak = browser;
  PostUiTask([weak, url] {
    if (const auto created = weak.lock()) {
      created->AnnounceCreated(url);
    }
  });
  return true;
}

void CBrowserProcess::RemoveBrowser(int identifier) {
  std::shared_ptr<CBrowser> removed;
  SState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  for (auto it = state.browsers.begin(); it != state.browsers.end(); ++it) {
    if ((*it)->GetIdentifier() == identifier) {
      removed = *it;
      state.browsers.erase(it);
      break;
    }
  }
}

}  // namespace platform::browser
