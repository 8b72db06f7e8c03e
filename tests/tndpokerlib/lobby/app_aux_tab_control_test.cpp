#include "tndpokerlib/lobby/app_aux_tab_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/animation/ianimation.h"
#include "libvint/display/display_object.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/popups/buyin/tables_manager_double.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace {

using tndpokerlib::CAppAuxTabControl;

// A table as the strip sees it: its kind by its parameters.
class CStripTable : public seatstest::CViewsTestTable {
 public:
  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override { return parameters; }
  bool IsReplayer() const override { return replayer; }
  std::shared_ptr<CPokerTableParameters> parameters = std::make_shared<CPokerTableParameters>();
  bool replayer = false;
};

// The tables manager double that also counts the tables loading and the
// refreshes it is asked for.
class CStripTablesManager : public buyintest::CTablesManagerDouble {
 public:
  int64_t GetLoadingTablesCount() override { return loading; }
  void RefreshServerTables() override { ++refreshes; }
  int64_t loading = 0;
  int refreshes = 0;
};

// The asset set's table strip ("pokerAppAuxTabControl" of the UI-layout
// stage, with its setup record) on the controls' 800 x 600 stage, a tables manager
// double in the container and, when a test sets one, a one-window manager.
class CAuxTabTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables));
    libvint::RegisterAnimationCreators(Creator());
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    std::vector<std::pair<std::string, std::string>> textures = {
        {"lobby/auxHome", "aux_home"}, {"lobby/auxAdd", "aux_add"}, {"lobby/auxLoading", "aux_loading"}};
    for (int i = 0; i < 8; ++i)
      textures.emplace_back("lobby/auxWait" + std::to_string(i), "aux_wait_" + std::to_string(i));
    for (const auto& [id, file] : textures) {
      CTndVariant texture;
      texture.SetKey("id", id.c_str());
      texture.SetKey("file", AssetFile("lobby/" + file + ".png").c_str());
      ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kTexture, texture));
    }
    ASSERT_TRUE(m_assets->StartLoading());
    ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
    m_baseline += 1;
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("table/tableBase-Desktop.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject file;
    ASSERT_TRUE(file.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(file.GetEntries());
    CTndVariant* ui = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("stageUILayoutLandscape", &ui));
    for (const auto& entry : ui->GetVector()) {
      CTndVariant* name = nullptr;
      if (entry->TryGet("name", &name) && name->ToString() == "pokerAppAuxTabControl")
        m_root = Creator().CreateFromDefinition(*entry);
    }
    ASSERT_NE(m_root, nullptr);
    m_stage->AddChild(m_root);
    m_stage->RequestLayout();
    Frame();
  }
  void TearDown() override {
    m_strip.reset();
    seatstest::CSeatViewsTest::TearDown();
  }

  std::shared_ptr<CAppAuxTabControl> Make(int32_t mode) {
    auto strip = mode == CAppAuxTabControl::kLobbyMode ? CAppAuxTabControl::MakeForLobby()
                                                       : CAppAuxTabControl::MakeForTable(m_table);
    return strip->Create(m_root, m_definitions) ? strip : nullptr;
  }
  const CAppAuxTabControl::SItem& Item(size_t index) { return m_strip->GetObjects()->items[index]; }
  bool Playing() { return Item(1).animation != nullptr && Item(1).animation->IsPlaying(); }
  int32_t Press(size_t index) { return m_strip->OnMessage(Item(index).item, 513, CTndVariant()); }
  std::vector<std::string> Broadcasts() {
    std::vector<std::string> found;
    for (const auto& message : Posted()) {
      if (message.id < 110000 || message.id > 112000) continue;
      found.push_back(std::to_string(message.id) +
                      (message.data.GetType() == CTndVariant::TYPE_MAP
                           ? " " + std::string(TndObjectToJson(CTndObject(&message.data.GetMap())).c_str())
                           : ""));
    }
    return found;
  }

  std::shared_ptr<chrometest::CChromeContainer> m_container = std::make_shared<chrometest::CChromeContainer>();
  tndpokerlib::testing::CInstalledLobbyContainer m_installed{m_container};
  std::shared_ptr<CStripTablesManager> m_tables = std::make_shared<CStripTablesManager>();
  CStripTable m_table;
  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CAppAuxTabControl> m_strip;
};

// Which items show for the table kind, the counts of the tables manager and
// the server table id.
TEST_F(CAuxTabTest, ItemsFollowTheTablesAndTheTableKind) {
  struct SCase {
    const char* name;
    int32_t cashGameId;
    int32_t sngId;
    uint64_t tournamentId;
    bool rail;
    uint64_t tableId;
    int64_t loading;
    int64_t open;
    bool status;  // item 1 shown
    bool waits;   // its animation plays
    bool offers;  // its another-table mark shows
    bool loadingMark;
    bool replayer = false;
  };
  const SCase cases[] = {
      {"a seated cash table offers another", 7, 0, 0, false, 900, 0, 1, true, false, true, false},
      {"a cash table without its server table offers none", 7, 0, 0, false, 0, 0, 1, false, false, false, false},
      {"a rail table offers none", 7, 0, 0, true, 900, 0, 1, false, false, false, false},
      {"tables opening elsewhere: the wait and the loading mark", 0, 12, 0, false, 0, 2, 1, true, true, false, true},
      {"a rail table waits without the mark", 7, 0, 0, true, 900, 1, 1, true, true, false, false},
      {"every table open hides the status", 0, 12, 0, false, 0, 2, 21, false, false, false, false},
      {"a tournament table offers none", 0, 0, 55, false, 0, 0, 1, false, false, false, false},
      {"a replayer has no game to offer", 0, 0, 0, false, 0, 0, 1, false, false, false, false, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    *m_table.parameters = {};
    m_table.parameters->cashGameId = c.cashGameId;
    m_table.parameters->sngId = c.sngId;
    m_table.parameters->mttTournamentId = c.tournamentId;
    m_table.parameters->rail = c.rail;
    m_table.parameters->tableId = c.tableId;
    m_table.replayer = c.replayer;
    m_tables->loading = c.loading;
    m_tables->openTables = c.open;
    m_strip = Make(CAppAuxTabControl::kTableMode);
    ASSERT_TRUE(m_strip);
    ASSERT_TRUE(m_strip->Show(true));
    EXPECT_TRUE(m_root->IsVisible());
    EXPECT_EQ(Item(1).item->IsVisible(), c.status);
    EXPECT_EQ(Playing(), c.waits);
    if (c.status) {
      EXPECT_EQ(Item(1).child1->IsVisible(), c.waits);
      EXPECT_EQ(Item(1).child2->IsVisible(), c.offers);
    }
    EXPECT_EQ(Item(2).item->IsVisible(), c.loadingMark);
    EXPECT_EQ(Item(2).child2->IsVisible(), c.loadingMark);
  }
  EXPECT_EQ(std::string(Item(0).image->GetTextureName().c_str()), "lobby/auxHome") << "the tournament home mark";
}

// A cash table's server table id arrives later: the 109196 after it shows
// the offer, and the table stays assigned.
TEST_F(CAuxTabTest, TheServerTableIdTurnsTheOfferOn) {
  m_table.parameters->cashGameId = 7;
  m_strip = Make(CAppAuxTabControl::kTableMode);
  ASSERT_TRUE(m_strip->Show(true));
  EXPECT_FALSE(Item(1).item->IsVisible());
  m_table.parameters->tableId = 900;
  m_strip->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_ID_CHANGED, CTndVariant());
  EXPECT_TRUE(Item(1).child2->IsVisible());
  m_table.parameters->tableId = 0;
  m_strip->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant());
  EXPECT_TRUE(Item(1).child2->IsVisible()) << "assigned once, never cleared";
}

// What each press broadcasts: home shows the lobby, the offer opens another
// table of the same game, and the status without its offer refreshes the queues.
TEST_F(CAuxTabTest, PressesOpenTheSameGameOrRefreshTheQueues) {
  struct SCase {
    const char* name;
    int32_t cashGameId;
    int32_t sngId;
    int32_t modelKind;
    std::string posted;
  };
  const SCase cases[] = {
      {"cash", 7, 0, 0, R"(111192 {"cashGameId":7})"},
      {"sit-and-go", 0, 12, 1, R"(111194 {"sngId":12})"},
      {"jackpot sit-and-go", 0, 12, 3, R"(111197 {"sngId":12})"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    *m_table.parameters = {};
    m_table.parameters->cashGameId = c.cashGameId;
    m_table.parameters->sngId = c.sngId;
    m_table.parameters->tableId = 900;
    m_table.GetDataTableState()->SetTableType(c.modelKind);
    m_strip = Make(CAppAuxTabControl::kTableMode);
    ASSERT_TRUE(m_strip->Show(true));
    Posted();
    EXPECT_EQ(Press(1), 0);
    EXPECT_EQ(Broadcasts(), std::vector<std::string>{c.posted});
  }
  EXPECT_EQ(Press(0), 0);
  EXPECT_EQ(Broadcasts(), std::vector<std::string>{"110197"});
  m_tables->loading = 1;
  m_strip->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_OPENED, CTndVariant());
  ASSERT_FALSE(Item(1).child2->IsVisible());
  EXPECT_EQ(Press(1), 0);
  EXPECT_TRUE(Broadcasts().empty());
  EXPECT_EQ(m_tables->refreshes, 1);
  EXPECT_EQ(m_strip->OnMessage(m_root.get(), 513, CTndVariant()), -1) << "not an item";
}

// With a one-window manager the strip lives only in a bound window and
// shows only while tiling is on; the lobby's never. A disconnection hides it.
TEST_F(CAuxTabTest, TheOneWindowModeAndTheConnectionDecideWhetherItShows) {
  chrometest::COneWindowManagerDouble oneWindow;
  oneWindow.tiling = false;
  m_container->oneWindow = &oneWindow;
  EXPECT_FALSE(Make(CAppAuxTabControl::kLobbyMode));
  oneWindow.bound = false;
  EXPECT_FALSE(Make(CAppAuxTabControl::kTableMode));
  oneWindow.bound = true;
  m_strip = Make(CAppAuxTabControl::kTableMode);
  ASSERT_TRUE(m_strip);
  EXPECT_FALSE(m_strip->Show(true)) << "tiling is off";
  EXPECT_FALSE(m_root->IsVisible());
  CTndVariant tiling(TndVariantMap{});
  tiling.SetKey("IsTilingActive", true);
  oneWindow.tiling = true;
  m_strip->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TILING_STATE_CHANGED, tiling);
  EXPECT_TRUE(m_strip->IsShown());
  EXPECT_TRUE(m_root->IsVisible());
  tiling.SetKey("IsTilingActive", false);
  m_strip->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TILING_STATE_CHANGED, tiling);
  EXPECT_FALSE(m_root->IsVisible());
  m_container->oneWindow = nullptr;
  m_strip = Make(CAppAuxTabControl::kTableMode);
  ASSERT_TRUE(m_strip->Show(true));
  m_strip->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(m_strip->IsShown());
  EXPECT_FALSE(m_root->IsVisible());
}

// The lobby's home item follows the configured location messages; a table
// cannot be given to a lobby strip, nor a mode changed after Create.
TEST_F(CAuxTabTest, TheLobbysHomeItemFollowsItsLocationMessages) {
  CTndVariant* setup = nullptr;
  ASSERT_TRUE(m_definitions.TryGet("pokerAppAuxTabSetupTable", &setup));
  CTndVariant visible;
  visible.PushBack(int32_t{110500});
  CTndVariant hide;
  hide.PushBack(int32_t{110501});
  setup->SetKey("lobbyLocationHomeButtonVisibleMessages", visible);
  setup->SetKey("lobbyLocationHomeButtonHideMessages", hide);
  m_strip = Make(CAppAuxTabControl::kLobbyMode);
  ASSERT_TRUE(m_strip);
  EXPECT_FALSE(m_strip->SetMode(CAppAuxTabControl::kTableMode));
  EXPECT_FALSE(m_strip->SetTable(&m_table));
  ASSERT_TRUE(m_strip->Show(true));
  EXPECT_FALSE(Item(0).child1->IsVisible()) << "the lobby starts at its home";
  EXPECT_FALSE(Item(0).item->IsTouchable());
  m_strip->OnMessage(nullptr, 110501, CTndVariant());
  EXPECT_TRUE(Item(0).child0->IsVisible());
  EXPECT_TRUE(Item(0).child1->IsVisible());
  EXPECT_TRUE(Item(0).item->IsTouchable());
  m_strip->OnMessage(nullptr, 110500, CTndVariant());
  EXPECT_FALSE(Item(0).child0->IsVisible());
  EXPECT_FALSE(Item(0).child1->IsVisible());
  EXPECT_FALSE(Item(0).item->IsTouchable());
}

// The table's strip drawn with its home mark, the wait and the loading mark.
TEST_F(CAuxTabTest, TheStripIsDrawn) {
  m_table.parameters->sngId = 12;
  m_tables->loading = 1;
  m_strip = Make(CAppAuxTabControl::kTableMode);
  ASSERT_TRUE(m_strip->Show(true));
  m_stage->RequestLayout();
  Frame();
  const auto frame = Frame();
  controlstest::CControlsTest::Keep(frame, "aux_tab_strip.png");
  const auto centre = [&](const libvint::CDisplayObject* object) {
    libvint::SRect box;
    object->GetBounds(m_stage.get(), box);
    return std::make_pair((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  };
  const auto [homeX, homeY] = centre(Item(0).item);
  const SPixel home = PixelAt(frame, homeX - 8, homeY + 6);
  EXPECT_TRUE(home.r > 200 && home.g > 200 && home.b > 200) << "the house's white body";
  const auto [waitX, waitY] = centre(Item(1).item);
  const SPixel background = PixelAt(frame, waitX, waitY);
  EXPECT_LT(background.r, 60) << "the ring's empty middle on the item's dark ground";
  const auto [loadX, loadY] = centre(Item(2).item);
  const SPixel mark = PixelAt(frame, loadX, loadY - 4);
  EXPECT_GT(mark.r, 200) << "the table top of the loading mark";
}

}  // namespace
