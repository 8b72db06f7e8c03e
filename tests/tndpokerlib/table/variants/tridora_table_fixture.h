#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/event_listener.h"
#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/table/formats/special_format_views.h"
#include "tndpokerlib/table/formats/tridora_lottery.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace tridoratabletest {

using tndpokerlib::ITndPokerTable;
using tndpokerlib::testing::ParseJson;

inline constexpr const char* kTridoraModule = "tridoraTable";
inline constexpr const char* kTridoraDefinition = "app:/assets/table/quorvelTable-Desktop.rdf.bin";
inline constexpr uint32_t kNewHand = 109215;

// What the table asked of its lottery.
struct SLotteryLog {
  std::mutex mutex;
  std::vector<int32_t> resumes;
  int starts = 0;
  int setups = 0;

  std::vector<int32_t> Resumes() {
    const std::lock_guard lock(mutex);
    return resumes;
  }
  int Starts() {
    const std::lock_guard lock(mutex);
    return starts;
  }
};

// The special formats' lottery, recording the draws it is given.
class CRecordingLottery : public tndpokerlib::CTridoraLottery {
 public:
  CRecordingLottery(ITndPokerTable& table, std::shared_ptr<SLotteryLog> log)
      : CTridoraLottery(table), m_log(std::move(log)) {}
  bool Setup(const TTndString<char>& instanceId, tndpokerlib::CTndPokerSNGQueueRecord* queueRecord) override {
    {
      const std::lock_guard lock(m_log->mutex);
      ++m_log->setups;
    }
    return CTridoraLottery::Setup(instanceId, queueRecord);
  }
  bool SetLotteryDetails(const CTndVariant& details) override {
    {
      const std::lock_guard lock(m_log->mutex);
      ++m_log->starts;
    }
    return CTridoraLottery::SetLotteryDetails(details);
  }
  bool Resume(int32_t remainingMs) override {
    {
      const std::lock_guard lock(m_log->mutex);
      m_log->resumes.push_back(remainingMs);
    }
    return CTridoraLottery::Resume(remainingMs);
  }

 private:
  std::shared_ptr<SLotteryLog> m_log;
};

// The global theme with its "tridoraData" property only.
class CTridoraTheme : public tndpokerlib::ITndAppGlobalThemeService {
 public:
  explicit CTridoraTheme(const std::string& json) : m_data(ParseJson(json)) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool GetActiveThemeId(TTndString<char>& out) override {
    out = "test";
    return true;
  }
  bool GetThemeIdAt(uint64_t, TTndString<char>&) override { return false; }
  bool GetThemeProperty(const TTndString<char>& key, CTndVariant** out) override {
    if (key != "tridoraData") return false;
    *out = &m_data;
    return true;
  }
  bool GetThemePropertyAt(uint64_t, const TTndString<char>&, CTndVariant**) override { return false; }
  bool GetThemePropertyById(const TTndString<char>&, const TTndString<char>&, CTndVariant**) override { return false; }

 private:
  CTndVariant m_data;
};

// The table information control, keeping the stake line it is given.
class CStakeLine : public tndpokerlib::ITndPokerTableInfoCtrl {
 public:
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    return parent != nullptr;
  }
  bool IsShown() override { return true; }
  bool Show(bool) override { return false; }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }
  void SetStakeText(const TTndString<char>& text) override {
    const std::lock_guard lock(m_mutex);
    m_lines.push_back(text.c_str());
  }
  void Reset() override {}
  std::vector<std::string> Lines() {
    const std::lock_guard lock(m_mutex);
    return m_lines;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

// The jackpot table on the asset set's definition, recording the window
// messages it handles (with the handling thread), the boxes it asks for and
// the threads its tournament refresh runs on.
class CTestTridoraTable : public tndpokerlib::CTridoraTableLibBase {
 public:
  CTestTridoraTable() { SetTableDefinitionPath(kTridoraDefinition); }
  using CTridoraTableLibBase::CreateStages;
  using CTridoraTableLibBase::GetWindow;
  using CTridoraTableLibBase::OnServerMessage;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    {
      const std::lock_guard lock(m_logMutex);
      m_handled.push_back({id, data});
      m_messageThread = std::this_thread::get_id();
    }
    return CTridoraTableLibBase::OnMessage(sender, id, data);
  }
  void ShowTableMessageBox(const TTndString<char>& title, const TTndString<char>& text, int32_t buttons,
                           tndpokerlib::STableMessageBoxRequest::TResultFunction result,
                           const std::vector<TTndString<char>>& arguments, const TTndString<char>& footer,
                           int32_t timeout) override {
    {
      const std::lock_guard lock(m_logMutex);
      m_boxes.push_back(text.c_str());
    }
    CTridoraTableLibBase::ShowTableMessageBox(title, text, buttons, std::move(result), arguments, footer, timeout);
  }
  void RefreshTournamentData(libvint::IEvent* event) override {
    {
      const std::lock_guard lock(m_logMutex);
      m_refreshThreads.push_back(std::this_thread::get_id());
    }
    CTridoraTableLibBase::RefreshTournamentData(event);
  }
  std::vector<CTndVariant> Payloads(uint32_t id) {
    const std::lock_guard lock(m_logMutex);
    std::vector<CTndVariant> found;
    for (const auto& [handled, data] : m_handled) {
      if (handled == id) found.push_back(data);
    }
    return found;
  }
  std::vector<uint32_t> HandledIds() {
    const std::lock_guard lock(m_logMutex);
    std::vector<uint32_t> ids;
    for (const auto& [handled, data] : m_handled) ids.push_back(handled);
    return ids;
  }
  std::vector<std::string> Boxes() {
    const std::lock_guard lock(m_logMutex);
    return m_boxes;
  }
  std::vector<std::thread::id> RefreshThreads() {
    const std::lock_guard lock(m_logMutex);
    return m_refreshThreads;
  }
  std::thread::id MessageThread() {
    const std::lock_guard lock(m_logMutex);
    return m_messageThread;
  }
  std::shared_ptr<libvint::CEventListener> TournamentListener() const { return m_tournamentListener; }
  // As the application resumes.
  void SimulateResume() { OnAppResume(); }
  int Drains() const { return m_drains.load(); }
  bool IsLoaded() const { return m_loaded; }

 protected:
  void OnTableLoaded() override {
    CTridoraTableLibBase::OnTableLoaded();
    m_loaded = true;
  }
  void ProcessQueuedMessages() override {
    const bool applies = GetQueuedServerMessageCount() > 0;
    CTridoraTableLibBase::ProcessQueuedMessages();
    if (applies) ++m_drains;
  }

 private:
  std::mutex m_logMutex;
  std::vector<std::pair<uint32_t, CTndVariant>> m_handled;
  std::vector<std::string> m_boxes;
  std::vector<std::thread::id> m_refreshThreads;
  std::thread::id m_messageThread;
  std::atomic<int> m_drains{0};
  std::atomic<bool> m_loaded{false};
};

// The jackpot table test: the cash table test's data store, texts and
// tables manager, the jackpot queues as the server lists them, the asset
// set's jackpot definition with its pictures, the special formats' real
// views (the lottery recording its draws). Tables open through the tables
// manager as the lobby opens them.
class CJackpotTableTest : public tabletest::CCashTableTest {
 protected:
  // Queue 41: three seats, buy-in 1.00; queue 42: the flash variant at
  // 2.00; queue 43: buy-in 0.
  static constexpr const char* kJackpotSngs =
      R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
          {"sngid": 41, "playing": 0, "queued": 1, "rules": {"buyIn": 100, "minimumPlayers": 3, "game": "HoldEm",
           "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 180, "stack": 500, "type": "NL"}},
          {"sngid": 42, "playing": 0, "queued": 0, "rules": {"buyIn": 200, "minimumPlayers": 3, "game": "HoldEm",
           "tournamentType": "JPSNG", "tournamentTags": ["jackpot", "tridoraFlash"], "levelLength": 180,
           "stack": 500, "type": "NL"}},
          {"sngid": 43, "playing": 0, "queued": 0, "rules": {"buyIn": 0, "minimumPlayers": 3, "game": "HoldEm",
           "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 180, "stack": 500,
           "type": "NL"}}]}})";

  void SetUp() override {
    CCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path assets = std::filesystem::path(m_app.Path()) / "assets" / "table";
    std::filesystem::copy_file(AssetFile("table/quorvelTable-Desktop.rdf.bin"),
                               assets / "quorvelTable-Desktop.rdf.bin");
    for (const auto& entry : std::filesystem::directory_iterator(AssetFile("table"))) {
      const std::string name = entry.path().filename().string();
      if (name.find("lottery_") != std::string::npos && !std::filesystem::exists(assets / name)) {
        std::filesystem::copy_file(entry.path(), assets / name);
      }
    }
    Receive(kJackpotSngs);
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::TndRegisterSpecialFormatViews(factories);
    factories.infoCtrl = [](ITndPokerTable&) { return std::make_shared<CStakeLine>(); };
    factories.tridoraLottery = [this](ITndPokerTable& table) {
      return std::make_shared<CRecordingLottery>(table, m_lotteryLog);
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    Modules()->RegisterGameModule(kTridoraModule, []() -> libvint::IGameModule* { return new CTestTridoraTable(); });
  }
  void TearDown() override {
    if (Modules() != nullptr) {
      constexpr uint32_t kDrained = 0x7ffe0004;
      m_window->PostMessage(nullptr, kDrained, CTndVariant());
      EXPECT_TRUE(PassUntilMessage(kDrained));
      Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
      Modules()->UnregisterGameModule(kTridoraModule);
    }
    CCashTableTest::TearDown();
  }

  // Opens the jackpot table of a queue as the lobby does after its buy-in
  // popup (the popup skipped) and waits until it has loaded.
  // The first table of a queue is "sg0000<id>", the next ones get an
  // instance of their own.
  std::shared_ptr<CTestTridoraTable> OpenJackpotTable(int32_t sngId = 41) {
    const std::string id = std::to_string(sngId);
    const std::string instance =
        m_opened++ == 0 || sngId != 41 ? "sg0000" + id : "sg" + std::to_string(100000 + m_opened);
    const std::string request =
        R"({"sngId": )" + id + R"(, "instance": ")" + instance + R"(", "specific": {"skipbuyinpopup": true}})";
    if (m_manager->OpenTableByKind(tndpokerlib::kTndOpenKindJackpotSng, ParseJson(request)) !=
        tndpokerlib::kTndOpenLoading) {
      return nullptr;
    }
    std::shared_ptr<CTestTridoraTable> table;
    if (!PassUntil([&] {
          table = std::dynamic_pointer_cast<CTestTridoraTable>(m_manager->GetTableByInstance(instance.c_str()));
          return table && table->IsLoaded();
        })) {
      ADD_FAILURE() << "the table " << instance << (table ? " is still loading" : " is not open");
      return nullptr;
    }
    return table;
  }
  void Deliver(CTestTridoraTable& table, const std::string& body) {
    const int drains = table.Drains();
    {
      const std::lock_guard lock(table.GetModuleMutex());
      const CTndObject message = m_source.Classify(body, tndpokerlib::testing::kTableJid);
      ASSERT_FALSE(message.GetEntries().empty()) << body;
      table.QueueServerMessage(message);
    }
    ASSERT_TRUE(PassUntil([&] { return table.Drains() > drains && table.GetQueuedServerMessageCount() == 0; }));
  }
  void PostFromStage(CTestTridoraTable& table, uint32_t id, const CTndVariant& data = CTndVariant()) {
    auto* stage = dynamic_cast<libvint::CDisplayObject*>(table.GetLandscapeStage());
    ASSERT_NE(stage, nullptr);
    table.GetWindow()->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()), id,
                                   data);
    Settle(table);
  }
  void PostWithoutSender(CTestTridoraTable& table, uint32_t id, const CTndVariant& data = CTndVariant()) {
    table.GetWindow()->PostMessage(nullptr, id, data);
    Settle(table);
  }
  // Everything posted to the table's window so far, and what that posted in
  // turn, is handled.
  void Settle(CTestTridoraTable& table) {
    for (int round = 0; round < 2; ++round) {
      const uint32_t marker = 0x7ffe1100u + static_cast<uint32_t>(++m_markers);
      table.GetWindow()->PostMessage(nullptr, marker, CTndVariant());
      ASSERT_TRUE(PassUntil([&] { return !table.Payloads(marker).empty(); }));
    }
  }
  // The server's greeting with a draw for the table's instance.
  static std::string Hello(const std::string& instance, bool active, int running, const std::string& details) {
    return R"({"tags": ["hello", "init"], "payLoad": {"instance": ")" + instance + R"(", "tid": 4711, "refid": 880041,
              "lotteryactive": )" +
           (active ? std::string("true") : std::string("false")) + R"(, "lotteryrunning": )" + std::to_string(running) +
           R"(, "lotteryDetails": )" + details + "}}";
  }
  // The "details_subscribe" commands sent on either connection.
  size_t DetailsSubscriptions() {
    return SentOf("details_subscribe").size() + SentOf("details_subscribe", true).size();
  }
  void InstallTheme(const std::string& json) {
    m_container->RegisterService(tndpokerlib::kAppGlobalThemeServiceGuid, std::make_shared<CTridoraTheme>(json));
  }

  std::shared_ptr<SLotteryLog> m_lotteryLog = std::make_shared<SLotteryLog>();
  int m_opened = 0;
};

// A well-formed draw: seven modes, mode 4 (300 in three main prizes) won,
// a three-place prize table, the background 12 and a colour code.
inline constexpr const char* kDraw =
    R"({"modeList": [{"value": 400}, {"value": 600}, {"value": 5000}, {"value": 800},
        {"value": 30000, "mainprizeCount": 3}, {"value": 1200, "prizetype": 2}, {"value": 1000}],
        "eliminationOrder": [3, 0, 6, 1, 5, 2, 4], "firstScreenTime": 2000, "secondScreenTime": 1500,
        "thirdScreenTime": 1000, "totalIntroTime": 10000,
        "totalPrizes": {"prizes": [{"prize": {"value": 500}, "first": 1, "last": 1},
                                   {"prize": {"value": 200}, "first": 2, "last": 3}]},
        "colorCode": "FF203040;FFFFFFFF", "background": 12})";

}  // namespace tridoratabletest
