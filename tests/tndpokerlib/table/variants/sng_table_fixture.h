#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"
#include "tndpokerlib/popups/compliance/ipriority_errors_view.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"
#include "tndpokerlib/table/tournament/poker_tournament_info_popup.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup.h"
#include "tndpokerlib/table/variants/sng_poker_table_lib_base.h"

namespace tabletest {

// The library tables manager's module name for sit-and-go tables.
inline constexpr const char* kSngModule = "tndpokerplaytable";
inline constexpr const char* kSngDefinition = "app:/assets/table/sngPokerTable-Desktop.rdf.bin";

// What the sit-and-go table asked of the views it reaches through seams.
struct SSngViewLog {
  std::mutex mutex;
  std::vector<uint32_t> buyInOpens;
  std::vector<tndpokerlib::STournamentPlayAgainParams> playAgainOpens;
  int infoRefreshes = 0;
  std::vector<int32_t> priorityKinds;
  std::vector<std::string> stakeLines;

  template <class TField>
  auto Read(TField SSngViewLog::*field) {
    const std::lock_guard lock(mutex);
    return this->*field;
  }
};

// The asset set's buy-in popup, recording the queues it is opened for.
class CRecordingSngBuyInPopup : public tndpokerlib::CTndPokerSngBuyInPopup {
 public:
  explicit CRecordingSngBuyInPopup(std::shared_ptr<SSngViewLog> log) : m_log(std::move(log)) {}
  void Open(uint32_t sngId, int32_t mode) override {
    {
      const std::lock_guard lock(m_log->mutex);
      m_log->buyInOpens.push_back(sngId);
    }
    CTndPokerSngBuyInPopup::Open(sngId, mode);
  }

 private:
  std::shared_ptr<SSngViewLog> m_log;
};

// A view that is shown and hidden and binds to any object.
template <class TBase>
class CSeamView : public TBase {
 public:
  explicit CSeamView(std::shared_ptr<SSngViewLog> log) : m_log(std::move(log)) {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    return parent != nullptr;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    const bool changed = m_shown != show;
    m_shown = show;
    return changed;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }

 protected:
  std::shared_ptr<SSngViewLog> m_log;
  bool m_shown = false;
};

// The play-again popup until its own view lands: it keeps each record.
class CRecordingPlayAgainPopup : public CSeamView<tndpokerlib::ITndTournamentPlayAgainPopup> {
 public:
  using CSeamView::CSeamView;
  void Open(const tndpokerlib::STournamentPlayAgainParams& params) override {
    m_shown = true;
    const std::lock_guard lock(m_log->mutex);
    m_log->playAgainOpens.push_back(params);
  }
};

class CRecordingInfoPopup : public CSeamView<tndpokerlib::ITndPokerTournamentInfoPopup> {
 public:
  using CSeamView::CSeamView;
  void Refresh() override {
    const std::lock_guard lock(m_log->mutex);
    ++m_log->infoRefreshes;
  }
};

class CRecordingPriorityBox : public CSeamView<tndpokerlib::ITndPriorityErrorsView> {
 public:
  using CSeamView::CSeamView;
  bool SetErrorKind(int32_t kind) override {
    const std::lock_guard lock(m_log->mutex);
    m_log->priorityKinds.push_back(kind);
    return true;
  }
};

class CRecordingInfoCtrl : public CSeamView<tndpokerlib::ITndPokerTableInfoCtrl> {
 public:
  using CSeamView::CSeamView;
  void SetStakeText(const TTndString<char>& text) override {
    const std::lock_guard lock(m_log->mutex);
    m_log->stakeLines.push_back(text.c_str());
  }
  void Reset() override {}
};

// The sit-and-go table, recording what it handles and the boxes it asks
// for, on the asset set's definition whose game stage announces its
// background at once.
class CTestSngTable : public TRecordingVariantTable<tndpokerlib::CSngPokerTableLibBase> {
 public:
  using CSngPokerTableLibBase::GetWindow;
  using CSngPokerTableLibBase::PlayersWaitingScreen;
  using TRecordingVariantTable::TRecordingVariantTable;

 protected:
  // The box's text with its arguments.
  std::string BoxText(const TTndString<char>& text, int32_t, const std::vector<TTndString<char>>& arguments) override {
    std::string shown = text.c_str();
    for (const TTndString<char>& argument : arguments) shown += std::string(" | ") + argument.c_str();
    return shown;
  }
};

// The sit-and-go table test: the cash table test's data store, texts,
// tables manager and recording waiting screen, the sit-and-go queues as the
// server lists them, the asset set's sit-and-go definition with its buy-in
// popup, and recording views behind the play-again, information and
// priority-error seams. Tables open through the tables manager.
class CSngTableTest : public CCashTableTest {
 protected:
  // Queue 301: six seats, buy-in 5.00; queue 302: two seats, buy-in 1.00.
  static constexpr const char* kSngs =
      R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
          {"sngid": 301, "playing": 12, "queued": 1, "rules": {"buyIn": 500, "minimumPlayers": 6, "game": "HoldEm",
           "tournamentType": "SNG", "tournamentTags": ["sng"], "levelLength": 180, "stack": 1500, "type": "NL"}},
          {"sngid": 302, "playing": 0, "queued": 0, "rules": {"buyIn": 100, "minimumPlayers": 2, "game": "HoldEm",
           "tournamentType": "SNG", "tournamentTags": ["sng"], "levelLength": 180, "stack": 1500, "type": "NL"}}]}})";

  void SetUp() override {
    CCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path assets = std::filesystem::path(m_app.Path()) / "assets";
    std::filesystem::copy_file(AssetFile("table/sngPokerTable-Desktop.rdf.bin"),
                               assets / "table" / "sngPokerTable-Desktop.rdf.bin");
    Receive(kSngs);
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.sngBuyInPopup = [this](ITndPokerTable&) { return std::make_shared<CRecordingSngBuyInPopup>(m_log); };
    if (m_withPlayAgainPopup) {
      factories.tournamentPlayAgainPopup = [this](ITndPokerTable&) {
        return std::make_shared<CRecordingPlayAgainPopup>(m_log);
      };
    }
    factories.tournamentInfoPopup = [this](ITndPokerTable&) { return std::make_shared<CRecordingInfoPopup>(m_log); };
    factories.infoCtrl = [this](ITndPokerTable&) { return std::make_shared<CRecordingInfoCtrl>(m_log); };
    factories.priorityErrorsMsgBox = [this](ITndPokerTable&) { return std::make_shared<CRecordingPriorityBox>(m_log); };
    tndpokerlib::TndSetTableControlFactories(factories);
    Modules()->RegisterGameModule(kSngModule,
                                  [this]() -> libvint::IGameModule* { return new CTestSngTable(kSngDefinition); });
  }
  void TearDown() override {
    if (Modules() != nullptr) {
      constexpr uint32_t kDrained = 0x7ffe0003;
      m_window->PostMessage(nullptr, kDrained, CTndVariant());
      EXPECT_TRUE(PassUntilMessage(kDrained));
      Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
      Modules()->UnregisterGameModule(kSngModule);
    }
    CCashTableTest::TearDown();
  }

  // Opens a sit-and-go table as the lobby asks for it and waits until it
  // has loaded.
  std::shared_ptr<CTestSngTable> OpenSngTable(const std::string& request) {
    if (m_manager->OpenTableByKind(tndpokerlib::kTndOpenKindSng, tndpokerlib::testing::ParseJson(request)) !=
        tndpokerlib::kTndOpenLoading) {
      return nullptr;
    }
    CTndVariant parsed = tndpokerlib::testing::ParseJson(request);
    const char* key = parsed.HasKey("instance") ? "instance" : "resumeInstance";
    const TTndString<char> instance = parsed.GetOrAdd(key)->ToString();
    std::shared_ptr<CTestSngTable> table;
    if (!PassUntil([&] {
          table = std::dynamic_pointer_cast<CTestSngTable>(m_manager->GetTableByInstance(instance));
          return table && table->IsLoaded();
        })) {
      return nullptr;
    }
    return table;
  }
  void Deliver(CTestSngTable& table, const std::vector<std::pair<std::string, std::string>>& bodies) {
    QueueAndDrain(table, bodies);
  }
  void FromTable(CTestSngTable& table, const std::string& body) {
    Deliver(table, {{tndpokerlib::testing::kTableJid, body}});
  }
  void PostFromStage(CTestSngTable& table, uint32_t id, const CTndVariant& data = CTndVariant()) {
    auto* stage = dynamic_cast<libvint::CDisplayObject*>(table.GetLandscapeStage());
    ASSERT_NE(stage, nullptr);
    table.GetWindow()->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()), id,
                                   data);
    Settle(table);
  }
  // Everything posted to the table's window so far, and what that posted in
  // turn, is handled. Each table has a window of its own.
  void Settle(CTestSngTable& table) {
    for (int round = 0; round < 2; ++round) {
      const uint32_t marker = 0x7ffe1000u + static_cast<uint32_t>(++m_markers);
      const size_t before = table.Payloads(marker).size();
      table.GetWindow()->PostMessage(nullptr, marker, CTndVariant());
      ASSERT_TRUE(PassUntil([&] { return table.Payloads(marker).size() > before; }));
    }
  }
  std::string TitleOf(CTestSngTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    return table.GetTitle().c_str();
  }
  // The parameters of each "joinSNGQueues" sent so far, as JSON.
  std::vector<std::string> Joins() {
    std::vector<std::string> joins;
    for (const auto& sent : SentOf("joinSNGQueues")) joins.push_back(JsonOf(sent.params));
    return joins;
  }
  static std::string Json(const std::string& text) { return JsonOf(tndpokerlib::testing::ParseJson(text)); }
  // The "details_subscribe" commands sent on either connection.
  size_t DetailsSubscriptions() {
    return SentOf("details_subscribe").size() + SentOf("details_subscribe", true).size();
  }

  bool m_withPlayAgainPopup = true;
  std::shared_ptr<SSngViewLog> m_log = std::make_shared<SSngViewLog>();
};

}  // namespace tabletest
