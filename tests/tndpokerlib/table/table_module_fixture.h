#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/path_resolver.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "platform/folders.h"
#include "tests/support/temp_dir.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tabletest {

using tndpokerlib::CTndPokerTableBase;
using tndpokerlib::ITndPokerTable;

inline constexpr const char* kModuleName = "testPokerTable";
// The background control's "ready" announcement that a variant answers with
// OnTableLoaded.

// A table variant of the tests: the base table on a definition file of the
// test's choosing, whose game stage announces its background at once, and
// which records its loading steps and the server messages it applies.
class CTestTable : public CTndPokerTableBase {
 public:
  explicit CTestTable(const std::string& definitionPath) { SetTableDefinitionPath(definitionPath); }

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    Record(id);
    if (id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED && IsLoading()) {
      const std::lock_guard lock(GetModuleMutex());
      OnTableLoaded();
      return 0;
    }
    return CTndPokerTableBase::OnMessage(sender, id, data);
  }

  std::vector<std::string> Steps() {
    const std::lock_guard lock(m_logMutex);
    return m_steps;
  }
  std::vector<std::string> Applied() {
    const std::lock_guard lock(m_logMutex);
    return m_applied;
  }
  // How many drains of the queue applied something.
  int32_t Drains() {
    const std::lock_guard lock(m_logMutex);
    return m_drains;
  }
  // OnTableLoaded has run to its end.
  bool IsLoaded() const { return m_loaded; }
  void MarkLeft() { SetLeft(true); }
  void SetBarFraction(float fraction) { m_barFraction = fraction; }
  libvint::SRect Viewport(const libvint::SRect& window) {
    libvint::SRect out;
    ComputeStageViewport(window, out);
    return out;
  }
  bool LoadViewport(const CTndVariant& definition) { return LoadDesignedViewport(definition); }
  SDesignedViewport Designed() const { return GetTableDesignedViewport(kOrientationLandscape); }
  void PostToSelf(uint32_t id, const CTndVariant& data = CTndVariant()) { PostTableMessage(id, data); }
  void OnApplying(std::function<void()> hook) { m_onApplying = std::move(hook); }
  // Runs as the load begins, before the table posts its first loading step.
  void OnLoadBegins(std::function<void()> hook) { m_onLoadBegins = std::move(hook); }

 protected:
  void BuildGameStage(libvint::IStage*) override {
    PostTableMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
  }
  void OnTableLoaded() override {
    CTndPokerTableBase::OnTableLoaded();
    Record("loaded");
    m_loaded = true;
  }
  bool GetWindowParameters() override {
    if (m_onLoadBegins) m_onLoadBegins();
    Record("preloader");
    return CTndPokerTableBase::GetWindowParameters();
  }
  void ProcessQueuedMessages() override {
    const size_t before = Applied().size();
    CTndPokerTableBase::ProcessQueuedMessages();
    const std::lock_guard lock(m_logMutex);
    if (m_applied.size() > before) ++m_drains;
  }
  void UpdateGameState(const CTndObject& message) override {
    TTndString<char> name;
    message.GetString("name", name);
    {
      const std::lock_guard lock(m_logMutex);
      m_applied.push_back(IsLoading() ? "while loading" : name);
    }
    if (m_onApplying) m_onApplying();
  }
  float GetJurisdictionBarFraction(int32_t) override { return m_barFraction; }
  void SendFold(int32_t hPos, int32_t vPos) override {
    const std::lock_guard lock(m_logMutex);
    m_applied.push_back("fold " + std::to_string(hPos) + "," + std::to_string(vPos));
  }

 private:
  void Record(uint32_t id) {
    static constexpr uint32_t kSteps[] = {
        tndpokerlib::VRM_TNDPOKERLIB_TABLE_RESIZED, tndpokerlib::VRM_TNDPOKERLIB_TABLE_READY_TO_LOAD,
        tndpokerlib::VRM_TNDPOKERLIB_TABLE_LOAD_ASSETS, tndpokerlib::VRM_TNDPOKERLIB_TABLE_CREATE_STAGES,
        tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED};
    for (uint32_t step : kSteps) {
      if (id == step) Record(std::to_string(id));
    }
  }
  void Record(const std::string& step) {
    const std::lock_guard lock(m_logMutex);
    m_steps.push_back(step);
  }

  std::mutex m_logMutex;
  std::vector<std::string> m_steps;
  std::vector<std::string> m_applied;
  int32_t m_drains = 0;
  std::atomic<bool> m_loaded{false};
  float m_barFraction = 0.0f;
  std::function<void()> m_onApplying;
  std::function<void()> m_onLoadBegins;
};

// The engine on the headless window system, the asset set's table files in
// a working folder of the test's own ("app:"), the table module registered
// with the game modules manager, and an XMPP connection manager whose
// master connection records what the tables send.
class CTableModuleTest : public mediatest::CMediaEngineTest {
 protected:
  void SetUp() override {
    mediatest::CMediaEngineTest::SetUp();
    m_previousDirectory = std::filesystem::current_path();
    for (const char* file :
         {"tablePreloader-Desktop.rdf.bin", "tableBase-Desktop.rdf.bin", "table_felt.png", "table_seat.png",
          "seat_sitout.png", "seat_disconnected.png", "seat_dealer.png", "seat_equity.png", "seat_reveal_hint.png",
          "table_chat_button.png", "table_chat_button_muted.png", "action_fold.png", "action_passive.png",
          "action_aggressive.png", "action_small.png", "action_panel.png", "action_check.png"}) {
      const std::filesystem::path target = std::filesystem::path(m_app.Path()) / "assets" / "table" / file;
      std::filesystem::create_directories(target.parent_path());
      std::filesystem::copy_file(AssetFile(std::string("table/") + file), target);
    }
    std::filesystem::current_path(m_app.Path());
    CTndPathResolver::GetInstance()->ResetForTests();

    m_session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(m_session->Parse(tndpokerlib::ReadNetTestJson("login_reply.json")));
    m_connections = std::make_shared<tndpokerlib::CXmppConnectionManager>(
        m_poster, m_session,
        [this](const tndpokerlib::SXmppConnectionSettings& settings, std::shared_ptr<tndpokerlib::ITndNetMessagePoster>,
               tndpokerlib::TndXmppMessageHandler) {
          auto connection = std::make_shared<tndpokerlib::CRecordingConnection>();
          if (settings.master) {
            m_master = connection;
          } else {
            m_monitor = connection;
          }
          return connection;
        });
    ASSERT_TRUE(m_connections->Connect());
    ASSERT_TRUE(m_master);
    tndpokerlib::TndSetXmppConnectionManager(m_connections);

    Modules()->RegisterGameModule(kModuleName,
                                  [this]() -> libvint::IGameModule* { return new CTestTable(m_definitionPath); });
    // The tables share the main window, which the modules manager closes
    // once a closing table leaves it empty: a stage of the test's keeps it,
    // as the lobby's keep the program's.
    m_window->CreateStage()->SetInUse(true);
  }
  void TearDown() override {
    // A table may still be closing itself on the window's message thread: a
    // message posted now is delivered only once that delivery has ended.
    constexpr uint32_t kDrained = 0x7ffe0001;
    m_window->PostMessage(nullptr, kDrained, CTndVariant());
    EXPECT_TRUE(PassUntilMessage(kDrained));
    if (Modules() != nullptr) {
      Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
      Modules()->UnregisterGameModule(kModuleName);
    }
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    std::filesystem::current_path(m_previousDirectory);
    CTndPathResolver::GetInstance()->ResetForTests();
    mediatest::CMediaEngineTest::TearDown();
  }

  libvint::CGameModulesManager* Modules() { return m_boss->GetGameModulesManager(); }

  // Creates and loads a table with the parameters; null when it failed to
  // start. `id` receives the module id.
  // `beforeLoad` sees the table before its load starts on the message thread.
  std::shared_ptr<CTestTable> Open(ITndPokerTable::CPokerTableParameters parameters, int64_t* idOut = nullptr,
                                   const std::function<void(CTestTable&)>& beforeLoad = {}) {
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    if (Modules()->CreateGameModule(&id, kModuleName, &parameters, m_window) != 0) return nullptr;
    auto table = std::dynamic_pointer_cast<CTestTable>(Modules()->GetGameModule(id));
    if (!table) return nullptr;
    if (beforeLoad) beforeLoad(*table);
    if (Modules()->LoadGameModule(id, {}, nullptr) != 0) return nullptr;
    if (idOut != nullptr) *idOut = id;
    return table;
  }
  // Opens a table and waits until it has loaded.
  std::shared_ptr<CTestTable> OpenLoaded(const ITndPokerTable::CPokerTableParameters& parameters,
                                         int64_t* idOut = nullptr) {
    std::shared_ptr<CTestTable> table = Open(parameters, idOut);
    if (!table) return nullptr;
    if (!PassUntil([&] { return table->IsLoaded(); })) return nullptr;
    return table;
  }

  // The actions the master connection sent, in order.
  std::vector<std::string> Actions() {
    std::vector<std::string> actions;
    for (const auto& sent : m_master->Sent()) {
      CTndObject command(sent.json.c_str());
      TTndString<char> action;
      command.GetString("action", action);
      actions.push_back(action);
    }
    return actions;
  }
  CTndVariant ParamsOf(const std::string& action) {
    for (const auto& sent : m_master->Sent()) {
      CTndObject command(sent.json.c_str());
      TTndString<char> name;
      command.GetString("action", name);
      if (name == action) return sent.params;
    }
    return CTndVariant();
  }

  // The asset set's table definition with the edit made, written compiled
  // as the asset compiler writes it (a header, the count, then each key with
  // its value) under `relative`; the tables opened next use it.
  void UseEditedDefinition(const std::string& relative, const std::function<void(CTndVariant&)>& edit) {
    CTndObject loaded;
    tnddefparser::CTndDefinitionParser2 parser(TTndString<char>("app:/assets/table/tableBase-Desktop.rdf.bin"));
    ASSERT_TRUE(parser.LoadBinary(loaded));
    CTndVariant definition(loaded.GetEntries());
    edit(definition);
    std::vector<uint8_t> bytes = {0x02, 0x01};
    const auto append = [&bytes](uint32_t value) {
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    append(static_cast<uint32_t>(definition.GetMap().size()));
    for (const auto& [key, value] : definition.GetMap()) {
      append(static_cast<uint32_t>(key.size()));
      bytes.insert(bytes.end(), key.begin(), key.end());
      value->WriteBinary(bytes);
    }
    m_definitionPath = m_app.WriteFile(relative, std::string(bytes.begin(), bytes.end()));
  }

  static ITndPokerTable::CPokerTableParameters CashTable() {
    ITndPokerTable::CPokerTableParameters parameters;
    parameters.cashGameId = 31;
    parameters.tableId = 4711;
    parameters.instance = "cg000101";
    parameters.tableJid = "table-4711@tables.test";
    parameters.handJid = "hand-4711@tables.test";
    parameters.gameType = "Hold'em";
    return parameters;
  }

  CTempDir m_app;
  std::filesystem::path m_previousDirectory;
  std::string m_definitionPath = "app:/assets/table/tableBase-Desktop.rdf.bin";
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CTndPokerTokenData> m_session;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_connections;
  std::shared_ptr<tndpokerlib::CRecordingConnection> m_master;
  std::shared_ptr<tndpokerlib::CRecordingConnection> m_monitor;
};

}  // namespace tabletest
