#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/query_poker_service.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_filter_store.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/services/poker_tables_manager.h"
#include "tndpokerlib/services/table_services_context.h"
#include "tndpokerlib/table/formats/tridora_table_background_labels.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"
#include "tndpokerlib/table/seats/poker_table_background_ctrl.h"
#include "tndpokerlib/table/variants/replayer_table_lib_base.h"

namespace tabletest {
namespace {

using tndpokerlib::CReplayerTableLibBase;
using tndpokerlib::testing::ParseJson;

inline constexpr const char* kReplayerModule = "testReplayerTable";

// The replayer on the asset set's replayer definition, with the recording
// views of the table tests; it reports its background ready itself and
// records the first tag of every step the core applies.
class CTestReplayer : public CReplayerTableLibBase {
 public:
  CTestReplayer() = default;
  explicit CTestReplayer(const std::string& definitionPath) { SetTableDefinitionPath(definitionPath); }
  std::vector<std::string> Applied() {
    const std::lock_guard lock(m_logMutex);
    return m_applied;
  }
  bool IsLoaded() const { return m_loaded; }
  // The hand and the bar's state, which the table's message thread changes
  // under the module mutex.
  uint64_t HandId() {
    const std::lock_guard lock(GetModuleMutex());
    return GetHandId();
  }
  bool BarStopped() {
    const std::lock_guard lock(GetModuleMutex());
    return GetReplayBar()->IsStopped();
  }
  using CReplayerTableLibBase::PromotionWidget;
  // Runs as the game stage is built, on the table's thread.
  void OnBuild(std::function<void()> hook) { m_onBuild = std::move(hook); }
  int Count(uint32_t id) {
    const std::lock_guard lock(m_logMutex);
    int count = 0;
    for (uint32_t seen : m_seen) count += seen == id ? 1 : 0;
    return count;
  }
  std::vector<std::string> Boxes() {
    const std::lock_guard lock(m_logMutex);
    return m_boxes;
  }
  void ShowTableMessageBox(const TTndString<char>& title, const TTndString<char>& text, int32_t buttons,
                           tndpokerlib::STableMessageBoxRequest::TResultFunction result,
                           const std::vector<TTndString<char>>& arguments, const TTndString<char>& footer,
                           int32_t timeout) override {
    {
      const std::lock_guard lock(m_logMutex);
      m_boxes.push_back(text + " buttons " + std::to_string(buttons));
    }
    CReplayerTableLibBase::ShowTableMessageBox(title, text, buttons, std::move(result), arguments, footer, timeout);
  }
  // Every step ran on a thread that delivers the window's messages.
  bool StepsRanOnTheMessageThread() {
    const std::lock_guard lock(m_logMutex);
    for (const std::thread::id& step : m_stepThreads) {
      if (std::find(m_messageThreads.begin(), m_messageThreads.end(), step) == m_messageThreads.end()) return false;
    }
    return !m_stepThreads.empty();
  }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    {
      const std::lock_guard lock(m_logMutex);
      m_seen.push_back(id);
      if (std::find(m_messageThreads.begin(), m_messageThreads.end(), std::this_thread::get_id()) ==
          m_messageThreads.end()) {
        m_messageThreads.push_back(std::this_thread::get_id());
      }
    }
    const int32_t result = CReplayerTableLibBase::OnMessage(sender, id, data);
    if (id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED && !IsLoading()) m_loaded = true;
    return result;
  }

 protected:
  void BuildGameStage(libvint::IStage* stage) override {
    CReplayerTableLibBase::BuildGameStage(stage);
    if (m_onBuild) m_onBuild();
    PostTableMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
  }
  void StepReplay() override {
    {
      const std::lock_guard lock(m_logMutex);
      m_stepThreads.push_back(std::this_thread::get_id());
    }
    CReplayerTableLibBase::StepReplay();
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
  std::vector<std::string> m_boxes;
  std::vector<std::thread::id> m_stepThreads;
  std::vector<std::thread::id> m_messageThreads;
  std::atomic<bool> m_loaded{false};
  std::function<void()> m_onBuild;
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
    // The bar's buttons.
    libvint::RegisterWidgetCreators(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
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
  // `initExtra` is added to the "init" record (",\"__mttData\": {...}").
  void StoreScriptedHand(uint64_t handId, const std::vector<std::string>& extraTags = {},
                         const std::string& initExtra = "") {
    for (const auto& line : tndpokerlib::testing::ReadTableScript("cash_hand.jsonl")) {
      if (line.body.empty() || line.from != "hand") continue;
      std::string body = line.body;
      if (!initExtra.empty() && body.find("\"tags\":[\"init\"]") != std::string::npos) {
        body.insert(body.size() - 1, initExtra);
      }
      const std::string hid = "\"hid\":9001";
      for (size_t at = body.find(hid); at != std::string::npos; at = body.find(hid, at + 1)) {
        body.replace(at, hid.size(), "\"hid\":" + std::to_string(handId));
      }
      // As the router hands it to a live table, which stores it.
      History()->AddHandMessage(m_source.Classify(body, tndpokerlib::testing::kHandJid));
    }
    for (const std::string& tag : extraTags) {
      History()->AddHandMessage(CTndObject(
          ("{\"tags\":[\"" + tag + "\"],\"payLoad\":{\"hid\":" + std::to_string(handId) + ",\"p\":[\"cg000001\",2,0]}}")
              .c_str()));
    }
  }

  // `beforeLoad` sees the replayer before its load starts on the message thread.
  std::shared_ptr<CTestReplayer> OpenReplayer(
      uint64_t handId, const std::string& instance = "",
      const std::function<void(ITndPokerTable::CPokerTableParameters&)>& edit = {},
      const std::function<void(CTestReplayer&)>& beforeLoad = {}) {
    ITndPokerTable::CPokerTableParameters parameters;
    parameters.replayHandId = handId;
    parameters.instance = instance.empty() ? "rp" + std::to_string(handId) : instance;
    parameters.cashGameId = 101;
    if (edit) edit(parameters);
    int64_t id = Modules()->GenerateId();
    parameters.moduleId = static_cast<uint64_t>(id);
    if (Modules()->CreateGameModule(&id, kReplayerModule, &parameters, m_window) != 0) return nullptr;
    auto table = std::dynamic_pointer_cast<CTestReplayer>(Modules()->GetGameModule(id));
    if (!table) return nullptr;
    if (beforeLoad) beforeLoad(*table);
    if (Modules()->LoadGameModule(id, {}, nullptr) != 0) return nullptr;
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

TEST(ReplayerJackpotColoursTest, ColoursComeByBackgroundAndMultiplierWithDefaultsAndTheThemeFirst) {
  const CTndVariant colors = ParseJson(R"({
    "backgrounds": {"7": {"500": [111, 222], "default": [333]}, "8": {"500": []}},
    "500": ["444", 555], "default": [666, 777], "backgroundsWithTicketLabel": [9, "7"]})");
  const struct {
    int32_t background;
    int64_t prizePool;
    int64_t buyIn;
    uint32_t presetColour;
    uint32_t colour;
    uint32_t text;
    bool ticket;
    const char* why;
  } cases[] = {
      {7, 1000, 200, 0, 111, 222, true, "the background's entry for the multiplier 500"},
      {7, 800, 200, 0, 333, 333, true, "the background's default; one element colours both"},
      {8, 1000, 200, 0, 0, 0, false, "an empty entry sets nothing"},
      {3, 1000, 200, 0, 444, 555, false, "the multiplier at the top level, a colour as decimal text"},
      {3, 900, 200, 0, 666, 777, false, "the top-level default"},
      {7, 1000, 200, 12, 12, 0, false, "a colour already set stays, and so does everything else"},
      {7, 1000, 0, 0, 0, 0, false, "no buy-in: no ratio, nothing set"},
  };
  for (const auto& c : cases) {
    tndpokerlib::ITndPokerDBHandHistoryTable::CHandMessageHistory hand;
    hand.background = c.background;
    hand.prizePoolValue = c.prizePool;
    hand.buyIn = c.buyIn;
    hand.tableBackColorCode = c.presetColour;
    CReplayerTableLibBase::ApplyTridoraTableColors(colors, hand);
    EXPECT_EQ(hand.tableBackColorCode, c.colour) << c.why;
    EXPECT_EQ(hand.tableBackTextColorCode, c.text) << c.why;
    EXPECT_EQ(hand.mainPrize, c.ticket) << c.why;
  }
  tndpokerlib::ITndPokerDBHandHistoryTable::CHandMessageHistory bare;
  bare.background = 5;
  bare.prizePoolValue = 1000;
  bare.buyIn = 200;
  CReplayerTableLibBase::ApplyTridoraTableColors(ParseJson(R"({"default": "not a list"})"), bare);
  EXPECT_EQ(bare.tableBackColorCode, 0xff3fa9b0u) << "no usable entry: the defaults";
  EXPECT_EQ(bare.tableBackTextColorCode, 0x99266d77u);

  tndpokerlib::ITndPokerDBHandHistoryTable::CHandMessageHistory themed;
  themed.background = 7;
  themed.prizePoolValue = 1000;
  themed.buyIn = 200;
  CReplayerTableLibBase::ApplyThemeData(
      ParseJson(R"({"backgroundReplacement": {"7": 70}, "tableColorCodes": {"70": {"500": [901, 902]}}})"), themed);
  EXPECT_EQ(themed.background, 70) << "the theme's replacement";
  EXPECT_EQ(themed.tableBackColorCode, 901u);
  CReplayerTableLibBase::ApplyTridoraTableColors(colors, themed);
  EXPECT_EQ(themed.tableBackColorCode, 901u) << "the definition never overwrites the theme's colour";
  EXPECT_EQ(themed.tableBackTextColorCode, 902u);
}

TEST_F(ReplayerTableTest, LocalHandOpensAtItsEndStoppedAndPlayRunsToTheEnd) {
  StoreScriptedHand(9001);
  const auto table = OpenReplayer(9001);
  ASSERT_TRUE(table);
  ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
  EXPECT_EQ(table->Applied().back(), "finished") << "the end state of the hand";
  ASSERT_TRUE(table->GetReplayBar());
  EXPECT_TRUE(table->BarStopped());
  EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_REPLAYER_READY), 1);

  void* part = nullptr;
  ASSERT_TRUE(table->QueryInterface(tndpokerlib::ITndPokerReplayerTable::kInterfaceId, &part));
  EXPECT_EQ(static_cast<tndpokerlib::ITndPokerReplayerTable*>(part),
            static_cast<tndpokerlib::ITndPokerReplayerTable*>(table.get()));

  const size_t before = table->Applied().size();
  // Play pressed as the player presses it: the click reaches the bar through the table.
  libvint::IStage* ui = table->GetUILayoutStage();
  ASSERT_NE(ui, nullptr);
  auto play = std::dynamic_pointer_cast<libvint::CDisplayObject>(ui->FindObjectByNameShared("tableReplayUIButtonPlay"));
  ASSERT_TRUE(play);
  play->PostMessage(514, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return !table->BarStopped(); }));
  // One step every 800 ms: longer than one guard time.
  bool stopped = false;
  for (int round = 0; round < 4 && !stopped; ++round) {
    stopped = PassUntil([&] { return table->BarStopped(); });
  }
  ASSERT_TRUE(stopped);
  const std::vector<std::string> all = table->Applied();
  const std::vector<std::string> played(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  EXPECT_EQ(played,
            (std::vector<std::string>{"init", "blinds", "deal", "act", "act", "act", "flop", "act", "act", "act", "act",
                                      "turn", "act", "act", "river", "act", "act", "showcards", "finished"}))
      << "from the first step, every step but the turn requests, in order, through the delayed step";
  EXPECT_TRUE(table->StepsRanOnTheMessageThread()) << "the juggler's call only posts";
}

TEST_F(ReplayerTableTest, AReplayedHandShowsNoPromotionsButtonWhileAPromotionConcernsItsGame) {
  auto hub = std::make_shared<promotest::CPromotionsHubDouble>();
  promotest::CTridora21ItemDouble item;
  hub->items = {&item};
  ASSERT_TRUE(m_store.RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, hub));
  tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
  tndpokerlib::TndRegisterTablePromotionWidgets(factories);
  tndpokerlib::TndSetTableControlFactories(factories);
  StoreScriptedHand(9001);
  const auto table = OpenReplayer(9001);
  ASSERT_TRUE(table);
  ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, CTndVariant());
  const size_t before = table->Applied().size();
  Control(*table, tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_START);
  ASSERT_TRUE(PassUntil([&] { return table->Applied().size() > before; })) << "what was posted before is handled";
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_FALSE(table->PromotionWidget()) << "no control made";
  auto* button = dynamic_cast<libvint::CDisplayObject*>(
      table->GetUILayoutStage()->FindObjectByName("promotionWidgetControlContainer"));
  ASSERT_NE(button, nullptr) << "the base table's container is in the replayer's definition";
  EXPECT_FALSE(button->IsVisible());
}

// A tournament hand is replayed on the tournament's seat views, built from
// the definition's common seat configuration; other hands keep plain seats.
TEST_F(ReplayerTableTest, ATournamentHandIsReplayedOnTournamentSeatViews) {
  auto tournamentSeats = std::make_shared<std::vector<std::shared_ptr<CRecordingSeatView>>>();
  tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
  factories.mttPlayerContainer = [tournamentSeats](tndpokerlib::ITndPokerTable&) {
    auto seat = std::make_shared<CRecordingSeatView>();
    tournamentSeats->push_back(seat);
    return seat;
  };
  tndpokerlib::TndSetTableControlFactories(factories);
  const struct {
    uint64_t hand;
    uint64_t tournament;
    bool tournamentSeats;
    const char* why;
  } cases[] = {
      {9301, 0, false, "a cash hand: the core's seat views"},
      {9302, 77, true, "a tournament hand: the tournament's seat views"},
  };
  for (const auto& c : cases) {
    tournamentSeats->clear();
    m_doubles->seats.clear();
    StoreScriptedHand(c.hand);
    const auto table = OpenReplayer(c.hand, "", [&](ITndPokerTable::CPokerTableParameters& parameters) {
      if (c.tournament == 0) return;
      parameters.cashGameId = 0;
      parameters.mttTournamentId = c.tournament;
    });
    ASSERT_TRUE(table) << c.why;
    ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); })) << c.why;
    // Views are made until one finds no seat position: count the placed ones.
    const auto placed = [](const std::vector<std::shared_ptr<CRecordingSeatView>>& seats) {
      return std::count_if(seats.begin(), seats.end(),
                           [](const auto& seat) { return seat->GetRootObject() != nullptr; });
    };
    EXPECT_EQ(placed(*tournamentSeats) > 0, c.tournamentSeats) << c.why;
    EXPECT_EQ(placed(m_doubles->seats) == 0, c.tournamentSeats) << c.why;
    for (const auto& seat : *tournamentSeats) EXPECT_TRUE(seat->built) << "built from the common seat configuration";
  }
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
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_START, "init"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_NEXT_STEP, "blinds"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_NEXT_STEP, "deal"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_NEXT_STEP, "act"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PREV_STEP, "deal"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PREV_STEP, "blinds"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PREV_STEP, "init"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PREV_STEP, "init"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_FLOP, "flop"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_TURN, "turn"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_RIVER, "river"},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_END, "finished"},
  };
  for (const auto& step : steps) EXPECT_EQ(Shown(*table, step.control), step.shown) << step.control;

  // Past the end: nothing more is applied and the bar stops.
  const size_t before = table->Applied().size();
  table->GetReplayBar()->SetStopped(false);
  Control(*table, tndpokerlib::VRM_TNDPOKERLIB_REPLAY_NEXT_STEP);
  ASSERT_TRUE(PassUntil([&] { return table->BarStopped(); }));
  EXPECT_EQ(table->Applied().size(), before) << "the two skipped steps never loop";
}

TEST_F(ReplayerTableTest, ReplayHandPostsAndReusesTheTableForAnotherHand) {
  StoreScriptedHand(9003);
  StoreScriptedHand(9004);
  // Asked before the load starts: the load may end before the test thread
  // runs again.
  const auto table = OpenReplayer(
      9003, "", {}, [](CTestReplayer& loading) { EXPECT_FALSE(loading.ReplayHand(9004)) << "while loading"; });
  ASSERT_TRUE(table);
  ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
  EXPECT_EQ(table->HandId(), 9003u);

  const size_t before = table->Applied().size();
  {
    // Held, the module mutex keeps the replayer's thread from taking the
    // posted hand over before the look.
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_TRUE(table->ReplayHand(9004));
    EXPECT_EQ(table->GetHandId(), 9003u) << "taken over on the replayer's own thread";
  }
  ASSERT_TRUE(PassUntil([&] { return table->HandId() == 9004u && table->Applied().size() > before; }));
  EXPECT_EQ(table->Applied().back(), "finished");
  ASSERT_TRUE(table->GetHandRecord());
  EXPECT_EQ(table->GetHandRecord()->handId, 9004u);
}

TEST_F(ReplayerTableTest, TheTablesManagerOpensReplayerTableAndHandsTheNextHandToIt) {
  StoreScriptedHand(9301);
  StoreScriptedHand(9302);
  Modules()->RegisterGameModule("replayerTable", [] { return new CTestReplayer(); });
  auto manager = std::make_shared<tndpokerlib::CTndPokerTablesManager>(
      tndpokerlib::TndDefaultTableServicesContext([this] { return m_store.Store(); }));
  ASSERT_TRUE(manager->Init(ParseJson("{}")));
  manager->Start();
  const size_t modules = Modules()->GetGameModulesCount();
  // As the lobby opens what 111195 asks for.
  EXPECT_EQ(
      manager->OpenTableByKind(tndpokerlib::kTndOpenKindReplayer, ParseJson(R"({"handId": 9301, "cashgameId": 101})")),
      tndpokerlib::kTndOpenLoading);
  ASSERT_TRUE(PassUntil([&] { return manager->GetTableByInstance("rp9301") != nullptr; }));
  auto table = std::dynamic_pointer_cast<CTestReplayer>(manager->GetTableByInstance("rp9301"));
  ASSERT_TRUE(table);
  ASSERT_TRUE(PassUntil([&] { return !table->Applied().empty() && table->Applied().back() == "finished"; }));
  EXPECT_EQ(table->HandId(), 9301u);

  EXPECT_NE(manager->OpenTableByKind(tndpokerlib::kTndOpenKindReplayer,
                                     ParseJson(R"({"handId": 9302, "instanceId": "rp9301"})")),
            tndpokerlib::kTndOpenFailed);
  ASSERT_TRUE(PassUntil([&] { return table->HandId() == 9302u; }));
  EXPECT_EQ(Modules()->GetGameModulesCount(), modules + 1) << "the open replayer took the second hand";
  EXPECT_EQ(manager->GetTableByInstance("rp9301"), table);
  manager->Shutdown();
  Modules()->UnregisterGameModule("replayerTable");
}

// The bar's buttons as the player sees them: enabled steps, shown hand buttons.
std::string BarState(CTestReplayer& table) {
  libvint::IStage* stage = table.GetUILayoutStage();
  if (stage == nullptr) return "no stage";
  const std::lock_guard lock(table.GetModuleMutex());
  std::string state;
  for (const char* part : {"PrevStep", "NextStep", "GotoFlop", "GotoTurn", "GotoRiver"}) {
    auto* button = dynamic_cast<libvint::CDisplayObject*>(
        stage->FindObjectByName((std::string("tableReplayUIButton") + part).c_str()));
    state += std::string(part) + (button != nullptr && button->IsEnabled() ? "+ " : "- ");
  }
  for (const char* part : {"PrevHand", "NextHand"}) {
    auto* button = dynamic_cast<libvint::CDisplayObject*>(
        stage->FindObjectByName((std::string("tableReplayUIButton") + part).c_str()));
    state += std::string(part) + (button != nullptr && button->IsVisible() ? "+ " : "- ");
  }
  return state;
}

TEST_F(ReplayerTableTest, BarRowsFollowTheCursorAndTheNeighbouringHandsOfTheTable) {
  StoreScriptedHand(9011);
  StoreScriptedHand(9012);
  const auto table = OpenReplayer(9011);
  ASSERT_TRUE(table);
  ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
  using namespace tndpokerlib;
  const struct {
    uint32_t control;
    uint64_t hand;
    const char* bar;
  } rows[] = {
      {0, 9011, "PrevStep+ NextStep- GotoFlop+ GotoTurn+ GotoRiver+ PrevHand- NextHand+ "},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_START, 9011,
       "PrevStep- NextStep+ GotoFlop+ GotoTurn+ GotoRiver+ PrevHand- NextHand+ "},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_NEXT_STEP, 9011,
       "PrevStep+ NextStep+ GotoFlop+ GotoTurn+ GotoRiver+ PrevHand- NextHand+ "},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_NEXT_HAND, 9012,
       "PrevStep+ NextStep- GotoFlop+ GotoTurn+ GotoRiver+ PrevHand+ NextHand- "},
      {tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PREV_HAND, 9011,
       "PrevStep+ NextStep- GotoFlop+ GotoTurn+ GotoRiver+ PrevHand- NextHand+ "},
  };
  for (const auto& row : rows) {
    if (row.control != 0) Shown(*table, row.control);
    EXPECT_TRUE(PassUntil([&] { return table->HandId() == row.hand; })) << row.control;
    EXPECT_EQ(BarState(*table), row.bar) << row.control;
  }
}

TEST_F(ReplayerTableTest, BountiesArePostedOnceAndTheKnockoutRevealAtEachFinished) {
  const struct {
    const char* mttData;
    bool reveal;
    int bounties;
    int mysteryBounties;
    int reveals;
  } cases[] = {
      {R"(,"__mttData":{"bounties":{"d":[[1,500]]}})", false, 1, 0, 0},
      {R"(,"__mttData":{"mysteryProgressive":true,"bounties":{"mpko":[[1,900]],"d":[[1,500]]}})", true, 0, 1, 2},
      {R"(,"__mttData":{"mysteryProgressive":true,"bounties":{"d":[[1,500]]}})", false, 0, 0, 0},
      {R"(,"__mttData":{"bounties":[]})", false, 0, 0, 0},
  };
  uint64_t hand = 9100;
  for (const auto& c : cases) {
    StoreScriptedHand(++hand, {}, c.mttData);
    if (c.reveal) {
      ASSERT_TRUE(History()->SetHandBountyReveal(hand, ParseJson(R"([{"seat": 2}])")));
    }
    const auto table = OpenReplayer(hand);
    ASSERT_TRUE(table);
    ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
    Shown(*table, tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_START);
    Shown(*table, tndpokerlib::VRM_TNDPOKERLIB_REPLAY_GOTO_END);
    EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED), c.bounties) << c.mttData;
    EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED), c.mysteryBounties) << c.mttData;
    EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION), c.reveals) << c.mttData;
  }
}

TEST_F(ReplayerTableTest, TitlesNameTheTournamentKindAndTheReplay) {
  libvint::CLangLocalizer texts;
  CTndVariant map(TndVariantMap{});
  map.SetKey("common.tableTitle.replay", "Replay");
  map.SetKey("common.tableType.sng", "Sit & Go");
  map.SetKey("common.tableType.sngSeat", "{0} seats");
  map.SetKey("common.tableType.jpsng", "Jackpot");
  map.SetKey("tournamentDetails.prizePool", "Prize pool");
  map.SetKey("table.gameType.texas", "Hold'em");
  texts.AddTexts(map, "");
  libvint::TndSetLocalizerOverride(&texts);
  void* found = nullptr;
  ASSERT_TRUE(m_store.Store()->QueryTable(tndpokerlib::kTournamentsDataTableGuid, &found));
  auto* tournaments = static_cast<tndpokerlib::ITndPokerDBTournamentsDataTable*>(found);
  tournaments->ApplyTournamentsUpdate(
      ParseJson(R"({"trid": 71, "tname": "Six", "tournamentType": "SNG", "buyIn": 500, "seats": 6})"), "");
  tournaments->ApplyTournamentsUpdate(
      ParseJson(R"({"trid": 72, "tname": "Pot", "tournamentType": "JPSNG", "buyIn": 200})"), "");
  tournaments->ApplyTournamentsUpdate(ParseJson(R"({"trid": 73, "tname": "Major", "tournamentType": "MTT"})"), "");
  // A sit-and-go record that holds only the blinds of its level.
  tournaments->ApplyTournamentsUpdate(ParseJson(R"({"trid": 75, "tournamentType": "SNG", "sb": 10, "bb": 20})"), "");
  const struct {
    uint64_t sng;
    uint64_t mtt;
    std::string title;
  } cases[] = {
      {71, 0, " Sit & Go - 6 seats - Replay"},
      {72, 0, " Jackpot - Prize pool  - Replay"},
      {0, 73, "Hold'em - Major - Replay"},
      {0, 74, "Hold'em - Replay"},
      {75, 0, ""},
  };
  uint64_t hand = 9200;
  for (const auto& c : cases) {
    StoreScriptedHand(++hand);
    const auto table = OpenReplayer(hand, "", [&](ITndPokerTable::CPokerTableParameters& parameters) {
      parameters.cashGameId = 0;
      parameters.extraTournamentId = c.sng;
      parameters.mttTournamentId = c.mtt;
    });
    ASSERT_TRUE(table);
    ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
    // Amounts are as the table formats them (empty without a currency formatter).
    // The game leads, as the info line names it.
    std::string expected = c.title;
    if (c.sng == 71) expected = "Hold'em - " + table->FormatAmount(500, 2) + expected;
    if (c.sng == 75) {
      expected = "Hold'em - Sit & Go - " + table->FormatAmount(10, 0) + "/" + table->FormatAmount(20, 0) + " - Replay";
    }
    if (c.sng == 72) {
      expected = "Hold'em - " + table->FormatAmount(200, 2) + " Jackpot - Prize pool " + table->FormatAmount(0, 2) +
                 " - Replay";
    }
    EXPECT_TRUE(PassUntil([&] { return FactsOf(m_window).titleUtf8 == expected; }))
        << FactsOf(m_window).titleUtf8 << " instead of " << expected;
  }
  libvint::TndSetLocalizerOverride(nullptr);
}

// The replayer asking the loopback server for hands it does not hold.
TEST(ReplayerHeroCardsTest, AStepWithoutTheHerosCardsTakesThoseOfTheFirstEarlierStepThatShowedThem) {
  const auto step = [](const char* json) { return std::make_shared<const CTndObject>(json); };
  const struct {
    const char* step;
    bool lacks;
    const char* why;
  } steps[] = {
      {R"({"payLoad": {"hid": 7, "p": ["cg1", 2, 0, null, "", ""]}})", true, "no cards in the hero's record"},
      {R"({"payLoad": {"hid": 7, "p": ["cg1", 2, 0, 5, "", ""]}})", true, "a number is no card text"},
      {R"({"payLoad": {"hid": 7, "p": ["cg1", 2, 0, "", "", ""]}})", false, "an empty text is the hero's own"},
      {R"({"payLoad": {"hid": 7, "p": ["cg1", 2, 0, "ahkd", "", ""]}})", false, "the step shows the cards"},
      {R"({"payLoad": {"hid": 8, "p": ["cg1", 2, 0, null, "", ""]}})", false, "another hand"},
      {R"({"payLoad": {"p": ["cg1", 2, 0, null, "", ""]}})", false, "no hand id"},
      {R"({"payLoad": {"hid": 7, "p": ["cg1", 2, 0, null, ""]}})", false, "a live table's five-element record"},
      {R"({"payLoad": {"hid": 7, "p": "cg1"}})", false, "no record"},
      {R"({"payLoad": [7]})", false, "a payLoad that is no object"},
      {R"({"tags": ["finished"]})", false, "no payLoad"},
  };
  for (const auto& c : steps) EXPECT_EQ(CReplayerTableLibBase::LacksHeroCards(*step(c.step), 7), c.lacks) << c.why;
  EXPECT_FALSE(CReplayerTableLibBase::LacksHeroCards(*step(steps[0].step), 0)) << "no hand";

  const std::vector<std::shared_ptr<const CTndObject>> hand = {
      step(R"({"payLoad": {"hid": 7, "p": ["cg1", 2, 0, null, "", ""]}})"),
      step(R"({"payLoad": {"hid": 7, "p": ["cg1", 2, 0, "", "", ""]}})"),
      step(R"({"payLoad": {"hid": 7, "p": ["cg1", 2, 0, "ahkd", "High card", ""]}})"),
      step(R"({"payLoad": {"hid": 7, "p": ["cg1", 2, 0, "qcqd", "Pair", ""]}})"),
      step(R"({"payLoad": {"hid": 7, "p": ["cg1", 2, 0, null, "", ""]}})"),
  };
  const struct {
    int32_t cursor;
    const char* cards;
    const char* why;
  } searches[] = {
      {5, "ahkd", "the first step that holds cards, not the latest"},
      {3, "ahkd", "the steps before the cursor"},
      {2, "", "the cursor's own step is not searched"},
      {0, "", "nothing before the first step"},
      {-1, "", "a cursor before the hand"},
      {99, "ahkd", "a cursor beyond the hand searches the whole hand"},
  };
  for (const auto& c : searches) {
    EXPECT_EQ(std::string(CReplayerTableLibBase::EarlierHeroCards(hand, c.cursor).c_str()), c.cards) << c.why;
  }
  EXPECT_TRUE(CReplayerTableLibBase::EarlierHeroCards({nullptr, step("{}")}, 2).empty()) << "empty steps";
}

// A replayed hand whose later steps lost the hero's cards shows them again
// on the hero's seat at its end state; cards of the step itself are kept.
TEST_F(ReplayerTableTest, TheEndStateGetsTheHerosCardsBackFromAnEarlierStep) {
  const struct {
    uint64_t hand;
    const char* dealt;
    const char* last;
    std::vector<std::string> shown;
    const char* why;
  } cases[] = {
      {9101, R"("ahkd")", "null", {"ah", "kd"}, "the deal's cards at the end"},
      {9102, "null", "null", {}, "no step ever showed them"},
      {9103, R"("ahkd")", R"("qcqd")", {"qc", "qd"}, "the end step's own cards stay"},
      {9104, R"("ahk")", "null", {"ah", "k"}, "split as the live table splits a seat's cards"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const auto& line : tndpokerlib::testing::ReadTableScript("cash_hand.jsonl")) {
      if (line.body.empty() || line.from != "hand") continue;
      const bool deal = line.body.find(R"("tags":["deal"])") != std::string::npos;
      const bool finished = line.body.find(R"("tags":["finished"])") != std::string::npos;
      const std::string cards = deal ? c.dealt : finished ? c.last : "null";
      // The hero's record of a replayed step: six elements, the cards in the fourth.
      std::string body = line.body;
      const size_t record = body.find(R"("p":[)");
      ASSERT_NE(record, std::string::npos) << body;
      body.replace(record, body.find(']', record) + 1 - record, R"("p":["cg000001",2,0,)" + cards + R"(,"",""])");
      const std::string hid = "\"hid\":9001";
      for (size_t at = body.find(hid); at != std::string::npos; at = body.find(hid, at + 1)) {
        body.replace(at, hid.size(), "\"hid\":" + std::to_string(c.hand));
      }
      History()->AddHandMessage(m_source.Classify(body, tndpokerlib::testing::kHandJid));
    }
    m_doubles->seats.clear();
    const auto table = OpenReplayer(c.hand);
    ASSERT_TRUE(table);
    ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
    EXPECT_EQ(table->Applied().back(), "finished");
    std::vector<std::string> shown;
    bool heroKnown = false;
    {
      const std::lock_guard lock(table->GetModuleMutex());
      tndpokerlib::CTndPokerDataTableState* state = table->GetDataTableState();
      tndpokerlib::CTndPokerTableDataPlayerState* hero = state == nullptr ? nullptr : state->GetHeroPlayerState();
      heroKnown = hero != nullptr;
      if (heroKnown) {
        for (const auto& card : hero->GetCurrentCards()) shown.emplace_back(card.c_str());
      }
    }
    ASSERT_TRUE(heroKnown);
    EXPECT_EQ(shown, c.shown);
    ASSERT_FALSE(m_doubles->seats.empty());
    const auto& first = m_doubles->seats.front();
    EXPECT_EQ(first->GetSeatIndex(), 0);
    EXPECT_TRUE(PassUntil([&] { return first->HasHoleCards() == !c.shown.empty(); })) << "the hero's seat view";
    Modules()->DestroyGameModule(static_cast<int64_t>(table->GetTableParameters()->moduleId), true, false);
  }
}

// A jackpot hand from the local history: once the felt is ready its prize is
// printed on the felt in the hand's text colour and the felt takes the
// hand's table colour; a cash hand shows no prize and leaves the felt alone.
TEST_F(ReplayerTableTest, AJackpotHandPrintsItsPrizeOnTheFeltInTheHandsColours) {
  tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
  std::vector<std::shared_ptr<tndpokerlib::CTndPokerTableBackgroundCtrl>> felts;
  factories.background = [&felts](tndpokerlib::ITndPokerTable&) {
    felts.push_back(std::make_shared<tndpokerlib::CTndPokerTableBackgroundCtrl>());
    return felts.back();
  };
  factories.tridoraTableBackgroundLabels = [] {
    return std::make_shared<tndpokerlib::CTridoraTableBackgroundLabels>();
  };
  tndpokerlib::TndSetTableControlFactories(factories);
  const struct {
    const char* initExtra;
    bool shown;
    int64_t prize;
    uint32_t felt;
    uint32_t text;
    const char* sub;
    const char* count;
  } cases[] = {
      {R"(,"__tridoraData":{"background":12,"colorCodeTableBack":4282400896,"colorCodeTableBackText":4294950912,)"
       R"("prizePoolValue":30000,"prizeDistributionText":"1st $200.00 2nd $100.00","mainprizeCount":3})",
       true, 30000, 4282400896u, 4294950912u, "1st $200.00 2nd $100.00", "3"},
      // One main prize: no count.
      {R"(,"__tridoraData":{"background":7,"colorCodeTableBack":4278255360,"colorCodeTableBackText":4294901760,)"
       R"("prizePoolValue":5000,"prizeDistributionText":""})",
       true, 5000, 4278255360u, 4294901760u, "", ""},
      {"", false, 0, tndpokerlib::CTndPokerTableBackgroundCtrl::kDefaultColor, 0, "", ""},
  };
  uint64_t hand = 9300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.initExtra);
    StoreScriptedHand(++hand, {}, c.initExtra);
    const auto table = OpenReplayer(hand);
    ASSERT_TRUE(table);
    ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
    const auto labels = table->GetBackgroundLabels();
    ASSERT_TRUE(labels) << "the replayer's game stage holds the felt's texts";
    EXPECT_EQ(labels->IsShown(), c.shown);
    libvint::IStage* game = table->GetGameStage();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(felts.empty());
    game->GetStageObject().Lock();
    const auto* main = dynamic_cast<libvint::CTextField*>(game->FindObjectByName("table_background_main_text"));
    const auto* sub = dynamic_cast<libvint::CTextField*>(game->FindObjectByName("table_background_sub_text"));
    const auto* count = dynamic_cast<libvint::CTextField*>(game->FindObjectByName("table_background_prizescount_text"));
    const libvint::CImage* tinted = felts.back()->GetImage(2, 2);
    const std::string mainText = main != nullptr ? main->GetText().c_str() : "";
    const uint32_t mainColour = main != nullptr ? main->GetTextColor() : 0;
    const std::string subText = sub != nullptr ? sub->GetText().c_str() : "";
    const std::string countText = count != nullptr ? count->GetText().c_str() : "";
    const uint32_t feltColour = tinted != nullptr ? tinted->GetColor() : 0;
    game->GetStageObject().Unlock();
    ASSERT_NE(main, nullptr);
    if (c.shown) {
      EXPECT_EQ(mainText, std::string(table->FormatAmount(c.prize, 2, 0).c_str()));
      EXPECT_EQ(mainColour, c.text);
      EXPECT_EQ(subText, c.sub);
      EXPECT_EQ(countText, c.count);
    } else {
      EXPECT_EQ(mainText, "");
    }
    EXPECT_EQ(feltColour, c.felt) << "the felt's middle picture";
    Modules()->DestroyGameModule(static_cast<int64_t>(table->GetTableParameters()->moduleId), true, false);
  }
}

class ReplayerLoadingTest : public ReplayerTableTest {
 protected:
  void SetUp() override {
    ReplayerTableTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_server.IsRunning());
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    factories.fullScreenMsgBox = [] { return std::make_shared<tndpokerlib::CTndFullScreenMsgBox>(); };
    tndpokerlib::TndSetTableControlFactories(factories);
    ASSERT_TRUE(
        tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kHttpListenerPoolServiceGuid, m_pool));
    CTndVariant texts(TndVariantMap{});
    texts.SetKey("replayerTable.errorMessage.HAND_GONE", "That hand is gone");
    texts.SetKey("replayerTable.errorMessage.UNKNOWN", "The hand cannot be replayed");
    m_texts.AddTexts(texts, "");
    libvint::TndSetLocalizerOverride(&m_texts);
  }
  void TearDown() override {
    ReplayerTableTest::TearDown();
    libvint::TndSetLocalizerOverride(nullptr);
  }

  void Configure(bool enabled, const std::string& address) {
    m_store.Configure("{\"enableReplayerHandHistorySerializedData\": " + std::string(enabled ? "true" : "false") +
                      ", \"pokercapi\": \"" + address + "\"}");
  }
  void SetReply(int status, const std::string& body, const std::string& hold = "") {
    std::string route = "/canned-reply/api/poker/handhistory/gethandreplay?status=" + std::to_string(status);
    if (!hold.empty()) route += "&hold=" + hold;
    ASSERT_EQ("set\n", tndpokerlib::testing::HttpCall(m_server.Url(route), body, true));
  }
  // The requests the endpoint received, once it has `count`.
  CTndVariant Requests(int count = 1) {
    return ParseJson(tndpokerlib::testing::HttpCall(
        m_server.Url("/canned-requests/api/poker/handhistory/gethandreplay?count=" + std::to_string(count))));
  }
  static std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/table/" + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  CTestHttpServer m_server;
  std::shared_ptr<tndpokerlib::CHttpListenerPoolService> m_pool =
      std::make_shared<tndpokerlib::CHttpListenerPoolService>();
  libvint::CLangLocalizer m_texts;
};

TEST_F(ReplayerLoadingTest, ServerHandIsAskedForWithTheTokenOnlyInTheBodyAndPlays) {
  Configure(true, m_server.Url("/canned/api"));
  SetReply(200, ReadData("stored_hand_cash.json"));
  const auto table = OpenReplayer(31337, "rp31337");
  ASSERT_TRUE(table);
  ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
  EXPECT_EQ(table->Applied().back(), "finished") << "the server's hand at its end";
  EXPECT_TRUE(table->Boxes().empty());
  ASSERT_TRUE(table->GetHandRecord());
  EXPECT_EQ(table->GetTableParameters()->cashGameId, 101) << "the game id of a cash hand";

  const CTndVariant requests = Requests();
  ASSERT_EQ(requests.Count(), 1u);
  const CTndVariant& request = *requests.GetVector().front();
  EXPECT_EQ(request.GetMap().at("method")->ToString(), "POST");
  EXPECT_EQ(request.GetMap().at("query")->ToString(), "") << "nothing in the address";
  const CTndVariant body = ParseJson(request.GetMap().at("body")->ToString());
  EXPECT_EQ(body.GetMap().at("playerid")->ToString(), m_session->GetPlayerId());
  EXPECT_EQ(body.GetMap().at("tandutoken")->ToString(), m_session->GetSessionToken());
  EXPECT_EQ(body.GetMap().at("hid")->ToUInt64(), 31337u);
  EXPECT_FALSE(body.GetMap().at("locale")->ToString().empty()) << "the application's language without a setting";
  EXPECT_EQ(body.GetMap().count("source"), 0u) << "no \"replayerOpenFrom\" asked for";

  // Play at the end of a server hand starts over, as for a local one.
  const size_t before = table->Applied().size();
  Control(*table, tndpokerlib::VRM_TNDPOKERLIB_REPLAY_PLAY);
  ASSERT_TRUE(PassUntil([&] { return table->Applied().size() > before; }));
  EXPECT_EQ(table->Applied()[before], "blinds") << "the first step the server's hand makes";
}

TEST_F(ReplayerLoadingTest, FailedRepliesShowTheErrorBoxWithTheServersCodeWhenKnown) {
  const struct {
    int status;
    const char* body;
    const char* box;
  } cases[] = {
      {500, "{}", "replayerTable.errorMessage.UNKNOWN"},
      {200, R"({"status": "error", "errorcode": "HAND_GONE"})", "replayerTable.errorMessage.HAND_GONE"},
      {200, R"({"status": "error", "errorcode": "NOT_IN_LANGUAGE"})", "replayerTable.errorMessage.UNKNOWN"},
      {200, "<html>not json</html>", "replayerTable.errorMessage.UNKNOWN"},
      {200, "{}", "replayerTable.errorMessage.UNKNOWN"},
  };
  Configure(true, m_server.Url("/canned/api"));
  uint64_t hand = 500;
  for (const auto& c : cases) {
    SetReply(c.status, c.body);
    const auto table = OpenReplayer(++hand);
    ASSERT_TRUE(table);
    ASSERT_TRUE(PassUntil([&] { return !table->Boxes().empty() && !table->IsLoading(); }))
        << c.body << ": the loading ends so that the box shows";
    EXPECT_EQ(table->Boxes(), (std::vector<std::string>{std::string(c.box) + " buttons 1"})) << c.body;
    EXPECT_TRUE(table->Applied().empty()) << c.body;
  }
}

// The reply comes before the table built its stages: the stage made for the
// box shows the box alone, none of the table's other popups (the tiling grid,
// the leave and sit-out popup) that its definition holds.
TEST_F(ReplayerLoadingTest, TheErrorBoxOfAnEarlyReplyStandsAloneOnItsStage) {
  Configure(true, m_server.Url("/canned/api"));
  SetReply(200, R"({"status": "error", "errorcode": "HAND_GONE"})");
  const auto table = OpenReplayer(701);
  ASSERT_TRUE(table);
  ASSERT_TRUE(PassUntil([&] { return !table->Boxes().empty() && !table->IsLoading(); }));
  libvint::IStage* modal = table->GetModalStage();
  ASSERT_NE(modal, nullptr);
  const tndpokerlib::CTndStageLock lock(modal);
  ASSERT_NE(modal->FindObjectByName("tablesTilingPopup"), nullptr) << "the definition's popups are on the stage";
  std::vector<std::string> shown;
  libvint::IDisplayObject& root = modal->GetStageObject();
  for (int32_t i = 0; i < root.GetNumChildren(); ++i) {
    const std::shared_ptr<libvint::IDisplayObject> child = root.GetChildAt(i);
    if (child && child->IsVisible()) shown.emplace_back(child->GetName().c_str());
  }
  EXPECT_EQ(shown, std::vector<std::string>{"tableFullScreenMsgBox"});
}

TEST_F(ReplayerLoadingTest, NoRequestPossibleShowsTheErrorBoxAndDisabledFetchingCloses) {
  Configure(true, "");
  const auto stuck = OpenReplayer(601);
  ASSERT_TRUE(stuck);
  ASSERT_TRUE(PassUntil([&] { return !stuck->Boxes().empty(); })) << "no address: the player can still close it";
  EXPECT_EQ(stuck->Boxes().front(), "replayerTable.errorMessage.UNKNOWN buttons 1");
  // Dismissing the box closes the replayer.
  const int64_t stuckId = static_cast<int64_t>(stuck->GetTableParameters()->moduleId);
  libvint::IStage* modal = stuck->GetModalStage();
  ASSERT_NE(modal, nullptr);
  auto button = std::dynamic_pointer_cast<libvint::CDisplayObject>(modal->FindObjectByNameShared("tableMsgBoxButton0"));
  ASSERT_TRUE(button);
  button->PostMessage(514, CTndVariant());
  EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(stuckId) == nullptr; }));

  Configure(false, m_server.Url("/canned/api"));
  int64_t id = 0;
  {
    const auto closing = OpenReplayer(602);
    ASSERT_TRUE(closing);
    id = static_cast<int64_t>(closing->GetTableParameters()->moduleId);
  }
  EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; })) << "a hand it cannot have closes";
}

TEST_F(ReplayerLoadingTest, TheDefinitionsErrorPrefixGetsItsDotAndItsDefaultCode) {
  UseEditedDefinition("assets/table/edited-replayer.rdf.bin", [](CTndVariant& definition) {
    definition.SetKey("handSerializedDataErrorMessagePrefix", "replay.err");
    definition.SetKey("handSerializedDataErrorMessageDefaultCode", "GONE");
  });
  Modules()->RegisterGameModule("editedReplayer", [this] { return new CTestReplayer(m_definitionPath); });
  Configure(true, "");
  ITndPokerTable::CPokerTableParameters parameters;
  parameters.replayHandId = 701;
  parameters.instance = "rp701";
  int64_t id = Modules()->GenerateId();
  parameters.moduleId = static_cast<uint64_t>(id);
  ASSERT_EQ(Modules()->CreateGameModule(&id, "editedReplayer", &parameters, m_window), 0);
  auto table = std::dynamic_pointer_cast<CTestReplayer>(Modules()->GetGameModule(id));
  ASSERT_TRUE(table);
  ASSERT_EQ(Modules()->LoadGameModule(id, {}, nullptr), 0);
  ASSERT_TRUE(PassUntil([&] { return !table->Boxes().empty(); }));
  EXPECT_EQ(table->Boxes().front(), "replay.err.GONE buttons 1");
  EXPECT_EQ(table->GetErrorPrefix(), "replay.err.");
  table.reset();
  Modules()->UnregisterGameModule("editedReplayer");
}

TEST_F(ReplayerLoadingTest, SourceGoesOnlyWithReplayerOpenFromAndTheDestructorCancelsTheRequest) {
  Configure(true, m_server.Url("/canned/api"));
  SetReply(200, ReadData("stored_hand_cash.json"), "release-replay");
  ITndPokerTable::CPokerTableParameters parameters;
  parameters.replayHandId = 31337;
  parameters.instance = "rp31337";
  parameters.specific = ParseJson(R"({"replayerOpenFrom": "history"})");
  int64_t id = Modules()->GenerateId();
  parameters.moduleId = static_cast<uint64_t>(id);
  ASSERT_EQ(Modules()->CreateGameModule(&id, kReplayerModule, &parameters, m_window), 0);
  ASSERT_EQ(Modules()->LoadGameModule(id, {}, nullptr), 0);
  const CTndVariant requests = Requests();
  ASSERT_EQ(requests.Count(), 1u);
  const CTndVariant body = ParseJson(requests.GetVector().front()->GetMap().at("body")->ToString());
  EXPECT_EQ(body.GetMap().at("source")->ToString(), "history");

  // The reply is held back: the table goes while its request runs.
  Modules()->DestroyGameModule(id, true, false);
  ASSERT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; }));
  tndpokerlib::testing::HttpCall(m_server.Url("/mark/release-replay"));
  for (int i = 0; i < 20; ++i) Pass();
}

// A knockout tournament hand from the server is built only once its
// knockout assets are in: the definition's "texturesJPPKO" are loaded when
// the stages are made, and the hand plays at its end as any other.
TEST_F(ReplayerLoadingTest, AKnockoutHandFromTheServerIsBuiltOnceItsKnockoutAssetsAreLoaded) {
  UseEditedDefinition("assets/table/knockout-replayer.rdf.bin", [](CTndVariant& definition) {
    definition.SetKey("texturesJPPKO",
                      ParseJson(R"([{"id": "knockoutBadge", "file": "app:/assets/table/action_fold.png"}])"));
  });
  Modules()->RegisterGameModule("knockoutReplayer", [this] { return new CTestReplayer(m_definitionPath); });
  Configure(true, m_server.Url("/canned/api"));
  SetReply(200, ReadData("stored_hand_mtt_nine.json"));
  ASSERT_EQ(Assets()->GetTexture("knockoutBadge"), nullptr);
  ITndPokerTable::CPokerTableParameters parameters;
  parameters.replayHandId = 31338;
  parameters.instance = "rp31338";
  int64_t id = Modules()->GenerateId();
  parameters.moduleId = static_cast<uint64_t>(id);
  ASSERT_EQ(Modules()->CreateGameModule(&id, "knockoutReplayer", &parameters, m_window), 0);
  auto table = std::dynamic_pointer_cast<CTestReplayer>(Modules()->GetGameModule(id));
  ASSERT_TRUE(table);
  std::atomic<int> builds{0};
  std::atomic<bool> badgeAtBuild{false};
  table->OnBuild([&] {
    ++builds;
    badgeAtBuild = Assets()->GetTexture("knockoutBadge") != nullptr;
  });
  ASSERT_EQ(Modules()->LoadGameModule(id, {}, nullptr), 0);
  ASSERT_TRUE(PassUntil([&] { return table->IsLoaded() && !table->Applied().empty(); }));
  EXPECT_TRUE(table->GetTableParameters()->mysteryProgressive) << "the server's knockout hand";
  EXPECT_EQ(builds.load(), 1);
  EXPECT_TRUE(badgeAtBuild.load()) << "the knockout assets came before the stages";
  EXPECT_FALSE(table->IsLoadingKnockoutAssets());
  EXPECT_EQ(table->Applied().back(), "finished");
  EXPECT_TRUE(table->Boxes().empty());
  table.reset();
  Modules()->DestroyGameModule(id, true, false);
  Modules()->UnregisterGameModule("knockoutReplayer");
}

}  // namespace
}  // namespace tabletest
