#include "app/common/app_message_ids.h"
#include "app/shell/talmir_poker_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/display/display_object.h"
#include "platform/system.h"
#include "tests/app/shell/shell_test_services.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/deeplink_service.h"
#include "tndpokerlib/in_app_web_browser_service.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/register_promotions_framework.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using testing::ElementsAre;
using tndpokerlib::ETndServiceTrigger;
using tndpokerlib::ITndPokerLibService;

// The data store, writing each message it is handed into the journal first.
class CRecordingStore : public tndpokerlib::CTalmirDB {
 public:
  CRecordingStore(CJournal& journal) : CTalmirDB(tndpokerlib::STndDataStoreContext{}), m_journal(journal) {}
  ~CRecordingStore() override { m_journal.Add("store deleted"); }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    m_journal.Add("store " + std::to_string(id));
    return CTalmirDB::OnMessage(sender, id, data);
  }

 private:
  CJournal& m_journal;
};

// The container on a headless engine's main window, over a factory
// registry of the test's own, with a recording store and web views.
class CTalmirPokerManagerTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_window = Manager()->GetMainWindow();
    platform::system::UseUrlOpenerForTests([this](const std::string& url) {
      m_journal.Add("browser " + url);
      return true;
    });
  }
  void TearDown() override {
    if (m_manager) m_manager->Shutdown();
    m_manager.reset();
    platform::system::UseUrlOpenerForTests({});
    nativetest::CNativeEngineTest::TearDown();
  }

  void Make(bool recordingStore = true) {
    CTalmirPokerManager::SParts parts;
    if (recordingStore) parts.createDataStore = [this] { return std::make_shared<CRecordingStore>(m_journal); };
    parts.startWebViews = [this] {
      m_journal.Add("web views started");
      return true;
    };
    parts.stopWebViews = [this] { m_journal.Add("web views stopped"); };
    parts.mainWindow = [this] { return m_window; };
    m_manager = std::make_shared<CTalmirPokerManager>(m_factories, std::move(parts));
  }
  // Registers a recording service of that name (its GUID) for the trigger.
  std::shared_ptr<CRecordingService>* Add(ETndServiceTrigger trigger, const std::string& name,
                                          std::function<bool()> onInit = {}) {
    auto& slot = m_made.emplace_back();
    auto* keep = &slot;
    EXPECT_TRUE(m_factories.Register(trigger, name, [this, name, onInit, keep] {
      *keep = std::make_shared<CRecordingService>(name, m_journal, onInit);
      return *keep;
    }));
    return keep;
  }
  bool Has(const std::string& guid) {
    ITndPokerLibService* service = nullptr;
    return m_manager->QueryService(guid.c_str(), &service) && service != nullptr;
  }

  libvint::IWindow* m_window = nullptr;
  CJournal m_journal;
  tndpokerlib::CTndPokerServiceFactories m_factories;
  std::deque<std::shared_ptr<CRecordingService>> m_made;
  std::shared_ptr<CTalmirPokerManager> m_manager;
};

TEST_F(CTalmirPokerManagerTest, CreatesTheServicesOfEachTriggerInRegistrationOrder) {
  Add(ETndServiceTrigger::ContainerInit, "init-1");
  Add(ETndServiceTrigger::ContainerInit, "init-2");
  Add(ETndServiceTrigger::ContainerLateInit, "late");
  Add(ETndServiceTrigger::AppConfigLoaded, "config-1");
  Add(ETndServiceTrigger::AppConfigLoaded, "config-2");
  Add(ETndServiceTrigger::StartupLanguageFiles, "language");
  Add(ETndServiceTrigger::LobbyStarted, "lobby");
  Make();
  for (auto& made : m_made) (void)made;
  ASSERT_TRUE(m_manager->Initialize(CTndVariant()));
  EXPECT_FALSE(m_manager->Initialize(CTndVariant())) << "once";
  EXPECT_THAT(m_journal.Lines(), ElementsAre("init init-1", "init init-2", "web views started", "init late"));
  EXPECT_NE(m_manager->GetDataStore(), nullptr);
  EXPECT_NE(m_manager->GetXmppConnectionManager(), nullptr);

  auto sender = std::make_shared<libvint::CDisplayObject>();
  struct SCase {
    const char* name;
    uint32_t id;
    bool withSender;
    std::vector<std::string> created;
  };
  const SCase cases[] = {
      {"208194 with a sender creates nothing", tndpokerlib::VRM_TNDPOKERLIB_APP_CONFIG_LOADED, true, {}},
      {"208194 without one", tndpokerlib::VRM_TNDPOKERLIB_APP_CONFIG_LOADED, false, {"init config-1", "init config-2"}},
      {"208194 again: they exist", tndpokerlib::VRM_TNDPOKERLIB_APP_CONFIG_LOADED, false, {}},
      {"208200 without a sender creates nothing", GM_TNDPOKER_STARTUP_LOAD_LANGUAGE_FILES, false, {}},
      {"208200 with one", GM_TNDPOKER_STARTUP_LOAD_LANGUAGE_FILES, true, {"init language"}},
      {"108199", tndpokerlib::VRM_TNDPOKERLIB_LOBBY_STARTED, false, {"init lobby"}},
  };
  for (const SCase& c : cases) {
    for (auto& made : m_made)
      if (made) made->m_record = false;
    m_journal.Clear();
    m_manager->OnMessage(c.withSender ? sender.get() : nullptr, c.id, CTndVariant());
    std::vector<std::string> created;
    for (const std::string& line : m_journal.Lines())
      if (line.rfind("init ", 0) == 0) created.push_back(line);
    EXPECT_EQ(created, c.created) << c.name;
  }
  for (const char* guid : {"init-1", "init-2", "late", "config-1", "config-2", "language", "lobby"}) {
    EXPECT_TRUE(Has(guid)) << guid;
  }
}

TEST_F(CTalmirPokerManagerTest, TheHubsProvidersFindTheHubWhileTheLanguageStepMakesIt) {
  tndpokerlib::STndClientServicesContext context;
  context.store = [this]() { return m_manager->GetDataStore(); };
  context.findService = [this](const char* guid) -> ITndPokerLibService* {
    ITndPokerLibService* service = nullptr;
    m_manager->QueryService(guid, &service);
    return service;
  };
  tndpokerlib::RegisterPromotionsFramework(context, m_factories);
  Make(false);
  ASSERT_TRUE(m_manager->Initialize(tndpokerlib::testing::ParseJson(R"({"promotionsService": {"promotionProviders": [
      {"id": "bingopromo", "icon": "bingo"}, {"id": "bonustime", "icon": "bonus"}]}})")));
  EXPECT_FALSE(Has(tndpokerlib::kPromotionsHelperServiceGuid));
  auto sender = std::make_shared<libvint::CDisplayObject>();
  m_manager->OnMessage(sender.get(), GM_TNDPOKER_STARTUP_LOAD_LANGUAGE_FILES, CTndVariant());
  ITndPokerLibService* service = nullptr;
  ASSERT_TRUE(m_manager->QueryService(tndpokerlib::kPromotionsHelperServiceGuid, &service));
  auto* hub = dynamic_cast<tndpokerlib::IPromotionsHelperService*>(service);
  ASSERT_NE(hub, nullptr);
  EXPECT_NE(hub->GetProvider("bingopromo", false), nullptr);
  EXPECT_NE(hub->GetProvider("bonustime", false), nullptr);
}

TEST_F(CTalmirPokerManagerTest, AServiceIsFoundInItsOwnInitAndOneThatRefusesOrThrowsLeavesNoEntry) {
  bool foundItself = false;
  Add(ETndServiceTrigger::ContainerInit, "self", [&] {
    foundItself = Has("self");
    return true;
  });
  Add(ETndServiceTrigger::ContainerInit, "refuses", [] { return false; });
  Add(ETndServiceTrigger::ContainerInit, "throws", []() -> bool { throw std::runtime_error("no section"); });
  ASSERT_TRUE(m_factories.Register(ETndServiceTrigger::ContainerInit, "factory-throws",
                                   []() -> std::shared_ptr<ITndPokerLibService> { throw std::bad_alloc(); }));
  ASSERT_TRUE(m_factories.Register(ETndServiceTrigger::ContainerInit, "makes-nothing", [] { return nullptr; }));
  Add(ETndServiceTrigger::ContainerInit, "after");
  Make();
  ASSERT_TRUE(m_manager->Initialize(CTndVariant()));
  EXPECT_TRUE(foundItself);
  EXPECT_TRUE(Has("self"));
  EXPECT_TRUE(Has("after"));
  for (const char* gone : {"refuses", "throws", "factory-throws", "makes-nothing", "unknown"}) {
    EXPECT_FALSE(Has(gone)) << gone;
  }
  ITndPokerLibService* out = reinterpret_cast<ITndPokerLibService*>(1);
  EXPECT_FALSE(m_manager->QueryService("refuses", &out));
  EXPECT_EQ(out, nullptr) << "the pointer is cleared";
  EXPECT_FALSE(m_manager->QueryService(nullptr, &out));

  // Only the kept services start.
  m_journal.Clear();
  m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  std::vector<std::string> starts;
  for (const std::string& line : m_journal.Lines())
    if (line.rfind("start ", 0) == 0) starts.push_back(line);
  EXPECT_THAT(starts, ElementsAre("start self", "start after"));
}

TEST_F(CTalmirPokerManagerTest, TheHubHandlesThenHandsToTheStoreThenToEachServiceAndShutsDownInReverse) {
  Add(ETndServiceTrigger::ContainerInit, "first");
  Add(ETndServiceTrigger::ContainerInit, "second");
  Make();
  ASSERT_TRUE(m_manager->Initialize(CTndVariant()));
  m_journal.Clear();

  m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  m_manager->OnMessage(nullptr, 4242, CTndVariant());
  m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  // The window's own messages (its focus and the like) may reach the hub
  // from its message thread meanwhile: only what the test sent is compared.
  std::vector<std::string> lines;
  for (const std::string& line : m_journal.Lines()) {
    const bool sent = line.ends_with(" 108993") || line.ends_with(" 4242") || line.ends_with(" 108992");
    if (sent || line.starts_with("start ") || line.starts_with("stop ")) lines.push_back(line);
  }
  EXPECT_THAT(lines, ElementsAre("start first", "start second", "store 108993", "first 108993", "second 108993",
                                 "store 4242", "first 4242", "second 4242", "stop first", "stop second", "store 108992",
                                 "first 108992", "second 108992"));

  m_journal.Clear();
  m_manager->Shutdown();
  EXPECT_THAT(m_journal.Lines(),
              ElementsAre("shutdown second", "shutdown first", "web views stopped", "store deleted"));
  EXPECT_FALSE(Has("first"));
  EXPECT_EQ(m_manager->GetDataStore(), nullptr);
  m_journal.Clear();
  m_manager->OnMessage(nullptr, 4242, CTndVariant());
  m_manager->Shutdown();
  EXPECT_TRUE(m_journal.Lines().empty()) << "nothing after the shutdown";
}

// 108996 goes only to the consumers registered for its tags, once each, in
// the order they registered; no service, nor the store, is handed it as a
// message of its own.
TEST_F(CTalmirPokerManagerTest, AServerMessageReachesOnlyTheConsumersOfItsTagsOnce) {
  std::vector<std::unique_ptr<tndpokerlib::CTndServerMessageRegistry::CSubscription>> routes;
  const auto consumer = [this, &routes](const char* name, const char* tag, const char* subTag) {
    return [this, &routes, name, tag, subTag] {
      routes.push_back(m_manager->GetServerMessageRegistry()->Subscribe());
      routes.back()->On(tag, subTag, [this, name](const tndpokerlib::STndRoutedServerMessage& message) {
        m_journal.Add(std::string(name) + " took " + message.tag + "/" + message.subTag);
      });
      return true;
    };
  };
  Add(ETndServiceTrigger::ContainerInit, "lobby", consumer("lobby", "notify", nullptr));
  Add(ETndServiceTrigger::ContainerInit, "history", consumer("history", "notify", "hhexport"));
  Add(ETndServiceTrigger::ContainerInit, "chat", consumer("chat", "emote", nullptr));
  Make();
  ASSERT_TRUE(m_manager->Initialize(CTndVariant()));
  m_journal.Clear();

  for (const char* body :
       {R"({"tags": ["notify", "hhexport"], "payLoad": {}})", R"({"tags": ["emote"], "payLoad": {}})",
        R"({"tags": ["getcashgames", "ok"], "payLoad": {}})", R"({"tags": ["notify", "bonus"], "payLoad": {}})"}) {
    m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                         tndpokerlib::testing::ServerMessage(body));
  }
  std::vector<std::string> lines;
  for (const std::string& line : m_journal.Lines())
    if (line.find(" took ") != std::string::npos || line.ends_with(" 108996")) lines.push_back(line);
  EXPECT_THAT(lines, ElementsAre("lobby took notify/hhexport", "history took notify/hhexport", "chat took emote/",
                                 "lobby took notify/bonus"));
  routes.clear();
}

TEST_F(CTalmirPokerManagerTest, BuildsTheCurrencyFormatterFromItsConfigurationAndReleasesItBeforeTheStore) {
  Make();
  CTndVariant configuration;
  CTndVariant euro;
  euro.SetKey("currency", "EUR {amount}");
  CTndVariant formats;
  formats.GetOrAdd("euro")->SetKey("default", euro);
  configuration.SetKey("poker_format_amounts_data", formats);
  ASSERT_TRUE(m_manager->Initialize(configuration));

  tndpokerlib::CTndPokerCurrencyFormatter* formatter = m_manager->GetCurrencyFormatter();
  ASSERT_NE(formatter, nullptr);
  EXPECT_EQ(tndpokerlib::TndGetPokerCurrencyFormatter().get(), formatter) << "the process-wide one";
  EXPECT_EQ(formatter->FormatAmount(123456, tndpokerlib::CTndPokerCurrencyFormatter::kStyleMoney, false, false),
            "EUR 1,234.56");

  m_manager->Shutdown();
  EXPECT_EQ(m_manager->GetCurrencyFormatter(), nullptr);
  EXPECT_EQ(tndpokerlib::TndGetPokerCurrencyFormatter(), nullptr);
}

TEST_F(CTalmirPokerManagerTest, TakesTheXmppBodyLimitFromItsConfiguration) {
  constexpr size_t kDefault = 4 * 1024 * 1024;
  const struct {
    const char* configuration;
    size_t limit;
  } cases[] = {
      {R"({})", kDefault},
      {R"({"xmppConfiguration": {}})", kDefault},
      {R"({"xmppConfiguration": {"maxMessageBodyBytes": 65536}})", 65536},
      {R"({"xmppConfiguration": {"maxMessageBodyBytes": "65536"}})", kDefault},
      {R"({"xmppConfiguration": {"maxMessageBodyBytes": 0}})", kDefault},
      {R"({"xmppConfiguration": {"maxMessageBodyBytes": -5}})", kDefault},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.configuration);
    Make();
    ASSERT_TRUE(m_manager->Initialize(CTndVariant(CTndObject(entry.configuration).GetEntries())));
    ASSERT_NE(m_manager->GetXmppConnectionManager(), nullptr);
    EXPECT_EQ(m_manager->GetXmppConnectionManager()->GetConnectionSettings().maxBodyBytes, entry.limit);
    m_manager->Shutdown();
    m_manager.reset();
  }
}

TEST_F(CTalmirPokerManagerTest, AServiceDroppedDuringADeliveryGetsNothingMore) {
  auto* first = Add(ETndServiceTrigger::ContainerInit, "first");
  Add(ETndServiceTrigger::ContainerInit, "second");
  Make();
  ASSERT_TRUE(m_manager->Initialize(CTndVariant()));
  // The first service's handling ends the container (as the last window's
  // close does) while the hub delivers.
  (*first)->m_onMessage = [this](uint32_t id) {
    if (id == 5151) m_manager->Shutdown();
  };
  m_journal.Clear();
  m_manager->OnMessage(nullptr, 5151, CTndVariant());
  EXPECT_THAT(m_journal.Lines(), ElementsAre("store 5151", "first 5151", "shutdown second", "shutdown first",
                                             "web views stopped", "store deleted"));
}

// One link of each form, and two that are no web addresses.
constexpr const char* kLinks = R"json({
    "cashier": "https://pay.example/deposit",
    "help": {"url": "https://help.example", "url_desktop": "https://help.example/desktop", "title": "Help"},
    "terms": {"url": "https://terms.example", "external": true},
    "promo": {"url": "https://promo.example/week", "deeplink": true},
    "mission": {"url": "deeplink"},
    "unsafe": {"url": "file:///etc/passwd", "external": true},
    "script": "javascript:alert(1)"})json";

// The container with the real store, its configuration holding every form
// of link, and recording deep-link and in-app browser services.
class CTalmirPokerManagerLinksTest : public CTalmirPokerManagerTest {
 protected:
  void SetUp() override {
    CTalmirPokerManagerTest::SetUp();
    ASSERT_TRUE(m_factories.Register(ETndServiceTrigger::ContainerInit, tndpokerlib::kTndDeeplinkServiceGuid, [this] {
      auto service = std::make_shared<CRecordingDeeplinkService>("deeplinks", m_journal);
      service->m_record = false;
      return service;
    }));
    ASSERT_TRUE(
        m_factories.Register(ETndServiceTrigger::ContainerInit, tndpokerlib::kTndInAppWebBrowserServiceGuid, [this] {
          auto service = std::make_shared<CRecordingBrowserService>("browser", m_journal);
          service->m_record = false;
          return service;
        }));
    Make(false);
    ASSERT_TRUE(m_manager->Initialize(CTndVariant()));
    void* table = nullptr;
    ASSERT_TRUE(m_manager->GetDataStore()->QueryTable(tndpokerlib::kAppConfigTableGuid, &table));
    ASSERT_TRUE(static_cast<tndpokerlib::ITndCommonDBAppConfigTable*>(table)->Update(kLinks));
  }
};

TEST_F(CTalmirPokerManagerLinksTest, OpensEachFormOfLinkWhereItBelongs) {
  struct SCase {
    const char* name;
    const char* link;
    bool force;
    bool opened;
    const char* line;
  };
  const SCase cases[] = {
      {"a text is an internal link", "cashier", false, true, "in-app https://pay.example/deposit ''"},
      {"a record, its desktop address and title", "help", false, true, "in-app https://help.example/desktop 'Help'"},
      {"external: the system browser", "terms", false, true, "browser https://terms.example"},
      {"the deeplink flag", "promo", false, true, "deeplink https://promo.example/week"},
      {"the address \"deeplink\"", "mission", false, true, "deeplink mission"},
      {"forced: the deep-link service", "https://x.example", true, true, "deeplink https://x.example"},
      {"unknown: the text is the link", "https://other.example/page", false, true,
       "in-app https://other.example/page ''"},
  };
  for (const SCase& c : cases) {
    m_journal.Clear();
    EXPECT_EQ(m_manager->OpenLink(c.link, c.force), c.opened) << c.name;
    EXPECT_TRUE(m_journal.WaitFor(c.line)) << c.name;
  }
  // Unconfigured texts go to the system browser when the container says so.
  m_manager->SetOpenUnconfiguredExternally(true);
  m_journal.Clear();
  EXPECT_TRUE(m_manager->OpenConfiguredLink("https://other.example/page", false));
  EXPECT_TRUE(m_journal.WaitFor("browser https://other.example/page"));

  // What is not an http or https address is opened nowhere.
  m_journal.Clear();
  for (const char* refused : {"unsafe", "script", "", "not a link"}) {
    EXPECT_FALSE(m_manager->OpenLinkById(refused, false)) << refused;
  }
  // An internal link posted now is the first the browser sees after them.
  ASSERT_TRUE(m_manager->OpenLink("cashier", false));
  ASSERT_TRUE(m_journal.WaitFor("in-app https://pay.example/deposit ''"));
  EXPECT_THAT(m_journal.Lines(), ElementsAre("in-app https://pay.example/deposit ''"));
}

TEST_F(CTalmirPokerManagerLinksTest, TheTouchListenerOpensTheTouchedObjectsLinkTag) {
  auto button = std::make_shared<libvint::CDisplayObject>();
  const std::shared_ptr<libvint::CEventListener> listener = m_manager->GetLinkTouchListener();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(m_manager->GetLinkButtonListener(), listener) << "one shared listener";
  button->AddEventListener(listener);

  CTndVariant tag;
  tag.SetKey("linkId", "terms");
  tag.SetKey("link", "cashier");
  button->SetTag(tag);
  button->DispatchEventWith("eventTouchEnd", false, nullptr);
  EXPECT_TRUE(m_journal.WaitFor("browser https://terms.example")) << "\"linkId\" first";

  CTndVariant linkOnly;
  linkOnly.SetKey("link", "cashier");
  button->SetTag(linkOnly);
  button->DispatchEventWith("eventTouchEnd", false, nullptr);
  EXPECT_TRUE(m_journal.WaitFor("in-app https://pay.example/deposit ''"));
}

TEST_F(CTalmirPokerManagerLinksTest, LogoutAnnouncesItselfAndActivityIsMarkedInServerTime) {
  bool announced = false;
  auto listener = libvint::CEventListener::Create(CTalmirPokerManager::kEventUserLogoutInitiated,
                                                  [&](libvint::IEvent*) { announced = true; });
  m_manager->GetEventDispatcher()->AddEventListener(listener);
  m_manager->LogoutUser();
  EXPECT_TRUE(announced);

  EXPECT_EQ(m_manager->GetLastUserActivityTime(), 0);
  m_manager->MarkUserActivity();
  EXPECT_GT(m_manager->GetLastUserActivityTime(), 0);
  EXPECT_EQ(m_manager->GetMaxAppWindows(), 21);
  EXPECT_EQ(m_manager->GetOneWindowModeManager(), nullptr);
}

TEST_F(CTalmirPokerManagerTest, QueriesFromEightThreadsNeverWaitForServicesLookingEachOtherUpInTheHub) {
  const std::vector<std::string> guids = {"alpha", "beta", "gamma", "lobby-1", "lobby-2"};
  for (const char* name : {"alpha", "beta", "gamma"}) {
    auto* made = Add(ETndServiceTrigger::ContainerInit, name);
    (void)made;
  }
  // Created inside the hub (108199); each looks every other service up in
  // its Init.
  for (const char* name : {"lobby-1", "lobby-2"}) {
    Add(ETndServiceTrigger::LobbyStarted, name, [this, guids] {
      for (const std::string& guid : guids) Has(guid);
      return true;
    });
  }
  Make();
  ASSERT_TRUE(m_manager->Initialize(CTndVariant()));
  for (auto& made : m_made) {
    if (!made) continue;
    made->m_record = false;
    made->m_onMessage = [this, guids](uint32_t) {
      for (const std::string& guid : guids) Has(guid);
    };
  }

  std::atomic<bool> stop{false};
  std::atomic<int64_t> found{0};
  std::atomic<int> running{0};
  std::vector<std::thread> readers;
  for (int thread = 0; thread < 8; ++thread) {
    readers.emplace_back([&, thread] {
      for (bool first = true; !stop.load(); first = false) {
        for (const std::string& guid : guids) {
          ITndPokerLibService* service = nullptr;
          if (m_manager->QueryService(guid.c_str(), &service)) ++found;
        }
        if (thread == 0) m_manager->MarkUserActivity();
        if (first) ++running;
      }
    });
  }
  // Every reader is querying before the hub starts.
  while (running.load() < 8) std::this_thread::yield();
  for (int round = 0; round < 300; ++round) {
    m_manager->OnMessage(nullptr, round == 100 ? tndpokerlib::VRM_TNDPOKERLIB_LOBBY_STARTED : 4000 + round,
                         CTndVariant());
  }
  m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  m_manager->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  m_manager->Shutdown();
  stop.store(true);
  for (std::thread& reader : readers) reader.join();
  EXPECT_GT(found.load(), 0);
  for (const std::string& guid : guids) EXPECT_FALSE(Has(guid)) << guid;
}

}  // namespace
