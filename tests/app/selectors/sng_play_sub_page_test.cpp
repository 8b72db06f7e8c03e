#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_game_selector_sng_play_sub_page.h"
#include "app/selectors/lobby_games_selector_sng_list_data_provider.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/wheel_view.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/services/poker_jurisdiction_service.h"
#include "tndpokerlib/services/poker_tables_manager.h"

namespace {

using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ServerMessage;
using tndpokerlib::testing::ToJson;
using TndRecord::Member;

// The queues the server lists: three Hold'em 6-seat queues out of buy-in
// order, a 9-seat one, an Omaha one and a jackpot queue.
const char* kSngQueues = R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
  {"sngid": 301, "playing": 12, "queued": 1, "rules": {"buyIn": 500, "minimumPlayers": 6, "game": "HoldEm",
   "tournamentType": "SNG", "tournamentTags": ["sng", "regular"], "levelLength": 180, "levelTimeUnits": "seconds",
   "stack": 1500, "prizes": [{"first": 1, "prize": {"description": "65%"}}, {"first": 2, "prize": {"description": "35%"}}]}},
  {"sngid": 302, "playing": 30, "queued": 3, "rules": {"buyIn": 100, "minimumPlayers": 6, "game": "HoldEm",
   "tournamentType": "SNG", "tournamentTags": ["sng", "regular"], "levelLength": 5, "levelTimeUnits": "minutes",
   "stack": 2000, "prizes": [{"first": "1", "prize": {"description": "All"}}]}},
  {"sngid": 303, "playing": 18, "queued": 0, "rules": {"buyIn": 200, "minimumPlayers": 6, "game": "HoldEm",
   "tournamentType": "SNG", "tournamentTags": ["sng", "regular"], "levelLength": 60, "levelTimeUnits": "seconds",
   "stack": 1000, "prizes": []}},
  {"sngid": 304, "playing": 9, "queued": 4, "rules": {"buyIn": 200, "minimumPlayers": 9, "game": "HoldEm",
   "tournamentType": "SNG", "tournamentTags": ["sng"], "levelLength": 150, "levelTimeUnits": "seconds",
   "stack": 1500, "prizes": [{"first": 2, "prize": {"description": 7}}, {"first": 1}]}},
  {"sngid": 305, "playing": 6, "queued": 2, "rules": {"buyIn": 300, "minimumPlayers": 6, "game": "Omaha",
   "tournamentType": "SNG", "tournamentTags": ["sng"], "levelLength": 90, "levelTimeUnits": "seconds", "stack": 1500}},
  {"sngid": 306, "playing": 3, "queued": 1, "rules": {"buyIn": 100, "minimumPlayers": 3, "game": "HoldEm",
   "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 60, "levelTimeUnits": "seconds"}}
]}})";

// A ticket for the 2.00 queues' buy-in and tags, one with a tag no queue has,
// one without tags.
const char* kQueueTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
  [7001, "SNG 2", 4102444800, 200, {"trnids": [], "tags": ["regular", "sng"]}, "active", 1767000000],
  [7002, "SNG 5", 4102444800, 500, {"trnids": [], "tags": ["sng", "vip"]}, "active", 1767000000],
  [7003, "SNG 1", 4102444800, 100, {"trnids": []}, "active", 1767000000]
]}})";

// Counts from the test; the real manager otherwise.
class CCountedTablesManager : public tndpokerlib::CTndPokerTablesManager {
 public:
  CCountedTablesManager() : CTndPokerTablesManager(tndpokerlib::STndTableServicesContext{}) {}
  uint64_t GetMaxTablesCount() override { return maximum; }
  int64_t GetOpenedTablesCount(bool, bool) override { return open; }
  bool CheckSpecificTablesLimit(int32_t) override { return specificAllows; }
  uint64_t maximum = 5;
  int64_t open = 0;
  bool specificAllows = true;
};

// The real service answering the state the test sets.
class CStatedJurisdiction : public tndpokerlib::CTndPokerJurisdictionService {
 public:
  CStatedJurisdiction() : CTndPokerJurisdictionService(tndpokerlib::STndTableServicesContext{}) {}
  int32_t GetBuyInRealityCheckState(int64_t) override { return state; }
  int32_t state = 0;
};

// The sit-and-go play page of a sub-page play record, allowed or not.
class CAllowingSngPlaySubPage : public CLobbyGameSelectorSngPlaySubPage {
 public:
  using CLobbyGameSelectorSngPlaySubPage::CLobbyGameSelectorSngPlaySubPage;
  bool IsPlayAllowed() override { return allowed; }
  bool allowed = true;
};

class SngPlaySubPageTest : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    libvint::RegisterScrollAndPageCreators(m_creator);
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/sngSelector.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_config = CTndVariant(definition.GetEntries());
    ASSERT_TRUE(m_texts.LoadFile(
        (platform::folders::ExecutableDirectory() + "/assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.get());
    m_container = Add(R"({"type": "framelayout", "name": "lobbySDIContainerFrame", "layout_width": "match_parent",
                          "layout_height": "match_parent"})");
  }
  void TearDown() override {
    if (m_page) {
      m_stage->Lock();
      m_page.reset();
      m_stage->Unlock();
    }
    CLobbyWindowTest::TearDown();
    if (m_engineUp) {
      libvint::CBoss::Shutdown();
      libvint::CBoss::SetPartFactories({});
    }
  }

  void Feed(const char* body) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "m" + std::to_string(++m_marker)));
  }
  STalmirSelectorServices Services() {
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.tablesManager = &m_tables;
    services.jurisdiction = &m_jurisdiction;
    services.currencyFormatter = m_formatter.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.deviceOrientation = [this] { return m_orientation; };
    services.clock100ns = [this] { return m_clock; };
    return services;
  }
  // The first play record's sub-page, created under the container with the
  // record's show data merged with `showData`.
  void Make(const std::string& showData = "{}", const CTndVariant* config = nullptr) {
    const CTndVariant& record = *Member(Member(m_config, "sngSelectorPagesSetup"), "supportedPages").GetVector()[0];
    m_page = std::make_unique<CAllowingSngPlaySubPage>(Services());
    m_page->SetPageData(Member(record, "pageCreationData"));
    m_stage->Lock();
    ASSERT_TRUE(m_page->Create(m_container, config != nullptr ? *config : m_config));
    m_stage->Unlock();
    CTndVariant show;
    show.DeepCopyFrom(Member(record, "pageShowData"));
    const CTndVariant extra = ParseJson(showData);
    for (const auto& [key, value] : extra.GetMap()) show.SetKey(key.c_str(), *value);
    m_page->SetPageShowData(show);
  }
  bool Show(bool shown) {
    m_stage->Lock();
    const bool changed = m_page->Show(shown);
    m_stage->Unlock();
    return changed;
  }
  // The player's choice of a row, laid out as the next frame would.
  void Select(int32_t position) {
    m_stage->Lock();
    List()->SetSelection(position);
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  libvint::CListView* List() { return m_page->GetCurrentDisplayObjects()->listView; }
  CLobbyGamesSelectorSngListDataProvider* Provider() {
    return dynamic_cast<CLobbyGamesSelectorSngListDataProvider*>(m_page->GetListDataProvider().get());
  }
  std::vector<int32_t> RowIds() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < Provider()->GetCount(); ++i) ids.push_back(Provider()->GetItemId(i));
    return ids;
  }
  std::string Text(const char* suffix) {
    auto* field = dynamic_cast<libvint::CTextField*>(Named((std::string("sngPlayPage") + suffix).c_str()));
    return field != nullptr ? field->GetText().c_str() : "<none>";
  }
  bool Visible(const char* suffix) { return Named((std::string("sngPlayPage") + suffix).c_str())->IsVisible(); }
  void Click(int32_t position, int64_t timestampMs) {
    CTndVariant data(TndVariantMap{});
    data.SetKey("selection", position);
    data.SetKey("timestamp", static_cast<uint64_t>(timestampMs));
    EXPECT_EQ(0, m_page->OnMessage(List(), libvint::CListView::kMessageSelectedItemClicked, data));
  }
  // The play messages the stage posted so far, as JSON texts: a marker
  // posted behind them shows that every earlier post has arrived.
  std::vector<std::string> Plays() {
    const CTndVariant marker(static_cast<int32_t>(++m_marker));
    m_stage->PostMessage(kMarker, marker);
    std::vector<std::string> plays;
    // Every message from the first up to this call's marker.
    size_t from = 0;
    const auto messages = m_recorder->TakeUntil(
        [this](const auto& message) { return message.id == kMarker && message.data.ToInt32() == m_marker; }, from);
    for (const auto& message : messages)
      if (message.id == tndpokerlib::VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP) plays.push_back(ToJsonValue(message.data));
    return plays;
  }
  static constexpr uint32_t kMarker = 120099;
  static std::string ToJsonValue(const CTndVariant& value) {
    if (value.GetType() == CTndVariant::TYPE_MAP) return ToJson(value);
    return value.ToString().c_str();
  }
  void StoreSetting(const char* key, int32_t value) {
    CTndVariant stored;
    stored.SetInt32(value);
    Settings()->SetValue(key, stored);
  }
  tndpokerlib::ITndCommonDBUserSettingsTable* Settings() {
    return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(m_store.get(),
                                                                              tndpokerlib::kUserSettingsTableGuid);
  }

  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  libvint::CLangLocalizer m_texts;
  CTndVariant m_config;
  CCountedTablesManager m_tables;
  CStatedJurisdiction m_jurisdiction;
  std::shared_ptr<libvint::CDisplayObject> m_container;
  std::unique_ptr<CAllowingSngPlaySubPage> m_page;
  int32_t m_orientation = 2;
  int64_t m_clock = 0;
  bool m_engineUp = false;
  int m_marker = 0;
};

TEST_F(SngPlaySubPageTest, RowsAreTheFilteredQueuesInBuyInOrderWithPlayersAndTicketMarker) {
  Feed(kSngQueues);
  Feed(kQueueTickets);
  Make();
  ASSERT_TRUE(Show(true));
  struct SCase {
    const char* name;
    const char* game;
    int32_t seats;
    std::vector<int32_t> ids;
  };
  const SCase cases[] = {
      {"Hold'em 6 seats, by buy-in", "HoldEm", 6, {302, 303, 301}},
      {"every table size; never the jackpot queue", "HoldEm", 0, {302, 303, 304, 301}},
      {"9 seats", "HoldEm", 9, {304}},
      {"any game", "", 6, {302, 303, 305, 301}},
  };
  for (const SCase& c : cases) {
    Provider()->SetGameTypeFilter("none", -1, false);
    ASSERT_TRUE(Provider()->SetGameTypeFilter(c.game, c.seats, true)) << c.name;
    EXPECT_EQ(c.ids, RowIds()) << c.name;
  }
  ASSERT_TRUE(Provider()->SetGameTypeFilter("HoldEm", 6, true));
  auto money = [&](int64_t amount) { return std::string(m_formatter->FormatMoney(amount, 0).c_str()); };
  EXPECT_EQ(R"({"gameName":")" + money(100) + R"(","id":302,"players":"3/6"})", ToJson(Provider()->GetItem(0)));
  EXPECT_EQ(R"({"gameName":")" + money(200) + R"(","id":303,"players":"0/6","showAuxImage0":true})",
            ToJson(Provider()->GetItem(1)))
      << "the ticket of the queue's buy-in whose tags the queue has";
  EXPECT_EQ(R"({"gameName":")" + money(500) + R"(","id":301,"players":"1/6"})", ToJson(Provider()->GetItem(2)))
      << "a ticket with a tag the queue lacks does not count; nor one without tags";
  EXPECT_EQ(-1, Provider()->GetItemId(3));
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, Provider()->GetItem(3).GetType());
  EXPECT_FALSE(Provider()->SetGameTypeFilter("HoldEm", 6, true)) << "unchanged";
  uint32_t highlight = 0;
  EXPECT_TRUE(Provider()->GetItemHighlightColor(0, highlight));
  EXPECT_EQ(4294940928u, highlight) << "the page's theme colour";
}

TEST_F(SngPlaySubPageTest, DetailsShowTheSelectedQueue) {
  Feed(kSngQueues);
  Make(R"({"gameTypeFilter": {"gameType": "HoldEm", "seats": 0}})");
  ASSERT_TRUE(Show(true));
  struct SCase {
    int32_t sngid;
    const char* level;
    const char* first;
    bool firstShown;
    const char* second;
    bool secondShown;
    const char* players;
  };
  const SCase cases[] = {
      {301, "3m", "65%", true, "35%", true, "12"},
      {302, "5m", "All", true, nullptr, false, "30"},
      {303, "60s", nullptr, false, nullptr, false, "18"},
      {304, "2.5m", "", false, nullptr, false, "9"},
  };
  for (const SCase& c : cases) {
    Select(Provider()->FindIndexById(c.sngid));

    EXPECT_EQ(0, m_page->OnMessage(List(), libvint::CListView::kMessageItemSelected, CTndVariant())) << c.sngid;
    EXPECT_EQ(c.level, Text("TextBlindLevelValue")) << c.sngid;
    if (c.first != nullptr) {
      EXPECT_EQ(c.first, Text("TextPrize1")) << c.sngid;
    }
    EXPECT_EQ(c.firstShown, Visible("TextPrize1")) << c.sngid;
    if (c.second != nullptr) {
      EXPECT_EQ(c.second, Text("TextPrize2")) << c.sngid;
    }
    EXPECT_EQ(c.secondShown, Visible("ContainerPrize2")) << c.sngid;
    EXPECT_EQ(c.players, Text("PlayingPlayersText")) << c.sngid;
    EXPECT_EQ("Texas Hold'em", Text("TextGameTypeTitle")) << c.sngid;
    EXPECT_TRUE(Visible("GameInfoLayout")) << c.sngid;
    EXPECT_TRUE(Visible("ButtonPlay")) << c.sngid;
  }
  EXPECT_EQ(m_formatter->FormatCredits(1500, 1).c_str(), Text("TextChipsValue"));
  EXPECT_EQ("Sit & Go", Text("TextGameTypeLogo"));
  EXPECT_EQ(4294940928u, dynamic_cast<libvint::CTextField*>(Named("sngPlayPageTextGameTypeLogo"))->GetTextColor());
  EXPECT_EQ(4294940928u, Named("sngPlayPageThemedObj0")->GetColor());
  EXPECT_EQ(4294940928u, Named("sngPlayPageThemedObj1")->GetColor());

  // The selected queue leaves the list: no row, no details.
  Provider()->SetGameTypeFilter("Razz", 6, true);
  m_page->UpdateSelectedGameInfo();
  EXPECT_FALSE(Visible("GameInfoLayout")) << "no row";
  EXPECT_FALSE(Visible("ButtonPlay"));
  EXPECT_EQ("2.5m", Text("TextBlindLevelValue")) << "the texts keep their values";
}

TEST_F(SngPlaySubPageTest, SelectionComesFromTheRequestThenTheSettingElseWaitsForTheList) {
  Feed(kSngQueues);
  StoreSetting("lobbySelectedSngQueue", 301);
  Make(R"({"externalParams": {"gameId": 303}})");
  ASSERT_TRUE(Show(true));
  EXPECT_EQ(1, List()->GetSelectedPosition()) << "the one-shot request first";
  EXPECT_FALSE(m_page->IsSelectionPending());
  ASSERT_TRUE(Show(false));
  m_page->SetPageShowData(
      Member(*Member(Member(m_config, "sngSelectorPagesSetup"), "supportedPages").GetVector()[0], "pageShowData"));
  ASSERT_TRUE(Show(true));
  EXPECT_EQ(2, List()->GetSelectedPosition()) << "then the stored game";

  // Nothing to restore: the selection waits until a listened message
  // brings rows in which the stored game exists.
  Settings()->RemoveValue("lobbySelectedSngQueue");
  ASSERT_TRUE(Show(false));
  ASSERT_TRUE(Show(true));
  EXPECT_TRUE(m_page->IsSelectionPending());
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_5, CTndVariant());
  EXPECT_TRUE(m_page->IsSelectionPending()) << "still nothing stored";
  StoreSetting("lobbySelectedSngQueue", 302);
  m_page->OnMessage(nullptr, 120001, CTndVariant());
  EXPECT_TRUE(m_page->IsSelectionPending()) << "not a listened id";
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_5, CTndVariant());
  EXPECT_FALSE(m_page->IsSelectionPending());
  EXPECT_EQ(0, List()->GetSelectedPosition());
}

TEST_F(SngPlaySubPageTest, ASecondClickOnTheSameRowWithin250MsPlaysIt) {
  Feed(kSngQueues);
  Make();
  ASSERT_TRUE(Show(true));
  Select(1);
  struct SClick {
    int32_t position;
    int64_t timestampMs;
  };
  // 1000: first; 1249: a double click; 1499: again 250 after 1249 - not;
  // 1600: 101 after 1499; 2000 on another row; 2100 back on row 1 is a first click.
  const SClick clicks[] = {{1, 1000}, {1, 1249}, {1, 1499}, {1, 1600}, {0, 2000}, {1, 2100}};
  for (const SClick& click : clicks) Click(click.position, click.timestampMs);
  EXPECT_EQ((std::vector<std::string>{R"({"id":303,"kind":"sng"})", R"({"id":303,"kind":"sng"})"}), Plays());
  EXPECT_EQ("303", [&] {
    CTndVariant value;
    Settings()->GetValue("lobbySelectedSngQueue", value);
    return std::string(value.ToString().c_str());
  }()) << "every click remembers its row";
}

TEST_F(SngPlaySubPageTest, PlayPayloadsAndTheClockWithoutTimestamps) {
  Feed(kSngQueues);
  Make(R"({"playButtonMessageParam": {}})");
  ASSERT_TRUE(Show(true));
  Select(0);
  auto* button = m_page->GetCurrentDisplayObjects()->playButton;
  EXPECT_EQ(0, m_page->OnMessage(button, 514, CTndVariant()));
  // Without a timestamp the clock counts, in 100 ns units.
  CTndVariant untimed(TndVariantMap{});
  untimed.SetKey("selection", 0);
  m_clock = 10000000;
  m_page->OnMessage(List(), libvint::CListView::kMessageSelectedItemClicked, untimed);
  m_clock += 2499999;
  m_page->OnMessage(List(), libvint::CListView::kMessageSelectedItemClicked, untimed);
  EXPECT_EQ((std::vector<std::string>{"302", "302"}), Plays()) << "the bare id without parameters";

  ASSERT_TRUE(Show(false));
  m_page->SetPageShowData(ParseJson(R"({"playButtonMessage": 0, "settingsStoreKey": "k"})"));
  ASSERT_TRUE(Show(true));
  Select(0);
  EXPECT_EQ(-1, m_page->OnMessage(button, 514, CTndVariant())) << "playing is off";
  Click(0, 5000);
  Click(0, 5100);
  EXPECT_EQ(2u, Plays().size()) << "nothing more was posted";
  EXPECT_EQ(0, m_page->GetPlayMessageId());
}

TEST_F(SngPlaySubPageTest, ThePlayButtonFollowsTablesJurisdictionAndThePage) {
  Feed(kSngQueues);
  Make();
  ASSERT_TRUE(Show(true));
  Select(0);
  struct SCase {
    const char* name;
    int64_t open;
    uint64_t maximum;
    bool specific;
    int32_t jurisdiction;
    bool allowed;
    bool enabled;
  };
  const SCase cases[] = {
      {"room for a table", 4, 5, true, 0, true, true},
      {"at the maximum, whatever the page says", 5, 5, true, 0, true, false},
      {"the specific limit", 0, 5, false, 0, true, false},
      {"a failed reality check", 0, 5, true, -1, true, false},
      {"a check still to make", 0, 5, true, 1, true, true},
      {"the page refuses", 0, 5, true, 0, false, false},
  };
  for (const SCase& c : cases) {
    m_tables.open = c.open;
    m_tables.maximum = c.maximum;
    m_tables.specificAllows = c.specific;
    m_jurisdiction.state = c.jurisdiction;
    m_page->allowed = c.allowed;
    m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR, CTndVariant());
    EXPECT_EQ(c.enabled, m_page->GetCurrentDisplayObjects()->playButton->IsEnabled()) << c.name;
  }
}

TEST_F(SngPlaySubPageTest, AWheelKeepsItsPositionAndSelectorColourAcrossAnOrientationChange) {
  Feed(kSngQueues);
  CTndVariant config;
  config.DeepCopyFrom(m_config);
  CTndVariant wheel = ParseJson(R"({"type": "wheelview", "name": "sngPlayPageGamesListView",
      "orientation": "vertical", "layout_width": 380, "layout_height": 360,
      "selectorView": {"type": "quad", "color": 4278255360, "layout_width": "match_parent", "layout_height": 44}})");
  for (const char* orientation : {"sngPlayPageLandscape", "sngPlayPagePortrait"}) {
    CTndVariant layout;
    layout.DeepCopyFrom(Member(config, "sngPlayPageLandscape"));
    for (const TndVariantPtr& child : Member(layout, "children").GetVector()) {
      if (Member(*child, "name").ToString() == "sngPlayPageGamesListView") *child = wheel;
    }
    layout.SetKey("name", "sngPlayPage");
    config.SetKey(orientation, layout);
  }
  config.SetKey("sngGamesDataProviderItemPortrait", Member(config, "sngGamesDataProviderItemLandscape"));
  // The wheel makes its selector view with the engine's creator: the engine
  // comes up for this test.
  libvint::CBoss::SPartFactories parts;
  parts.createDisplayObjectsCreator = [] {
    auto creator = std::make_shared<libvint::CDisplayObjectsCreator>();
    creator->RegisterBuiltInTypes();
    return creator;
  };
  libvint::CBoss::SetPartFactories(parts);
  m_engineUp = true;
  ASSERT_TRUE(libvint::CBoss::GetInstance()->Init());
  Make("{}", &config);
  ASSERT_TRUE(Show(true));
  libvint::CWheelView* first = m_page->GetCurrentDisplayObjects()->wheelView;
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, first->GetSelectorView());
  EXPECT_EQ(4294940928u, first->GetSelectorView()->GetColor()) << "the theme colour";
  // The player's own colour change (a highlight animation) is what is kept.
  first->GetSelectorView()->SetColor(0xFF00FF00);
  m_stage->Lock();
  first->SetSelection(2);
  m_stage->Unlock();
  m_page->SetOrientation(1);
  EXPECT_EQ(nullptr, first->GetDataProvider());
  // The portrait layout on a stage of its own.
  libvint::CStage* portrait = dynamic_cast<libvint::CStage*>(m_window.CreateStage());
  ASSERT_NE(nullptr, portrait);
  portrait->SetSize(600, 800);
  Add(R"({"type": "framelayout", "name": "lobbySDIContainerFrame", "layout_width": "match_parent",
          "layout_height": "match_parent"})",
      portrait);
  m_orientation = 1;
  m_page->Resize(1, portrait);
  libvint::CWheelView* second = m_page->GetCurrentDisplayObjects()->wheelView;
  ASSERT_NE(nullptr, second);
  EXPECT_NE(first, second);
  EXPECT_EQ(2, second->GetSelectedPosition());
  ASSERT_NE(nullptr, second->GetSelectorView());
  EXPECT_EQ(0xFF00FF00u, second->GetSelectorView()->GetColor()) << "the colour saved at the orientation change";
  EXPECT_EQ(1, Provider()->GetOrientation());
  EXPECT_TRUE(m_page->GetCurrentDisplayObjects()->root->IsVisible());
}

}  // namespace
