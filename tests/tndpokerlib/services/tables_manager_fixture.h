#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/core/game_modules_manager.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/services/test_table_module.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/net/xmpp_message_classifier.h"
#include "tndpokerlib/services/poker_tables_manager.h"

namespace tndpokerlib::testing {

// A headless engine whose game-modules manager makes test table modules
// under every table module name, a real data store in a home of its own,
// a juggler and a steady clock the test drives, and counting senders. The
// manager under test posts to a recording poster; its messages come through
// the real classifier from server texts.
class CTablesManagerTest : public nativetest::CNativeEngineTest {
 protected:
  static constexpr const char* kTableJid = "t12@cgctrl.poker.test";

  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    ASSERT_TRUE(m_session.Parse(ReadNetTestJson("login_reply.json")));
    m_classifier.session = &m_session;
    m_classifier.poster = &m_classified;
    m_store = std::make_unique<CTalmirDB>(m_harness.Context());
    libvint::CGameModulesManager* modules = m_boss->GetGameModulesManager();
    for (const char* name : {"tndpokerplaytable", "tndpokerrailtable", "tridoraTable", "replayerTable",
                             "cashGamesTable", "lumora20CashGamesTable", "sngPokerTable", "mttPokerTable"}) {
      modules->RegisterGameModule(name, [this, name] {
        auto* module = new CTestTableModule(&m_behaviour);
        std::lock_guard<std::mutex> lock(m_modulesMutex);
        m_created.push_back({module, name});
        return module;
      });
    }
    m_context.store = [this] { return static_cast<ITndPokerAppDB*>(m_store.get()); };
    m_context.poster = &m_poster;
    m_context.serverMessages = [this] { return &m_serverMessages; };
    m_context.juggler = [this] { return &m_juggler; };
    m_context.mainWindow = [this] { return Manager()->GetMainWindow(); };
    m_context.gameModules = [this] { return m_boss->GetGameModulesManager(); };
    m_context.steadyNs = [this] { return m_steadyNs.load(); };
    m_context.findService = [this](const char* guid) -> ITndPokerLibService* {
      const auto found = m_services.find(guid);
      return found == m_services.end() ? nullptr : found->second;
    };
    m_context.oneWindowModeManager = [this] { return m_oneWindow; };
    m_context.evaluateFilters = [this](const CTndVariant& filters, bool all) {
      return m_evaluate ? m_evaluate(filters, all) : 1;
    };
    m_context.localizedText = [](const char* id) { return TTndString<char>("text of ") + id; };
    m_context.sendCommand = [this](const char* action) {
      std::lock_guard<std::mutex> lock(m_commandsMutex);
      m_commands.push_back(action);
      return true;
    };
    m_context.sendImBack = [this](uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& jid) {
      std::lock_guard<std::mutex> lock(m_commandsMutex);
      m_commands.push_back("imback " + std::to_string(tableId) + " " + std::string(instance) + " " + std::string(jid));
      return true;
    };
    m_context.isMasterLoggedIn = [this] { return m_masterLoggedIn.load(); };
    m_context.tournamentDetails = [this](uint64_t id, bool subscribe) {
      std::lock_guard<std::mutex> lock(m_commandsMutex);
      m_commands.push_back((subscribe ? "details+" : "details-") + std::to_string(id));
    };
  }
  void TearDown() override {
    if (m_manager) m_manager->Shutdown();
    m_boss->GetGameModulesManager()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    m_manager.reset();
    m_store.reset();
    nativetest::CNativeEngineTest::TearDown();
  }

  virtual std::shared_ptr<CTndPokerTablesManager> MakeManager() {
    return std::make_shared<CTndPokerTablesManager>(m_context);
  }
  CTndPokerTablesManager& Start(const std::string& configuration = "{}") {
    m_manager = MakeManager();
    EXPECT_TRUE(m_manager->Init(ParseJson(configuration)));
    m_manager->Start();
    return *m_manager;
  }

  // A server text through the classifier, then to the services registered
  // for it, as the container hands 108996 on.
  void Receive(const std::string& body, const std::string& from = kTableJid) {
    m_classified.Clear();
    ASSERT_TRUE(TndClassifyXmppMessage(body, from, m_classifier)) << body;
    for (const auto& post : m_classified.Posts()) m_serverMessages.Dispatch(post.data);
  }

  // The test module of an instance, loading or open; null when none.
  CTestTableModule* Module(const std::string& instance) {
    std::lock_guard<std::mutex> lock(m_modulesMutex);
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
      if (it->module->GetTableParameters() && std::string(it->module->GetInstanceId()) == instance) return it->module;
    return nullptr;
  }
  std::string ModuleName(const std::string& instance) {
    std::lock_guard<std::mutex> lock(m_modulesMutex);
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
      if (it->module->GetTableParameters() && std::string(it->module->GetInstanceId()) == instance) return it->name;
    return "";
  }
  // Makes the module of the instance report ready; false when there is none.
  bool Ready(const std::string& instance) {
    CTestTableModule* module = Module(instance);
    if (module == nullptr) return false;
    module->Ready();
    return true;
  }
  int32_t Open(int32_t kind, const std::string& request) {
    return m_manager->OpenTableByKind(kind, ParseJson(request));
  }
  // Opens and readies; the instance id the table got.
  std::string OpenReady(int32_t kind, const std::string& request) {
    const size_t before = CreatedCount();
    EXPECT_EQ(kTndOpenLoading, Open(kind, request)) << request;
    if (CreatedCount() == before) return "";
    CTestTableModule* module;
    {
      std::lock_guard<std::mutex> lock(m_modulesMutex);
      module = m_created.back().module;
    }
    module->Ready();
    return std::string(module->GetInstanceId());
  }
  size_t CreatedCount() {
    std::lock_guard<std::mutex> lock(m_modulesMutex);
    return m_created.size();
  }
  void Close(const std::string& instance) {
    CTestTableModule* module = Module(instance);
    ASSERT_NE(module, nullptr) << instance;
    m_boss->GetGameModulesManager()->DestroyGameModule(static_cast<int64_t>(module->GetTableParameters()->moduleId),
                                                       true, true);
  }

  // Commands sent since the last call, joined by " | ".
  std::string TakeCommands() {
    std::lock_guard<std::mutex> lock(m_commandsMutex);
    std::string text;
    for (const std::string& command : m_commands) text += (text.empty() ? "" : " | ") + command;
    m_commands.clear();
    return text;
  }
  // Posts of the ids since the last call, as "id" or "id{json}" / "id:text".
  std::string TakePosts(const std::vector<uint32_t>& ids) {
    std::string text;
    const auto posts = m_poster.Posted();
    for (size_t i = m_seenPosts; i < posts.size(); ++i) {
      if (std::find(ids.begin(), ids.end(), posts[i].id) == ids.end()) continue;
      text += (text.empty() ? "" : " ") + std::to_string(posts[i].id);
      if (posts[i].data.GetType() == CTndVariant::TYPE_MAP)
        text += ToJson(posts[i].data);
      else if (posts[i].data.GetType() != CTndVariant::TYPE_EMPTY)
        text += ":" + std::string(posts[i].data.ToString());
    }
    m_seenPosts = posts.size();
    return text;
  }
  void Advance(int64_t ms) {
    for (; ms > 0; ms -= 100) m_juggler.AdvanceTime(std::min<int64_t>(100, ms));
  }

  struct SCreated {
    CTestTableModule* module;
    std::string name;
  };

  CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store;
  CTndPokerTokenData m_session;
  tndpokerlib::CRecordingPoster m_classified;
  STndXmppClassifierContext m_classifier;
  CRecordingPoster m_poster;
  libvint::CJuggler m_juggler;
  std::atomic<int64_t> m_steadyNs{1'000'000'000};
  CTestTableModule::SBehaviour m_behaviour;
  std::mutex m_modulesMutex;
  std::vector<SCreated> m_created;
  std::map<std::string, ITndPokerLibService*> m_services;
  ITndPokerAppOneWindowModeManager* m_oneWindow = nullptr;
  TndLobbyFiltersEvaluator m_evaluate;
  std::atomic<bool> m_masterLoggedIn{true};
  std::mutex m_commandsMutex;
  std::vector<std::string> m_commands;
  size_t m_seenPosts = 0;
  CTndServerMessageRegistry m_serverMessages;
  STndTableServicesContext m_context;
  std::shared_ptr<CTndPokerTablesManager> m_manager;
};

}  // namespace tndpokerlib::testing
