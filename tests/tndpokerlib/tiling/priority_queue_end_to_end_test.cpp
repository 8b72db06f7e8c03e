#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "libvint/core/event_listener.h"
#include "tests/tndpokerlib/table/table_module_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/tiling/poker_multi_window_tiling_manager.h"
#include "tndpokerlib/services/poker_tables_priority_queue.h"

namespace tabletest {
namespace {

using tndpokerlib::CPokerTablesPriorityQueue;

// The tables manager as the queue and the tables reach it: the queue it
// owns, the open tables by instance id and whether switching is blocked.
class CQueueOwner : public tndpokerlib::ITndPokerTablesManager {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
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
  std::shared_ptr<ITndPokerTable> GetTableByInstance(const TTndString<char>& instance) override {
    const std::lock_guard lock(m_mutex);
    const auto found = m_tables.find(std::string(instance.c_str()));
    return found == m_tables.end() ? nullptr : found->second.lock();
  }
  CPokerTablesPriorityQueue* GetTablesPriorityQueue() override { return &m_queue; }
  bool IsAnyTableBusy() override { return blocked.load(); }
  bool ReplaceTableInstance(const TTndString<char>&, const TTndString<char>&) override { return false; }
  void RefreshServerTables() override {}
  bool SubscribeCashGamesTopScoresUpdate(const TTndString<char>&) override { return true; }
  bool UnsubscribeCashGamesTopScoresUpdate(const TTndString<char>&) override { return true; }
  bool GetTopStackList(uint32_t, std::vector<int64_t>&) override { return false; }
  void StoreCashGameInitialBuyIn(const TTndString<char>&, int64_t) override {}
  int64_t GetCashGameInitialBuyIn(const TTndString<char>&) override { return 0; }

  void Track(const std::string& instance, const std::shared_ptr<ITndPokerTable>& table) {
    const std::lock_guard lock(m_mutex);
    m_tables[instance] = table;
  }

  std::atomic<bool> blocked{false};

 private:
  CPokerTablesPriorityQueue m_queue{this};
  std::mutex m_mutex;
  std::map<std::string, std::weak_ptr<ITndPokerTable>> m_tables;
};

// Real tables, each on a window of its own with its own message thread,
// stacked at one place of the screen, with prioritisation switched on.
class PriorityQueueEndToEndTest : public CTableModuleTest {
 protected:
  void SetUp() override {
    CTableModuleTest::SetUp();
    ASSERT_TRUE(tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTablesManagerGuid, m_owner));
  }
  void TearDown() override {
    CTableModuleTest::TearDown();
    tndpokerlib::TndReleasePokerServiceContainer();
  }

  std::shared_ptr<CTestTable> OpenOwnWindow(const char* instance) {
    ITndPokerTable::CPokerTableParameters parameters = CashTable();
    parameters.instance = instance;
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    // A window made for the table: left to choose, the modules manager puts
    // a table on the only window while its first stage is free, and the
    // fixture's window has a free stage that comes first once a table there
    // raised its own stages' order, so a second table could share the first's.
    libvint::IWindow* own = Manager()->CreateWindow();
    if (own == nullptr || Modules()->CreateGameModule(&id, kModuleName, &parameters, own) != 0) return nullptr;
    auto table = std::dynamic_pointer_cast<CTestTable>(Modules()->GetGameModule(id));
    if (!table || Modules()->LoadGameModule(id, {}, nullptr) != 0) return nullptr;
    if (!PassUntil([&] { return table->IsLoaded(); })) return nullptr;
    libvint::IWindow* window = Modules()->GetGameModuleWindow(id);
    // Placed before anything else moves it: a late placement would undo a
    // cascade or a tiling.
    const bool placed = Reported(window, "move", [&] {
      window->SetOuterSize(800, 600);
      window->SetPosition(300, 200);
    });
    window->Show(true);
    if (!placed || !PassUntil([&] { return FactsOf(window).outer == platform::SRect{300, 200, 1100, 800}; })) {
      return nullptr;
    }
    CTndVariant settings;
    settings.SetKey("tablePrioritization", true);
    window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settings);
    m_owner->Track(instance, table);
    m_ids[instance] = id;
    m_tables[instance] = table;
    return table;
  }
  libvint::IWindow* WindowOf(const char* instance) { return Modules()->GetGameModuleWindow(m_ids[instance]); }
  // Makes the change and waits for the window's own report of where it left
  // it ("move" with its position, "resize" with its client size). The window
  // learns its geometry from reports that reach its render thread after the
  // native change: until the last one arrived an older report may still put
  // a former size or place back, which a cascade would then read.
  bool Reported(libvint::IWindow* window, const char* event, const std::function<void()>& change) {
    auto last = std::make_shared<std::atomic<bool>>(false);
    const bool isMove = std::string_view(event) == "move";
    const auto listener = libvint::CEventListener::Create(event, [this, window, last, isMove](libvint::IEvent* e) {
      const auto* pair = e != nullptr ? static_cast<const int32_t*>(e->GetData()) : nullptr;
      const platform::SWindowFacts facts = FactsOf(window);
      if (pair == nullptr) return;
      *last = isMove ? pair[0] == facts.outer.left && pair[1] == facts.outer.top
                     : pair[0] == facts.client.Width() && pair[1] == facts.client.Height();
    });
    window->AddEventListener(listener);
    change();
    const bool reported = PassUntil([&] { return last->load(); });
    window->RemoveEventListener(listener);
    return reported;
  }
  // The table's turn comes (109202) or ends (109203), posted from its own
  // stage as its action controls post it.
  void Post(const char* instance, uint32_t id) {
    if (const auto table = m_tables[instance].lock()) table->PostToSelf(id, CTndVariant(TTndString<char>(instance)));
  }
  std::deque<TTndString<char>> Ids() { return m_owner->GetTablesPriorityQueue()->GetTableIds(); }
  bool QueueIs(const std::deque<TTndString<char>>& expected) {
    return PassUntil([&] { return Ids() == expected; });
  }
  // The window on top at the stack's place, once it is the instance's.
  bool OnTop(const char* instance) {
    const uintptr_t handle = WindowOf(instance)->GetNativeHandle();
    return PassUntil([&] { return m_system.WindowAt({400, 300}) == handle; });
  }

  std::shared_ptr<CQueueOwner> m_owner = std::make_shared<CQueueOwner>();
  std::map<std::string, int64_t> m_ids;
  std::map<std::string, std::weak_ptr<CTestTable>> m_tables;
};

TEST_F(PriorityQueueEndToEndTest, TablesWaitingForThePlayerComeForwardInTheOrderTheyAsked) {
  auto a = OpenOwnWindow("A");
  auto b = OpenOwnWindow("B");
  auto c = OpenOwnWindow("C");
  ASSERT_TRUE(a && b && c);
  const uintptr_t focusBefore = m_system.Focus();

  Post("A", tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED);
  ASSERT_TRUE(QueueIs({"A"}));
  EXPECT_TRUE(OnTop("A")) << "A is brought forward";
  Post("B", tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED);
  ASSERT_TRUE(QueueIs({"A", "B"}));
  Post("C", tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED);
  ASSERT_TRUE(QueueIs({"A", "B", "C"}));
  EXPECT_TRUE(OnTop("A")) << "A still waits: it stays in front";
  EXPECT_EQ(m_system.Focus(), focusBefore) << "raised without taking the focus";

  Post("A", tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED);
  EXPECT_TRUE(QueueIs({"B", "C"}));
  EXPECT_TRUE(OnTop("B")) << "A's turn ended: B comes forward";

  // B closes while it waits; the next step finds it gone and goes on to C.
  Modules()->DestroyGameModule(m_ids["B"], true, true);
  b.reset();
  ASSERT_TRUE(PassUntil([&] { return !Modules()->GetGameModule(m_ids["B"]); }));
  m_owner->GetTablesPriorityQueue()->ActivateNext();
  EXPECT_TRUE(QueueIs({"C"}));
  EXPECT_TRUE(OnTop("C"));
  EXPECT_EQ(m_system.Focus(), focusBefore);

  // While switching is blocked nothing is queued, and the list empties.
  m_owner->blocked = true;
  Post("A", tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED);
  EXPECT_TRUE(QueueIs({}));
}

// A table's tiling request (110242, from its tiling popup's row) reaches the
// tiling manager of the container, which cascades the tables of its monitor:
// each at the requesting table's size, one frame height further down and right.
TEST_F(PriorityQueueEndToEndTest, ATablesTilingRequestCascadesTheTablesOfItsMonitor) {
  auto tiling = std::make_shared<tndpokerlib::CTndPokerMultiWindowTilingManager>();
  ASSERT_TRUE(tiling->Init(CTndVariant()));
  ASSERT_TRUE(
      tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kGameModulesTilingManagerGuid, tiling));
  auto a = OpenOwnWindow("A");
  auto b = OpenOwnWindow("B");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(Reported(WindowOf("B"), "resize", [&] { WindowOf("B")->SetOuterSize(900, 640); }));
  ASSERT_TRUE(PassUntil([&] { return FactsOf(WindowOf("B")).outer.right == 1200; }));
  b->PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TILING_REQUEST);
  // The window's outer rect once it is the expected one, or the last one seen.
  const auto at = [this](const char* instance, platform::SRect expected) {
    PassUntil([&] { return FactsOf(WindowOf(instance)).outer == expected; });
    const platform::SRect outer = FactsOf(WindowOf(instance)).outer;
    return std::to_string(outer.left) + "," + std::to_string(outer.top) + "," + std::to_string(outer.right) + "," +
           std::to_string(outer.bottom);
  };
  EXPECT_EQ(at("A", {0, 0, 900, 640}), "0,0,900,640") << "playing tables in instance order";
  EXPECT_EQ(at("B", {39, 39, 939, 679}), "39,39,939,679");
  EXPECT_FALSE(tiling->IsTilingActive());
}

}  // namespace
}  // namespace tabletest
