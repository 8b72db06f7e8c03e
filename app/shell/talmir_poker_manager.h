#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/poker_service_factories.h"

namespace libvint {
class IEvent;
class IWindow;
}  // namespace libvint

namespace tndpokerlib {
class CTalmirDB;
class CTndPokerAppOneWindowModeManager;
}  // namespace tndpokerlib

// The client's service container: it keeps the services by GUID, creates
// them from the factory registry when their trigger comes (its
// initialisation, 208194, 208200, 108199), starts them at every login
// (108993) and stops them at every disconnection (108992), and shuts them
// down in reverse order. It owns the data store, the XMPP connection manager
// and the currency formatter, and is the main window's message hub: its own
// handling, then the store, then every service in order of addition; a
// server message (108996) goes instead to its registry of server messages,
// where the store, the services and the lobby registered the tags they
// handle.
//   CTalmirPokerManager::Install();   // program start-up, before any lookup
//   CTalmirPokerManager::GetInstance()->Initialize(clientConfiguration);
// Locks: the GUID map has a reader-writer lock of its own that is never held
// while a service runs or a message is delivered, so QueryService from any
// thread (and from inside Init or OnMessage) never waits for a delivery. The
// delivery mutex (recursive) serialises deliveries and service creation on
// the main window's message thread.
class CTalmirPokerManager : public tndpokerlib::ITndPokerServiceContainer,
                            public libvint::IWindowMessageCallback,
                            public std::enable_shared_from_this<CTalmirPokerManager> {
 public:
  // What the container builds at its initialisation; tests replace them.
  struct SParts {
    // The data store; empty makes the store over the engine's windows.
    std::function<std::shared_ptr<tndpokerlib::CTalmirDB>()> createDataStore;
    // The web view service's start and stop; empty starts the real one.
    std::function<bool()> startWebViews;
    std::function<void()> stopWebViews;
    // The window the hub registers with; empty: the engine's main window.
    std::function<libvint::IWindow*()> mainWindow;
    // Initialises the one-window mode manager with force (tests): the
    // container keeps it when that succeeds.
    bool forceOneWindowMode = false;
  };

  // The registry must outlive the container. Make it with make_shared: the
  // window and the link listener hold it weakly.
  CTalmirPokerManager(const tndpokerlib::CTndPokerServiceFactories& factories, SParts parts);
  ~CTalmirPokerManager() override;
  CTalmirPokerManager(const CTalmirPokerManager&) = delete;
  CTalmirPokerManager& operator=(const CTalmirPokerManager&) = delete;

  // Makes the process-wide container a CTalmirPokerManager over the
  // process-wide factory registry.
  static void Install();
  // The process-wide container when it is one (created on first use); null
  // before Install.
  static std::shared_ptr<CTalmirPokerManager> GetInstance();

  // The start-up's "initialisation of the service container" step, once:
  // keeps the client configuration ("appServices", handed to every Init),
  // creates the ContainerInit services (the HTTP pool first: the store takes
  // it), the data store (then its "databaseConfiguration"), the currency
  // formatter, the XMPP connection manager, starts the web views, inits the
  // ticket helper, registers the hub with the main window, then creates the
  // ContainerLateInit services. False when called again. Main window's
  // message thread or start-up, before the hub delivers.
  bool Initialize(const CTndVariant& clientConfiguration);
  bool IsInitialized() const { return m_initialized.load(); }
  // A copy of the client configuration every Init receives.
  CTndVariant GetAppServicesConfiguration() const;

  bool QueryService(const char* guid, tndpokerlib::ITndPokerLibService** service) override;
  bool RegisterService(const char* guid, std::shared_ptr<tndpokerlib::ITndPokerLibService> service) override;
  bool AddService(const char* guid, std::shared_ptr<tndpokerlib::ITndPokerLibService> service) {
    return RegisterService(guid, std::move(service));
  }
  void CreateServices(tndpokerlib::ETndServiceTrigger trigger, const CTndVariant& configuration) override;
  // Every service's Shutdown, latest first (one line each in the client
  // log), then lets them go; stops the web views; shuts the XMPP manager
  // down; deletes the store and the formatter. Safe to call again.
  void Shutdown() override;

  tndpokerlib::ITndPokerAppDB* GetDataStore() override;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> GetXmppConnectionManager() override;
  tndpokerlib::CTndServerMessageRegistry* GetServerMessageRegistry() override { return &m_serverMessages; }
  tndpokerlib::CTndPokerCurrencyFormatter* GetCurrencyFormatter() override;
  // Null unless the client configuration's "oneWindowMode" switched the
  // one-window mode on and its manager started at the lobby's start.
  tndpokerlib::ITndPokerAppOneWindowModeManager* GetOneWindowModeManager() override;
  // Deletes the one-window mode manager, under the delivery mutex so that no
  // message reaches it meanwhile.
  void DestroyOneWindowModeManager();
  // The one-window mode manager's maximum of active tables, else 21.
  int32_t GetMaxAppWindows() override;

  // The key's configured link: a text is the URL; a record gives
  // "url_desktop" (else "url"), "external", "title" and "deeplink". A
  // "deeplink" link (the flag, or the URL "deeplink") and every forced one
  // go to the deep-link service; "external" ones to the system browser;
  // others are posted as 210343 {"url", "title"} to the main window for the
  // in-client browser. An unconfigured text is the link itself: the system
  // browser with SetOpenUnconfiguredExternally(true), else 210343. Only http
  // and https addresses are opened or posted.
  bool OpenLink(const TTndString<char>& link, bool forceDeeplink) override;
  bool OpenConfiguredLink(const TTndString<char>& link, bool forceDeeplink) { return OpenLink(link, forceDeeplink); }
  bool OpenLinkById(const TTndString<char>& link, bool forceDeeplink) { return OpenLink(link, forceDeeplink); }
  void SetOpenUnconfiguredExternally(bool external) { m_openUnconfiguredExternally.store(external); }
  std::shared_ptr<libvint::CEventListener> GetLinkTouchListener() override;
  std::shared_ptr<libvint::CEventListener> GetLinkButtonListener() { return GetLinkTouchListener(); }
  // The listener's handler: the event target's tag "linkId", else "link".
  void OpenTouchedLink(libvint::IEvent* event);
  void OnLinkButtonTouchEnd(libvint::IEvent* event) { OpenTouchedLink(event); }
  void OnLinkTouchEnd(libvint::IEvent* event) { OpenTouchedLink(event); }

  void LogoutUser() override;
  void MarkUserActivity() override;
  int64_t GetLastUserActivityTime() override { return m_lastUserActivity.load(); }
  libvint::IEventDispatcher* GetEventDispatcher() override { return &m_events; }

  // Posts 210343 {"url", "title"} to the main window for the in-client
  // browser; false, nothing posted, for an address that is not http or https.
  bool PostInternalLink(const TTndString<char>& url, const TTndString<char>& title);

  // The hub; always 1 (the window ignores it).
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

 private:
  struct SKeptService {
    std::string guid;
    std::shared_ptr<tndpokerlib::ITndPokerLibService> service;
  };
  // Entries never change once made, so a snapshot copies pointers only.
  using TKeptService = std::shared_ptr<const SKeptService>;

  void CreateService(const tndpokerlib::STndPokerServiceFactoryEntry& factory, const CTndVariant& configuration);
  void Forget(const tndpokerlib::ITndPokerLibService* service);
  bool IsKept(const tndpokerlib::ITndPokerLibService* service) const;
  std::vector<TKeptService> Snapshot() const;
  // Whether the service is still kept, asked only once one was removed
  // after `removals` was read, so that a delivery stays linear.
  bool IsStillKept(const tndpokerlib::ITndPokerLibService* service, uint64_t removals) const;
  void HandleOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  // The games join the games manager once it announces its start.
  void OnPromotionGamesManagerStarted();
  void DeliverToServices(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void StartServices();
  void StopServices();
  // The lobby's start: the application's mode manager is made and kept only
  // when its Initialize answers true; the tiling manager's factory then
  // picks the one-window tiler, else the multi-window one.
  void CreateOneWindowModeManager();
  void CreateDataStore();
  void CreateXmppConnectionManager();
  void RegisterHub();
  void OpenInternalLink(const CTndVariant& data);
  bool RequestDeeplink(const TTndString<char>& link);
  bool OpenExternally(const TTndString<char>& url);
  bool FindConfiguredLink(const TTndString<char>& key, CTndVariant& out);
  libvint::IWindow* MainWindow();

  // The currency formatter and ticket helper hooks, empty until those
  // exist. Create runs right after the store is made (the formatter reads
  // "poker_format_amounts_data" of the configuration and the store's
  // tables); Update sees every hub message after the container's own
  // handling (the jurisdiction at 108993 and 108992, the user settings at
  // 108694); Delete runs last in the shutdown. The ticket helper takes its
  // texts at the initialisation and again at every 4108.
  void CreateCurrencyFormatter(const CTndVariant& configuration);
  void UpdateCurrencyFormatter(uint32_t id, const CTndVariant& data);
  void DeleteCurrencyFormatter();
  void InitTicketHelper();
  void UpdateTicketHelper();
  void ConfigureNotificationHelper();

  const tndpokerlib::CTndPokerServiceFactories& m_factories;
  SParts m_parts;
  std::atomic<bool> m_initialized{false};
  std::atomic<bool> m_shutDown{false};
  std::atomic<bool> m_openUnconfiguredExternally{false};
  std::atomic<int64_t> m_lastUserActivity{0};
  // The GUID map, in order of addition; see the class comment.
  mutable std::shared_mutex m_servicesLock;
  std::vector<TKeptService> m_services;
  std::atomic<uint64_t> m_removals{0};
  std::recursive_mutex m_deliveryMutex;
  // Dispatched under the delivery mutex; consumers subscribe from any thread.
  tndpokerlib::CTndServerMessageRegistry m_serverMessages;
  // Set and reset under the delivery mutex; read from any thread.
  std::atomic<tndpokerlib::CTndPokerAppOneWindowModeManager*> m_oneWindow{nullptr};
  std::unique_ptr<tndpokerlib::CTndPokerAppOneWindowModeManager> m_oneWindowOwner;
  // Guards the members below, never held while calling out.
  mutable std::mutex m_membersMutex;
  // Filled once by Initialize and only read after: every Init receives this
  // record itself, which lives as long as the container.
  CTndVariant m_appServices;
  std::shared_ptr<tndpokerlib::CTalmirDB> m_dataStore;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmppManager;
  std::shared_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_currencyFormatter;
  std::shared_ptr<libvint::CEventListener> m_linkListener;
  bool m_webViewsStarted = false;
  libvint::CEventDispatcher m_events;
};
