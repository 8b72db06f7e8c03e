#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "libvint/core/ijuggler.h"
#include "tests/libvint/animation/fake_clock.h"
#include "tests/tndpokerlib/table/table_module_fixture.h"
#include "tests/tndpokerlib/table/table_test_support.h"
#include "tests/tndpokerlib/table/table_view_doubles.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tabletest {

inline constexpr const char* kHandModuleName = "handTestPokerTable";

// A table variant that plays hands: the base table's own game and UI
// stages on the asset set's definition, with its views made by the
// recording doubles' factories. It answers its background's "ready" itself
// (there is no background view), records the messages it handles, the
// sounds it plays and the message boxes and popups it asks for.
class CHandTable : public CTndPokerTableBase {
 public:
  struct SBox {
    std::string text;
    int32_t buttons;
    std::vector<std::string> arguments;
    int32_t timeout;
  };

  explicit CHandTable(const std::string& definitionPath) { SetTableDefinitionPath(definitionPath); }
  using CTndPokerTableBase::CentredNotification;
  using CTndPokerTableBase::CreateCombinedPromotionsView;
  using CTndPokerTableBase::CreatePriorityErrorsMsgBox;
  using CTndPokerTableBase::HandHistoryPopup;
  using CTndPokerTableBase::HidePrizeDropWin;
  using CTndPokerTableBase::OnPromotionsRow;
  using CTndPokerTableBase::OnTimeLimitUpdate;
  using CTndPokerTableBase::PostTableMessage;
  using CTndPokerTableBase::ShowCentredNotification;
  using CTndPokerTableBase::ShowTimeLimitWarning;
  // The table core's own prize-drop win, which the recording below replaces.
  void ShowBasePrizeDropWin(int32_t tier, int64_t timeoutMs, const TTndString<char>& prize) {
    CTndPokerTableBase::ShowPrizeDropWin(tier, timeoutMs, prize);
  }

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    {
      const std::lock_guard lock(m_logMutex);
      ++m_counts[id];
      m_handled.push_back({id, data});
    }
    const int32_t result = Handle(sender, id, data);
    const std::lock_guard lock(m_logMutex);
    ++m_returned[id];
    return result;
  }
  void ShowTableMessageBox(const TTndString<char>& title, const TTndString<char>& text, int32_t buttons,
                           tndpokerlib::STableMessageBoxRequest::TResultFunction result,
                           const std::vector<TTndString<char>>& textArguments, const TTndString<char>& footer,
                           int32_t timeout) override {
    {
      const std::lock_guard lock(m_logMutex);
      m_boxes.push_back({text, buttons, {textArguments.begin(), textArguments.end()}, timeout});
    }
    CTndPokerTableBase::ShowTableMessageBox(title, text, buttons, std::move(result), textArguments, footer, timeout);
  }

  // Deliveries of the id that began, and those whose handling is over.
  int Count(uint32_t id) {
    const std::lock_guard lock(m_logMutex);
    return m_counts[id];
  }
  int Returned(uint32_t id) {
    const std::lock_guard lock(m_logMutex);
    return m_returned[id];
  }
  std::vector<CTndVariant> Payloads(uint32_t id) {
    const std::lock_guard lock(m_logMutex);
    std::vector<CTndVariant> found;
    for (const auto& [handled, data] : m_handled) {
      if (handled == id) found.push_back(data);
    }
    return found;
  }
  std::vector<std::string> Sounds() {
    const std::lock_guard lock(m_logMutex);
    return m_sounds;
  }
  std::vector<SBox> Boxes() {
    const std::lock_guard lock(m_logMutex);
    return m_boxes;
  }
  std::vector<std::string> Popups() {
    const std::lock_guard lock(m_logMutex);
    return m_popups;
  }
  // How many drains of the queue applied something, counted once applied.
  int Drains() const { return m_drains.load(); }
  bool IsLoaded() const { return m_loaded; }
  void SetResultPopup(bool present) { m_resultPopup = present; }
  // Plays a jackpot sit-and-go whose bonus-time provider accepts every offer.
  void SetJackpotWithBonusTime() { m_jackpot = true; }
  int BonusTimeChecks() const { return m_bonusTimeChecks.load(); }
  int32_t GetTableKind() const override { return m_jackpot ? 3 : CTndPokerTableBase::GetTableKind(); }
  const CPokerTableParameters& Parameters() const { return *GetTableParameters(); }
  using CTndPokerTableBase::CardsContainer;
  using CTndPokerTableBase::PlayerActionUI;
  using CTndPokerTableBase::PotViews;
  using CTndPokerTableBase::SeatViews;
  bool Reference(tndpokerlib::STndTableGameReference& out) const { return GetGameReference(out); }
  using CTndPokerTableBase::ConvertHeroSeatToSpectator;
  using CTndPokerTableBase::OnAppPause;
  using CTndPokerTableBase::OnAppResume;

 protected:
  void BuildGameStage(libvint::IStage* stage) override {
    CTndPokerTableBase::BuildGameStage(stage);
    PostTableMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
  }
  void ProcessQueuedMessages() override {
    const bool applies = GetQueuedServerMessageCount() > 0;
    CTndPokerTableBase::ProcessQueuedMessages();
    if (applies) ++m_drains;
  }
  void PresentMessageBox(const tndpokerlib::SMessageBoxRequest& request) override {
    const std::lock_guard lock(m_logMutex);
    m_popups.push_back("modal " + request.text);
  }
  void PlayTurnAlertSound() override { Sound("alert_short"); }
  void PlayActionClip(const TTndString<char>& clip) override { Sound(clip); }
  void PlayFastFoldAllInSound(bool) override { Sound("lumoraAllIn"); }
  bool ShowTournamentResultPopup(const TTndString<char>& text, const std::vector<TTndString<char>>&,
                                 tndpokerlib::STableMessageBoxRequest::TResultFunction) override {
    if (!m_resultPopup) return false;
    const std::lock_guard lock(m_logMutex);
    m_popups.push_back(text);
    return true;
  }
  bool AcceptsBonusTime(const TTndString<char>&, int32_t, const CTndVariant&) override {
    ++m_bonusTimeChecks;
    return m_jackpot;
  }
  void ShowPrizeDropWin(int32_t tier, int64_t timeoutMs, const TTndString<char>& prize) override {
    const std::lock_guard lock(m_logMutex);
    m_popups.push_back("prizedrop " + std::to_string(tier) + " " + std::to_string(timeoutMs) + " " + prize);
  }

 private:
  int32_t Handle(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED && IsLoading()) {
      const std::lock_guard lock(GetModuleMutex());
      OnTableLoaded();
      m_loaded = true;
      return 0;
    }
    return CTndPokerTableBase::OnMessage(sender, id, data);
  }
  void Sound(const std::string& name) {
    const std::lock_guard lock(m_logMutex);
    m_sounds.push_back(name);
  }

  std::mutex m_logMutex;
  std::map<uint32_t, int> m_counts;
  std::map<uint32_t, int> m_returned;
  std::vector<std::pair<uint32_t, CTndVariant>> m_handled;
  std::vector<std::string> m_sounds;
  std::vector<SBox> m_boxes;
  std::vector<std::string> m_popups;
  std::atomic<int> m_drains{0};
  std::atomic<bool> m_loaded{false};
  bool m_resultPopup = false;
  std::atomic<bool> m_jackpot{false};
  std::atomic<int> m_bonusTimeChecks{0};
};

// The table module test with a hand-playing table registered beside the
// plain one, its views recorded by the doubles.
class CTableHandTest : public CTableModuleTest {
 protected:
  void SetUp() override {
    CTableModuleTest::SetUp();
    if (HasFatalFailure()) return;
    m_previousFactories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::TndSetTableControlFactories(RecordingFactories(m_doubles));
    Modules()->RegisterGameModule(kHandModuleName,
                                  [this]() -> libvint::IGameModule* { return new CHandTable(m_definitionPath); });
  }
  void TearDown() override {
    CTableModuleTest::TearDown();
    tndpokerlib::TndSetTableControlFactories(m_previousFactories);
  }

  std::shared_ptr<CHandTable> OpenHandTable(ITndPokerTable::CPokerTableParameters parameters) {
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    if (Modules()->CreateGameModule(&id, kHandModuleName, &parameters, m_window) != 0) return nullptr;
    auto table = std::dynamic_pointer_cast<CHandTable>(Modules()->GetGameModule(id));
    if (!table || Modules()->LoadGameModule(id, {}, nullptr) != 0) return nullptr;
    if (!PassUntil([&] { return table->IsLoaded(); })) return nullptr;
    return table;
  }

  // The cash table of the scripted hands: six-max cash game 101, instance
  // "cg000001", addresses learnt from the server.
  static ITndPokerTable::CPokerTableParameters ScriptTable() {
    ITndPokerTable::CPokerTableParameters parameters;
    parameters.cashGameId = 101;
    parameters.instance = "cg000001";
    parameters.gameType = "Hold'em";
    return parameters;
  }

  // Queues the bodies (sender, body) as the router hands them over and
  // waits until the table has drained them all.
  template <class TTable>
  void QueueAndDrain(TTable& table, const std::vector<std::pair<std::string, std::string>>& bodies) {
    const int drains = table.Drains();
    {
      // The table drains on its window's message thread, under its lock:
      // holding it keeps the whole batch for one drain.
      const std::lock_guard lock(table.GetModuleMutex());
      for (const auto& [from, body] : bodies) {
        const CTndObject message = m_source.Classify(body, from);
        ASSERT_FALSE(message.GetEntries().empty()) << body;
        table.QueueServerMessage(message);
      }
    }
    ASSERT_TRUE(PassUntil([&] { return table.Drains() > drains && table.GetQueuedServerMessageCount() == 0; }));
  }
  // Queues the bodies as the router hands them over, then lets the table
  // drain them in one go and refresh.
  void Deliver(CHandTable& table, const std::vector<std::pair<std::string, std::string>>& bodies) {
    const int drains = table.Drains();
    ASSERT_NO_FATAL_FAILURE(QueueAndDrain(table, bodies));
    EXPECT_EQ(table.Drains(), drains + 1) << "one drain";
  }
  // The script's server lines (sender, body) up to and including the first
  // that holds `last`.
  static std::vector<std::pair<std::string, std::string>> ScriptBodiesThrough(const std::string& script,
                                                                              const std::string& last) {
    std::vector<std::pair<std::string, std::string>> bodies;
    for (const tndpokerlib::testing::STableScriptLine& line : tndpokerlib::testing::ReadTableScript(script)) {
      if (line.body.empty()) continue;
      bodies.emplace_back(line.from == "table" ? tndpokerlib::testing::kTableJid : tndpokerlib::testing::kHandJid,
                          line.body);
      if (line.body.find(last) != std::string::npos) break;
    }
    return bodies;
  }

  // The script's server lines before the first with the tag, in one drain.
  void DeliverScriptUntil(CHandTable& table, const std::string& script, const std::string& stopTag) {
    std::vector<std::pair<std::string, std::string>> bodies;
    for (const tndpokerlib::testing::STableScriptLine& line : tndpokerlib::testing::ReadTableScript(script)) {
      if (line.body.empty()) continue;
      if (line.body.find("\"tags\":[\"" + stopTag + "\"]") != std::string::npos) break;
      bodies.emplace_back(line.from == "table" ? tndpokerlib::testing::kTableJid : tndpokerlib::testing::kHandJid,
                          line.body);
    }
    Deliver(table, bodies);
  }

  // The commands the master (or monitor) connection sent with that action.
  std::vector<tndpokerlib::CRecordingConnection::SSent> SentOf(const std::string& action, bool monitor = false) {
    std::vector<tndpokerlib::CRecordingConnection::SSent> found;
    if (monitor && !m_monitor) return found;
    const auto all = monitor ? m_monitor->Sent() : m_master->Sent();
    for (size_t i = monitor ? 0 : m_sentBaseline; i < all.size(); ++i) {
      const auto& sent = all[i];
      CTndObject command(sent.json.c_str());
      TTndString<char> name;
      command.GetString("action", name);
      if (name == action) found.push_back(sent);
    }
    return found;
  }

  // The JSON text of any value, for comparisons.
  static std::string JsonOf(const CTndVariant& value) {
    CTndVariant record(TndVariantMap{});
    record.SetKey("v", value);
    return TndObjectToJson(CTndObject(&record.GetMap()));
  }

  // Commands sent before it are no longer looked at.
  size_t m_sentBaseline = 0;
  std::shared_ptr<SViewDoubles> m_doubles = std::make_shared<SViewDoubles>();
  tndpokerlib::STndTableControlFactories m_previousFactories;
  tndpokerlib::testing::CTableMessageSource m_source;
};

}  // namespace tabletest
