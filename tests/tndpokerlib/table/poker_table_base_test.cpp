#include "tndpokerlib/table/poker_table_base.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "libvint/core/device.h"
#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/table_module_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/table_definition_cache.h"

namespace tabletest {
namespace {

using libvint::SRect;
using testing::ElementsAre;

CTndObject Message(const std::string& name) {
  CTndObject message;
  message.SetString("name", name);
  return message;
}

// A component that writes its orientation calls into a log.
class CRecordingComponent : public tndpokerlib::ITndAppCommonUIView {
 public:
  CRecordingComponent(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>&, const CTndVariant&) override { return true; }
  bool IsShown() override { return true; }
  bool Show(bool) override { return false; }
  void SetOrientation(int32_t orientation, int32_t) override {
    m_log.push_back(m_name + " leaves " + std::to_string(orientation));
  }
  void Resize(int32_t orientation, libvint::IStage* stage) override {
    m_log.push_back(m_name + " enters " + std::to_string(orientation));
    m_stages.push_back(stage);
  }
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }

  std::vector<libvint::IStage*> m_stages;

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

class PokerTableBaseTest : public CTableModuleTest {};

TEST_F(PokerTableBaseTest, OpensThroughTheModulesManagerLoadsInOrderAndJoinsPerItsParameters) {
  struct SCase {
    const char* name;
    ITndPokerTable::CPokerTableParameters parameters;
    bool left;
    std::vector<std::string> actions;
  };
  ITndPokerTable::CPokerTableParameters resumed = CashTable();
  resumed.resumeInstance = "cg000101";
  resumed.resumeHandId = 9001;
  ITndPokerTable::CPokerTableParameters rail;
  rail.mttTournamentId = 345;
  rail.tableId = 12;
  rail.instance = "rl12m345";
  rail.tableJid = "table-12@tables.test";
  rail.rail = true;
  ITndPokerTable::CPokerTableParameters replay;
  replay.cashGameId = 31;
  replay.instance = "rp9001";
  replay.replayHandId = 9001;
  const SCase cases[] = {
      {"new cash table", CashTable(), false, {"imback", "jointables"}},
      {"resumed cash table", resumed, false, {"status", "imback"}},
      {"rail table", rail, false, {}},
      {"replay", replay, false, {}},
      {"left the seat", CashTable(), true, {"imback"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t sentBefore = m_master->Sent().size();
    int64_t id = 0;
    // Left before the load starts: the load may end before the test thread
    // runs again.
    std::shared_ptr<CTestTable> table = Open(c.parameters, &id, [&](CTestTable& opened) {
      if (c.left) opened.MarkLeft();
    });
    ASSERT_TRUE(table);
    ASSERT_TRUE(PassUntil([&] { return table->IsLoaded(); }));
    EXPECT_THAT(table->Steps(), ElementsAre("preloader", "109392", "109411", "109210", "109211", "108194", "loaded"));
    const std::vector<std::string> all = Actions();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(sentBefore), all.end()), c.actions);
    Modules()->DestroyGameModule(id, true, false);
  }
  EXPECT_EQ(ParamsOf("jointables").GetOrAdd("games")->Count(), 1u);
  EXPECT_EQ(ParamsOf("status").GetOrAdd("hid")->ToInt64(), 9001);
}

// Another loader's end reaches every window while the table is still on
// its way to reading its definition: the table neither counts it as its own
// load (which would load none of its assets) nor builds its stages before
// it has the definition (which would build them empty, without the
// additional stage).
TEST_F(PokerTableBaseTest, AnotherLoadersEndBeforeTheDefinitionIsReadLeavesTheLoadInOrder) {
  int64_t id = Modules()->GenerateId();
  ITndPokerTable::CPokerTableParameters parameters = CashTable();
  parameters.moduleId = static_cast<uint64_t>(id);
  ASSERT_EQ(Modules()->CreateGameModule(&id, kModuleName, &parameters, m_window), 0);
  auto table = std::dynamic_pointer_cast<CTestTable>(Modules()->GetGameModule(id));
  ASSERT_TRUE(table);
  table->OnLoadBegins([&] {
    // Queued before the table's first loading step: the assets manager's
    // ends of another request (4099, 4100) and a cached loader's (108193).
    CTndVariant request;
    request.SetInt64(777);
    m_window->PostMessage(nullptr, 4099, request);
    m_window->PostMessage(nullptr, 4100, request);
    auto* stage = dynamic_cast<libvint::CDisplayObject*>(table->GetGameStage());
    m_window->PostMessage(stage == nullptr ? nullptr : stage->GetSharedPtr(),
                          tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY, CTndVariant());
  });
  ASSERT_EQ(Modules()->LoadGameModule(id, {}, nullptr), 0);
  ASSERT_TRUE(PassUntil([&] { return table->IsLoaded(); }));
  EXPECT_THAT(table->Steps(), ElementsAre("preloader", "109392", "109411", "109210", "109211", "108194", "loaded"));
  libvint::IStage* game = table->GetGameStage();
  ASSERT_NE(game, nullptr);
  game->GetStageObject().Lock();
  const bool built = game->FindObjectByName("pokerTableGameStageMainContainer") != nullptr;
  game->GetStageObject().Unlock();
  EXPECT_TRUE(built) << "the game stage made from the definition";
  Modules()->DestroyGameModule(id, true, false);
}

TEST_F(PokerTableBaseTest, TheWindowTakesThePreloadersLimitsShapeAndSize) {
  std::shared_ptr<CTestTable> table = OpenLoaded(CashTable());
  ASSERT_TRUE(table);
  EXPECT_EQ(m_window->GetMinClientSize().width, 640);
  EXPECT_EQ(m_window->GetMinClientSize().height, 360);
  EXPECT_EQ(m_window->GetMaxClientSize().width, 2560);
  EXPECT_EQ(m_window->GetClientAspectRatio().width, 16);
  EXPECT_EQ(m_window->GetClientAspectRatio().height, 9);
  EXPECT_EQ(m_window->GetClientWidth(), 1024);
  EXPECT_EQ(m_window->GetClientHeight(), 576);
  const platform::SWindowFacts facts = FactsOf(m_window);
  EXPECT_EQ(facts.limits.minClient.width, 640);
  EXPECT_EQ(facts.limits.maxClient.height, 1440);
  EXPECT_EQ(facts.limits.aspect.width, 16);
  EXPECT_EQ(facts.limits.aspect.height, 9);

  // The loaded table's stages: the game stage in front of nothing but its
  // own UI-layout and modal stages, all in the window's stage list.
  std::vector<libvint::IStage*> stages;
  table->GetStages(stages);
  ASSERT_GE(stages.size(), 3u);
  EXPECT_EQ(stages.back(), table->GetPortraitStage());
  EXPECT_EQ(table->GetGameStage()->GetOrder(), 1);
  EXPECT_EQ(table->GetUILayoutStage()->GetOrder(), 2);
  EXPECT_EQ(table->GetModalStage()->GetOrder(), 100);
  EXPECT_TRUE(table->GetGameStage()->IsLocked());
}

TEST_F(PokerTableBaseTest, AnswersBothInterfacesAsTheSameObjectAndRefusesAModuleIdOfZero) {
  std::shared_ptr<CTestTable> table = OpenLoaded(CashTable());
  ASSERT_TRUE(table);
  void* tableInterface = nullptr;
  void* tileable = nullptr;
  ASSERT_TRUE(table->QueryInterface(ITndPokerTable::kInterfaceId, &tableInterface));
  ASSERT_TRUE(table->QueryInterface(tndpokerlib::ITndTileableGameModule::kInterfaceId, &tileable));
  auto* fromTiling = static_cast<tndpokerlib::ITndTileableGameModule*>(tileable);
  void* again = nullptr;
  ASSERT_TRUE(fromTiling->QueryInterface(ITndPokerTable::kInterfaceId, &again));
  EXPECT_EQ(again, tableInterface);
  EXPECT_EQ(static_cast<ITndPokerTable*>(tableInterface)->GetInstanceId(), "cg000101");

  CTestTable standalone(m_definitionPath);
  ITndPokerTable::CPokerTableParameters parameters = CashTable();
  parameters.moduleId = 0;
  EXPECT_FALSE(standalone.Start(m_window->CreateStage(), &parameters));
  EXPECT_FALSE(
      standalone.Start(m_window->CreateStage(), static_cast<const ITndPokerTable::CPokerTableParameters*>(nullptr)));
}

TEST_F(PokerTableBaseTest, DefinitionsComeFromTheCacheOnceReadAndBrokenOnesCloseTheTable) {
  const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("table/tableBase-Desktop.rdf.bin"));
  const std::string kept = m_app.WriteFile("defs/kept.rdf.bin", std::string(bytes.begin(), bytes.end()));
  ASSERT_FALSE(kept.empty());
  m_definitionPath = kept;
  int64_t first = 0;
  ASSERT_TRUE(OpenLoaded(CashTable(), &first));
  ASSERT_TRUE(std::filesystem::remove(kept));
  ITndPokerTable::CPokerTableParameters second = CashTable();
  second.instance = "cg000102";
  EXPECT_TRUE(OpenLoaded(second)) << "the second table of the kind reads the cache";

  struct SCase {
    const char* name;
    std::string bytes;
  };
  const SCase broken[] = {
      {"an empty record", std::string("\x02\x01\x00\x00\x00\x00", 6)},
      {"not a definition", "garbage"},
  };
  for (const SCase& c : broken) {
    SCOPED_TRACE(c.name);
    m_definitionPath = m_app.WriteFile(std::string("defs/") + c.name + ".rdf.bin", c.bytes);
    int64_t id = 0;
    std::shared_ptr<CTestTable> table = Open(CashTable(), &id);
    ASSERT_TRUE(table);
    EXPECT_TRUE(PassUntil([&] { return table->IsClosing(); })) << "108196 closes the table";
    EXPECT_TRUE(PassUntil([&] { return !Modules()->GetGameModule(id); }));
    EXPECT_FALSE(tndpokerlib::CTndTableDefinitionCache::Tables().Contains(m_definitionPath));
    EXPECT_THAT(table->Steps(), testing::Not(testing::Contains("108194"))) << "no stage is built";
  }
}

TEST(PokerTableStageSizeTest, TheDesignedStageFollowsTheWindowsShape) {
  struct SCase {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t stageWidth;
    int32_t stageHeight;
  };
  const SCase cases[] = {
      {"16:9", 1920, 1080, 2048, 1152},
      {"20:9", 2000, 900, 2560, 1152},
      {"wider than 20:9", 3000, 900, 2560, 1152},
      {"between 16:9 and 20:9", 2100, 1080, 2240, 1152},
      {"4:3", 1024, 768, 2048, 1536},
      {"narrower than 4:3", 1000, 1000, 2048, 1536},
      {"between 4:3 and 16:9", 1600, 1000, 2048, 1280},
  };
  const auto designed = CTndPokerTableBase::DefaultLandscapeViewport();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto size = CTndPokerTableBase::ComputeLandscapeStageSize(designed, c.width, c.height);
    EXPECT_EQ(size.width, c.stageWidth);
    EXPECT_EQ(size.height, c.stageHeight);
    EXPECT_FLOAT_EQ(size.scale, static_cast<float>(c.width) / 2560.0f);
  }
  const auto portrait =
      CTndPokerTableBase::ComputePortraitStageSize(CTndPokerTableBase::DefaultPortraitViewport(), 1080, 1920);
  EXPECT_EQ(portrait.width, 1152);
  EXPECT_EQ(portrait.height, 2048);
  EXPECT_FLOAT_EQ(portrait.scale, 1920.0f / 2560.0f);
}

TEST_F(PokerTableBaseTest, LayoutRefusesInvalidDesignedValuesAndFollowsTilesAndTheJurisdictionBar) {
  std::shared_ptr<CTestTable> table = OpenLoaded(CashTable());
  ASSERT_TRUE(table);
  EXPECT_FLOAT_EQ(table->Designed().minAspectRatio, 4.0f / 3.0f);

  const auto ratioVars = [](int32_t w, int32_t h) {
    CTndVariant ratio;
    ratio.SetType(CTndVariant::TYPE_VECTOR);
    ratio.PushBack(CTndVariant(w));
    ratio.PushBack(CTndVariant(h));
    CTndVariant vars;
    vars.SetKey("stageDesignedWidth", 2048);
    vars.SetKey("stageDesignedHeight", 1152);
    vars.SetKey("minSupportedAspectRatioTableLandscape", ratio);
    CTndVariant definition;
    definition.SetKey("designedViewportVars", vars);
    return definition;
  };
  {
    const std::lock_guard lock(table->GetModuleMutex());
    table->LoadViewport(ratioVars(4, 0));
    EXPECT_FLOAT_EQ(table->Designed().minAspectRatio, 4.0f / 3.0f) << "a zero height divides by nothing";
    table->LoadViewport(ratioVars(2, 1));
    EXPECT_FLOAT_EQ(table->Designed().minAspectRatio, 4.0f / 3.0f) << "a minimum above 16:9 is refused";
    table->LoadViewport(ratioVars(3, 2));
    EXPECT_FLOAT_EQ(table->Designed().minAspectRatio, 1.5f);
    table->LoadViewport(ratioVars(4, 3));
  }

  libvint::IStage* game = table->GetGameStage();
  const auto stageSize = [&] { return dynamic_cast<libvint::CDisplayObject*>(game)->GetSize(); };
  {
    const std::lock_guard lock(table->GetModuleMutex());
    // An empty window keeps the last layout.
    const auto before = stageSize();
    dynamic_cast<libvint::CStage*>(game)->OnWindowResized(0, 0);
    EXPECT_EQ(stageSize().width, before.width);

    table->SetTileableGameModuleArea({0, 0, 0, 0});
    EXPECT_FALSE(table->IsTilingActive()) << "an empty tile is the whole window";
    EXPECT_EQ(game->GetViewportRect().right, 1024);
    EXPECT_EQ(game->GetViewportRect().bottom, 576);

    table->SetTileableGameModuleArea({0, 0, 960, 720});
    EXPECT_TRUE(table->IsTilingActive());
    EXPECT_EQ(game->GetViewportRect().top, 0);
    EXPECT_EQ(game->GetViewportRect().bottom, 720);
    EXPECT_EQ(stageSize().width, 2048);
    EXPECT_EQ(stageSize().height, 1536);
    const auto tiled = game->GetViewportRect();
    dynamic_cast<libvint::CStage*>(game)->OnWindowResized(1280, 720);
    EXPECT_EQ(game->GetViewportRect().bottom, tiled.bottom) << "a tiled table ignores window resizes";
  }

  CTndVariant tiling;
  tiling.SetKey("IsTilingActive", false);
  m_boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TILING_STATE_CHANGED, tiling);
  ASSERT_TRUE(PassUntil([&] { return !table->IsTilingActive(); }));
  {
    const std::lock_guard lock(table->GetModuleMutex());
    table->SetBarFraction(0.1f);
    const SRect moved = table->Viewport({0, 0, 1280, 720});
    EXPECT_EQ(moved.top, 72);
    EXPECT_EQ(moved.bottom, 720);
    table->SetBarFraction(0.0f);
    EXPECT_EQ(table->Viewport({0, 0, 1280, 720}).top, 0);
  }
}

TEST_F(PokerTableBaseTest, ServerMessagesWaitForTheLoadAndDrainInOrderOnTheTablesThread) {
  int64_t id = Modules()->GenerateId();
  ITndPokerTable::CPokerTableParameters parameters = CashTable();
  parameters.moduleId = static_cast<uint64_t>(id);
  ASSERT_EQ(Modules()->CreateGameModule(&id, kModuleName, &parameters, m_window), 0);
  auto table = std::dynamic_pointer_cast<CTestTable>(Modules()->GetGameModule(id));
  ASSERT_TRUE(table);
  table->QueueServerMessage(Message("queued while loading"));
  ASSERT_EQ(Modules()->LoadGameModule(id, {}, nullptr), 0);
  ASSERT_TRUE(PassUntil([&] { return table->Drains() == 1; }));
  EXPECT_THAT(table->Applied(), ElementsAre("queued while loading")) << "applied only once loaded";

  // Two messages queued before their 109212 is handled: one drain.
  {
    const std::lock_guard hold(table->GetModuleMutex());
    table->QueueServerMessage(Message("first"));
    table->QueueServerMessage(Message("second"));
  }
  ASSERT_TRUE(PassUntil([&] { return table->Applied().size() == 3 && table->Drains() >= 2; }));
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_EQ(table->Drains(), 2);

  // A message queued from another thread while a drain runs is taken by it.
  bool queuedDuring = false;
  table->OnApplying([&] {
    if (queuedDuring) return;
    queuedDuring = true;
    std::thread other([&] { table->QueueServerMessage(Message("from another thread")); });
    other.join();
  });
  table->QueueServerMessage(Message("third"));
  ASSERT_TRUE(PassUntil([&] { return table->Applied().size() == 5 && table->Drains() >= 3; }));
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_THAT(table->Applied(), ElementsAre("queued while loading", "first", "second", "third", "from another thread"));
  EXPECT_EQ(table->Drains(), 3);
  table->OnApplying({});
}

TEST_F(PokerTableBaseTest, ClosingIgnoresEveryLaterMessageAndForeignSendersAreRejected) {
  int64_t id = 0;
  ITndPokerTable::CPokerTableParameters rail = CashTable();
  rail.rail = true;
  std::shared_ptr<CTestTable> table = OpenLoaded(rail, &id);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->OnMessage(m_owner.get(), tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST, CTndVariant()), -1)
      << "a sender on another module's stage";
  EXPECT_FALSE(table->IsClosing());

  m_boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
  m_boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return !Modules()->GetGameModule(id); }));
  EXPECT_TRUE(table->IsClosing());
  const std::vector<std::string> actions = Actions();
  EXPECT_EQ(std::count(actions.begin(), actions.end(), "unrail"), 1) << "108197 twice closes once";
  EXPECT_EQ(std::count(actions.begin(), actions.end(), "leave"), 0);
  for (uint32_t message : {tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT, 109204u, 109212u, 4099u, 12345u}) {
    EXPECT_EQ(table->OnMessage(nullptr, message, CTndVariant()), 0) << message;
  }
}

TEST_F(PokerTableBaseTest, DispatchRowsAnswerAsTheirRowSaysAndLetVariantsSeeBroadcasts) {
  std::shared_ptr<CTestTable> table = OpenLoaded(CashTable());
  ASSERT_TRUE(table);
  auto* own = dynamic_cast<libvint::IDisplayObject*>(table->GetGameStage());
  ASSERT_NE(own, nullptr);
  CTndVariant half;
  half.SetKey("hPos", 3);
  CTndVariant both = half;
  both.SetKey("vPos", 4);
  CTndVariant settings;
  settings.SetKey("showLowBBWarningTridora", true);
  CTndVariant pot;
  pot.SetKey("potIndex", 7);
  pot.SetKey("addedValue", 100);
  struct SCase {
    const char* name;
    libvint::IDisplayObject* sender;
    uint32_t id;
    CTndVariant data;
    int32_t result;
  };
  const SCase cases[] = {
      {"a fold without vPos", own, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, half, 0},
      {"a fold with both", own, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, both, 0},
      {"a handled broadcast", nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settings, -1},
      {"pot chips without pot views", own, 109214, pot, 0},
      {"an id of no row", own, 123456, CTndVariant(), -1},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(table->OnMessage(c.sender, c.id, c.data), c.result) << c.name;
  }
  EXPECT_THAT(table->Applied(), ElementsAre("fold 0,0", "fold 3,4"));
  EXPECT_FALSE(table->IsClosing());
}

TEST_F(PokerTableBaseTest, OrientationChangesLeaveAndEnterTheStagesThroughTheDevice) {
  std::shared_ptr<CTestTable> table = OpenLoaded(CashTable());
  ASSERT_TRUE(table);
  std::vector<std::string> log;
  auto game = std::make_shared<CRecordingComponent>("game", log);
  auto ui = std::make_shared<CRecordingComponent>("ui", log);
  auto modal = std::make_shared<CRecordingComponent>("modal", log);
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_FALSE(table->AttachComponent(nullptr, CTndPokerTableBase::kComponentUILayout));
    EXPECT_TRUE(table->AttachComponent(game, CTndPokerTableBase::kComponentGame));
    EXPECT_TRUE(table->AttachComponent(ui, 7)) << "an unknown kind is the UI layout's";
    EXPECT_TRUE(table->AttachComponent(modal, CTndPokerTableBase::kComponentModal));
  }
  libvint::IStage* landscape = table->GetLandscapeStage();
  libvint::IStage* portrait = table->GetPortraitStage();
  ASSERT_NE(portrait, nullptr);

  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationPortrait);
  const std::vector<std::string> leaveEnter = {"game leaves 2", "ui leaves 2", "modal leaves 2",
                                               "game enters 1", "ui enters 1", "modal enters 1"};
  EXPECT_EQ(log, leaveEnter);
  EXPECT_EQ(game->m_stages, std::vector<libvint::IStage*>{portrait});
  EXPECT_TRUE(portrait->IsActive());
  EXPECT_FALSE(landscape->IsActive());
  EXPECT_EQ(table->GetGameStage(), portrait);

  log.clear();
  libvint::CDevice::GetInstance()->SetOrientationForTests(libvint::kOrientationLandscape);
  EXPECT_EQ(log.front(), "game leaves 1");
  EXPECT_EQ(log.back(), "modal enters 2");
  EXPECT_TRUE(landscape->IsActive());
  EXPECT_FALSE(portrait->IsActive());
}

}  // namespace
}  // namespace tabletest
