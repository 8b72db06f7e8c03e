#include "browser/tandu_cef_engine_impl.h"

#include <chrono>

#include "browser/tandu_cef_browser_client_impl.h"
#include "browser/tandu_cef_engine_browser_app.h"
#include "libvint/core/engine_log.h"
#include "platform/browser/browser_host.h"
#include "platform/browser/browser_process.h"
#include "platform/browser/request_context.h"

namespace TanduRodado::CEFEngine {

namespace {

using platform::browser::CBrowserProcess;

constexpr int64_t kForcedCloseLimitMs = 2000;
constexpr int kWaitStepMs = 10;
constexpr uint32_t kTransparentWhite = 0x00FFFFFF;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

const char* const kDisabledPreferences[] = {"autofill.credit_card_enabled", "autofill.profile_enabled",
                                            "payments.can_make_payment_enabled", "search.suggest_enabled",
                                            "url_keyed_anonymized_data_collection.enabled"};

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SetIfGiven(std::string& field, const TTndString<char>& value) {
  if (!value.empty()) {
    field = value;
  }
}

}  // namespace

void CTanduCEFEngineImpl::DoMessageLoopWork() {
  CBrowserProcess::DoMessageLoopWork();
  std::erase_if(m_clients, [](const auto& client) { return client->IsClosed(); });
}

void CTanduCEFEngineImpl::Shutdown() {
  const std::shared_ptr<CTanduCEFEngineImpl> self = std::move(m_self);
  if (!PumpUntilClosed(kShutdownLimitMs)) {
    libvint::TndEngineLog(TTndString<char>::Format(
        "[CTanduCEFEngineImpl::Shutdown] %zu browsers still open, closing them", m_clients.size()));
    for (const auto& client : m_clients) {
      client->Close();
    }
    PumpUntilClosed(kForcedCloseLimitMs);
  }
  m_clients.clear();
  CBrowserProcess::Shutdown();
}

void CTanduCEFEngineImpl::CreateBrowser(const SCEFBrowserParams& params, const TTndString<char>& url,
                                        CEFBrowser::ITanduCEFBrowserListener* listener,
                                        std::weak_ptr<void> listenerOwner) {
  platform::browser::SWindowInfo windowInfo;
  windowInfo.windowless = true;
  windowInfo.parentWindow = 0;
  windowInfo.runtimeStyle = platform::browser::ERuntimeStyle::kAlloy;
  windowInfo.bounds = platform::browser::SRect{0, 0, params.width, params.height};
  platform::browser::SBrowserSettings settings;
  settings.windowlessFrameRate = params.frameRate;
  settings.webgl = platform::browser::EState::kEnabled;
  settings.backgroundColor = params.transparent ? kTransparentWhite : kOpaqueWhite;
  const auto client = std::make_shared<CEFBrowser::CTanduCEFBrowserClientImpl>(listener, params.width, params.height,
                                                                               std::move(listenerOwner));
  client->SetContextMenuEnabled(params.contextMenuEnabled);
  client->AllowBridgeOrigin(url.c_str());
  if (!url.empty()) {
    client->PassFirstPage();
  }
  if (platform::browser::CBrowserHost::CreateBrowser(windowInfo, client, url, settings, nullptr, nullptr)) {
    m_clients.push_back(client);
  }
}

void CTanduCEFEngineImpl::OnContextInitialized() {
  if (m_listener != nullptr) {
    m_listener->OnEngineReady();
  }
  const auto context = platform::browser::CRequestContext::GetGlobalContext();
  const platform::browser::CValue off = platform::browser::CValue::Bool(false);
  for (const char* name : kDisabledPreferences) {
    std::string error;
    context->SetPreference(name, off, error);
  }
}

bool CTanduCEFEngineImpl::PumpUntilClosed(int64_t limitMs) {
  const int64_t deadline = NowMs() + limitMs;
  while (!m_clients.empty()) {
    DoMessageLoopWork();
    if (m_clients.empty() || NowMs() >= deadline) {
      break;
    }
    CBrowserProcess::WaitForWork(kWaitStepMs);
  }
  return m_clients.empty();
}

ITanduCEFEngine* TndCreateCEFEngine(const SCEFEngineSettings& settings, ITanduCEFEngineListener* listener) {
  platform::browser::SSettings framework;
  framework.noSandbox = true;
  framework.externalMessagePump = true;
  framework.windowlessRenderingEnabled = true;
  SetIfGiven(framework.webExtensionDirectory, settings.webExtensionDirectory);
  framework.fileRoots = settings.fileRoots;
  SetIfGiven(framework.resourcesDirPath, settings.resourcesDirectory);
  SetIfGiven(framework.localesDirPath, settings.localesDirectory);
  SetIfGiven(framework.rootCachePath, settings.cacheRoot);
  if (settings.persistSessionCookies != 0) {
    SetIfGiven(framework.cachePath, settings.cacheRoot);
  }
  framework.persistSessionCookies = settings.persistSessionCookies;
  SetIfGiven(framework.userAgent, settings.userAgent);
  SetIfGiven(framework.userAgentProduct, settings.userAgentProduct);
  SetIfGiven(framework.logFile, settings.logFile);
  framework.logSeverity = settings.logSeverity;
  framework.remoteDebuggingPort = settings.remoteDebuggingPort;
  const auto engine = std::make_shared<CTanduCEFEngineImpl>(listener);
  engine->KeepAliveUntilShutdown(engine);
  const auto app = std::make_shared<CTanduCEFEngineBrowserApp>(engine);
  CBrowserProcess::Initialize(platform::browser::SMainArgs{}, framework, app, nullptr);
  return engine.get();
}

}  // namespace TanduRodado::CEFEngine
