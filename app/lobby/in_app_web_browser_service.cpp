#include "app/lobby/in_app_web_browser_service.h"

#include <utility>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/lobby/helpers/lobby_text_format.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace {

IInAppWebBrowserGameModule* BrowserOf(const std::shared_ptr<libvint::IGameModule>& module) {
  IInAppWebBrowserGameModule* browser = nullptr;
  if (!module || !module->QueryInterface(IInAppWebBrowserGameModule::kInterfaceId, reinterpret_cast<void**>(&browser)))
    return nullptr;
  return browser;
}

libvint::IWindow* EngineMainWindow() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  auto* windows = boss == nullptr ? nullptr : dynamic_cast<libvint::IWindowsManager*>(boss->GetWindowsManager());
  return windows == nullptr ? nullptr : windows->GetMainWindow();
}

}  // namespace

CInAppWebBrowserService::CInAppWebBrowserService(SInAppWebBrowserServiceContext context)
    : m_context(std::move(context)) {}

CInAppWebBrowserService::~CInAppWebBrowserService() {
  Stop();
  m_destroyListener.reset();
}

int32_t CInAppWebBrowserService::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (sender != nullptr) return -1;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED) Start();
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) Stop();
  return -1;
}

bool CInAppWebBrowserService::Init(const CTndVariant&) {
  libvint::CGameModulesManager* modules = Modules();
  if (modules == nullptr) return false;
  modules->RegisterGameModule(CInAppWebBrowserGameModule::kModuleName,
                              [context = m_context.module] { return new CInAppWebBrowserGameModule(context); });
  return true;
}

bool CInAppWebBrowserService::Stop() {
  std::shared_ptr<libvint::CEventListener> listener;
  {
    const std::lock_guard lock(m_mutex);
    listener = std::move(m_destroyListener);
  }
  libvint::CGameModulesManager* modules = Modules();
  if (modules != nullptr && listener) modules->RemoveEventListener(listener);
  CloseBrowser();
  const std::lock_guard lock(m_mutex);
  m_moduleId = 0;
  return true;
}

void CInAppWebBrowserService::CloseBrowser() {
  const int64_t id = GetModuleId();
  libvint::CGameModulesManager* modules = Modules();
  if (modules != nullptr && id > 0) modules->DestroyGameModule(id, true, true);
}

int64_t CInAppWebBrowserService::GetModuleId() {
  const std::lock_guard lock(m_mutex);
  return m_moduleId;
}

bool CInAppWebBrowserService::OpenInAppBrowser(const TTndString<char>& url, const TTndString<char>& title) {
  if (url.empty()) return false;
  libvint::CGameModulesManager* modules = Modules();
  if (modules == nullptr) return false;
  const int64_t running = GetModuleId();
  if (running >= 1) return ShowInModule(running, url, title);
  const int32_t maximum = m_context.maxAppWindows ? m_context.maxAppWindows() : kDefaultMaxAppWindows;
  if (static_cast<int64_t>(maximum) < static_cast<int64_t>(modules->GetGameModulesCount()) + 1) {
    ShowWindowLimitBox(maximum);
    return false;
  }
  {
    const std::lock_guard lock(m_mutex);
    if (!m_destroyListener) {
      m_destroyListener = libvint::CEventListener::Create(libvint::CGameModulesManager::kEventGameDestroy,
                                                          [this](libvint::IEvent* event) { OnGameDestroyed(event); });
      modules->AddEventListener(m_destroyListener);
    }
  }
  int64_t id = modules->GenerateId();
  {
    const std::lock_guard lock(m_mutex);
    m_moduleId = id;
  }
  if (modules->CreateGameModule(&id, CInAppWebBrowserGameModule::kModuleName, &id, nullptr) != 0) {
    libvint::TndEngineLog("[CInAppWebBrowserService::OpenInAppBrowser] The browser module could not be made");
    // A module that failed to start stays listed: it would hold a window's place.
    if (modules->GetGameModule(id) != nullptr) modules->DestroyGameModule(id, true, true);
    const std::lock_guard lock(m_mutex);
    m_moduleId = 0;
    return false;
  }
  if (modules->LoadGameModule(id, {}, nullptr) != 0) {
    libvint::TndEngineLog("[CInAppWebBrowserService::OpenInAppBrowser] The browser window could not be built");
    modules->DestroyGameModule(id, true, true);
    return false;
  }
  return ShowInModule(id, url, title);
}

bool CInAppWebBrowserService::ShowInModule(int64_t id, const TTndString<char>& url, const TTndString<char>& title) {
  libvint::CGameModulesManager* modules = Modules();
  IInAppWebBrowserGameModule* browser = nullptr;
  const std::shared_ptr<libvint::IGameModule> module = modules == nullptr ? nullptr : modules->GetGameModule(id);
  browser = BrowserOf(module);
  if (browser == nullptr) return false;
  browser->OpenUrl(url);
  browser->SetTitle(title);
  return true;
}

void CInAppWebBrowserService::ShowWindowLimitBox(int32_t maximum) {
  libvint::IWindow* window = m_context.mainWindow ? m_context.mainWindow() : EngineMainWindow();
  libvint::CLangLocalizer* texts = m_context.texts ? m_context.texts() : libvint::TndFindLocalizer();
  const TTndString<char> text = tndpokerlib::TndFormatDataText(
      texts != nullptr ? texts->GetText(kMaxWindowsTextId, true) : TTndString<char>(kMaxWindowsTextId), {maximum});
  libvint::IStage* stage = window == nullptr ? nullptr : window->GetMainStage();
  auto* stageObject = stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  if (stageObject == nullptr) return;
  CTndVariant record;
  record.SetKey("text", text.c_str());
  CTndVariant buttons;
  buttons.SetUInt32(1);
  record.SetKey("buttons", buttons);
  window->PostMessage(stageObject->shared_from_this(), tndpokerlib::VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX, record);
}

void CInAppWebBrowserService::OnGameDestroyed(libvint::IEvent* event) {
  if (event == nullptr || event->GetData() == nullptr) return;
  const int64_t destroyed = *static_cast<const int64_t*>(event->GetData());
  const std::lock_guard lock(m_mutex);
  if (destroyed == m_moduleId) m_moduleId = 0;
}

libvint::CGameModulesManager* CInAppWebBrowserService::Modules() const {
  if (m_context.modules) return m_context.modules();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetGameModulesManager();
}

SInAppWebBrowserServiceContext TalmirMakeInAppWebBrowserContext() {
  SInAppWebBrowserServiceContext context;
  context.maxAppWindows = [] { return tndpokerlib::TndGetMaxAppWindows(); };
  context.module.deviceKind = libvint::CDevice::GetInstance()->GetDeviceClass();
  context.module.jurisdiction = []() -> tndpokerlib::ITndPokerJurisdictionService* {
    tndpokerlib::ITndPokerJurisdictionService* service = nullptr;
    tndpokerlib::TndQueryPokerService(tndpokerlib::kJurisdictionServiceGuid, &service);
    return service;
  };
  context.module.markUserActivity = [] {
    if (const auto container = tndpokerlib::TndGetPokerServiceContainer()) container->MarkUserActivity();
  };
  return context;
}
