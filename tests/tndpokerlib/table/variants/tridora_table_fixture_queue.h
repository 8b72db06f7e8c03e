#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tests/tndpokerlib/table/variants/sng_table_fixture.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/formats/itridora_lottery_waiting_screen_layout_ui.h"
#include "tndpokerlib/table/formats/special_format_views.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace tridoraqueuetest {

inline constexpr const char* kTridoraModule = "tridoraTable";
inline constexpr const char* kTridoraDefinition = "app:/assets/table/quorvelTable-Desktop.rdf.bin";

// What the jackpot table handed its lottery.
struct SLotteryLog {
  std::mutex mutex;
  std::vector<int32_t> missing;
  std::vector<std::string> instances;
  int prepares = 0;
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
    ++m_lottery->prepares;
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

// The jackpot table on the asset set's definition, recording what it
// handles and the boxes it asks for, like the sit-and-go table's test.
class CTestTridoraTable : public tndpokerlib::CTridoraTableLibBase {
 public:
  explicit CTestTridoraTable(const std::string& definitionPath) { SetTableDefinitionPath(definitionPath); }
  using CTridoraTableLibBase::GetWindow;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    {
      const std::lock_guard lock(m_logMutex);
      m_handled.push_back({id, data});
    }
    return CTridoraTableLibBase::OnMessage(sender, id, data);
  }
  void ShowTableMessageBox(const TTndString<char>& title, const TTndString<char>& text, int32_t buttons,
                           tndpokerlib::STableMessageBoxRequest::TResultFunction result,
                           const std::vector<TTndString<char>>& arguments, const TTndString<char>& footer,
                           int32_t timeout) override {
    {
      const std::lock_guard lock(m_logMutex);
      m_boxes.push_back(std::string(text.c_str()) + " (" + std::to_string(buttons) + ")");
      m_answers.push_back(result);
    }
    CTridoraTableLibBase::ShowTableMessageBox(title, text, buttons, std::move(result), arguments, footer, timeout);
  }
  std::vector<CTndVariant> Payloads(uint32_t id) {
    const std::lock_guard lock(m_logMutex);
    std::vector<CTndVariant> found;
    for (const auto& [handled, data] : m_handled) {
      if (handled == id) found.push_back(data);
    }
    return found;
  }
  std::vector<std::string> Boxes() {
    const std::lock_guard lock(m_logMutex);
    return m_boxes;
  }
  void Answer(size_t box, int32_t button) {
    tndpokerlib::STableMessageBoxRequest::TResultFunction answer;
    {
      const std::lock_guard lock(m_logMutex);
      if (box < m_answers.size()) answer = m_answers[box];
    }
    if (answer) answer(button, CTndVariant());
  }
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
  std::vector<tndpokerlib::STableMessageBoxRequest::TResultFunction> m_answers;
  std::atomic<int> m_drains{0};
  std::atomic<bool> m_loaded{false};
};

// The cash table test's data store, texts, tables manager and recording
// connection with the jackpot queues as the server lists them, the asset
// set's jackpot definition with its buy-in popup, the real waiting-queue text
// and promotion widgets, and doubles behind the lottery, the play-again
// popup and the priority-error box. Tables open through the tables manager.
class CTridoraQueueTest : public tabletest::CCashTableTest {
 protected:
  // Queue 401: three seats, Hold'em, buy-in 1.00; 402: buy-in 5.00; 403: free; 405: Omaha.
  static constexpr const char* kJackpotQueues =
      R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
          {"sngid": 401, "playing": 27, "queued": 2, "rules": {"buyIn": 100, "minimumPlayers": 3, "game": "HoldEm",
           "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 120, "stack": 500,
           "maxMultiplier": 200}},
          {"sngid": 402, "playing": 9, "queued": 0, "rules": {"buyIn": 500, "minimumPlayers": 3, "game": "HoldEm",
           "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 120, "stack": 500}},
          {"sngid": 403, "playing": 3, "queued": 0, "rules": {"buyIn": 0, "minimumPlayers": 3, "game": "HoldEm",
           "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 120, "stack": 500}},
          {"sngid": 405, "playing": 3, "queued": 1, "rules": {"buyIn": 200, "minimumPlayers": 3, "game": "Omaha",
           "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 120, "stack": 500}}]}})";

  void SetUp() override {
    tabletest::CCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path assets = std::filesystem::path(m_app.Path()) / "assets";
    std::filesystem::copy_file(AssetFile("table/quorvelTable-Desktop.rdf.bin"),
                               assets / "table" / "quorvelTable-Desktop.rdf.bin");
    for (const auto& entry : std::filesystem::directory_iterator(AssetFile("table"))) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("lottery_", 0) == 0 || name.rfind("extra_lottery_", 0) == 0) {
        std::filesystem::copy_file(entry.path(), assets / "table" / name);
      }
    }
    Receive(kJackpotQueues);
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::STndTableControlFactories real;
    tndpokerlib::TndRegisterSpecialFormatViews(real);
    tndpokerlib::TndRegisterTablePromotionWidgets(real);
    factories.tridoraWaitingScreenLayoutUI = real.tridoraWaitingScreenLayoutUI;
    factories.tridoraBoostPrizeInfoPopup = real.tridoraBoostPrizeInfoPopup;
    factories.tridora21TableProgressNudge = real.tridora21TableProgressNudge;
    factories.tridoraLottery = [this](tndpokerlib::ITndPokerTable&) {
      return std::make_shared<CLotteryDouble>(m_views, m_lottery);
    };
    factories.tournamentPlayAgainPopup = [this](tndpokerlib::ITndPokerTable&) {
      return std::make_shared<tabletest::CRecordingPlayAgainPopup>(m_views);
    };
    factories.priorityErrorsMsgBox = [this](tndpokerlib::ITndPokerTable&) {
      return std::make_shared<tabletest::CRecordingPriorityBox>(m_views);
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    Modules()->RegisterGameModule(
        kTridoraModule, [this]() -> libvint::IGameModule* { return new CTestTridoraTable(kTridoraDefinition); });
  }
  void TearDown() override {
    if (Modules() != nullptr) {
      constexpr uint32_t kDrained = 0x7ffe0004;
      m_window->PostMessage(nullptr, kDrained, CTndVariant());
      EXPECT_TRUE(PassUntilMessage(kDrained));
      Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
      Modules()->UnregisterGameModule(kTridoraModule);
    }
    tabletest::CCashTableTest::TearDown();
  }

  // Opens a jackpot table as the lobby asks for it and waits until it has loaded.
  std::shared_ptr<CTestTridoraTable> OpenJackpotTable(const std::string& request) {
    if (m_manager->OpenTableByKind(tndpokerlib::kTndOpenKindJackpotSng, tndpokerlib::testing::ParseJson(request)) !=
        tndpokerlib::kTndOpenLoading) {
      return nullptr;
    }
    CTndVariant parsed = tndpokerlib::testing::ParseJson(request);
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
  void FromTable(CTestTridoraTable& table, const std::string& body) {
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
  // Everything posted to the table's window so far, and what that posted in
  // turn, is handled.
  void Settle(CTestTridoraTable& table) {
    for (int round = 0; round < 2; ++round) {
      const uint32_t marker = 0x7ffe3000u + static_cast<uint32_t>(++m_markers);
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
  static std::string Json(const std::string& text) { return JsonOf(tndpokerlib::testing::ParseJson(text)); }
  // The waiting-queue text's status line as the stage shows it.
  std::string WaitingText(CTestTridoraTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    libvint::IStage* stage = table.GetUILayoutStage();
    if (stage == nullptr) return "(no stage)";
    auto* text = dynamic_cast<libvint::CTextField*>(stage->FindObjectByName("jpsngWaitingQueueText"));
    return text == nullptr ? "(none)" : std::string(text->GetText().c_str());
  }
  std::vector<int32_t> Missing() {
    const std::lock_guard lock(m_lottery->mutex);
    return m_lottery->missing;
  }

  std::shared_ptr<tabletest::SSngViewLog> m_views = std::make_shared<tabletest::SSngViewLog>();
  std::shared_ptr<SLotteryLog> m_lottery = std::make_shared<SLotteryLog>();
  int m_markers = 0;
};

}  // namespace tridoraqueuetest
