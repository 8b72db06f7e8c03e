#include "app/shell/talmir_poker_manager.h"

#include <algorithm>
#include <exception>

#include "foundation/record_members.h"
#include "app/common/app_message_ids.h"
#include "app/shell/talmir_app_one_window_mode_manager.h"
#include "app/shell/talmir_language_switch.h"
#include "app/shell/talmir_registrations.h"
#include "browser/tandu_web_view_service.h"
#include "libvint/core/application.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "platform/system.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_server_notification_helper_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/in_app_web_browser_service.h"
#include "tndpokerlib/net/engine_message_poster.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/shell/poker_lib_app.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/promogames/poker_promotion_games_manager.h"
#include "tndpokerlib/promotions/views/poker_ticket_helper.h"

using tndpokerlib::ETndServiceTrigger;
using tndpokerlib::ITndPokerLibService;

namespace {

constexpr const char* kTouchEndEvent = "eventTouchEnd";

bool IsWebAddress(const TTndString<char>& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

using TndRecord::TextMember;

bool FlagOf(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) && value->GetType() != CTndVariant::TYPE_STRING && value->ToBool();
}

// The XMPP settings the client configuration may change: "xmppConfiguration"
// {"maxMessageBodyBytes": n}; a missing or unusable value keeps the default.
tndpokerlib::SXmppConnectionSettings XmppSettingsOf(const CTndVariant& configuration) {
  tndpokerlib::SXmppConnectionSettings settings;
  CTndVariant* section = nullptr;
  CTndVariant* limit = nullptr;
  if (!configuration.TryGet("xmppConfiguration", &section) || !section->TryGet("maxMessageBodyBytes", &limit)) {
    return settings;
  }
  if (!limit->IsNumber() || limit->ToDouble() < 1 || limit->ToDouble() > 1e15) {
    libvint::TndEngineLog(
        "[CTalmirPokerManager::CreateXmppConnectionManager] maxMessageBodyBytes is not a size: "
        "the default limit stays");
    return settings;
  }
  settings.maxBodyBytes = static_cast<size_t>(limit->ToInt64());
  return settings;
}

libvint::IWindow* EngineMainWindow() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr || !boss->IsInitialized()) return nullptr;
  libvint::IEngineWindows* windows = boss->GetWindowsManager();
  return windows == nullptr ? nullptr : windows->GetWindowAt(0);
}

}  // namespace

CTalmirPokerManager::CTalmirPokerManager(const tndpokerlib::CTndPokerServiceFactories& factories, SParts parts)
    : m_factories(factories), m_parts(std::move(parts)) {
  m_appServices.SetType(CTndVariant::TYPE_MAP);
}

CTalmirPokerManager::~CTalmirPokerManager() { Shutdown(); }

void CTalmirPokerManager::Install() {
  tndpokerlib::TndSetPokerServiceContainerFactory(
      [] { return std::make_shared<CTalmirPokerManager>(tndpokerlib::TndGetPokerServiceFactories(), SParts{}); });
}

std::shared_ptr<CTalmirPokerManager> CTalmirPokerManager::GetInstance() {
  return std::dynamic_pointer_cast<CTalmirPokerManager>(tndpokerlib::TndGetPokerServiceContainer());
}

bool CTalmirPokerManager::Initialize(const CTndVariant& clientConfiguration) {
  const std::lock_guard delivery(m_deliveryMutex);
  if (m_initialized.exchange(true)) return false;
  {
    const std::lock_guard lock(m_membersMutex);
    m_appServices.DeepCopyFrom(clientConfiguration);
    if (m_appServices.GetType() != CTndVariant::TYPE_MAP) m_appServices.SetType(CTndVariant::TYPE_MAP, true);
  }
  CreateServices(ETndServiceTrigger::ContainerInit, m_appServices);
  CreateDataStore();
  CreateCurrencyFormatter(m_appServices);
  CreateXmppConnectionManager();
  const bool webViews =
      m_parts.startWebViews ? m_parts.startWebViews() : tndpokerlib::CTanduWebViewService::Instance()->Start();
  {
    const std::lock_guard lock(m_membersMutex);
    m_webViewsStarted = webViews;
  }
  if (!webViews) libvint::TndEngineLog("[CTalmirPokerManager::Initialize] The web view service did not start");
  InitTicketHelper();
  RegisterHub();
  CreateServices(ETndServiceTrigger::ContainerLateInit, m_appServices);
  return true;
}

CTndVariant CTalmirPokerManager::GetAppServicesConfiguration() const {
  const std::lock_guard lock(m_membersMutex);
  CTndVariant copy;
  copy.DeepCopyFrom(m_appServices);
  return copy;
}

void CTalmirPokerManager::CreateDataStore() {
  std::shared_ptr<tndpokerlib::CTalmirDB> store;
  try {
    if (m_parts.createDataStore) {
      store = m_parts.createDataStore();
    } else {
      tndpokerlib::STndDataStoreContext context = tndpokerlib::TndEngineDataStoreContext();
      // The store takes this container's pool, not the process-wide one's.
      ITndPokerLibService* pool = nullptr;
      QueryService(tndpokerlib::kHttpListenerPoolServiceGuid, &pool);
      context.httpPool = dynamic_cast<tndpokerlib::IHttpListenerPoolService*>(pool);
      context.applicationLanguage = [] {
        const tndpokerlib::CTndPokerLibApp* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
        return app != nullptr ? app->GetLanguage() : TTndString<char>(tndpokerlib::CTndPokerLibApp::kDefaultLanguage);
      };
      store = std::make_shared<tndpokerlib::CTalmirDB>(context);
    }
  } catch (const std::exception& error) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTalmirPokerManager::CreateDataStore] %s", error.what()));
  }
  if (!store) return;
  store->SubscribeServerMessages(m_serverMessages);
  CTndVariant* databaseConfiguration = nullptr;
  const CTndVariant configuration = GetAppServicesConfiguration();
  if (configuration.TryGet("databaseConfiguration", &databaseConfiguration)) {
    store->ApplyDatabaseConfiguration(*databaseConfiguration);
  }
  const std::lock_guard lock(m_membersMutex);
  m_dataStore = store;
}

void CTalmirPokerManager::CreateXmppConnectionManager() {
  std::shared_ptr<tndpokerlib::CTalmirDB> store;
  {
    const std::lock_guard lock(m_membersMutex);
    store = m_dataStore;
  }
  if (!store) return;
  auto* table =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerTokenData>(store.get(), tndpokerlib::kPokerTokenDataTableGuid);
  if (table == nullptr) return;
  // The session lives in the store: the manager's hold keeps the store alive.
  std::shared_ptr<tndpokerlib::ITndPokerTokenData> session(store, table);
  auto manager = std::make_shared<tndpokerlib::CXmppConnectionManager>(
      std::make_shared<tndpokerlib::CTndEngineMessagePoster>(), session);
  manager->SetConnectionSettings(XmppSettingsOf(GetAppServicesConfiguration()));
  tndpokerlib::CTalmirDB* rawStore = store.get();
  manager->SetFlashNotificationCounter([rawStore] { return rawStore->NextFlashNotificationId(); });
  {
    const std::lock_guard lock(m_membersMutex);
    m_xmppManager = manager;
  }
  tndpokerlib::TndSetXmppConnectionManager(manager);
}

void CTalmirPokerManager::RegisterHub() {
  libvint::IWindow* window = MainWindow();
  if (window == nullptr) {
    libvint::TndEngineLog("[CTalmirPokerManager::Initialize] No main window for the message hub");
    return;
  }
  window->AddMessageCallback(shared_from_this());
}

libvint::IWindow* CTalmirPokerManager::MainWindow() {
  return m_parts.mainWindow ? m_parts.mainWindow() : EngineMainWindow();
}

bool CTalmirPokerManager::QueryService(const char* guid, ITndPokerLibService** service) {
  *service = nullptr;
  if (guid == nullptr) return false;
  const std::shared_lock lock(m_servicesLock);
  const auto found =
      std::find_if(m_services.begin(), m_services.end(), [&](const TKeptService& kept) { return kept->guid == guid; });
  if (found == m_services.end()) return false;
  *service = (*found)->service.get();
  return true;
}

bool CTalmirPokerManager::RegisterService(const char* guid, std::shared_ptr<ITndPokerLibService> service) {
  if (guid == nullptr || *guid == '\0' || !service) return false;
  const std::unique_lock lock(m_servicesLock);
  const bool taken =
      std::any_of(m_services.begin(), m_services.end(), [&](const TKeptService& kept) { return kept->guid == guid; });
  if (taken) return false;
  m_services.push_back(std::make_shared<const SKeptService>(SKeptService{guid, std::move(service)}));
  return true;
}

void CTalmirPokerManager::CreateServices(ETndServiceTrigger trigger, const CTndVariant& configuration) {
  const std::lock_guard delivery(m_deliveryMutex);
  if (m_shutDown.load()) return;
  for (const tndpokerlib::STndPokerServiceFactoryEntry& factory : m_factories.ForTrigger(trigger)) {
    CreateService(factory, configuration);
  }
}

void CTalmirPokerManager::CreateService(const tndpokerlib::STndPokerServiceFactoryEntry& factory,
                                        const CTndVariant& configuration) {
  ITndPokerLibService* held = nullptr;
  if (QueryService(factory.guid.c_str(), &held)) return;
  std::shared_ptr<ITndPokerLibService> service;
  try {
    service = factory.create();
  } catch (const std::exception& error) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTalmirPokerManager::CreateServices] %s: %s", factory.guid.c_str(), error.what()));
  }
  // Registered before Init, so that the service and those it creates find it.
  if (!service || !RegisterService(factory.guid.c_str(), service)) return;
  bool initialised = false;
  try {
    initialised = service->Init(configuration);
  } catch (const std::exception& error) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTalmirPokerManager::CreateServices] %s: %s", factory.guid.c_str(), error.what()));
  } catch (...) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTalmirPokerManager::CreateServices] %s failed", factory.guid.c_str()));
  }
  if (initialised) return;
  libvint::TndEngineLog(
      TTndString<char>::Format("[CTalmirPokerManager::CreateServices] %s is not used", factory.guid.c_str()));
  // `service` still holds the refused one, so it is destroyed outside the lock.
  Forget(service.get());
}

void CTalmirPokerManager::Forget(const ITndPokerLibService* service) {
  const std::unique_lock lock(m_servicesLock);
  if (std::erase_if(m_services, [&](const TKeptService& kept) { return kept->service.get() == service; }) > 0) {
    ++m_removals;
  }
}

bool CTalmirPokerManager::IsKept(const ITndPokerLibService* service) const {
  const std::shared_lock lock(m_servicesLock);
  return std::any_of(m_services.begin(), m_services.end(),
                     [&](const TKeptService& kept) { return kept->service.get() == service; });
}

bool CTalmirPokerManager::IsStillKept(const ITndPokerLibService* service, uint64_t removals) const {
  return m_removals.load() == removals || IsKept(service);
}

std::vector<CTalmirPokerManager::TKeptService> CTalmirPokerManager::Snapshot() const {
  const std::shared_lock lock(m_servicesLock);
  return m_services;
}

void CTalmirPokerManager::Shutdown() {
  const std::lock_guard delivery(m_deliveryMutex);
  m_shutDown.store(true);
  // First: the mode manager holds the services it looked up.
  DestroyOneWindowModeManager();
  // The services stay findable while they shut down; one added meanwhile is
  // shut down by the next pass.
  for (std::vector<TKeptService> services = Snapshot(); !services.empty(); services = Snapshot()) {
    for (auto kept = services.rbegin(); kept != services.rend(); ++kept) {
      libvint::TndEngineLog(
          TTndString<char>::Format("[CTalmirPokerManager::Shutdown] Shutting down %s", (*kept)->guid.c_str()));
      try {
        (*kept)->service->Shutdown();
      } catch (const std::exception& error) {
        libvint::TndEngineLog(
            TTndString<char>::Format("[CTalmirPokerManager::Shutdown] %s: %s", (*kept)->guid.c_str(), error.what()));
      }
      Forget((*kept)->service.get());
    }
    // Latest first here too, so that a service goes before those it uses.
    while (!services.empty()) services.pop_back();
  }
  bool stopWebViews = false;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> xmpp;
  std::shared_ptr<tndpokerlib::CTalmirDB> store;
  {
    const std::lock_guard lock(m_membersMutex);
    stopWebViews = m_webViewsStarted;
    m_webViewsStarted = false;
    xmpp = std::move(m_xmppManager);
    store = std::move(m_dataStore);
  }
  if (stopWebViews) {
    if (m_parts.stopWebViews) {
      m_parts.stopWebViews();
    } else {
      tndpokerlib::CTanduWebViewService::Instance()->Stop();
    }
  }
  if (xmpp) {
    xmpp->Shutdown();
    if (tndpokerlib::TndGetXmppConnectionManager() == xmpp) tndpokerlib::TndSetXmppConnectionManager(nullptr);
    xmpp.reset();
  }
  DeleteCurrencyFormatter();
  store.reset();
}

tndpokerlib::ITndPokerAppDB* CTalmirPokerManager::GetDataStore() {
  const std::lock_guard lock(m_membersMutex);
  return m_dataStore.get();
}

std::shared_ptr<tndpokerlib::CXmppConnectionManager> CTalmirPokerManager::GetXmppConnectionManager() {
  const std::lock_guard lock(m_membersMutex);
  return m_xmppManager;
}

tndpokerlib::CTndPokerCurrencyFormatter* CTalmirPokerManager::GetCurrencyFormatter() {
  const std::lock_guard lock(m_membersMutex);
  return m_currencyFormatter.get();
}

int32_t CTalmirPokerManager::GetMaxAppWindows() {
  tndpokerlib::CTndPokerAppOneWindowModeManager* oneWindow = m_oneWindow.load();
  return oneWindow != nullptr ? static_cast<int32_t>(oneWindow->GetMaxActiveTables()) : tndpokerlib::kTndMaxAppWindows;
}

int32_t CTalmirPokerManager::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::lock_guard delivery(m_deliveryMutex);
  if (m_shutDown.load()) return 1;
  // A server message goes only to the consumers registered for its tags.
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) {
    m_serverMessages.Dispatch(data);
    return 1;
  }
  HandleOwnMessage(sender, id, data);
  std::shared_ptr<tndpokerlib::CTalmirDB> store;
  {
    const std::lock_guard lock(m_membersMutex);
    store = m_dataStore;
  }
  if (store) store->OnMessage(sender, id, data);
  DeliverToServices(sender, id, data);
  if (tndpokerlib::CTndPokerAppOneWindowModeManager* oneWindow = m_oneWindow.load())
    oneWindow->OnMessage(sender, id, data);
  return 1;
}

void CTalmirPokerManager::CreateOneWindowModeManager() {
  if (m_oneWindow.load() != nullptr) return;
  const bool enabled = FlagOf(GetAppServicesConfiguration(), CTalmirAppOneWindowModeManager::kConfigurationKey);
  auto manager = std::make_unique<CTalmirAppOneWindowModeManager>(enabled);
  if (!manager->Initialize(m_parts.forceOneWindowMode)) {
    libvint::TndEngineLog(enabled ? "[CTalmirPokerManager::CreateOneWindowModeManager] one-window mode failed to start"
                                  : "[CTalmirPokerManager::CreateOneWindowModeManager] one-window mode off");
    return;
  }
  libvint::TndEngineLog("[CTalmirPokerManager::CreateOneWindowModeManager] one-window mode on");
  m_oneWindowOwner = std::move(manager);
  m_oneWindow.store(m_oneWindowOwner.get());
}

tndpokerlib::ITndPokerAppOneWindowModeManager* CTalmirPokerManager::GetOneWindowModeManager() {
  return m_oneWindow.load();
}

void CTalmirPokerManager::DestroyOneWindowModeManager() {
  const std::lock_guard delivery(m_deliveryMutex);
  m_oneWindow.store(nullptr);
  m_oneWindowOwner.reset();
}

void CTalmirPokerManager::HandleOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_APP_CONFIG_LOADED:
      if (sender == nullptr) {
        ConfigureNotificationHelper();
        CreateServices(ETndServiceTrigger::AppConfigLoaded, m_appServices);
      }
      break;
    case GM_TNDPOKER_STARTUP_LOAD_LANGUAGE_FILES:
      if (sender != nullptr) CreateServices(ETndServiceTrigger::StartupLanguageFiles, m_appServices);
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_LOBBY_STARTED:
      CreateOneWindowModeManager();
      CreateServices(ETndServiceTrigger::LobbyStarted, m_appServices);
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED:
      StartServices();
      // The manager's start announcement may come before the main window
      // forwards messages here: the games register again, which adds nothing
      // to what is registered already.
      OnPromotionGamesManagerStarted();
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      StopServices();
      break;
    case GM_TNDPOKER_OPEN_INTERNAL_LINK:
      OpenInternalLink(data);
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAMES_MANAGER_STARTED:
      OnPromotionGamesManagerStarted();
      break;
    case tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
      // The player picked a language in the settings: its texts replace the shown ones.
      if (sender == nullptr && data.HasKey("language")) TndSwitchLanguage(TextMember(data, "language"));
      break;
    case libvint::VRM_LIBVINT_LANGUAGE_LOADED:
      UpdateTicketHelper();
      break;
    default:
      break;
  }
  UpdateCurrencyFormatter(id, data);
}

void CTalmirPokerManager::OnPromotionGamesManagerStarted() {
  ITndPokerLibService* service = nullptr;
  if (!QueryService(tndpokerlib::kPromotionGamesManagerGuid, &service)) return;
  auto* manager = dynamic_cast<tndpokerlib::CTndPokerPromotionGamesManager*>(service);
  // A game id registered before keeps its module: a second start adds nothing.
  if (manager != nullptr) RegisterPromotionGames(*manager);
}

void CTalmirPokerManager::DeliverToServices(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const uint64_t removals = m_removals.load();
  for (const TKeptService& kept : Snapshot()) {
    // A service dropped by an earlier one's handling gets nothing more.
    if (!IsStillKept(kept->service.get(), removals)) continue;
    try {
      kept->service->OnMessage(sender, id, data);
    } catch (const std::exception& error) {
      libvint::TndEngineLog(
          TTndString<char>::Format("[CTalmirPokerManager::OnMessage] %s: %s", kept->guid.c_str(), error.what()));
    }
  }
}

void CTalmirPokerManager::StartServices() {
  const uint64_t removals = m_removals.load();
  for (const TKeptService& kept : Snapshot()) {
    if (!IsStillKept(kept->service.get(), removals)) continue;
    try {
      kept->service->Start();
    } catch (const std::exception& error) {
      libvint::TndEngineLog(
          TTndString<char>::Format("[CTalmirPokerManager::Start] %s: %s", kept->guid.c_str(), error.what()));
    }
  }
}

void CTalmirPokerManager::StopServices() {
  const uint64_t removals = m_removals.load();
  for (const TKeptService& kept : Snapshot()) {
    if (!IsStillKept(kept->service.get(), removals)) continue;
    try {
      kept->service->Stop();
    } catch (const std::exception& error) {
      libvint::TndEngineLog(
          TTndString<char>::Format("[CTalmirPokerManager::Stop] %s: %s", kept->guid.c_str(), error.what()));
    }
  }
}

void CTalmirPokerManager::OpenInternalLink(const CTndVariant& data) {
  if (libvint::CDevice::GetInstance()->GetDeviceClass() != libvint::kDeviceClassDesktop) return;
  ITndPokerLibService* service = nullptr;
  if (!QueryService(tndpokerlib::kTndInAppWebBrowserServiceGuid, &service)) return;
  auto* browser = dynamic_cast<tndpokerlib::ITndInAppWebBrowserService*>(service);
  const TTndString<char> url = TextMember(data, "url");
  if (browser != nullptr && !url.empty()) browser->OpenInAppBrowser(url, TextMember(data, "title"));
}

bool CTalmirPokerManager::OpenLink(const TTndString<char>& link, bool forceDeeplink) {
  if (link.empty()) return false;
  if (forceDeeplink) return RequestDeeplink(link);
  CTndVariant configured;
  if (!FindConfiguredLink(link, configured)) {
    return m_openUnconfiguredExternally.load() ? OpenExternally(link) : PostInternalLink(link, "");
  }
  if (configured.GetType() == CTndVariant::TYPE_STRING) return PostInternalLink(configured.GetStringRef(), "");
  if (configured.GetType() != CTndVariant::TYPE_MAP) return false;
  TTndString<char> url = TextMember(configured, "url_desktop");
  if (url.empty()) url = TextMember(configured, "url");
  if (FlagOf(configured, "deeplink") || url == "deeplink")
    return RequestDeeplink(url == "deeplink" || url.empty() ? link : url);
  if (FlagOf(configured, "external")) return OpenExternally(url);
  return PostInternalLink(url, TextMember(configured, "title"));
}

bool CTalmirPokerManager::FindConfiguredLink(const TTndString<char>& key, CTndVariant& out) {
  std::shared_ptr<tndpokerlib::CTalmirDB> store;
  {
    const std::lock_guard lock(m_membersMutex);
    store = m_dataStore;
  }
  auto* config =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(store.get(), tndpokerlib::kAppConfigTableGuid);
  return config != nullptr && config->GetLink(key, out);
}

bool CTalmirPokerManager::RequestDeeplink(const TTndString<char>& link) {
  ITndPokerLibService* service = nullptr;
  if (!QueryService(tndpokerlib::kTndDeeplinkServiceGuid, &service)) return false;
  auto* deeplinks = dynamic_cast<tndpokerlib::ITndDeeplinkService*>(service);
  return deeplinks != nullptr && deeplinks->RequestDeeplink(link, CTndVariant()) >= 0;
}

bool CTalmirPokerManager::OpenExternally(const TTndString<char>& url) {
  if (!IsWebAddress(url)) return false;
  libvint::CApp* app = libvint::CApp::GetCurrent();
  return app != nullptr ? app->OpenURL(url) : platform::system::OpenInBrowser(url);
}

bool CTalmirPokerManager::PostInternalLink(const TTndString<char>& url, const TTndString<char>& title) {
  if (!IsWebAddress(url)) return false;
  libvint::IWindow* window = MainWindow();
  if (window == nullptr) return false;
  CTndVariant data;
  data.SetKey("url", url);
  data.SetKey("title", title);
  window->PostMessage(nullptr, GM_TNDPOKER_OPEN_INTERNAL_LINK, data);
  return true;
}

std::shared_ptr<libvint::CEventListener> CTalmirPokerManager::GetLinkTouchListener() {
  const std::lock_guard lock(m_membersMutex);
  if (!m_linkListener) {
    std::weak_ptr<CTalmirPokerManager> self = weak_from_this();
    m_linkListener = libvint::CEventListener::Create(kTouchEndEvent, [self](libvint::IEvent* event) {
      if (const auto manager = self.lock()) manager->OpenTouchedLink(event);
    });
  }
  return m_linkListener;
}

void CTalmirPokerManager::OpenTouchedLink(libvint::IEvent* event) {
  if (event == nullptr) return;
  auto* target = dynamic_cast<libvint::CDisplayObject*>(event->GetTarget());
  if (target == nullptr) return;
  TTndString<char> link = TextMember(target->GetTag(), "linkId");
  if (link.empty()) link = TextMember(target->GetTag(), "link");
  if (!link.empty()) OpenLink(link, false);
}

void CTalmirPokerManager::LogoutUser() {
  m_events.DispatchEventWith(kEventUserLogoutInitiated, false, nullptr);
  if (const auto xmpp = GetXmppConnectionManager()) xmpp->Logout(true, true);
}

void CTalmirPokerManager::MarkUserActivity() { m_lastUserActivity.store(tndpokerlib::TndGetServerTime()); }

void CTalmirPokerManager::CreateCurrencyFormatter(const CTndVariant& configuration) {
  libvint::CLangLocalizer* localizer = libvint::TndFindLocalizer();
  const TTndString<char> language = localizer != nullptr ? localizer->GetLanguage() : TTndString<char>();
  auto formatter = tndpokerlib::RegisterPokerCurrencyFormatter(configuration, GetDataStore(), language);
  const std::lock_guard lock(m_membersMutex);
  m_currencyFormatter = std::move(formatter);
}

void CTalmirPokerManager::UpdateCurrencyFormatter(uint32_t id, const CTndVariant&) {
  TTndString<char> jurisdiction;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED) {
    const auto* session =
        tndpokerlib::FindTable<tndpokerlib::ITndPokerTokenData>(GetDataStore(), tndpokerlib::kPokerTokenDataTableGuid);
    if (session != nullptr) jurisdiction = session->GetJurisdiction();
  }
  tndpokerlib::TndForwardToPokerCurrencyFormatter(GetCurrencyFormatter(), id, jurisdiction);
}

// Before the store goes: the formatter holds pointers to its tables.
void CTalmirPokerManager::DeleteCurrencyFormatter() {
  tndpokerlib::TndReleasePokerCurrencyFormatter();
  const std::lock_guard lock(m_membersMutex);
  m_currencyFormatter.reset();
}

// The ticket lists' expiry texts: the helper's ids, the default localizer and
// the configured limits, once the store exists.
void CTalmirPokerManager::InitTicketHelper() {
  std::shared_ptr<tndpokerlib::CTalmirDB> store;
  {
    const std::lock_guard lock(m_membersMutex);
    store = m_dataStore;
  }
  auto* config =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(store.get(), tndpokerlib::kAppConfigTableGuid);
  const auto ids = tndpokerlib::CTndPokerTicketHelper::ContainerTextIds();
  tndpokerlib::CTndPokerTicketHelper::GetInstance().Init(&ids, libvint::TndFindLocalizer(), config);
}

void CTalmirPokerManager::UpdateTicketHelper() { tndpokerlib::CTndPokerTicketHelper::GetInstance().UpdateTexts(true); }

// The notification views read their icons, click actions and subject filter
// from the helper table, configured once from the first configuration.
void CTalmirPokerManager::ConfigureNotificationHelper() {
  std::shared_ptr<tndpokerlib::CTalmirDB> store;
  {
    const std::lock_guard lock(m_membersMutex);
    store = m_dataStore;
  }
  auto* config =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(store.get(), tndpokerlib::kAppConfigTableGuid);
  auto* helper = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBServerNotificationHelperTable>(
      store.get(), tndpokerlib::kServerNotificationHelperTableGuid);
  CTndVariant section;
  if (config == nullptr || helper == nullptr || !config->GetValue("serverNotificationsVariables", section)) return;
  CTndVariant configuration(TndVariantMap{});
  configuration.SetKey("serverNotificationsVariables", section);
  helper->Configure(CTndObject(&configuration.GetMap()));
}
