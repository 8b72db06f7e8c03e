#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "libvint/core/ijuggler.h"
#include "libvint/display/display_object.h"
#include "platform/clock.h"
#include "tests/libvint/animation/fake_clock.h"
#include "tests/tndpokerlib/table/table_module_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tabletest {
namespace {

using tndpokerlib::CTndFullScreenMsgBox;
using tndpokerlib::STableMessageBoxRequest;

// The real full-screen box on the table's object, recording what it shows.
class CRecordingMsgBox : public CTndFullScreenMsgBox {
 public:
  bool ShowMessage(const TTndString<char>& text, int32_t buttonCount, const TTndString<char>& footer,
                   TCallback callback, const CTndVariant* userData = nullptr) override {
    {
      const std::lock_guard lock(m_mutex);
      m_shown.push_back(text);
      m_buttons.push_back(buttonCount);
      m_footers.push_back(footer);
    }
    return CTndFullScreenMsgBox::ShowMessage(text, buttonCount, footer, std::move(callback), userData);
  }
  std::vector<std::string> Shown() {
    const std::lock_guard lock(m_mutex);
    return m_shown;
  }
  std::vector<int32_t> Buttons() {
    const std::lock_guard lock(m_mutex);
    return m_buttons;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_shown;
  std::vector<int32_t> m_buttons;
  std::vector<std::string> m_footers;
};

// The tables manager as a table reaches it: renames answered as the test
// says, everything else neutral.
class CRenamingTablesManager : public tndpokerlib::ITndPokerTablesManager {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return 1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  uint64_t GetMaxTablesCount() override { return 21; }
  int64_t GetOpenedTablesCount(bool, bool) override { return 0; }
  int64_t GetOpenedTablesCountByType(int32_t) override { return 0; }
  int64_t GetPendingTablesCount() override { return 0; }
  int64_t GetLoadingTablesCount() override { return 0; }
  TTndString<char> GenerateInstanceId() override { return "1000"; }
  bool CheckSpecificTablesLimit(int32_t) override { return true; }
  int32_t GetSpecificTablesLimit() override { return -1; }
  int32_t OpenTableByKind(int32_t, const CTndVariant&) override { return -1; }
  std::shared_ptr<ITndPokerTable> GetTableByTableId(uint64_t) override { return nullptr; }
  std::shared_ptr<ITndPokerTable> GetTableByInstance(const TTndString<char>&) override { return nullptr; }
  tndpokerlib::CPokerTablesPriorityQueue* GetTablesPriorityQueue() override { return nullptr; }
  bool IsAnyTableBusy() override { return false; }
  bool ReplaceTableInstance(const TTndString<char>& oldId, const TTndString<char>& newId) override {
    const std::lock_guard lock(m_mutex);
    m_renames.push_back(oldId + " -> " + newId);
    return m_accept;
  }
  void RefreshServerTables() override {}
  bool SubscribeCashGamesTopScoresUpdate(const TTndString<char>&) override { return true; }
  bool UnsubscribeCashGamesTopScoresUpdate(const TTndString<char>&) override { return true; }
  bool GetTopStackList(uint32_t, std::vector<int64_t>&) override { return false; }
  void StoreCashGameInitialBuyIn(const TTndString<char>&, int64_t) override {}
  int64_t GetCashGameInitialBuyIn(const TTndString<char>&) override { return 0; }

  std::vector<std::string> Renames() {
    const std::lock_guard lock(m_mutex);
    return m_renames;
  }
  std::atomic<bool> m_accept{true};

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_renames;
};

class PokerTableLeavingTest : public CTableModuleTest {
 protected:
  void SetUp() override {
    CTableModuleTest::SetUp();
    tndpokerlib::STndTableControlFactories factories;
    factories.fullScreenMsgBox = [this] {
      auto box = std::make_shared<CRecordingMsgBox>();
      m_box = box;
      return box;
    };
    tndpokerlib::TndSetTableControlFactories(factories);
    ASSERT_TRUE(
        tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTablesManagerGuid, m_tablesManager));
  }
  void TearDown() override {
    tndpokerlib::TndSetTableControlFactories({});
    CTableModuleTest::TearDown();
  }

  std::shared_ptr<CRecordingMsgBox> Box() { return m_box.lock(); }
  // The box lives on the table's thread: read it under the table's lock.
  bool BoxShown(CTestTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    return Box() && Box()->IsShown();
  }
  // Presses a button of the shown box as the user does.
  void Press(CTestTable& table, int32_t button) {
    libvint::IStage* modal = table.GetModalStage();
    ASSERT_NE(modal, nullptr);
    auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(
        modal->FindObjectByNameShared("tableMsgBoxButton" + std::to_string(button)));
    ASSERT_TRUE(object);
    object->PostMessage(514, CTndVariant());
  }
  bool Closed(int64_t id) {
    return PassUntil([&] { return !Modules()->GetGameModule(id); });
  }
  size_t CountOf(const std::string& action) {
    const std::vector<std::string> actions = Actions();
    return static_cast<size_t>(std::count(actions.begin(), actions.end(), action));
  }

  std::weak_ptr<CRecordingMsgBox> m_box;
  std::shared_ptr<CRenamingTablesManager> m_tablesManager = std::make_shared<CRenamingTablesManager>();
};

TEST_F(PokerTableLeavingTest, LeavingAsksWhereTheServerMustKnowAndSendsWhatTheTableIs) {
  struct SCase {
    const char* name;
    ITndPokerTable::CPokerTableParameters parameters;
    // The question the exit button asks; empty when it closes at once.
    std::string question;
    std::string action;
    bool staysOpen;
  };
  ITndPokerTable::CPokerTableParameters rail = CashTable();
  rail.rail = true;
  ITndPokerTable::CPokerTableParameters tournament = CashTable();
  tournament.cashGameId = 0;
  tournament.mttTournamentId = 345;
  ITndPokerTable::CPokerTableParameters queue;
  queue.queueSngId = 77;
  queue.instance = "sg000042";
  const SCase cases[] = {
      {"rail table", rail, "", "unrail", false},
      {"seated at a cash table", CashTable(), "table.dialogs.leaveConfirmation", "leave", false},
      {"seated in a tournament", tournament, "table.dialogs.tournamentLeaveConfirmation", "leave", false},
      {"a sit-and-go queue without a table", queue, "", "joinSNGQueues", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t id = 0;
    std::shared_ptr<CTestTable> table = OpenLoaded(c.parameters, &id);
    ASSERT_TRUE(table);
    const size_t before = CountOf(c.action);
    table->PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST);
    if (!c.question.empty()) {
      ASSERT_TRUE(PassUntil([&] { return Box() && !Box()->Shown().empty(); }));
      EXPECT_EQ(Box()->Shown().back(), c.question);
      EXPECT_EQ(Box()->Buttons().back(), 2);
      EXPECT_EQ(CountOf(c.action), before) << "nothing is sent before the answer";
      Press(*table, 0);
    }
    if (c.staysOpen) {
      ASSERT_TRUE(PassUntil([&] { return Box() && !Box()->Shown().empty(); }));
      EXPECT_EQ(Box()->Shown().back(), "table.leavingQueue");
      EXPECT_EQ(CountOf(c.action), before + 1);
      EXPECT_EQ(ParamsOf("joinSNGQueues").GetOrAdd("sngids")->Count(), 0u);
      EXPECT_FALSE(table->IsClosing()) << "the table stays open with its notice";
      EXPECT_TRUE(table->HasLeft());
    } else {
      ASSERT_TRUE(Closed(id));
      EXPECT_EQ(CountOf(c.action), before + 1);
    }
    Modules()->DestroyGameModule(id, true, false);
  }
}

// The modules manager closes a window once its stages are gone; a table
// someone still holds (a test, a listener) must not keep its window open.
TEST_F(PokerTableLeavingTest, AClosedTableTakesItsStagesOffItsWindowWhileStillHeld) {
  ITndPokerTable::CPokerTableParameters rail = CashTable();
  rail.rail = true;
  int64_t id = 0;
  std::shared_ptr<CTestTable> table = OpenLoaded(rail, &id);
  ASSERT_TRUE(table);
  const std::vector<libvint::IStage*> own = {table->GetUILayoutStage(), table->GetModalStage(),
                                             table->GetPortraitStage()};
  const auto onWindow = [&](libvint::IStage* stage) {
    for (uint32_t i = 0; i < m_window->GetStagesCount(); ++i) {
      if (m_window->GetStageAt(i) == stage) return true;
    }
    return false;
  };
  for (libvint::IStage* stage : own) {
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(onWindow(stage));
  }
  table->PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST);
  ASSERT_TRUE(Closed(id));
  for (libvint::IStage* stage : own) EXPECT_FALSE(onWindow(stage));
  // The held table outlives its stages (a frame being drawn may hold one a
  // little longer) and reaches none of them, nor their window, from then on.
  EXPECT_TRUE(PassUntil([&] { return table->GetGameStage() == nullptr; }));
  EXPECT_EQ(table->GetUILayoutStage(), nullptr);
  EXPECT_EQ(table->GetModalStage(), nullptr);
  EXPECT_EQ(table->GetAdditionalStage(), nullptr);
  EXPECT_EQ(table->ShareGameStage(), nullptr);
  table.reset();
}

// Definitions cannot hide an object: without their views the message box's
// object and the lost connection's dimmed band, which cover the whole stage,
// must not hide the table.
TEST_F(PokerTableLeavingTest, WithoutTheirViewsTheCoveringObjectsAreHidden) {
  tndpokerlib::TndSetTableControlFactories({});
  std::shared_ptr<CTestTable> table = OpenLoaded(CashTable());
  ASSERT_TRUE(table);
  const std::lock_guard lock(table->GetModuleMutex());
  libvint::IStage* modal = table->GetModalStage();
  ASSERT_NE(modal, nullptr);
  for (const char* name : {"tableFullScreenMsgBox", "disconnectedIndicator"}) {
    libvint::IDisplayObject* object = modal->FindObjectByName(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_FALSE(object->IsVisible()) << name;
  }
}

TEST_F(PokerTableLeavingTest, LoggingOutLeavesAQueueWithoutItsNoticeAndClosesOnce) {
  ITndPokerTable::CPokerTableParameters queue;
  queue.queueSngId = 77;
  queue.instance = "sg000042";
  int64_t id = 0;
  std::shared_ptr<CTestTable> table = OpenLoaded(queue, &id);
  ASSERT_TRUE(table);
  m_boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
  m_boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
  ASSERT_TRUE(Closed(id));
  EXPECT_EQ(CountOf("joinSNGQueues"), 1u);
  EXPECT_TRUE(Box() == nullptr || Box()->Shown().empty()) << "no notice while logging out";
}

TEST_F(PokerTableLeavingTest, MessageBoxesQueueFillTheirTextsAndCloseThemselvesOnTheTablesThread) {
  std::shared_ptr<CTestTable> table = OpenLoaded(CashTable());
  ASSERT_TRUE(table && Box());
  std::vector<int32_t> answers;
  std::mutex answersMutex;
  const auto answer = [&](int32_t tag) {
    return [&, tag](int32_t result, const CTndVariant&) {
      const std::lock_guard lock(answersMutex);
      answers.push_back(tag * 10 + result);
    };
  };
  // The fake clock starts ahead of the real one, and the first frames take
  // the jump before any box is timed. The juggler's time is read before the
  // clock goes in: a frame may take the jump at once, and the clock then
  // stands still.
  libvint::IJuggler* juggler = m_window->GetJuggler();
  ASSERT_NE(juggler, nullptr);
  const int64_t elapsedBefore = juggler->GetElapsedTime();
  const int64_t realNowNs = platform::clock::MonotonicNs();
  CFakeClock clock;
  clock.AdvanceNs(realNowNs);
  ASSERT_TRUE(PassUntil([&] { return juggler->GetElapsedTime() - elapsedBefore > 1'000'000; }));
  {
    const std::lock_guard lock(table->GetModuleMutex());
    table->ShowTableMessageBox("", "table.test.{0} before {1}", 2, answer(1), {"first", "second"}, "", 0);
    table->ShowTableMessageBox("", "a literal second box", 1, answer(2), {}, "", 0);
    table->ShowTableMessageBox("", "times out", 1, answer(3), {}, "", 5000);
    EXPECT_EQ(table->GetQueuedTableMessageBoxCount(), 2u) << "one box at a time";
  }
  EXPECT_THAT(Box()->Shown(), testing::ElementsAre("table.test.first before second"));

  Press(*table, 1);
  ASSERT_TRUE(PassUntil([&] { return Box()->Shown().size() == 2; }));
  EXPECT_EQ(Box()->Shown()[1], "a literal second box");
  Press(*table, 0);
  ASSERT_TRUE(PassUntil([&] { return Box()->Shown().size() == 3 && BoxShown(*table); }));

  const int64_t shownAt = juggler->GetElapsedTime();
  clock.AdvanceMs(4000);
  ASSERT_TRUE(PassUntil([&] { return juggler->GetElapsedTime() >= shownAt + 4000; }));
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_TRUE(BoxShown(*table)) << "not before its time";
  clock.AdvanceMs(1000);
  EXPECT_TRUE(PassUntil([&] { return !BoxShown(*table); }));
  const std::lock_guard lock(answersMutex);
  EXPECT_THAT(answers, testing::ElementsAre(11, 20)) << "the timed-out box's function never runs";
}

TEST_F(PokerTableLeavingTest, ResultHandlersPostWhatTheAnswerAsksFor) {
  struct SCase {
    const char* name;
    void (CTndPokerTableBase::*handler)(int32_t);
    int32_t result;
    std::vector<uint32_t> posts;
  };
  const SCase cases[] = {
      {"exit question, yes", &CTndPokerTableBase::OnExitAppResult, 0, {tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT}},
      {"tournament end, yes",
       &CTndPokerTableBase::OnTournamentEndResult,
       0,
       {tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST}},
      {"tournament end, last hand",
       &CTndPokerTableBase::OnTournamentEndResult,
       2,
       {tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE}},
      {"cash rejoin, yes",
       &CTndPokerTableBase::OnCashRejoinResult,
       0,
       {tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE}},
      {"deposit offer, no",
       &CTndPokerTableBase::OnDepositOfferResult,
       1,
       {tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST}},
      {"sit-and-go result, last hand",
       &CTndPokerTableBase::OnSngResultDialogResult,
       2,
       {tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ITndPokerTable::CPokerTableParameters parameters = CashTable();
    parameters.mttTournamentId = 345;
    parameters.sngId = 9;
    parameters.extraTournamentId = 9'000'000'001;
    int64_t id = 0;
    std::shared_ptr<CTestTable> table = OpenLoaded(parameters, &id);
    ASSERT_TRUE(table);
    const size_t before =
        m_recorder
            ->Ids({tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT,
                   tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE})
            .size();
    {
      const std::lock_guard lock(table->GetModuleMutex());
      (table.get()->*c.handler)(c.result);
    }
    ASSERT_TRUE(PassUntil([&] {
      return m_recorder
                 ->Ids({tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST,
                        tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT, tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE,
                        tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE})
                 .size() >= before + c.posts.size();
    }));
    const std::vector<uint32_t> all = m_recorder->Ids(
        {tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST, tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT,
         tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE});
    EXPECT_EQ(std::vector<uint32_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.posts);
    // A table that asked to close is left to close itself.
    const bool closes =
        std::count(c.posts.begin(), c.posts.end(), 108196u) + std::count(c.posts.begin(), c.posts.end(), 108197u) > 0;
    if (closes) {
      EXPECT_TRUE(Closed(id));
    } else {
      Modules()->DestroyGameModule(id, true, false);
    }
  }
  const auto replayer = m_recorder->Of(111195);
  ASSERT_EQ(replayer.size(), 2u);
  CTndVariant first = replayer[0].data;
  EXPECT_EQ(first.GetOrAdd("instanceId")->ToString(), "rpcg000101");
  EXPECT_EQ(first.GetOrAdd("mttTournamentId")->ToInt64(), 345);
  CTndVariant second = replayer[1].data;
  EXPECT_EQ(second.GetOrAdd("sngTournamentId")->ToUInt64(), 9'000'000'001u) << "the tournament, beyond 32 bits";
  CTndVariant rejoin = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE).back().data;
  EXPECT_EQ(rejoin.GetOrAdd("cashGameId")->ToInt32(), 31);
}

TEST_F(PokerTableLeavingTest, RailingRenamesTheTableAndClosesWhenTheRenameIsRefused) {
  ITndPokerTable::CPokerTableParameters parameters = CashTable();
  parameters.cashGameId = 0;
  parameters.tableId = 12;
  parameters.mttTournamentId = 345;
  std::shared_ptr<CTestTable> table = OpenLoaded(parameters);
  ASSERT_TRUE(table);
  {
    const std::lock_guard lock(table->GetModuleMutex());
    table->OnRailOfferResult(0);
  }
  EXPECT_THAT(m_tablesManager->Renames(), testing::ElementsAre("cg000101 -> rl12m345"));
  EXPECT_EQ(table->GetInstanceId(), "rl12m345");
  EXPECT_TRUE(table->IsRailOrReplay());
  EXPECT_EQ(ParamsOf("rail").GetOrAdd("instance")->ToString(), "rl12m345");

  m_tablesManager->m_accept = false;
  ITndPokerTable::CPokerTableParameters another = parameters;
  another.instance = "cg000102";
  int64_t id = 0;
  std::shared_ptr<CTestTable> refused = OpenLoaded(another, &id);
  ASSERT_TRUE(refused);
  {
    const std::lock_guard lock(refused->GetModuleMutex());
    refused->OnRailOfferResult(0);
  }
  EXPECT_TRUE(Closed(id)) << "a refused rename closes the table";
  EXPECT_EQ(refused->GetInstanceId(), "cg000102");
}

}  // namespace
}  // namespace tabletest
