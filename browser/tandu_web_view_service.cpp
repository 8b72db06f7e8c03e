#include "browser/tandu_web_view_service.h"

#include <unistd.h>

#include <vector>

#include "browser/tandu_cef_browser_client.h"
#include "browser/tandu_cef_browser_listener.h"
#include "browser/tandu_cef_engine_impl.h"
#include "foundation/path_resolver.h"
#include "libvint/core/idisplay_object.h"
#include "platform/folders.h"

namespace tndpokerlib {

namespace {

constexpr size_t kWorkingDirectoryBytes = 1024;
constexpr int32_t kLogSeverityError = 4;

CTanduWebViewService* g_instance = nullptr;

TTndString<char> WithTrailingSlash(TTndString<char> path) {
  if (path.empty() || path.back() != '/') {
    path += '/';
  }
  return path;
}

}  // namespace

CTanduWebViewService* CTanduWebViewService::Instance() {
  if (g_instance == nullptr) {
    g_instance = new CTanduWebViewService();
  }
  return g_instance;
}

CTanduWebViewService::~CTanduWebViewService() {
  g_instance = nullptr;
  {
    const std::lock_guard<std::recursive_mutex> hold(m_requestsLock);
    m_closeRequests.clear();
    m_browserRequests.clear();
  }
  DiscardTasksAndViews();
}

void CTanduWebViewService::OnEngineReady() { SetReady(true); }

bool CTanduWebViewService::CreateBrowserForView(const TanduRodado::CEFEngine::SCEFBrowserParams& params,
                                                const TTndString<char>& url,
                                                std::shared_ptr<libvint::IDisplayObject> view) {
  if (m_engine.load() == nullptr) {
    return false;
  }
  const std::lock_guard<std::recursive_mutex> hold(m_requestsLock);
  m_browserRequests.push_back(SBrowserRequest{params, url, view});
  return true;
}

void CTanduWebViewService::CloseBrowserClient(TanduRodado::CEFBrowser::ITanduCEFBrowserClient* client) {
  if (client == nullptr) {
    return;
  }
  const std::lock_guard<std::recursive_mutex> hold(m_requestsLock);
  m_closeRequests.push_back(client);
}

void CTanduWebViewService::FillEngineSettings(TanduRodado::CEFEngine::SCEFEngineSettings& settings) {
  std::vector<char> buffer(kWorkingDirectoryBytes, '\0');
  const TTndString<char> workingDirectory =
      WithTrailingSlash(::getcwd(buffer.data(), buffer.size() - 1) != nullptr ? buffer.data() : "");
  settings.resourcesDirectory = workingDirectory;
  settings.localesDirectory = workingDirectory + "locales/";
  settings.cacheRoot = WithTrailingSlash(CTndPathResolver::GetInstance()->GetCacheRoot()) + "cef/";
  settings.logFile = "TanduCEF.log";
  settings.logSeverity = kLogSeverityError;
  // Beside the program, never the working directory: that folder decides
  // which modules the engine's web processes load.
  const std::string programDirectory = platform::folders::ExecutableDirectory();
  if (!programDirectory.empty()) {
    settings.webExtensionDirectory = WithTrailingSlash(programDirectory) + "web-extension";
  }
  // Pages of the asset set and of the assets downloaded into the cache.
  for (const TTndString<char>* root :
       {&CTndPathResolver::GetInstance()->GetAppRoot(), &CTndPathResolver::GetInstance()->GetCacheRoot()}) {
    TTndString<char> folder = *root;
    folder.TrimRight("/");
    if (!folder.empty()) {
      settings.fileRoots.emplace_back(folder.c_str());
    }
  }
}

void CTanduWebViewService::Stop() {
  CTanduWebViewServiceStub::Stop();
  if (auto* engine = m_engine.load(); engine != nullptr) {
    ProcessCloseRequests();
    engine->Shutdown();
    m_engine.store(nullptr);
  }
  delete this;
}

bool CTanduWebViewService::StartEngine() {
  TanduRodado::CEFEngine::SCEFEngineSettings settings;
  FillEngineSettings(settings);
  m_engine.store(TanduRodado::CEFEngine::TndCreateCEFEngine(settings, this));
  return m_engine.load() != nullptr;
}

void CTanduWebViewService::ProcessBrowserRequests() {
  const std::lock_guard<std::recursive_mutex> hold(m_requestsLock);
  while (!m_browserRequests.empty()) {
    const SBrowserRequest request = m_browserRequests.front();
    m_browserRequests.pop_front();
    const auto view = request.view.lock();
    auto* listener = dynamic_cast<TanduRodado::CEFBrowser::ITanduCEFBrowserListener*>(view.get());
    if (auto* engine = m_engine.load(); engine != nullptr && listener != nullptr) {
      engine->CreateBrowser(request.params, request.url, listener, view);
    }
  }
}

void CTanduWebViewService::DoMessageLoopWork() {
  if (auto* engine = m_engine.load()) {
    engine->DoMessageLoopWork();
  }
}

void CTanduWebViewService::ProcessCloseRequests() {
  const std::lock_guard<std::recursive_mutex> hold(m_requestsLock);
  while (!m_closeRequests.empty()) {
    TanduRodado::CEFBrowser::ITanduCEFBrowserClient* client = m_closeRequests.front();
    m_closeRequests.pop_front();
    client->Close();
  }
}

}  // namespace tndpokerlib
