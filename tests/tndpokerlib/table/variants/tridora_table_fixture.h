#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/display/text_field.h"
#include "tests/support/double_session.h"
#include "tests/tndpokerlib/table/variants/recording_variant_table.h"
#include "tests/tndpokerlib/table/variants/sng_table_fixture.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/formats/itridora_lottery_waiting_screen_layout_ui.h"
#include "tndpokerlib/table/formats/special_format_views.h"
#include "tndpokerlib/table/formats/tridora_lottery.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace tridoratabletest {

using tndpokerlib::ITndPokerTable;
using tndpokerlib::testing::ParseJson;

inline constexpr const char* kTridoraModule = "tridoraTable";
inline constexpr const char* kTridoraDefinition = "app:/assets/table/quorvelTable-Desktop.rdf.bin";

// What the table asked of its lottery (the real one recording, or the double).
struct SLotteryLog {
  std::mutex mutex;
  std::vector<int32_t> resumes;
  std::vector<int32_t> missing;
  std::vector<std::string> instances;
  int starts = 0;
  int setups = 0;

  std::vector<int32_t> Resumes() {
    const std::lock_guard lock(mutex);
    return resumes;
  }
  std::vector<int32_t> Missing() {
    const std::lock_guard lock(mutex);
    return missing;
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

// The lottery in place of the draw screen: it accepts every preparation and
// keeps the counts and instance ids it is given.
class CLotteryDouble : public tabletest::CSeamView<tndpokerlib::ITridoraLottery> {
 public:
  CLotteryDouble(std::shared_ptr<tabletest::SSngViewLog> views, std::shared_ptr<SLotteryLog> log)
      : CSeamView(std::move(views)), m_lottery(std::move(log)) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Setup(const TTndString<char>& instanceId, tndpokerlib::CTndPokerSNGQueueRecord*) override {
    const std::lock_guard lock(m_lottery->mutex);
    ++m_lottery->setups;
    m_lottery->instances.push_back(instanceId.c_str());
    return true;
  }
  bool SetLotteryDetails(const CTndVariant&) override { return true; }
  bool Resume(int32_t) override { return true; }
  bool Stop() override { return true; }
  void SetInstanceId(const TTndString<char>& instanceId) override {
    const std::lock_guard lock(m_lottery->mutex);
    m_lottery->instances.push_back(instanceId.c_str());
  }
  bool IsRunning() override { return false; }
  bool IsActive() override { return true; }
  void OnAppPause() override {}
  void SetMissingPlayers(int32_t count) override {
    const std::lock_guard lock(m_lottery->mutex);
    m_lottery->missing.push_back(count);
  }
  void CentreOnStage() override {}
  void SetSoundsAudible(bool) override {}
  int32_t GetPreviousState() override { return 0; }
  int32_t GetState() override { return 0; }

 private:
  std::shared_ptr<SLotteryLog> m_lottery;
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

// The jackpot table on the asset set's definition: the variants' recording
// table (messages, boxes with their buttons, answers, drains), plus the
// thread of its messages and the threads its tournament refresh runs on.
class CTestTridoraTable : public tabletest::TRecordingVariantTable<tndpokerlib::CTridoraTableLibBase> {
 public:
  CTestTridoraTable() : TRecordingVariantTable(kTridoraDefinition) {}
  using CTridoraTableLibBase::CreateStages;
  using CTridoraTableLibBase::GetWindow;
  using CTridoraTableLibBase::OnServerMessage;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    {
      const std::lock_guard lock(m_threadMutex);
      m_messageThread = std::this_thread::get_id();
    }
    return TRecordingVariantTable::OnMessage(sender, id, data);
  }
  void RefreshTournamentData(libvint::IEvent* event) override {
    {
      const std::lock_guard lock(m_threadMutex);
      m_refreshThreads.push_back(std::this_thread::get_id());
    }
    CTridoraTableLibBase::RefreshTournamentData(event);
  }
  std::vector<std::thread::id> RefreshThreads() {
    const std::lock_guard lock(m_threadMutex);
    return m_refreshThreads;
  }
  std::thread::id MessageThread() {
    const std::lock_guard lock(m_threadMutex);
    return m_messageThread;
  }
  std::shared_ptr<libvint::CEventListener> TournamentListener() const { return m_tournamentListener; }
  // As the application resumes.
  void SimulateResume() { OnAppResume(); }

 protected:
  std::string BoxText(const TTndString<char>& text, int32_t buttons, const std::vector<TTndString<char>>&) override {
    return std::string(text.c_str()) + " (" + std::to_string(buttons) + ")";
  }
  // The jackpot table's own background control announces its picture.
  void BuildGameStage(libvint::IStage* stage) override { CTridoraTableLibBase::BuildGameStage(stage); }

 private:
  std::mutex m_threadMutex;
  std::vector<std::thread::id> m_refreshThreads;
  std::thread::id m_messageThread;
};

// The cash table test's data store, texts and tables manager, with the
// asset set's jackpot definition and its lottery pictures, the jackpot
// queues of the test as the server lists them and the table module
// registered. Tables open through the tables manager as the lobby opens
// them; the views behind the factories are each test's choice.
class CTridoraTableTestBase : public tabletest::CCashTableTest {
 protected:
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
    Receive(Queues());
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    InstallViews(factories);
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
  // The server's "getsngs" answer with the test's jackpot queues.
  virtual const char* Queues() const = 0;
  // The table's views, filled into the factories the client's start-up left.
  virtual void InstallViews(tndpokerlib::STndTableControlFactories& factories) = 0;

  // Opens a jackpot table as the lobby asks for it ({"sngId", "instance" or
  // "resumeInstance", "specific"?}) and waits until it has loaded.
  std::shared_ptr<CTestTridoraTable> OpenJackpotTable(const std::string& request) {
    CTndVariant parsed = ParseJson(request);
    if (m_manager->OpenTableByKind(tndpokerlib::kTndOpenKindJackpotSng, parsed) != tndpokerlib::kTndOpenLoading) {
      return nullptr;
    }
    const char* key = parsed.HasKey("instance") ? "instance" : "resumeInstance";
    const TTndString<char> instance = parsed.GetOrAdd(key)->ToString();
    std::shared_ptr<CTestTridoraTable> table;
    if (!PassUntil([&] {
          table = std::dynamic_pointer_cast<CTestTridoraTable>(m_manager->GetTableByInstance(instance));
          return table && table->IsLoaded();
        })) {
      ADD_FAILURE() << "the table " << instance.c_str() << (table ? " is still loading" : " is not open");
      return nullptr;
    }
    return table;
  }
  // Destroys the table's module and waits until the modules manager has let it go.
  void CloseTable(std::shared_ptr<CTestTridoraTable>& table) {
    const int64_t id = static_cast<int64_t>(table->GetTableParameters()->moduleId);
    table.reset();
    Modules()->DestroyGameModule(id, true, true);
    EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; }));
  }
  // A server message from the table's address, once the table has applied it.
  void Deliver(CTestTridoraTable& table, const std::string& body) {
    QueueAndDrain(table, {{tndpokerlib::testing::kTableJid, body}});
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
      const size_t before = table.Payloads(marker).size();
      table.GetWindow()->PostMessage(nullptr, marker, CTndVariant());
      ASSERT_TRUE(PassUntil([&] { return table.Payloads(marker).size() > before; }));
    }
  }
  // The parameters of each "joinSNGQueues" sent since the baseline, as JSON.
  std::vector<std::string> Joins() {
    std::vector<std::string> joins;
    for (const auto& sent : SentOf("joinSNGQueues")) joins.push_back(JsonOf(sent.params));
    return joins;
  }
  static std::string Json(const std::string& text) { return JsonOf(ParseJson(text)); }
  // Logs u1 in at the operator double and connects the client's XMPP
  // connections to its prosody (the monitor one too when asked), their
  // messages posted to the main window; the test shuts `m_xmpp` down.
  void ConnectToDouble(COperatorDouble& operatorDouble, bool monitor) {
    m_xmpp =
        doubletest::ConnectToDouble(operatorDouble, m_window, monitor,
                                    [this](const std::function<bool()>& condition) { return PassUntil(condition); });
  }

  std::shared_ptr<SLotteryLog> m_lotteryLog = std::make_shared<SLotteryLog>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
};

// The jackpot table with the special formats' real views (the lottery
// recording its draws) and a stake line that keeps its texts. Queue 41:
// three seats, buy-in 1.00; queue 42: the flash variant at 2.00; queue 43:
// buy-in 0.
class CJackpotTableTest : public CTridoraTableTestBase {
 protected:
  const char* Queues() const override {
    return R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
        {"sngid": 41, "playing": 0, "queued": 1, "rules": {"buyIn": 100, "minimumPlayers": 3, "game": "HoldEm",
         "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 180, "stack": 500, "type": "NL"}},
        {"sngid": 42, "playing": 0, "queued": 0, "rules": {"buyIn": 200, "minimumPlayers": 3, "game": "HoldEm",
         "tournamentType": "JPSNG", "tournamentTags": ["jackpot", "tridoraFlash"], "levelLength": 180,
         "stack": 500, "type": "NL"}},
        {"sngid": 43, "playing": 0, "queued": 0, "rules": {"buyIn": 0, "minimumPlayers": 3, "game": "HoldEm",
         "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 180, "stack": 500,
         "type": "NL"}}]}})";
  }
  void InstallViews(tndpokerlib::STndTableControlFactories& factories) override {
    tndpokerlib::TndRegisterSpecialFormatViews(factories);
    factories.infoCtrl = [](ITndPokerTable&) { return std::make_shared<CStakeLine>(); };
    factories.tridoraLottery = [log = m_lotteryLog](ITndPokerTable& table) {
      return std::make_shared<CRecordingLottery>(table, log);
    };
  }

  // Opens the table of a queue with the lobby's popup skipped. The first
  // table of a queue is "sg0000<id>", the next ones get an instance of their own.
  std::shared_ptr<CTestTridoraTable> OpenJackpotTable(int32_t sngId = 41) {
    const std::string id = std::to_string(sngId);
    const std::string instance =
        m_opened++ == 0 || sngId != 41 ? "sg0000" + id : "sg" + std::to_string(100000 + m_opened);
    return CTridoraTableTestBase::OpenJackpotTable(R"({"sngId": )" + id + R"(, "instance": ")" + instance +
                                                   R"(", "specific": {"skipbuyinpopup": true}})");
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

  int m_opened = 0;
};

// The jackpot table's registration: the real waiting-queue text and
// promotion widgets, and doubles behind the lottery, the play-again popup
// and the priority-error box. Queue 401: three seats, Hold'em, buy-in 1.00;
// 402: buy-in 5.00; 403: free; 405: Omaha.
class CTridoraQueueTest : public CTridoraTableTestBase {
 protected:
  const char* Queues() const override {
    return R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
        {"sngid": 401, "playing": 27, "queued": 2, "rules": {"buyIn": 100, "minimumPlayers": 3, "game": "HoldEm",
         "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 120, "stack": 500,
         "maxMultiplier": 200}},
        {"sngid": 402, "playing": 9, "queued": 0, "rules": {"buyIn": 500, "minimumPlayers": 3, "game": "HoldEm",
         "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 120, "stack": 500}},
        {"sngid": 403, "playing": 3, "queued": 0, "rules": {"buyIn": 0, "minimumPlayers": 3, "game": "HoldEm",
         "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 120, "stack": 500}},
        {"sngid": 405, "playing": 3, "queued": 1, "rules": {"buyIn": 200, "minimumPlayers": 3, "game": "Omaha",
         "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 120, "stack": 500}}]}})";
  }
  void InstallViews(tndpokerlib::STndTableControlFactories& factories) override {
    tndpokerlib::STndTableControlFactories real;
    tndpokerlib::TndRegisterSpecialFormatViews(real);
    tndpokerlib::TndRegisterTablePromotionWidgets(real);
    factories.tridoraWaitingScreenLayoutUI = real.tridoraWaitingScreenLayoutUI;
    factories.tridoraBoostPrizeInfoPopup = real.tridoraBoostPrizeInfoPopup;
    factories.tridora21TableProgressNudge = real.tridora21TableProgressNudge;
    factories.tridoraLottery = [views = m_views, log = m_lotteryLog](ITndPokerTable&) {
      return std::make_shared<CLotteryDouble>(views, log);
    };
    factories.tournamentPlayAgainPopup = [views = m_views](ITndPokerTable&) {
      return std::make_shared<tabletest::CRecordingPlayAgainPopup>(views);
    };
    factories.priorityErrorsMsgBox = [views = m_views](ITndPokerTable&) {
      return std::make_shared<tabletest::CRecordingPriorityBox>(views);
    };
  }

  // The waiting-queue text's status line as the stage shows it.
  std::string WaitingText(CTestTridoraTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    libvint::IStage* stage = table.GetUILayoutStage();
    if (stage == nullptr) return "(no stage)";
    auto* text = dynamic_cast<libvint::CTextField*>(stage->FindObjectByName("jpsngWaitingQueueText"));
    return text == nullptr ? "(none)" : std::string(text->GetText().c_str());
  }
  std::vector<int32_t> Missing() { return m_lotteryLog->Missing(); }

  std::shared_ptr<tabletest::SSngViewLog> m_views = std::make_shared<tabletest::SSngViewLog>();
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
