#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/igame_module.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/json_variant.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/casino/poker_cip_service.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"

namespace tndpokerlib::testing {

// A casino game module as the service sees it: it keeps the launch
// parameters it was loaded with; the test chooses whether its start or load
// fails, and whether it ends itself while it loads (a page that closes at
// once).
class CTestCasinoModule : public libvint::IGameModule {
 public:
  struct SBehaviour {
    std::atomic<bool> failStart{false};
    std::atomic<bool> failLoad{false};
    std::atomic<bool> endWhileLoading{false};
  };

  explicit CTestCasinoModule(SBehaviour* behaviour, libvint::CGameModulesManager* modules)
      : m_behaviour(behaviour), m_modules(modules) {}

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char*, void**) override { return false; }
  bool Initialize(libvint::IStage* stage, void*) override {
    m_stage = stage;
    return !m_behaviour->failStart;
  }
  bool Load(const TLoadedCallback&, void* argument) override {
    if (argument != nullptr) {
      const std::lock_guard lock(m_mutex);
      m_parameters = *static_cast<const CTndVariant*>(argument);
    }
    if (m_behaviour->endWhileLoading)
      m_modules->DestroyGameModule(TndRecord::Int64Member(Parameters(), "launchgameid"), true, true);
    return !m_behaviour->failLoad;
  }
  bool ConfirmExit() override { return true; }
  void ShowGameModuleStages(bool) override {}
  void GetStages(std::vector<libvint::IStage*>& stages) override {
    if (m_stage) stages.push_back(m_stage);
  }
  libvint::IStage* GetActiveStage() override { return m_stage; }

  CTndVariant Parameters() {
    const std::lock_guard lock(m_mutex);
    return m_parameters;
  }

 private:
  SBehaviour* m_behaviour;
  libvint::CGameModulesManager* m_modules;
  libvint::IStage* m_stage = nullptr;
  std::mutex m_mutex;
  CTndVariant m_parameters;
};

// The one-window mode manager as the service asks it: the boxes it was given.
class CFakeOneWindowManager : public ITndPokerAppOneWindowModeManager {
 public:
  int64_t GetMaxActiveTables() override { return 4; }
  int64_t GetActiveTablesCount() override { return 0; }
  int32_t GetWorkStageOrder() override { return 10; }
  bool HasOneWindowTiler() override { return false; }
  bool IsTilingActive() override { return false; }
  bool QueueFullScreenMessageBox(SMessageBoxRequest request) override {
    const std::lock_guard lock(m_mutex);
    m_boxes.push_back(std::string(request.text) + " buttons " + std::to_string(request.buttonCount) +
                      (request.resultFunction ? " with result" : ""));
    return true;
  }
  void ReservedHook() override {}
  bool AddNewActiveTable(const TTndString<char>&, int64_t, const std::shared_ptr<ITndPokerTable>&) override {
    return false;
  }
  bool RemoveActiveTable(const TTndString<char>&) override { return false; }
  void ReplaceActiveTableId(const TTndString<char>&, const TTndString<char>&) override {}
  bool IsComplianceBarShown() override { return false; }
  bool IsBoundToWindow() override { return true; }

  std::vector<std::string> Boxes() {
    const std::lock_guard lock(m_mutex);
    return m_boxes;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_boxes;
};

// The message boxes (111253) the main window receives, with whether a stage
// sent them.
class CBoxRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (id != VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX) return -1;
    {
      const std::lock_guard lock(m_mutex);
      m_boxes.push_back(std::string(sender != nullptr ? "stage: " : "no sender: ") + ToJson(data));
    }
    m_changed.notify_all();
    return -1;
  }
  std::string WaitForBox(size_t index) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, libvint_test::kGuard, [&] { return m_boxes.size() > index; });
    return m_boxes.size() > index ? m_boxes[index] : "";
  }
  size_t Count() {
    const std::lock_guard lock(m_mutex);
    return m_boxes.size();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_boxes;
};

// The service on a headless engine with the real game-modules manager (web
// games under "tndCIPWebGame", one native game "nativeroulette", and "filler"
// modules that stand for the lobby and tables), a real data store whose
// token carries the jurisdiction, the real HTTP pool and the loopback server
// answering "poker/token/getcipgamelist" under "<server>/canned".
class CCIPServiceTest : public nativetest::CNativeEngineTest {
 protected:
  static constexpr const char* kWebModule = "tndCIPWebGame";
  static constexpr const char* kListPath = "poker/token/getcipgamelist";

  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    ASSERT_TRUE(m_server.IsRunning());
    m_modules = m_boss->GetGameModulesManager();
    for (const char* name : {kWebModule, "nativeroulette"}) {
      m_modules->RegisterGameModule(name, [this] {
        auto* module = new CTestCasinoModule(&m_behaviour, m_modules);
        const std::lock_guard lock(m_createdMutex);
        m_created.push_back(module);
        return module;
      });
    }
    m_modules->RegisterGameModule("filler", [this] { return new CTestCasinoModule(&m_fillerBehaviour, m_modules); });
    m_boxes = std::make_shared<CBoxRecorder>();
    Manager()->GetMainWindow()->AddMessageCallback(m_boxes);
    m_context.store = [this] { return static_cast<ITndPokerAppDB*>(m_store.get()); };
    m_context.poster = &m_poster;
    m_context.mainWindow = [this] { return Manager()->GetMainWindow(); };
    m_context.gameModules = [this] { return m_modules; };
    m_context.serverMessages = [this] { return &m_serverMessages; };
    m_context.findService = [this](const char* guid) -> ITndPokerLibService* {
      return std::string(guid) == kHttpListenerPoolServiceGuid ? m_pool.get() : nullptr;
    };
    m_context.oneWindowModeManager = [this]() -> ITndPokerAppOneWindowModeManager* {
      return m_oneWindowOn ? &m_oneWindow : nullptr;
    };
    m_context.localizedText = [](const char* id) { return TTndString<char>(id) + " ({0})"; };
    m_context.sendCommand = [this](const char* action) {
      const std::lock_guard lock(m_commandsMutex);
      m_commands += (m_commands.empty() ? "" : " | ") + std::string(action);
      return true;
    };
  }
  void TearDown() override {
    if (m_service) m_service->Shutdown();
    m_service.reset();
    m_modules->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    m_pool->Shutdown();
    m_store.reset();
    nativetest::CNativeEngineTest::TearDown();
  }

  // A new store and service; `appConfig`'s keys go into the configuration
  // table beside "pokercapi". The answer of CIPProcess.
  bool Make(const std::string& configuration = R"({"cipService": {"webGameModuleName": "tndCIPWebGame"}})",
            const std::string& appConfig = "{}", const std::string& clientId = "zuzoredeve_desktop_3.59.2",
            const std::string& jurisdiction = "FR") {
    if (m_service) m_service->Shutdown();
    m_service.reset();
    m_store = std::make_unique<CTalmirDB>(m_harness.Context());
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(R"({"status": "ok", "xmpp": {"username": "p77", "password": "T0K3N"},
                                     "jurisdiction": ")" +
                                 jurisdiction + R"("})"));
    auto* config = FindTable<ITndCommonDBAppConfigTable>(m_store.get(), kAppConfigTableGuid);
    CTndVariant link;
    link.SetString(m_apiBase.empty() ? m_server.Url("/canned") : m_apiBase);
    config->SetValue("pokercapi", link);
    const CTndVariant values = ParseJson(appConfig);
    for (const auto& [key, value] : values.GetMap()) config->SetValue(key.c_str(), *value);
    m_service = std::make_shared<CTndPokerCIPService>(m_context, [clientId] { return TTndString<char>(clientId); });
    return m_service->Init(ParseJson(configuration));
  }
  void SetListReply(const std::string& body, int status = 200) {
    ASSERT_EQ("set\n",
              HttpCall(m_server.Url("/canned-reply/" + std::string(kListPath) + "?status=" + std::to_string(status)),
                       body, true));
  }
  // The requests the list endpoint received, once it has `count`.
  CTndVariant ListRequests(size_t count) {
    return ParseJson(
        HttpCall(m_server.Url("/canned-requests/" + std::string(kListPath) + "?count=" + std::to_string(count))));
  }
  // Made, started and given the list; false when the parse was not announced.
  bool StartWithList(const std::string& games, const std::string& appConfig = "{}") {
    EXPECT_TRUE(Make(R"({"cipService": {"webGameModuleName": "tndCIPWebGame"}})", appConfig));
    SetListReply(R"({"games": )" + games + "}");
    const size_t before = m_poster.PostsOf(VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED).size();
    m_service->Start();
    return m_poster.WaitFor([&](const std::vector<tndpokerlib::CRecordingPoster::SPost>& posts) {
      size_t seen = 0;
      for (const auto& post : posts) seen += post.id == VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED ? 1 : 0;
      return seen > before;
    });
  }
  // Waits (by passes of the main loop) until the list request is answered.
  bool WaitListAnswered() {
    return PassUntil([this] { return !m_service->IsListRequestPending(); });
  }
  std::string Ids(const std::string& category) {
    std::vector<TTndString<char>> ids;
    if (!m_service->GetGameIdsInCategory(category.c_str(), ids)) return "refused";
    std::string text;
    for (const auto& id : ids) text += (text.empty() ? "" : " ") + std::string(id);
    return text;
  }
  std::string TakeCommands() {
    const std::lock_guard lock(m_commandsMutex);
    std::string text;
    text.swap(m_commands);
    return text;
  }
  int64_t Filler(libvint::IWindow* window = nullptr) {
    int64_t id = 0;
    EXPECT_EQ(0, m_modules->CreateGameModule(&id, "filler", nullptr,
                                             window != nullptr ? window : Manager()->GetMainWindow()));
    return id;
  }
  CTestCasinoModule* LastCreated() {
    const std::lock_guard lock(m_createdMutex);
    return m_created.empty() ? nullptr : m_created.back();
  }

  CTestHttpServer m_server;
  // The API base the service is given; empty: the loopback server's canned replies.
  std::string m_apiBase;
  CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store;
  tndpokerlib::CRecordingPoster m_poster;
  CTndServerMessageRegistry m_serverMessages;
  std::shared_ptr<CHttpListenerPoolService> m_pool = std::make_shared<CHttpListenerPoolService>();
  libvint::CGameModulesManager* m_modules = nullptr;
  CTestCasinoModule::SBehaviour m_behaviour;
  CTestCasinoModule::SBehaviour m_fillerBehaviour;
  std::mutex m_createdMutex;
  std::vector<CTestCasinoModule*> m_created;
  std::shared_ptr<CBoxRecorder> m_boxes;
  CFakeOneWindowManager m_oneWindow;
  std::atomic<bool> m_oneWindowOn{false};
  std::mutex m_commandsMutex;
  std::string m_commands;
  STndTableServicesContext m_context;
  std::shared_ptr<CTndPokerCIPService> m_service;
};

}  // namespace tndpokerlib::testing
