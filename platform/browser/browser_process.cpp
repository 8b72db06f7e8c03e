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
#include "platform/browser/web_engine.h"
#include "platform/browser/web_engine_module.h"

namespace platform::browser {

namespace {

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
  }
  CRequestContext::GetGlobalContext()->ClearPreferences();
  CCookieManager::GetGlobalManager()->Clear();
  CWebEngineModule::Want(settings);
  if (app) {
    CCommandLine commandLine = GetCommandLine();
    app->OnBeforeCommandLineProcessing(std::string(), commandLine);
    const std::lock_guard<std::mutex> hold(state.lock);
    state.commandLine = commandLine;
  }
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
  std::vector<std::shared_ptr<CBrowser>> browsers;
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    browsers.swap(state.browsers);
  }
  for (const auto& browser : browsers) {
    browser->End();
  }
  // Every browser reports closed before the framework ends, so that no
  // client keeps its browser (and the browser its client) for ever.
  for (const auto& browser : browsers) {
    browser->FinishClose();
  }
  browsers.clear();
  // Only a running engine has cookies to keep: shutting down starts none.
  if (CWebEngineModule::IsStarted() && GetSettings().persistSessionCookies != 0) {
    if (IWebEngine* const engine = CWebEngineModule::Started()) {
      engine->KeepSessionCookies();
    }
  }
  CWebEngineModule::Stop();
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
  {
    const std::lock_guard<std::mutex> hold(state.lock);
    identifier = state.nextBrowserId++;
  }
  auto browser = std::make_shared<CBrowser>(identifier, client, windowInfo, settings);
  if (!browser->Start()) {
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
