#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"
#include "tndpokerlib/table/table_window_messages.h"
#include "tndpokerlib/table/variants/replayer_table_lib_base.h"

namespace tabletest {
namespace {

using tndpokerlib::CReplayerTableLibBase;

inline constexpr const char* kReplayerModule = "testReplayerTable";

// The replayer on the asset set's replayer definition, with the recording
// views of the table tests; it reports its background ready itself and
// records the first tag of every step the core applies.
class CTestReplayer : public CReplayerTableLibBase {
 public:
  std::vector<std::string> Applied() {
    const std::lock_guard lock(m_logMutex);
    return m_applied;
  }
  bool IsLoaded() const { return m_loaded; }
  int Count(uint32_t id) {
    const std::lock_guard lock(m_logMutex);
    int count = 0;
    for (uint32_t seen : m_seen) count += seen == id ? 1 : 0;
    return count;
  }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    {
      const std::lock_guard lock(m_logMutex);
      m_seen.push_back(id);
    }
    const int32_t result = CReplayerTableLibBase::OnMessage(sender, id, data);
    if (id == kBackgroundReady && !IsLoading()) m_loaded = true;
    return result;
  }

 protected:
  void BuildGameStage(libvint::IStage* stage) override {
    CReplayerTableLibBase::BuildGameStage(stage);
    PostTableMessage(kBackgroundReady);
  }
  void UpdateGameState(const CTndObject& message) override {
    CReplayerTableLibBase::UpdateGameState(message);
    CTndVariant* tags = nullptr;
    std::string tag;
    if (message.GetPtr("tags", &tags) && tags != nullptr && !tags->GetVector().empty()) {
      tag = tags->GetVector().front()->ToString();
    }
    const std::lock_guard lock(m_logMutex);
    m_applied.push_back(tag);
  }

 private:
  std::mutex m_logMutex;
  std::vector<std::string> m_applied;
  std::vector<uint32_t> m_seen;
  std::atomic<bool> m_loaded{false};
};

class ReplayerTableTest : public CTableHandTest {
 protected:
  void SetUp() override {
    CTableHandTest::SetUp();
    if (HasFatalFailure()) return;
    for (const auto& entry : std::filesystem::directory_iterator(AssetFile("table"))) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("replay", 0) != 0) continue;
      const std::filesystem::path target = std::filesystem::path(m_app.Path()) / "assets" / "table" / name;
      if (!std::filesystem::exists(target)) std::filesystem::copy_file(entry.path(), target);
    }
    Modules()->RegisterGameModule(kReplayerModule, [] { return new CTestReplayer(); });
  }
  void TearDown() override {
    if (Modules() != nullptr) Modules()->UnregisterGameModule(kReplayerModule);
    CTableHandTest::TearDown();
  }

  tndpokerlib::ITndPokerDBHandHistoryTable* History() {
    void* found = nullptr;
    if (!m_store.Store()->QueryTable(tndpokerlib::kHandHistoryTableGuid, &found)) return nullptr;
    return static_cast<tndpokerlib::ITndPokerDBHandHistoryTable*>(found);
  }

  // The scripted cash hand's hand messages, kept by the hand history as a
  // live table keeps them; `extraTags` are appended as further steps.
  void StoreScriptedHand(uint64_t handId, const std::vector<std::string>& extraTags = {}) {
    for (const auto& line : tndpokerlib::testing::ReadTableScript("cash_hand.jsonl")) {
      if (line.body.empty() || line.from != "hand") continue;
      std::string body = line.body;
      const std::string hid = "\"hid\":9001";
      for (size_t at = body.find(hid); at != std::string::npos; at = body.find(hid, at + 1)) {
        body.replace(at, hid.size(), "\"hid\":" + std::to_string(handId));
      }
      History()->AddHandMessage(CTndObject(body.c_str()));
    }
    for (const std::string& tag : extraTags) {
      History()->AddHandMessage(CTndObject(
          ("{\"tags\":[\"" + tag + "\"],\"payLoad\":{\"hid\":" + std::to_string(handId) + ",\"p\":[\"cg000001\",2,0]}}")
              .c_str()));
    }
  }

  std::shared_ptr<CTestReplayer> OpenReplayer(uint64_t handId, const std::string& instance = "") {
    ITndPokerTable::CPokerTableParameters parameters;
    parameters.replayHandId = handId;
    parameters.instance = instance.empty() ? "rp" + std::to_string(handId) : instance;
    parameters.cashGameId = 101;
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    if (Modules()->CreateGameModule(&id, kReplayerModule, &parameters, m_window) != 0) return nullptr;
    auto table = std::dynamic_pointer_cast<CTestReplayer>(Modules()->GetGameModule(id));
    if (!table || Modules()->LoadGameModule(id, {}, nullptr) != 0) return nullptr;
    return table;
  }

  // A click of the bar as the bar posts it: its stage is the sender.
  void Control(CTestReplayer& table, uint32_t id) {
    auto* stage = dynamic_cast<libvint::CDisplayObject*>(table.GetLandscapeStage());
    ASSERT_NE(stage, nullptr);
    m_window->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()), id,
                          CTndVariant());
  }
  // Posts, then waits until the table has drained what the control queued.
  std::string Shown(CTestReplayer& table, uint32_t id) {
    const size_t before = table.Applied().size();
    Control(table, id);
    EXPECT_TRUE(PassUntil([&] { return table.Applied().size() > before; })) << id;
    const auto applied = table.Applied();
    return applied.empty() ? std::string() : applied.back();
  }

  tndpokerlib::testing::CLobbyFilterStore m_store;
};

TEST(ReplayerVisibleStepTest, SkippedStepsAreLeftInTheDirectionOfTravelWithoutLooping) {
  // v = shown, h = "pturn"/"manualtb".
  const std::vector<bool> hand = {true, true, false, true, false, false};
  const struct {
    int32_t cursor;
    int32_t previous;
    int32_t expected;
    const char* why;
  } cases[] = {
      {0, 0, 0, "a shown step is itself"},
      {2, 1, 3, "forwards over a skipped step"},
      {2, 3, 1, "backwards over a skipped step lands one further back"},
      {5, 5, 3, "a hand ending with two skipped steps shows the last shown step"},
      {4, 3, -1, "moving on past the last shown step ends the replay"},
      {-1, 0, -1, "before the first step"},
      {6, 5, -1, "beyond the steps"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CReplayerTableLibBase::ResolveVisibleStep(hand, c.cursor, c.previous), c.expected) << c.why;
  }
  EXPECT_EQ(CReplayerTableLibBase::ResolveVisibleStep({false, true}, 0, 1), 1)
      << "backwards before the first shown step gives the first one";
  EXPECT_EQ(CReplayerTableLibBase::ResolveVisibleStep({false, false}, 1, 1), -1) << "nothing to show";
}

TEST_F(ReplayerTableTest, LocalHandOpensAtItsEndStoppedAndPlayRunsToTheEnd) {
  StoreScriptedHand(9001);
  const auto table = OpenReplayer(9001);
  ASSERT_TRUE(table);
  ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
  EXPECT_EQ(table->Applied().back(), "finished") << "the end state of the hand";
  ASSERT_TRUE(table->GetReplayBar());
  EXPECT_TRUE(table->GetReplayBar()->IsStopped());
  EXPECT_EQ(table->Count(CReplayerTableLibBase::kReplayReady), 1);

  void* part = nullptr;
  ASSERT_TRUE(table->QueryInterface(tndpokerlib::ITndPokerReplayerTable::kInterfaceId, &part));
  EXPECT_EQ(static_cast<tndpokerlib::ITndPokerReplayerTable*>(part),
            static_cast<tndpokerlib::ITndPokerReplayerTable*>(table.get()));

  const size_t before = table->Applied().size();
  table->GetReplayBar()->SetStopped(false);
  Control(*table, tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PLAY);
  // One step every 800 ms: longer than one guard time.
  bool stopped = false;
  for (int round = 0; round < 4 && !stopped; ++round) {
    stopped = PassUntil([&] { return table->GetReplayBar()->IsStopped(); });
  }
  ASSERT_TRUE(stopped);
  const std::vector<std::string> all = table->Applied();
  const std::vector<std::string> played(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  EXPECT_EQ(played,
            (std::vector<std::string>{"init", "blinds", "deal", "act", "act", "act", "flop", "act", "act", "act", "act",
                                      "turn", "act", "act", "river", "act", "act", "showcards", "finished"}))
      << "from the first step, every step but the turn requests, in order, through the delayed step";
}

TEST_F(ReplayerTableTest, StepsAndGoTosMoveOverTheShownSteps) {
  // Two skipped steps end the hand.
  StoreScriptedHand(9002, {"pturn", "manualtb"});
  const auto table = OpenReplayer(9002);
  ASSERT_TRUE(table);
  ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
  EXPECT_EQ(table->Applied().back(), "finished") << "the last shown step stands for the end";

  using namespace tndpokerlib;
  const struct {
    uint32_t control;
    const char* shown;
  } steps[] = {
      {VRM_TNDPOKERLIB_REPLAY_GOTO_START, "init"},  {VRM_TNDPOKERLIB_REPLAY_NEXT_STEP, "blinds"},
      {VRM_TNDPOKERLIB_REPLAY_NEXT_STEP, "deal"},   {VRM_TNDPOKERLIB_REPLAY_NEXT_STEP, "act"},
      {VRM_TNDPOKERLIB_REPLAY_PREV_STEP, "deal"},   {VRM_TNDPOKERLIB_REPLAY_PREV_STEP, "blinds"},
      {VRM_TNDPOKERLIB_REPLAY_PREV_STEP, "init"},   {VRM_TNDPOKERLIB_REPLAY_PREV_STEP, "init"},
      {VRM_TNDPOKERLIB_REPLAY_GOTO_FLOP, "flop"},   {VRM_TNDPOKERLIB_REPLAY_GOTO_TURN, "turn"},
      {VRM_TNDPOKERLIB_REPLAY_GOTO_RIVER, "river"}, {VRM_TNDPOKERLIB_REPLAY_GOTO_END, "finished"},
  };
  for (const auto& step : steps) EXPECT_EQ(Shown(*table, step.control), step.shown) << step.control;

  // Past the end: nothing more is applied and the bar stops.
  const size_t before = table->Applied().size();
  table->GetReplayBar()->SetStopped(false);
  Control(*table, VRM_TNDPOKERLIB_REPLAY_NEXT_STEP);
  ASSERT_TRUE(PassUntil([&] { return table->GetReplayBar()->IsStopped(); }));
  EXPECT_EQ(table->Applied().size(), before) << "the two skipped steps never loop";
}

TEST_F(ReplayerTableTest, ReplayHandPostsAndReusesTheTableForAnotherHand) {
  StoreScriptedHand(9003);
  StoreScriptedHand(9004);
  const auto table = OpenReplayer(9003);
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->ReplayHand(9004)) << "while loading";
  ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
  EXPECT_EQ(table->GetHandId(), 9003u);

  const size_t before = table->Applied().size();
  EXPECT_TRUE(table->ReplayHand(9004));
  EXPECT_EQ(table->GetHandId(), 9003u) << "taken over on the replayer's own thread";
  ASSERT_TRUE(PassUntil([&] { return table->GetHandId() == 9004u && table->Applied().size() > before; }));
  EXPECT_EQ(table->Applied().back(), "finished");
  ASSERT_TRUE(table->GetHandRecord());
  EXPECT_EQ(table->GetHandRecord()->handId, 9004u);
}

}  // namespace
}  // namespace tabletest
