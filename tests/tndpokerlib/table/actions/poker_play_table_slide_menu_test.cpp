#include "tndpokerlib/table/actions/poker_play_table_slide_menu.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/poker_play_table_slide_menu_data_provider.h"

namespace {

using tndpokerlib::CTndPokerPlayTableSlideMenu;
using tndpokerlib::testing::Body;
using tndpokerlib::testing::Compact;

// Entries named by their "actionId", each with one filter.
const std::map<int, std::string> kFilters = {
    {1, ""},
    {2, "filter: {tabletype: [\"cash\"]}"},
    {3, "filter: {tabletype: [\"mtt\", \"sng\"]}"},
    {4, "filter: {tabletype: []}"},
    {5, "filter: {buyin: true}"},
    {6, "filter: {buyin: false}"},
    {7, "filter: {leaderboard: true}"},
    {8, "filter: {fullscreenOn: false}"},
    {9, "filter: {desktop: false}"},
    {10, "filter: {desktop: true}"},
    {11, "filter: {oneWindowApp: true}"},
    {12, "filter: {oneWindowApp: false}"},
    {13, "filter: {tiling: true, tilingActive: false}"},
    {14, "filter: {tiling: true}"},
    {15, "filter: {tiling: false}"},
    {16, "filter: {jurisdiction: [\"es\", \"pt\"]}"},
    {17, "filter: {jurisdiction: []}"},
    {18, "filter: \"not a record\""},
    {19, "filter: {tabletype: [\"replay\", \"rail\"]}"},
    {20, "filter: {tabletype: [\"tridora\"], leaderboard: false}"},
};

std::string Definitions() {
  std::string items;
  for (const auto& [id, filter] : kFilters) {
    items += "{actionId: " + std::to_string(id) + (filter.empty() ? "" : ", " + filter) + "},";
  }
  // Actions of the selection cases, past the filter entries.
  items +=
      "{actionId: 30, linkId: \"cashier\", filter: {tabletype: [\"cash\"]}},"
      "{actionId: \"31\", actionParams: {source: \"menu\"}, actionDynamicParams: [\"gameModuleId\", \"other\"], "
      "filter: {tabletype: [\"cash\"]}},"
      "{clickAction: \"fullscreenOn\", filter: {tabletype: [\"cash\"]}},"
      "{actionParam: 5, filter: {tabletype: [\"cash\"]}},";
  return "{tableMenuItemsList: [" + items +
         "], tableMenuItemObjectLandscape: {type: \"framelayout\", layout_width: 200, layout_height: 20, tag: "
         "{patterns: {text: \"0\"}}, children: [{type: \"text\", layout_width: 200, layout_height: 20}]}}";
}

constexpr const char* kContainer =
    "{type: \"framelayout\", name: \"tableMainSlideMenuContainer\", visible: false, tag: {itemsDefPrefix: "
    "\"tableMenu\", menuListPattern: \"0\", marginStart: -220, marginNormal: 0}, children: [{type: \"listview\", "
    "layout_width: 200, layout_height: 500}]}";

class CTableSlideMenuTest : public chrometest::CChromeTest {
 protected:
  CTableSlideMenuTest() { m_withTiling = true; }
  void SetUp() override {
    chrometest::CChromeTest::SetUp();
    if (HasFatalFailure()) return;
    SetJurisdiction("es");
    m_root = Place<libvint::CDisplayObject>(kContainer, 0, 0, 220, 500);
    m_menu = std::make_shared<CTndPokerPlayTableSlideMenu>(&m_chrome, &m_store.session);
    m_menu->SetJuggler(&m_juggler);
    ASSERT_TRUE(m_menu->Create(m_root, seatstest::Def(Definitions())));
    SetKind(0);
  }
  void SetJurisdiction(const char* code) {
    CTndVariant reply = tndpokerlib::ReadNetTestJson("login_reply.json");
    reply.SetKey("jurisdiction", code);
    ASSERT_TRUE(m_store.session.Parse(reply));
  }
  void SetKind(int kind) {
    ASSERT_TRUE(m_chrome.Apply(
        Body("init", "\"hid\":77,\"tid\":5,\"p\":[\"inst\",0,0],\"c\":" + Compact(6, {{10, std::to_string(kind)}}))));
  }
  // The action ids of the entries the menu lists.
  std::set<int> Listed() {
    std::set<int> ids;
    auto provider = m_menu->GetDataProvider();
    for (int32_t i = 0; i < provider->GetCount(); ++i) {
      const CTndVariant item = provider->GetItem(i);
      const CTndVariant id = Param(item, "actionId");
      if (id.GetType() != CTndVariant::TYPE_EMPTY && id.ToInt32() < 30) ids.insert(id.ToInt32());
    }
    return ids;
  }
  // Opens the menu with the slide finished.
  void Open() {
    if (m_menu->IsShown()) Close();
    ASSERT_TRUE(m_menu->Show(true));
    m_juggler.AdvanceTime(1000);
    ASSERT_TRUE(m_menu->IsShown());
  }
  void Close() {
    m_menu->Show(false);
    m_juggler.AdvanceTime(1000);
  }
  // The position of the entry with that action id (the text for the ones
  // without an id: the click action).
  int32_t PositionOf(const std::string& key, const std::string& value) {
    auto provider = m_menu->GetDataProvider();
    for (int32_t i = 0; i < provider->GetCount(); ++i) {
      const CTndVariant field = Param(provider->GetItem(i), key.c_str());
      if (field.GetType() != CTndVariant::TYPE_EMPTY && field.ToString() == value) return i;
    }
    return -1;
  }
  CTndVariant Selection(int32_t position) {
    CTndVariant selection;
    selection.SetKey("selection", position);
    return selection;
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndPokerPlayTableSlideMenu> m_menu;
  chrometest::COneWindowManagerDouble m_oneWindow;
};

TEST_F(CTableSlideMenuTest, EntriesFollowTheTableAndTheClientAsTheirFiltersAsk) {
  struct SCase {
    const char* name;
    int kind;
    uint64_t tableId;
    bool rebuy;
    bool addOn;
    bool replayer;
    bool rail;
    int leaderboardKind;
    const char* jurisdiction;
    bool tilingActive;
    bool oneWindow;
    std::set<int> listed;
  };
  const SCase cases[] = {
      {"cash from a table id",
       0,
       4711,
       false,
       false,
       false,
       false,
       0,
       "es",
       false,
       false,
       {1, 2, 5, 7, 8, 10, 12, 13, 14, 16, 18}},
      {"cash without a table id",
       0,
       0,
       false,
       false,
       false,
       false,
       1,
       "es",
       false,
       false,
       {1, 2, 6, 8, 10, 12, 13, 14, 16, 18}},
      {"tournament with a rebuy",
       1,
       4711,
       true,
       false,
       false,
       false,
       1,
       "es",
       false,
       false,
       {1, 3, 5, 7, 8, 10, 12, 13, 14, 16, 18}},
      {"tournament with an add-on",
       1,
       4711,
       false,
       true,
       false,
       false,
       0,
       "es",
       false,
       false,
       {1, 3, 5, 8, 10, 12, 13, 14, 16, 18}},
      {"tournament without offers",
       1,
       4711,
       false,
       false,
       false,
       false,
       0,
       "es",
       false,
       false,
       {1, 3, 6, 8, 10, 12, 13, 14, 16, 18}},
      {"sit-and-go", 2, 4711, true, true, false, false, 2, "es", false, false, {1, 3, 6, 7, 8, 10, 12, 13, 14, 16, 18}},
      {"jackpot sit-and-go",
       3,
       4711,
       false,
       false,
       false,
       false,
       0,
       "es",
       false,
       false,
       {1, 6, 8, 10, 12, 13, 14, 16, 18, 20}},
      {"replay", 0, 4711, false, false, true, false, 0, "es", false, false, {1, 6, 8, 10, 12, 13, 14, 16, 18, 19}},
      {"rail", 1, 4711, true, false, false, true, 1, "es", false, false, {1, 6, 8, 10, 12, 13, 14, 16, 18, 19}},
      {"unknown kind", 7, 4711, false, false, false, false, 7, "es", false, false, {1, 6, 8, 10, 12, 13, 14, 16, 18}},
      {"another jurisdiction",
       0,
       4711,
       false,
       false,
       false,
       false,
       -1,
       "fr",
       false,
       false,
       {1, 2, 5, 8, 10, 12, 13, 14, 18}},
      {"tiling active", 0, 4711, false, false, false, false, -1, "es", true, false, {1, 2, 5, 8, 10, 12, 14, 16, 18}},
      {"one-window mode",
       0,
       4711,
       false,
       false,
       false,
       false,
       -1,
       "es",
       false,
       true,
       {1, 2, 5, 8, 10, 11, 13, 14, 16, 18}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetKind(c.kind);
    m_chrome.parameters->tableId = c.tableId;
    m_chrome.rebuy = c.rebuy;
    m_chrome.addOn = c.addOn;
    m_chrome.replayer = c.replayer;
    m_chrome.parameters->rail = c.rail;
    m_store.leaderboards.kindWithLeaderboard = c.leaderboardKind;
    SetJurisdiction(c.jurisdiction);
    m_tiling->active = c.tilingActive;
    m_container->oneWindow = c.oneWindow ? &m_oneWindow : nullptr;
    Open();
    EXPECT_EQ(Listed(), c.listed);
  }
}

TEST_F(CTableSlideMenuTest, AnOpenMenuReFiltersOnTheRebuyOfferAndOnFullScreenChanges) {
  SetKind(1);
  Open();
  EXPECT_EQ(Listed().count(5), 0u);
  m_chrome.addOn = true;
  EXPECT_EQ(m_menu->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_MTT_ADDON_AVAILABLE, CTndVariant()), -1);
  EXPECT_EQ(Listed().count(5), 0u) << "the add-on message alone does not re-filter";
  m_chrome.rebuy = true;
  EXPECT_EQ(m_menu->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE, CTndVariant()), -1);
  EXPECT_EQ(Listed().count(5), 1u);
  m_chrome.rebuy = false;
  m_chrome.addOn = false;
  m_menu->OnMessage(nullptr, CTndPokerPlayTableSlideMenu::kFullScreenLeft, CTndVariant());
  EXPECT_EQ(Listed().count(5), 0u);
}

TEST_F(CTableSlideMenuTest, ASelectionOpensItsLinkPostsItsMessageAndCloses) {
  Open();
  m_menu->OnItemSelected(Selection(PositionOf("actionId", "30")));
  EXPECT_EQ(m_container->Links(), std::vector<std::string>{"cashier"});
  EXPECT_EQ(PostedOf({30}), std::vector<uint32_t>{30}) << "link and message both";
  m_juggler.AdvanceTime(1000);
  EXPECT_FALSE(m_menu->IsShown());

  Open();
  Posted();
  m_menu->OnItemSelected(Selection(PositionOf("actionId", "31")));
  std::vector<CTndVariant> payloads;
  for (const auto& message : Posted()) {
    if (message.id == 31) payloads.push_back(message.data);
  }
  ASSERT_EQ(payloads.size(), 1u) << "a numeric text as the id";
  EXPECT_EQ(Param(payloads[0], "source").ToString(), "menu");
  EXPECT_EQ(Param(payloads[0], "gameModuleId").GetType(), CTndVariant::TYPE_INT64);
  EXPECT_EQ(Param(payloads[0], "gameModuleId").ToInt64(), 9001);
  EXPECT_EQ(payloads[0].Count(), 2u) << "an unknown dynamic name adds nothing";
  m_juggler.AdvanceTime(1000);
  EXPECT_FALSE(m_menu->IsShown());

  Open();
  m_menu->OnItemSelected(Selection(PositionOf("clickAction", "fullscreenOn")));
  m_juggler.AdvanceTime(1000);
  EXPECT_FALSE(m_menu->IsShown()) << "a click action closes";

  Open();
  m_menu->OnItemSelected(Selection(PositionOf("actionParam", "5")));
  m_juggler.AdvanceTime(1000);
  EXPECT_TRUE(m_menu->IsShown()) << "an entry that does nothing leaves the menu open";
  m_menu->OnItemSelected(Selection(500));
  m_menu->OnItemSelected(Selection(-1));
  m_juggler.AdvanceTime(1000);
  EXPECT_TRUE(m_menu->IsShown()) << "selections outside the list do nothing";
}

TEST_F(CTableSlideMenuTest, TheMenuNeedsATable) {
  CTndPokerPlayTableSlideMenu menu(nullptr, &m_store.session);
  EXPECT_FALSE(menu.Create(m_root, seatstest::Def(Definitions())));
}

class CTableSlideMenuWithoutTilingTest : public chrometest::CChromeTest {};

TEST_F(CTableSlideMenuWithoutTilingTest, OnlyTheNoTilingEntriesShowWithoutATilingService) {
  auto root = Place<libvint::CDisplayObject>(kContainer, 0, 0, 220, 500);
  auto menu = std::make_shared<CTndPokerPlayTableSlideMenu>(&m_chrome, &m_store.session);
  menu->SetJuggler(&m_juggler);
  ASSERT_TRUE(menu->Create(root, seatstest::Def(Definitions())));
  ASSERT_TRUE(menu->Show(true));
  std::set<int> tiling;
  auto provider = menu->GetDataProvider();
  for (int32_t i = 0; i < provider->GetCount(); ++i) {
    const int32_t id = Param(provider->GetItem(i), "actionId").ToInt32();
    if (id >= 13 && id <= 15) tiling.insert(id);
  }
  EXPECT_EQ(tiling, std::set<int>{15});
}

}  // namespace
