#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "tests/app/history/history_page_fixture.h"
#include "libvint/display/stage.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/net/user_time_zone_settings.h"
#include "tndpokerlib/poker_message_ids.h"

namespace historytest {
namespace {

class HistoryTabCasesTest : public CHistoryPageTest {};

// The user's zone as the settings table would keep it.
class CZoneSettings : public tndpokerlib::ITndUserTimeZoneSettings {
 public:
  bool GetValue(const TTndString<char>& key, CTndVariant& value) override {
    const auto found = values.find(key);
    if (found == values.end()) return false;
    value = found->second;
    return true;
  }
  void SetValue(const TTndString<char>& key, const CTndVariant& value) override { values[key] = value; }
  void SetValues(const CTndVariant& merged) override {
    for (const auto& [key, value] : merged.GetMap()) values[key] = *value;
  }
  std::map<std::string, CTndVariant> values;
};

// The first show's day on the server's clock, around midnight and on the
// days of a daylight-saving change: the text is the local date, the request
// asks for that date's local midnight.
TEST_F(HistoryTabCasesTest, TheFirstShowListsTheLocalDayOfTheUsersZone) {
  CZoneSettings settings;
  tndpokerlib::TndSetUserTimeZoneSettingsSource([&settings] { return &settings; });
  struct SCase {
    const char* zone;
    int64_t now;
    const char* text;
    uint64_t dayStart;
  } cases[] = {
      {"Europe/Copenhagen", 1774738740, "28.03.2026", 1774652400},
      {"Europe/Copenhagen", 1774738800, "29.03.2026", 1774738800},
      {"Europe/Copenhagen", 1774785600, "29.03.2026", 1774738800},
      {"America/New_York", 1793505540, "31.10.2026", 1793419200},
      {"America/New_York", 1793505600, "01.11.2026", 1793505600},
      {"America/New_York", 1793563200, "01.11.2026", 1793505600},
  };
  size_t asked = 0;
  m_history.SetReply(kHands, R"({"status": "ok", "hands": []})");
  for (const SCase& each : cases) {
    tndpokerlib::TndSetUserTimeZone(each.zone);
    m_history.now = each.now;
    ResetPage();
    m_page = std::make_unique<CLobbyHistoryViewPageBase>(Services());
    m_page->SetPageData(CreationData());
    ASSERT_TRUE(m_page->Create(Container(), m_definitions));
    ASSERT_TRUE(m_page->Show(true));
    EXPECT_EQ(TextOf("historyHandsTabFilterDayText"), each.text) << each.zone << " " << each.now;
    const std::vector<CTndVariant> sent = m_history.Requests(kHands, ++asked);
    ASSERT_EQ(sent.size(), asked);
    EXPECT_EQ(TndRecord::Member(sent.back(), "stime").ToUInt64(), each.dayStart) << each.zone << " " << each.now;
  }
  ResetPage();
  tndpokerlib::TndSetUserTimeZoneSettingsSource(nullptr);
  tndpokerlib::TndResetUserTimeZone();
}

TEST_F(HistoryTabCasesTest, AFailedListingShowsTheErrorAndAHideDuringOneIsSilent) {
  m_history.SetReply(kHands, "{}", "", 500);
  m_page = std::make_unique<CLobbyHistoryViewPageBase>(Services());
  m_page->SetPageData(CreationData());
  ASSERT_TRUE(m_page->Create(Container(), m_definitions));
  ASSERT_TRUE(m_page->Show(true));
  ASSERT_TRUE(tndpokerlib::testing::WaitUntil(
      [&] { return TextOf("historyHandsTabWaitingText") == "An error occurred.\nClick to continue."; }));
  Click("historyHandsTabWaitingContainer");
  EXPECT_FALSE(Visible("historyHandsTabWaitingContainer"));

  // Another day, whose reply is held until the page has hidden. The first
  // idle client is the one the listing takes.
  m_history.SetReply(kHands, DataFile("gethands_day_page1.json"), "", 200, "hidden-page");
  const tndpokerlib::CTndHttpListener2* slow = m_history.pool->GetListener().get();
  Send(nullptr, GM_TNDPOKER_HISTORY_DATE_SELECTED, TndRecord::UInt64Value(kDay - 86400));
  EXPECT_EQ(TextOf("historyHandsTabWaitingText"), "Retrieving your hands...");
  ASSERT_EQ(m_history.Requests(kHands, 2).size(), 2u);
  ASSERT_TRUE(m_page->Show(false));
  m_history.Mark("hidden-page");
  // The held reply has been read once the pool hands that client out again.
  ASSERT_TRUE(tndpokerlib::testing::WaitUntil([&] { return m_history.pool->GetListener().get() == slow; }));
  EXPECT_NE(TextOf("historyHandsTabWaitingText"), "An error occurred.\nClick to continue.");
  EXPECT_EQ(Tab()->GetHandsProvider()->GetShownRowCount(), 0) << "the held page was dropped";
}

TEST_F(HistoryTabCasesTest, CreationFailsWithoutWhatThePageNeeds) {
  struct SCase {
    const char* what;
    const char* creationData;
    const char* parent;
    bool definitions;
  } cases[] = {
      {"no container prefix", R"({"handHistoryContainerDefPrefix": "historyHandsTab"})", "historySubPageContainer",
       true},
      {"empty container prefix", R"({"pageContainerDefPrefix": ""})", "historySubPageContainer", true},
      {"no parent", R"({"pageContainerDefPrefix": "historyPage"})", nullptr, true},
      {"no definitions", R"({"pageContainerDefPrefix": "historyPage"})", "historySubPageContainer", false},
  };
  for (const SCase& each : cases) {
    CLobbyHistoryViewPageBase page(Services());
    page.SetPageData(ParseJson(each.creationData));
    auto parent = each.parent != nullptr ? m_stage->FindObjectByNameShared(each.parent) : nullptr;
    EXPECT_FALSE(page.Create(parent, each.definitions ? m_definitions : CTndVariant())) << each.what;
  }
  CLobbyHistoryViewPageBase page(Services());
  page.SetPageData(CreationData());
  ASSERT_TRUE(page.Create(Container(), m_definitions));
  EXPECT_FALSE(page.Create(Container(), m_definitions)) << "created twice";
}

TEST_F(HistoryTabCasesTest, ATabWithoutAListPrefixStaysInertAndThePageStillShows) {
  m_page = std::make_unique<CLobbyHistoryViewPageBase>(Services());
  m_page->SetPageData(ParseJson(R"({"pageContainerDefPrefix": "historyPage",
                                    "handHistoryContainerDefPrefix": "historyHandsTab"})"));
  ASSERT_TRUE(m_page->Create(Container(), m_definitions));
  EXPECT_TRUE(m_page->Show(true));
  ASSERT_NE(Tab(), nullptr) << "kept although its creation failed";
  EXPECT_FALSE(Tab()->IsShown());
  EXPECT_EQ(Named("historyHandsTabHandsList"), nullptr) << "no layout built";
  EXPECT_EQ(Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED), -1);
  EXPECT_FALSE(m_page->Show(true)) << "a second show";
}

TEST_F(HistoryTabCasesTest, ShowDataChoosesTheTableTypeOfTheRequestAndOfItsText) {
  struct SCase {
    int32_t tableType;
    const char* text;
  } cases[] = {{1, "Tournaments"}, {2, "Sit & Go"}, {3, "Jackpot Sit & Go"}};
  size_t asked = 0;
  for (const SCase& each : cases) {
    ResetPage();
    ShowListed(each.tableType);
    EXPECT_EQ(TextOf("historyHandsTabFilterTextTableTypeSelector"), each.text);
    asked += 3;
    const std::vector<CTndVariant> sent = m_history.Requests(kHands, asked);
    ASSERT_EQ(sent.size(), asked);
    EXPECT_EQ(TndRecord::Member(sent.back(), "tabletype").ToInt32(), each.tableType);
  }
}

TEST_F(HistoryTabCasesTest, HeaderClicksSortAndASecondClickTurnsTheDirection) {
  ShowListed();
  auto firstIds = [this](size_t count) {
    std::vector<uint64_t> ids;
    SHistoryHandRecord row;
    for (int32_t i = 0; i < static_cast<int32_t>(count) && Tab()->GetHandsProvider()->GetRow(i, row); ++i)
      ids.push_back(row.handId);
    return ids;
  };
  EXPECT_EQ(Click("historyHandsTabHeaderSortableColumn1"), 0);
  EXPECT_EQ(firstIds(3), (std::vector<uint64_t>{1004, 1008, 1006})) << "pot, largest first";
  EXPECT_FALSE(Visible("historyHandsTabColumnSortOrderIndicator0"));
  EXPECT_TRUE(Visible("historyHandsTabColumnSortOrderIndicator1"));
  Click("historyHandsTabHeaderSortableColumn1");
  EXPECT_EQ(firstIds(3), (std::vector<uint64_t>{1007, 1003, 1005})) << "pot, smallest first";
  Click("historyHandsTabHeaderSortableColumn2");
  EXPECT_EQ(firstIds(2), (std::vector<uint64_t>{1008, 1007})) << "another column keeps the direction";

  // Choosing a day goes back to the newest hand first.
  m_history.SetReply(kHands, R"({"status": "ok", "hands": []})");
  Send(nullptr, GM_TNDPOKER_HISTORY_DATE_SELECTED, TndRecord::UInt64Value(kDay - 86400));
  EXPECT_EQ(TextOf("historyHandsTabFilterDayText"), "14.07.2026");
  const std::vector<CTndVariant> sent = m_history.Requests(kHands, 4);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(TndRecord::Member(sent[3], "stime").ToUInt64(), kDay - 86400);
  EXPECT_TRUE(Visible("historyHandsTabColumnSortOrderIndicator0"));
  EXPECT_FALSE(Visible("historyHandsTabColumnSortOrderIndicator2"));
}

TEST_F(HistoryTabCasesTest, TheReplayerIsAskedByTheTableTypesKeyAndTheLocalHand) {
  struct SCase {
    int32_t tableType;
    bool local;
    const char* gameKey;
  } cases[] = {// The local table keeps a hand once it has it: the cases without it come first.
               {0, false, "cashgameId"},
               {2, false, "sngTournamentId"},
               {1, true, "mttTournamentId"},
               {-1, true, "sngTournamentId"}};
  auto* history = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBHandHistoryTable>(m_history.store.get(),
                                                                                   tndpokerlib::kHandHistoryTableGuid);
  ASSERT_NE(history, nullptr);
  ServeDetails(1009);
  for (const SCase& each : cases) {
    ResetPage();
    ShowListed(each.tableType);
    if (each.local) {
      const CTndVariant init = ParseJson(R"({"tags": ["init"], "payLoad": {"hid": 1009, "p": ["t11", 2, 3]}})");
      history->AddHandMessage(CTndObject(&init.GetMap()));
    }
    OpenRow(0);
    ASSERT_TRUE(WaitForDetailsOf(1009));
    const CTndVariant request = Tab()->ReplayerRequest();
    EXPECT_EQ(TndRecord::Member(request, "handId").ToUInt64(), 1009u);
    EXPECT_EQ(TndRecord::Member(request, each.gameKey).ToUInt64(), 11u) << each.tableType;
    EXPECT_EQ(TndRecord::Text(TndRecord::Member(TndRecord::Member(request, "specific"), "replayerOpenFrom")),
              "history");
    const CTndVariant* instance = TndRecord::MemberPointer(request, "instanceId");
    EXPECT_EQ(instance != nullptr, each.local) << each.tableType;
    if (instance != nullptr) {
      EXPECT_EQ(TndRecord::Text(*instance), "rpt11");
    }
    EXPECT_EQ(Visible("historyHandsTabDetailsViewButtonOpenReplayer"), each.local)
        << "without serialized hands only a local hand replays";
  }
}

TEST_F(HistoryTabCasesTest, ADisconnectionWhileHiddenStartsTheNextShowFromToday) {
  ShowListed();
  m_history.SetReply(kHands, R"({"status": "ok", "hands": []})");
  Send(nullptr, GM_TNDPOKER_HISTORY_DATE_SELECTED, TndRecord::UInt64Value(kDay - 86400));
  ASSERT_EQ(m_history.Requests(kHands, 4).size(), 4u);
  ASSERT_TRUE(m_page->Show(false));
  Tab()->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(Tab()->GetSelectedDay(), 0u);
  m_history.SetReply(kHands, DataFile("gethands_day_page1.json"));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_EQ(TextOf("historyHandsTabFilterDayText"), "15.07.2026") << "today again";
}

TEST_F(HistoryTabCasesTest, AnOrientationChangeKeepsTheOpenDetails) {
  ShowListed();
  ServeDetails(1008);
  OpenRow(1);
  ASSERT_TRUE(WaitForDetailsOf(1008));
  m_page->SetOrientation(2);
  EXPECT_FALSE(Named("historyPage")->IsVisible());
  m_page->Resize(2, m_stage.get());
  EXPECT_TRUE(Named("historyPage")->IsVisible());
  EXPECT_TRUE(Visible("historyHandsTabHandDetailsView"));
  EXPECT_EQ(TextOf("historyHandsTabDetailsViewTextDetails"), "Hand #1008");
  EXPECT_FALSE(Visible("historyHandsTabHandsList"));
}

// The export service as the page asks it: whether download requests exist.
class CExportsAvailable : public tndpokerlib::ITndPokerHandHistoryExportService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool IsHandHistoryFeederEnabled() override { return false; }
  bool IsStoringHandsLocally() override { return false; }
  TTndString<char> GetAutomaticExportFolder() override { return {}; }
  bool AreDownloadRequestsEnabled() override { return true; }
  TTndString<char> GetManualExportFolder() override { return {}; }
  bool CanRequestExport() override { return false; }
  bool RequestExport(const TTndString<char>&, uint64_t, uint64_t) override { return false; }
  void GetExports(std::vector<tndpokerlib::SHandHistoryExport>&) override {}
  bool DownloadExport(int32_t) override { return false; }
  bool GetDownloadProgress(int32_t, std::pair<int64_t, int64_t>&) override { return false; }
  TTndString<char> GetLocalPathForExportUrl(const TTndString<char>&) override { return {}; }
};

// With exports the header of tab buttons shows; a stage built after the tabs
// (the page moved to a second window) finds its own buttons, and a click is
// matched against the current stage's buttons only.
TEST_F(HistoryTabCasesTest, TabButtonsBelongToTheStageTheyWereBuiltOn) {
  CExportsAvailable exports;
  SLobbyHistoryServices services = Services();
  services.exports = &exports;
  m_page = std::make_unique<CLobbyHistoryViewPageBase>(services);
  m_page->SetPageData(CreationData());
  ASSERT_TRUE(m_page->Create(Container(), m_definitions));
  ASSERT_TRUE(m_page->Show(true));
  EXPECT_TRUE(Visible("historyPageTabButtonsHeader"));
  libvint::CDisplayObject* firstButton = Named("historyPageHandHistoryTabButton");
  ASSERT_NE(firstButton, nullptr);
  EXPECT_TRUE(firstButton->IsSelected());

  auto second = std::make_shared<libvint::CStage>(nullptr);
  second->SetSize(900, 560);
  second->AddChild(m_creator.CreateFromDefinition(*m_definitions.GetOrAdd("screen")));
  m_page->SetOrientation(2);
  m_page->Resize(2, second.get());
  auto* secondButton =
      dynamic_cast<libvint::CDisplayObject*>(second->FindObjectByName("historyPageHandHistoryTabButton"));
  ASSERT_NE(secondButton, nullptr);
  EXPECT_NE(secondButton, firstButton);
  EXPECT_TRUE(secondButton->IsSelected()) << "its record found its own button";
  EXPECT_EQ(Send(firstButton, platform::kMsgLeftButtonUp), -1) << "the other stage's button";
  EXPECT_EQ(Send(secondButton, platform::kMsgLeftButtonUp), 0);
  EXPECT_EQ(m_page->GetCurrentTab(), 0);
  ResetPage();
}

}  // namespace
}  // namespace historytest
