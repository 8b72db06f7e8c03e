#include "tndpokerlib/table/actions/adv_tables_tab_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/core/device.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/igame_module.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipoker_promotion_game.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"

namespace {

using tndpokerlib::CAdvTablesTabControl;

// A table as the strip sees it: its instance, its kind and its model, and a
// hero seat view whose cards the test says are dealt.
class CTabTable : public seatstest::CViewsTestTable {
 public:
  explicit CTabTable(std::string id) : m_id(std::move(id)) {}
  TTndString<char> GetInstanceId() const override { return m_id.c_str(); }
  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override { return parameters; }
  bool IsRailOrReplay() const override { return rail || replayer; }
  bool IsReplayer() const override { return replayer; }
  bool GetPlayerContainer(int32_t index, std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer>& out) override;

  std::shared_ptr<CPokerTableParameters> parameters = std::make_shared<CPokerTableParameters>();
  bool rail = false;
  bool dealt = true;
  bool lastFaceDown = false;

 private:
  std::string m_id;
};

class CHeroSeat : public tndpokerlib::CTndPokerTablePlayerContainer {
 public:
  explicit CHeroSeat(CTabTable* table) : CTndPokerTablePlayerContainer(table), m_table(table) {}
  bool AreHoleCardsDealt() const override { return m_table->dealt; }
  bool IsLastHoleCardFaceDown() const override { return m_table->lastFaceDown; }

 private:
  CTabTable* m_table;
};

bool CTabTable::GetPlayerContainer(int32_t index, std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer>& out) {
  if (index != 0) return false;
  out = std::make_shared<CHeroSeat>(this);
  return true;
}

// A game module that is not a table; it answers the promotion-game
// interface only when it is one.
class CGameModule : public libvint::IGameModule, public tndpokerlib::ITndPokerPromotionGame {
 public:
  explicit CGameModule(bool promotionGame) : m_promotionGame(promotionGame) {}
  bool Initialize(libvint::IStage*, void*) override { return true; }
  bool Load(const TLoadedCallback&, void*) override { return true; }
  bool ConfirmExit() override { return true; }
  void ShowGameModuleStages(bool) override {}
  void GetStages(std::vector<libvint::IStage*>&) override {}
  libvint::IStage* GetActiveStage() override { return nullptr; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char* interfaceId, void** out) override {
    if (!m_promotionGame || std::string_view(interfaceId) != tndpokerlib::kTndPokerPromotionGameInterfaceId)
      return false;
    *out = static_cast<tndpokerlib::ITndPokerPromotionGame*>(this);
    return true;
  }
  TTndString<char> GetGameId() override { return "wheel"; }

 private:
  bool m_promotionGame;
};

// The game-module manager's lookup of modules the test made.
class CModules : public libvint::CGameModulesManager {
 public:
  std::shared_ptr<libvint::IGameModule> GetGameModule(int64_t id) override {
    const auto found = known.find(id);
    return found == known.end() ? nullptr : found->second;
  }
  std::map<int64_t, std::shared_ptr<libvint::IGameModule>> known;
};

// The asset set's strip (portrait record) on a 600 x 1000 stage, with a real
// settings table and the asset set's card deck; the test plays the
// one-window mode manager.
class CTabStripTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    for (const auto& [id, file] :
         {std::pair{"table/tabHome", "tab_home"}, std::pair{"table/tabReplay", "tab_replay"},
          std::pair{"table/tabRestore", "tab_restore"}, std::pair{"table/tabRail", "tab_rail"},
          std::pair{"table/tabAdd", "tab_add"}, std::pair{"table/tabDragArrow", "tab_drag_arrow"}}) {
      CTndVariant texture;
      texture.SetKey("id", id);
      texture.SetKey("file", AssetFile(std::string("table/") + file + ".png").c_str());
      ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kTexture, texture));
    }
    ASSERT_TRUE(m_assets->StartLoading());
    ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
    m_baseline += 1;
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    section.SetKey("assetPath", AssetFile("media/"));
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerTextureServices::kConfigSection, section);
    m_textures->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_textures->Init(configuration));
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("table/advTablesTabControl.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject file;
    ASSERT_TRUE(file.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(file.GetEntries());
    libvint::CDevice::GetInstance()->SetOrientationForTests(1);
    m_stage->SetSize(600, 1000);
    PlaceStrip("advTablesTabControlPortrait");
  }
  void TearDown() override {
    m_strip.reset();
    libvint::CDevice::GetInstance()->SetOrientationForTests(2);
    m_textures->Shutdown();
    seatstest::CSeatViewsTest::TearDown();
  }
  void PlaceStrip(const char* record) {
    CTndVariant* definition = nullptr;
    ASSERT_TRUE(m_definitions.TryGet(record, &definition));
    if (m_root) m_stage->RemoveChild(m_root.get());
    m_root = Creator().CreateFromDefinition(*definition);
    ASSERT_NE(m_root, nullptr);
    m_stage->AddChild(m_root);
    m_stage->RequestLayout();
    Frame();
    m_strip = MakeStrip();
  }
  std::shared_ptr<CAdvTablesTabControl> MakeStrip() {
    auto strip = std::make_shared<CAdvTablesTabControl>();
    strip->SetUserSettingsTable(&m_settings);
    strip->SetTextureServices(m_textures.get());
    EXPECT_TRUE(strip->Create(m_root, CTndVariant()));
    // As the manager does: the card back, hidden, then shown when the mode starts.
    strip->SetCardBackId(m_textures->GetCardBackId());
    strip->Show(false);
    strip->Show(true);
    return strip;
  }
  // The items in use: "H" home, a table's id, "+" add-table, "R" restore, "G" game, "." empty.
  std::string Tabs() {
    std::string tabs;
    for (const auto& item : m_strip->GetItems()) {
      if (!tabs.empty()) tabs += " ";
      if (item.home) {
        tabs += "H";
      } else if (item.table != nullptr) {
        tabs += item.table->GetInstanceId().c_str();
      } else if (item.restoreTables) {
        tabs += "R";
      } else if (item.addTable) {
        tabs += "+";
      } else if (!item.promotionGameId.empty()) {
        tabs += "G";
      } else {
        tabs += ".";
      }
      if (item.active) tabs += "*";
    }
    return tabs;
  }
  CTabTable& Table(const std::string& id) {
    for (const auto& table : m_tables) {
      if (table->GetInstanceId().c_str() == id) return *table;
    }
    m_tables.push_back(std::make_unique<CTabTable>(id));
    return *m_tables.back();
  }
  const CAdvTablesTabControl::STabSlot& Slot(size_t index) { return m_strip->GetLayout()->tabs[index]; }
  libvint::CDisplayObject* Root() { return m_strip->GetLayout()->root; }
  // A pointer message from tab i at a stage point.
  int32_t Pointer(uint32_t id, size_t tab, int32_t x, int32_t y) {
    CTndVariant record(TndVariantMap{});
    record.SetKey("xstage", x);
    record.SetKey("ystage", y);
    return m_strip->OnMessage(Slot(tab).tab, id, record);
  }
  std::vector<SPosted> PostedOf(uint32_t low, uint32_t high) {
    std::vector<SPosted> found;
    for (const auto& message : Posted()) {
      if (message.id >= low && message.id <= high) found.push_back(message);
    }
    return found;
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CAdvTablesTabControl> m_strip;
  std::vector<std::unique_ptr<CTabTable>> m_tables;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<tndpokerlib::CTndPokerTextureServices> m_textures =
      std::make_shared<tndpokerlib::CTndPokerTextureServices>();
};

// The add, remove and special-tab cases, each from a fresh strip: the
// manager's calls, then the tabs in use.
TEST_F(CTabStripTest, AddRemoveAndSpecialTabs) {
  struct SCase {
    const char* name;
    std::function<void(CAdvTablesTabControl&)> calls;
    const char* tabs;
  };
  const auto add = [this](CAdvTablesTabControl& s, const char* id, bool activate = false, bool offers = false) {
    return s.AddPokerTableItem(&Table(id), activate, offers);
  };
  const SCase cases[] = {
      {"removing B keeps the order",
       [&](CAdvTablesTabControl& s) {
         add(s, "A");
         add(s, "B");
         add(s, "C");
         EXPECT_TRUE(s.RemovePokerTableItem("B"));
         EXPECT_FALSE(s.RemovePokerTableItem("B"));
         EXPECT_FALSE(s.RemovePokerTableItem(""));
       },
       "H A C"},
      {"one instance has one tab",
       [&](CAdvTablesTabControl& s) {
         EXPECT_TRUE(add(s, "A"));
         EXPECT_FALSE(add(s, "A"));
         EXPECT_FALSE(s.AddPokerTableItem(nullptr, true, false));
       },
       "H A"},
      {"every slot in use refuses the next",
       [&](CAdvTablesTabControl& s) {
         for (const char* id : {"A", "B", "C", "D", "E"}) EXPECT_TRUE(add(s, id));
         EXPECT_FALSE(add(s, "F"));
       },
       "H A B C D E"},
      {"an offering table's activation shows the add-table tab",
       [&](CAdvTablesTabControl& s) { add(s, "A", true, true); }, "H A* +"},
      {"a new table takes the add-table tab's record",
       [&](CAdvTablesTabControl& s) {
         add(s, "A", true, true);
         add(s, "B");
       },
       "H A* B"},
      {"the add-table tab returns with the next activation",
       [&](CAdvTablesTabControl& s) {
         add(s, "A", true, true);
         add(s, "B");
         s.SetPokerTableItemActiveStatus("A", true);
       },
       "H A* B +"},
      {"activating a table without offer removes the add-table tab",
       [&](CAdvTablesTabControl& s) {
         add(s, "A", true, true);
         add(s, "B");
         s.SetPokerTableItemActiveStatus("A", true);
         s.SetPokerTableItemActiveStatus("B", true);
       },
       "H A B*"},
      {"restore tables shown and hidden",
       [&](CAdvTablesTabControl& s) {
         add(s, "A");
         s.SetRestoreTablesItemVisible(true);
         s.SetRestoreTablesItemVisible(true);
       },
       "H A R"},
      {"restore tables hidden again",
       [&](CAdvTablesTabControl& s) {
         add(s, "A");
         s.SetRestoreTablesItemVisible(true);
         s.SetRestoreTablesItemVisible(false);
       },
       "H A"},
      {"the home tab active, a reset leaves only it",
       [&](CAdvTablesTabControl& s) {
         add(s, "A", true);
         add(s, "B");
         s.SetHomeItemActiveStatus(true);
         EXPECT_EQ(Tabs(), "H* A B");
         s.ResetItems();
       },
       "H"},
      {"a game module id below 1 or unknown gets no tab",
       [&](CAdvTablesTabControl& s) {
         add(s, "A");
         EXPECT_FALSE(s.AddGameModuleItem(0, true));
         EXPECT_FALSE(s.AddGameModuleItem(987654, true));
       },
       "H A"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_strip = MakeStrip();
    c.calls(*m_strip);
    EXPECT_EQ(Tabs(), c.tabs);
    // Slots beyond the tabs in use are hidden.
    const size_t used = m_strip->GetItems().size();
    for (size_t i = 0; i < m_strip->GetLayout()->tabs.size(); ++i) {
      EXPECT_EQ(Slot(i).tab->IsVisible(), i < used) << "slot " << i;
    }
  }
  EXPECT_EQ(m_strip->GetMaxItemsCount(), 6u);
}

// The hero's cards in a table tab by seat status, deal and face-down state,
// and the tab colours by activity and turn.
TEST_F(CTabStripTest, TableTabsShowTheHerosCardsAndTheTurnColour) {
  CTabTable& a = Table("A");
  ASSERT_TRUE(m_strip->AddPokerTableItem(&a, false, false));
  const std::string deck = m_textures->GetCardDeckId().c_str();
  const std::string back = deck + "/card-" + m_strip->GetCardBackCode().c_str();
  struct SCase {
    const char* status;  // the hero's seat status
    const char* cards;
    bool dealt;
    bool lastFaceDown;
    std::string first;
    std::string second;
    float alpha;
    bool grey;
  };
  const SCase cases[] = {
      {"1", "askd", true, false, deck + "/card-as", deck + "/card-kd", 1.0f, false},
      {"1", "askd", true, true, deck + "/card-as", back, 1.0f, false},
      {"1", "askd", false, false, back, back, 1.0f, false},
      {"3", "", true, false, back, back, 1.0f, false},
      {"4", "", true, false, back, back, 0.5f, false},
      {"0", "", true, false, back, back, 0.5f, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.status) + c.cards);
    std::string statuses = "[" + std::string(c.status) + ",1,1,1,1,1]";
    const std::string body =
        std::string(c.cards).empty()
            ? tndpokerlib::testing::GameState("init", tndpokerlib::testing::Compact(6, {{1, statuses}}))
            : tndpokerlib::testing::Body("deal", "\"hid\":77,\"tid\":5,\"p\":[\"inst\",0,0,\"" + std::string(c.cards) +
                                                     "\"],\"c\":" + tndpokerlib::testing::Compact(6, {{1, statuses}}));
    ASSERT_TRUE(a.Apply(body));
    a.dealt = c.dealt;
    a.lastFaceDown = c.lastFaceDown;
    m_strip->UpdatePokerTableItemCards("A");
    const auto& slot = Slot(1);
    ASSERT_GE(slot.cardImages.size(), 2u);
    EXPECT_EQ(std::string(slot.cardImages[0]->GetTextureName().c_str()), c.first);
    EXPECT_EQ(std::string(slot.cardImages[1]->GetTextureName().c_str()), c.second);
    EXPECT_FLOAT_EQ(slot.cardImages[0]->GetAlpha(), c.alpha);
    EXPECT_EQ(slot.cardImages[0]->GetBWState(), c.grey);
    EXPECT_FALSE(slot.cardImages[2]->IsVisible()) << "two cards at Hold'em";
  }
  m_strip->SetPokerTableItemTurnStatus("A", true, false);
  EXPECT_EQ(Slot(1).highlight->GetColor(), 0xFFF6AF02u) << "an inactive tab whose hero must act";
  m_strip->SetPokerTableItemActiveStatus("A", true);
  EXPECT_EQ(Slot(1).highlight->GetColor(), 0xCC777777u) << "the active colour wins";
  CTabTable& replay = Table("R1");
  replay.replayer = true;
  m_strip->AddPokerTableItem(&replay, false, false);
  m_strip->SetPokerTableItemTurnStatus("R1", true, true);
  EXPECT_FALSE(m_strip->GetItems()[2].turnToAct) << "a replay's turn status changes nothing";
  EXPECT_TRUE(Slot(2).icon->IsVisible());
  EXPECT_EQ(std::string(Slot(2).icon->GetTextureName().c_str()), "table/tabReplay");
  EXPECT_FALSE(Slot(2).cards->IsVisible());

  EXPECT_FALSE(m_strip->SetCardBackId(m_textures->GetCardBackId())) << "unchanged";
  EXPECT_TRUE(m_strip->SetCardBackId("blue"));
  EXPECT_EQ(std::string(m_strip->GetCardBackCode().c_str()), "back-blue");
  EXPECT_TRUE(m_strip->SetCardBackId(""));
  EXPECT_EQ(std::string(m_strip->GetCardBackCode().c_str()), "back");
}

// What each tab's click posts; the home tab names the active tournament's
// lobby to every window.
TEST_F(CTabStripTest, ClicksPostWhatTheManagerSwitchesTo) {
  CTabTable& a = Table("A");
  CTabTable& mtt = Table("M");
  mtt.parameters->mttTournamentId = (uint64_t{1} << 33) + 7;
  m_strip->AddPokerTableItem(&a, true, true);
  m_strip->AddPokerTableItem(&mtt, false, false);
  m_strip->SetPokerTableItemActiveStatus("A", true);
  m_strip->SetRestoreTablesItemVisible(true);
  ASSERT_EQ(Tabs(), "H A* M + R");
  // The window's hit test finds touchable objects only: every tab in use is one.
  ASSERT_NE(m_strip->GetLayout(), nullptr);
  for (size_t tab = 0; tab < 5; ++tab) EXPECT_TRUE(m_strip->GetLayout()->tabs[tab].tab->IsTouchable()) << tab;
  Posted();
  Pointer(514, 1, 10, 10);
  Pointer(514, 2, 10, 10);
  Pointer(514, 3, 10, 10);
  Pointer(514, 4, 10, 10);
  Pointer(514, 0, 10, 10);
  const auto posted =
      PostedOf(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TAB_ADD_TABLE_CLICKED);
  ASSERT_EQ(posted.size(), 5u);
  EXPECT_EQ(posted[0].id, 110214u);
  EXPECT_EQ(std::string(posted[0].data.GetMap().at("instancePokerTable")->ToString().c_str()), "A");
  EXPECT_EQ(posted[1].id, 110214u);
  EXPECT_EQ(std::string(posted[1].data.GetMap().at("instancePokerTable")->ToString().c_str()), "M");
  EXPECT_EQ(posted[2].id, 110217u);
  EXPECT_EQ(posted[3].id, 110216u);
  EXPECT_EQ(posted[4].id, 110215u) << "a cash table active: the lobby";
  m_strip->SetPokerTableItemActiveStatus("M", true);
  Posted();
  Pointer(514, 0, 10, 10);
  const auto lobby =
      PostedOf(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TAB_ADD_TABLE_CLICKED);
  ASSERT_EQ(lobby.size(), 1u);
  EXPECT_EQ(lobby[0].id, 110206u);
  EXPECT_EQ(lobby[0].data.GetMap().at("tournamentId")->ToUInt64(), (uint64_t{1} << 33) + 7);
}

// Dragging in portrait: a long press starts it, the drop attaches the strip
// to the nearer edge within the vertical range, stores the position and posts
// no click; a new strip restores it.
TEST_F(CTabStripTest, DragsAttachToAnEdgeWithinTheLimitsAndAreRestored) {
  m_strip->AddPokerTableItem(&Table("A"), true, false);
  m_stage->RequestLayout();
  Frame();
  libvint::CDisplayObject* root = Root();
  const int32_t width = root->GetWidth();
  ASSERT_GT(width, 0);
  struct SCase {
    int32_t dropX;
    int32_t dropY;
    int32_t gravity;
    float top;
  };
  // Press at the root's top left: the root goes where the pointer goes.
  const SCase cases[] = {
      {500, 400, 53, 0.4f},
      {10, 400, 51, 0.4f},
      {300 - width / 2, 400, 53, 0.4f},  // the centre exactly at the middle: the right edge
      {10, 10, 51, 0.05f},               // above minTop
      {10, 990, 51, 0.7f},               // below the middle plus maxTopCenter
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.dropX) + "," + std::to_string(c.dropY));
    libvint::SRect bounds;
    root->GetBounds(nullptr, bounds);
    Posted();
    EXPECT_EQ(Pointer(513, 0, bounds.left, bounds.top), 0);
    EXPECT_FALSE(m_strip->IsDragging());
    Pointer(512, 0, bounds.left + 40, bounds.top + 40);
    EXPECT_FALSE(m_strip->IsDragging()) << "a move never starts a long-press drag";
    Pointer(275, 0, 0, 0);
    EXPECT_TRUE(m_strip->IsDragging());
    EXPECT_TRUE(m_strip->GetLayout()->dragIndicator->IsVisible());
    Pointer(512, 0, c.dropX, c.dropY);
    Pointer(514, 0, c.dropX, c.dropY);
    EXPECT_FALSE(m_strip->IsDragging());
    EXPECT_FALSE(m_strip->GetLayout()->dragIndicator->IsVisible());
    EXPECT_TRUE(
        PostedOf(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TAB_ADD_TABLE_CLICKED)
            .empty())
        << "no click after a drag";
    const libvint::CLayoutParams& params = *root->GetLayoutParams();
    EXPECT_EQ(params.m_gravity, c.gravity);
    EXPECT_NEAR(params.m_topMarginValue, c.top, 1e-4f);
    CTndVariant stored;
    ASSERT_TRUE(m_settings.GetValue("tridoTabControlHorizontalGravityPortrait", stored));
    EXPECT_EQ(stored.ToInt32(), c.gravity);
    m_stage->RequestLayout();
    Frame();
    Frame();
  }
  EXPECT_FALSE(m_strip->GetShowTip()) << "pressing a tab dismissed the tip";

  // Built again (a restart): the stored edge and height come back.
  CTndVariant stored(TndVariantMap{});
  stored.SetKey("tridoTabControlHorizontalGravityPortrait", 53);
  stored.SetKey("tridoTabControlTopMarginPortrait", 0.3f);
  m_settings.SetValues(stored, false);
  PlaceStrip("advTablesTabControlPortrait");
  const libvint::CLayoutParams& params = *Root()->GetLayoutParams();
  EXPECT_EQ(params.m_gravity, 53);
  EXPECT_FLOAT_EQ(params.m_leftMarginValue, 0.0f);
  EXPECT_FLOAT_EQ(params.m_rightMarginValue, 0.02f);
  EXPECT_FLOAT_EQ(params.m_topMarginValue, 0.3f);
  EXPECT_FALSE(m_strip->GetLayout()->tip->IsVisible()) << "the dismissed tip stays away";
  m_settings.SetValue("tridoTabControlHorizontalGravityPortrait", CTndVariant(51));
  CTndVariant unrelated(TndVariantMap{});
  unrelated.SetKey("soundOn", true);
  m_strip->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, unrelated);
  EXPECT_EQ(Root()->GetLayoutParams()->m_gravity, 53) << "a change of other keys moves nothing";
  CTndVariant moved(TndVariantMap{});
  moved.SetKey("tridoTabControlHorizontalGravityPortrait", 51);
  m_strip->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, moved);
  EXPECT_EQ(Root()->GetLayoutParams()->m_gravity, 51);
  EXPECT_FLOAT_EQ(Root()->GetLayoutParams()->m_leftMarginValue, 0.01f);
  EXPECT_FLOAT_EQ(Root()->GetLayoutParams()->m_rightMarginValue, 0.0f);

  // In landscape no drag moves the strip.
  libvint::CDevice::GetInstance()->SetOrientationForTests(2);
  const int32_t before = Root()->GetLayoutParams()->m_gravity;
  libvint::SRect bounds;
  Root()->GetBounds(nullptr, bounds);
  Pointer(513, 0, bounds.left, bounds.top);
  Pointer(275, 0, 0, 0);
  Pointer(514, 0, 500, 400);
  EXPECT_EQ(Root()->GetLayoutParams()->m_gravity, before);
}

// A module that is no promotion game gives its tab back: the next module
// takes the same slot and no dead tab is left between.
TEST_F(CTabStripTest, OnlyPromotionGamesKeepTheTabTheyTake) {
  CModules modules;
  modules.known = {{7, std::make_shared<CGameModule>(false)}, {8, std::make_shared<CGameModule>(true)}};
  m_strip->SetGameModulesManager(&modules);
  m_strip->AddPokerTableItem(&Table("A"), true, false);
  EXPECT_FALSE(m_strip->AddGameModuleItem(7, true));
  EXPECT_EQ(Tabs(), "H A*");
  EXPECT_FALSE(Slot(2).tab->IsVisible());
  EXPECT_TRUE(m_strip->AddGameModuleItem(8, true));
  EXPECT_EQ(Tabs(), "H A G*");
  EXPECT_FALSE(m_strip->AddGameModuleItem(8, false)) << "one tab per module";
  EXPECT_EQ(Tabs(), "H A G");
  m_strip->SetGameModulesManager(nullptr);
}

// A new card back or deck reaches the backs already shown on table tabs.
TEST_F(CTabStripTest, CardBackAndDeckChangesRedrawTheTabsBacks) {
  CTabTable& a = Table("A");
  ASSERT_TRUE(m_strip->AddPokerTableItem(&a, false, false));
  ASSERT_TRUE(
      a.Apply(tndpokerlib::testing::GameState("init", tndpokerlib::testing::Compact(6, {{1, "[0,1,1,1,1,1]"}}))));
  m_strip->UpdatePokerTableItemCards("A");
  const std::string deck = m_textures->GetCardDeckId().c_str();
  const auto card = [this](size_t i) { return std::string(Slot(1).cardImages[i]->GetTextureName().c_str()); };
  ASSERT_EQ(card(0), deck + "/card-back");
  ASSERT_EQ(m_textures->SelectCardBack("blue"), 0);
  m_strip->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_BACK_CHANGED, CTndVariant("blue"));
  EXPECT_EQ(card(0), deck + "/card-back-blue");
  EXPECT_EQ(card(1), deck + "/card-back-blue");
  ASSERT_EQ(m_textures->SelectCardBack("red"), 0);
  m_strip->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED, CTndVariant(deck.c_str()));
  EXPECT_EQ(card(0), deck + "/card-back-red") << "a deck change reads the back too";
}

// While tables are still opening, the restore-tables tab posts nothing.
TEST_F(CTabStripTest, TheRestoreTabWaitsForTheTablesLoading) {
  m_strip->AddPokerTableItem(&Table("A"), true, false);
  m_strip->SetRestoreTablesItemVisible(true);
  ASSERT_EQ(Tabs(), "H A* R");
  Posted();
  m_strip->SetTablesLoading(true);
  Pointer(514, 2, 10, 10);
  EXPECT_TRUE(
      PostedOf(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TAB_ADD_TABLE_CLICKED)
          .empty());
  m_strip->SetTablesLoading(false);
  Pointer(514, 2, 10, 10);
  const auto posted =
      PostedOf(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TAB_ADD_TABLE_CLICKED);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, 110216u);
}

// The strip with a home tab, a table showing the hero's cards, a replay, the
// add-table and restore tabs, drawn into "tab_strip.png".
TEST_F(CTabStripTest, TheStripIsDrawn) {
  CTabTable& a = Table("A");
  ASSERT_TRUE(a.Apply(tndpokerlib::testing::Body(
      "deal", "\"hid\":77,\"tid\":5,\"p\":[\"inst\",0,0,\"ahkh\"],\"c\":" + tndpokerlib::testing::Compact(6))));
  CTabTable& replay = Table("R1");
  replay.replayer = true;
  m_strip->AddPokerTableItem(&a, true, true);
  m_strip->AddPokerTableItem(&replay, false, false);
  m_strip->SetPokerTableItemActiveStatus("A", true);
  m_strip->SetRestoreTablesItemVisible(true);
  m_strip->UpdatePokerTableItemCards("A");
  m_stage->RequestLayout();
  Frame();
  const auto frame = Frame();
  controlstest::CControlsTest::Keep(frame, "tab_strip.png");
  ASSERT_EQ(Tabs(), "H A* R1 + R");
  // Stage points to window pixels: 600 x 1000 into 800 x 600.
  const auto at = [&](const libvint::CDisplayObject* object, int32_t dx, int32_t dy) {
    libvint::SRect box;
    object->GetBounds(m_stage.get(), box);
    return PixelAt(frame, (box.left + dx) * 800 / 600, (box.top + dy) * 600 / 1000);
  };
  const SPixel card = at(Slot(1).cardImages[0], 9, 4);
  EXPECT_TRUE(card.r > 200 && card.g > 200 && card.b > 200) << "the ace's white face";
  const SPixel active = at(Slot(1).highlight, 2, 2);
  EXPECT_TRUE(active.r > 90 && active.r < 140) << "the active grey " << int(active.r);
  const SPixel inactive = at(Slot(2).highlight, 2, 2);
  EXPECT_LT(inactive.r, active.r) << "inactive tabs darker";
  const SPixel icon = at(Slot(2).icon, 9, 12);
  EXPECT_GT(icon.r, 120) << "the replay mark";
  EXPECT_FALSE(Slot(5).tab->IsVisible());
}

}  // namespace
