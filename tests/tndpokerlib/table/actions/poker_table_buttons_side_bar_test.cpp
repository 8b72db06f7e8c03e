#include "tndpokerlib/table/actions/poker_table_buttons_side_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tests/tndpokerlib/table/seats/hud_service_double.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/main_window_post.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"

namespace {

using tndpokerlib::CTndPokerTableButtonsSideBar;

// The statistics button's touch message in the definitions below.
constexpr uint32_t kStatsTouchMessage = 110500;

// Three places; kind 1 has a statistics button shown on replays (posted to
// every window) and a leaderboard button; 110200 highlights both the
// tournament information and the HUD button.
constexpr const char* kDefinitions =
    "{defSideBar: {placeholdersButtonsAndPriority: [[4, 1], [4, 2, 0, 5], [3, 1]], buttonsContainerPattern: [\"0\"],"
    " seatsConfiguration6: [{layout_marginTop: 60}], seatsConfiguration9: [{layout_marginTop: 90}],"
    " buttons: {"
    "  \"1\": [{filter: {showOnReplayer: true}, textureNormalProps: [{texture: \"chip/chip_1\"}],"
    "          touchMsg: {msg: 110500, msgParam: {page: \"stats\"}, broadcast: true}},"
    "         {filter: {leaderboard: true}, textureNormalProps: [{texture: \"chip/chip_5\"}], touchMsg: 110501}],"
    "  \"2\": {textureNormalProps: [{texture: \"chip/chip_10\"}], textureHighlightProps: [{texture: \"chip/chip_25\"}],"
    "         setHighlightStateMessages: [110200], setNormalStateMessages: [110201]},"
    "  \"4\": {textureNormalProps: [{texture: \"chip/chip_100\"}], textureHighlightProps: [{texture: "
    "\"chip/chip_500\"}],"
    "         setHighlightStateMessages: [110200]}"
    " }}}";

constexpr const char* kObjects =
    "{type: \"framelayout\", name: \"tableButtonsSideBarContainer\", tag: {configurationId: \"defSideBar\"}, "
    "children: [{type: \"framelayout\", children: ["
    "{type: \"framelayout\", tag: {buttonImagePattern: \"0\"}, children: [{type: \"image\"}]},"
    "{type: \"framelayout\", tag: {buttonImagePattern: \"0\"}, children: [{type: \"image\"}]},"
    "{type: \"framelayout\", tag: {buttonImagePattern: \"0\"}, children: [{type: \"image\"}]}]}]}";

class CSideBarTest : public chrometest::CChromeTest {
 protected:
  void SetUp() override {
    chrometest::CChromeTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTableHUDServiceGuid, m_hud));
    tndpokerlib::TndSetMainWindowPostForTests([this](uint32_t id, const CTndVariant& data) {
      m_mainPosts.push_back({id, data});
    });
  }
  void TearDown() override {
    tndpokerlib::TndSetMainWindowPostForTests(nullptr);
    chrometest::CChromeTest::TearDown();
  }
  void Build() {
    m_stage->RemoveChildren(0, -1);
    m_root = Place<libvint::CDisplayObject>(kObjects, 0, 0, 64, 200);
    m_bar = std::make_shared<CTndPokerTableButtonsSideBar>(&m_chrome);
    ASSERT_TRUE(m_bar->Create(m_root, seatstest::Def(kDefinitions)));
    Posted();
  }
  std::vector<int32_t> Kinds() {
    std::vector<int32_t> kinds;
    for (const auto& button : m_bar->GetAssignedButtons()) kinds.push_back(button.kind);
    return kinds;
  }
  libvint::CDisplayObject* Spot(int32_t i) { return m_root->GetChildObjectAt(0)->GetChildObjectAt(i); }
  std::string Texture(int32_t i) {
    auto* image = dynamic_cast<libvint::CImage*>(Spot(i)->GetChildObjectAt(0));
    return image == nullptr ? "" : image->GetTextureName().c_str();
  }

  std::shared_ptr<seatstest::CHUDServiceDouble> m_hud = std::make_shared<seatstest::CHUDServiceDouble>();
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndPokerTableButtonsSideBar> m_bar;
  struct SPost {
    uint32_t id;
    CTndVariant data;
  };
  std::vector<SPost> m_mainPosts;
};

struct SAssignCase {
  const char* name;
  int32_t tableType;
  bool replayer;
  int32_t extraButton;
  bool leaderboards;
  std::vector<int32_t> kinds;
};

TEST_F(CSideBarTest, EveryPlaceGetsTheFirstAvailableButtonNotPlacedBefore) {
  const SAssignCase cases[] = {
      {"sit-and-go: the HUD first, then tournament information", 2, false, 0, false, {4, 2, 1}},
      {"cash: no tournament information, 0 and 5 ignored", 0, false, 0, false, {4, 0, 1}},
      {"replay: only what shows on replays", 2, true, 0, false, {1, 0, 0}},
      {"replay with the leaderboard button and leaderboards", 2, true, 1, true, {1, 0, 0}},
      {"replay with the leaderboard button, no leaderboards", 2, true, 1, false, {0, 0, 0}},
      {"an extra-button index beyond its list", 0, false, 5, false, {4, 0, 0}},
  };
  for (const SAssignCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_chrome.GetDataTableState()->SetTableType(c.tableType);
    m_chrome.replayer = c.replayer;
    m_store.settings.SetValue("tableSideBarExtraButton", CTndVariant(c.extraButton));
    m_store.leaderboards.kindWithLeaderboard = c.leaderboards ? c.tableType : -100;
    Build();
    EXPECT_EQ(Kinds(), c.kinds);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Spot(i)->IsVisible(), c.kinds[static_cast<size_t>(i)] != 0) << i;
    EXPECT_TRUE(m_bar->IsShown()) << "Create shows the bar";
  }
}

TEST_F(CSideBarTest, SettingsSeatCountAndStateMessagesReshapeTheBar) {
  m_chrome.GetDataTableState()->SetTableType(2);
  m_hud->mode = 0;
  Build();
  EXPECT_EQ(Texture(0), "chip/chip_100");
  EXPECT_EQ(Texture(2), "chip/chip_1");
  CTndVariant settings;
  settings.SetKey("tableSideBarExtraButton", 1);
  m_store.leaderboards.kindWithLeaderboard = 2;
  m_bar->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settings);
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{4, 2, 0})) << "the leaderboards flag is read at Create";
  EXPECT_FALSE(Spot(2)->IsVisible());
  settings.SetKey("tableSideBarExtraButton", 0);
  m_bar->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, settings);
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{4, 2, 1}));
  EXPECT_EQ(Texture(2), "chip/chip_1");

  CTndVariant margin;
  ASSERT_TRUE(m_root->GetProperty("layout_marginTop", margin));
  EXPECT_EQ(margin.ToInt32(), 60) << "six seats";
  m_bar->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED, CTndVariant(6));
  m_bar->OnMessage(m_root.get(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED, CTndVariant(9));
  ASSERT_TRUE(m_root->GetProperty("layout_marginTop", margin));
  EXPECT_EQ(margin.ToInt32(), 90);
  EXPECT_EQ(m_bar->GetSeatCount(), 9);

  m_bar->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HAND_RANKING_POPUP_OPENED, CTndVariant());
  EXPECT_EQ(Texture(0), "chip/chip_500") << "the first button that reacts";
  EXPECT_EQ(Texture(1), "chip/chip_10") << "and only that one";
  m_bar->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HAND_RANKING_POPUP_CLOSED, CTndVariant());
  EXPECT_EQ(Texture(1), "chip/chip_10") << "kind 2's normal list";
  EXPECT_TRUE(m_bar->GetAssignedButtons()[0].highlighted);
}

TEST_F(CSideBarTest, ClicksPostToTheTableToEveryWindowAndToTheMainWindow) {
  m_chrome.GetDataTableState()->SetTableType(2);
  m_hud->mode = 0;
  Build();
  EXPECT_EQ(m_bar->OnMessage(Spot(0), 514, CTndVariant()), 0);
  ASSERT_EQ(m_mainPosts.size(), 1u);
  EXPECT_EQ(m_mainPosts[0].id, 109110u);
  EXPECT_EQ(m_mainPosts[0].data.GetType(), CTndVariant::TYPE_EMPTY) << "the HUD off: restore the last mode";
  m_hud->mode = 2;
  m_bar->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_MODE_CHANGED, CTndVariant(2));
  EXPECT_EQ(Texture(0), "chip/chip_500");
  m_bar->OnMessage(Spot(0), 514, CTndVariant());
  ASSERT_EQ(m_mainPosts.size(), 2u);
  EXPECT_EQ(m_mainPosts[1].id, 109110u);
  EXPECT_TRUE(m_mainPosts[1].data.IsNumber());
  EXPECT_EQ(m_mainPosts[1].data.ToInt32(), 0) << "the HUD on: switch it off";

  EXPECT_EQ(m_bar->OnMessage(Spot(1), 514, CTndVariant()), 0);
  EXPECT_EQ(m_bar->OnMessage(Spot(2), 514, CTndVariant()), 0);
  std::vector<uint32_t> ids;
  CTndVariant statsData;
  for (const auto& message : Posted()) {
    if (message.id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED || message.id == kStatsTouchMessage)
      ids.push_back(message.id);
    if (message.id == kStatsTouchMessage) statsData = message.data;
  }
  EXPECT_EQ(ids,
            (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED, kStatsTouchMessage}))
      << "information through the stage, statistics broadcast";
  EXPECT_EQ(chrometest::CChromeTest::Param(statsData, "page").ToString(), "stats");
  EXPECT_EQ(m_mainPosts.size(), 2u);
  EXPECT_EQ(m_bar->OnMessage(m_root.get(), 514, CTndVariant()), -1) << "not a place";
}

}  // namespace
