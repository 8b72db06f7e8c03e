#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/tndpokerlib/promotions/details/leaderboards_pages_fixture.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/leaderboards_promo_view_details_page.h"
#include "tndpokerlib/promotions/details/leaderboards_promo_view_details_page_list_data_provider.h"

namespace leaderboardstest {

namespace {

// 2026-06-15 12:00 UTC, 13:00 in the default zone.
constexpr uint64_t kEnd = 1781524800;

constexpr const char* kLeaderboardsDetailsDefinitions = R"({
  lbdLandscape: { type: "framelayout", name: "lbd", layout_width: 600, layout_height: 400, children: [
    { type: "text", name: "lbdTextName", font: "DejaVuSans", font_size: 16, text: "" },
    { type: "quad", name: "lbdButtonOptIn", touchable: true, visible: false, layout_width: 80, layout_height: 30 },
    { type: "framelayout", name: "lbdUserPositionContainer", layout_width: 600, layout_height: 30, children: [
      { type: "text", name: "lbdTextUserPosition", font: "DejaVuSans", font_size: 14, text: "kept" },
      { type: "text", name: "lbdTextUserName", font: "DejaVuSans", font_size: 14, text: "kept" },
      { type: "text", name: "lbdTextUserPoints", font: "DejaVuSans", font_size: 14, text: "kept" } ] },
    { type: "listview", name: "lbdList", layout_width: 600, layout_height: 200, layout_marginTop: 60 },
    { type: "framelayout", name: "lbdContainerExpiredData", layout_width: 300, layout_height: 20, children: [
      { type: "text", name: "lbdTextExpiredValue", font: "DejaVuSans", font_size: 12, text: "" } ] } ] },
  lbdRowLandscape: { type: "framelayout", layout_width: 600, layout_height: 30, children: [
    { type: "text", font: "DejaVuSans", font_size: 14, text: "" },
    { type: "text", font: "DejaVuSans", font_size: 14, text: "", layout_marginLeft: 60 },
    { type: "text", font: "DejaVuSans", font_size: 14, text: "", layout_marginLeft: 400 } ] },
  lbdRowChildrenPatternsLandscape: { textPosition: "0", textUsername: "1", textPoints: "2" } })";

class CDetailsPageTest : public CLeaderboardsTest {
 protected:
  void SetUp() override {
    CLeaderboardsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    m_parent = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "lbSwitch", width: 600, height: 400 })"));
    m_stage->AddChild(m_parent);
    m_definitions = widgettest::Def(kLeaderboardsDetailsDefinitions);
    m_configuration = widgettest::Def(R"({ detailsPage: { containerDefPrefix: "lbd", listItemDefPrefix: "lbdRow" } })");
    STndPokerDBLeaderboardRecord& cash = m_store.table.Add("lbCash", 2, 40, "lbCashOptIn");
    cash.end = kEnd;
    cash.players = {{1, 4100, "Maverick", "MV"}, {2, 2980, "", "L7"}, {3, 1250, "", "U1"}};
    STndPokerDBLeaderboardRecord& sprint = m_store.table.Add("lbSprint", 7, 12);
    sprint.players = {{1, 640, "Blinds", "BL"}};
  }
  void TearDown() override {
    m_page.reset();
    CLeaderboardsTest::TearDown();
  }
  void ShowPage(const char* id) {
    m_page = std::make_shared<CLeaderboardsPromoViewDetailsPage>(&m_store);
    ASSERT_TRUE(m_page->Create(m_parent, &m_definitions, m_configuration));
    m_page->SetLeaderboardId(id);
    m_page->Show(true);
    ASSERT_TRUE(m_page->IsShown());
    ASSERT_NE(m_page->GetLayout(), nullptr);
  }
  std::string Text(libvint::CTextField* field) { return field != nullptr ? field->GetText().c_str() : "-"; }
  std::vector<std::string> Ranking() {
    std::vector<std::string> rows;
    libvint::CListView* list = m_page->GetLayout()->list;
    auto provider =
        std::dynamic_pointer_cast<CLeaderboardsPromoViewDetailsPageListDataProvider>(list->GetDataProvider());
    if (!provider) return rows;
    for (int32_t i = 0; i < provider->GetCount(); ++i) {
      const std::shared_ptr<libvint::CDisplayObject> row = provider->GetView(i, nullptr);
      std::string line;
      for (int32_t c = 0; c < 3; ++c) {
        line += (c ? " " : "") + Text(dynamic_cast<libvint::CTextField*>(row->GetChildAt(c).get()));
      }
      rows.push_back(line);
    }
    return rows;
  }
  bool Shown(libvint::CDisplayObject* object) { return object != nullptr && object->IsVisible(); }

  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTndVariant m_definitions;
  CTndVariant m_configuration;
  std::shared_ptr<CLeaderboardsPromoViewDetailsPage> m_page;
};

TEST_F(CDetailsPageTest, AnOptedInPlayerSeesTheRankingTheirOwnRowAndTheEnd) {
  m_optInHub.states = {{"lbCashOptIn", 0}};
  ShowPage("lbCash");
  const auto* layout = m_page->GetLayout();
  EXPECT_EQ(Text(layout->name), "Board lbCash");
  EXPECT_FALSE(Shown(layout->optInButton));
  EXPECT_EQ(Ranking(), (std::vector<std::string>{"1 Maverick 4100", "2 L7 2980", "3 U1 1250"}))
      << "ranks in the players' order, initials for an empty alias";
  EXPECT_TRUE(Shown(layout->userPosition));
  EXPECT_EQ(Text(layout->userPositionText), "3");
  EXPECT_EQ(Text(layout->userName), "U1");
  EXPECT_EQ(Text(layout->userPoints), "1250");
  EXPECT_TRUE(Shown(layout->expiry));
  EXPECT_EQ(Text(layout->expiryText),
            "2026-06-15  13:00\xC2\xA0"
            "CET");
  EXPECT_EQ(m_store.table.subscriptions, (std::set<std::string>{"lbCash/CLeaderboardsPromoViewDetailsPage"}));
  m_page->Show(false);
  EXPECT_TRUE(m_store.table.subscriptions.empty()) << "hiding gives the details up";
}

TEST_F(CDetailsPageTest, WhileTheOptInIsOpenTheButtonReplacesTheRankingUntilThePromotionsUpdate) {
  m_optInHub.states = {{"lbCashOptIn", 1}};
  ShowPage("lbCash");
  const auto* layout = m_page->GetLayout();
  EXPECT_TRUE(m_page->IsOptInPossible());
  EXPECT_TRUE(Shown(layout->optInButton));
  EXPECT_EQ(layout->list->GetDataProvider(), nullptr);
  EXPECT_TRUE(Shown(layout->userPosition)) << "kept visible, its texts untouched";
  EXPECT_EQ(Text(layout->userName), "kept");

  EXPECT_EQ(m_page->OnMessage(layout->optInButton, 514, CTndVariant()), 0);
  ASSERT_EQ(m_optInHub.optIns.size(), 1u);
  EXPECT_EQ(m_optInHub.optIns[0].first, "lbCashOptIn");
  EXPECT_FALSE(Shown(layout->optInButton));

  m_optInHub.states["lbCashOptIn"] = 0;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant());
  EXPECT_FALSE(m_page->IsOptInPossible());
  EXPECT_EQ(Ranking().size(), 3u);
  EXPECT_EQ(Text(layout->userName), "U1");
}

// A leaderboard without a category takes the one the hub finds for its id;
// without any, no opt-in is possible.
TEST_F(CDetailsPageTest, TheOptInCategoryFallsBackToTheHubsMatchForTheId) {
  struct SCase {
    const char* name;
    std::map<std::string, int32_t> states;
    bool possible;
  };
  const SCase cases[] = {
      {"a matching offered category", {{"lbSprintWeekend", 1}}, true},
      {"a matching joined category", {{"lbSprintWeekend", 0}}, false},
      {"no match", {{"other", 1}}, false},
  };
  for (const SCase& c : cases) {
    m_optInHub.states = c.states;
    ShowPage("lbSprint");
    EXPECT_EQ(m_page->IsOptInPossible(), c.possible) << c.name;
  }
}

TEST_F(CDetailsPageTest, APlayerBeyondTheRankedPlayersHasNoOwnRowAndNoEndHidesTheDate) {
  ShowPage("lbSprint");
  const auto* layout = m_page->GetLayout();
  EXPECT_FALSE(Shown(layout->userPosition)) << "position 8 of a top 1";
  EXPECT_FALSE(Shown(layout->expiry));
  EXPECT_EQ(Ranking(), (std::vector<std::string>{"1 Blinds 640"}));
}

// A page the page switch reuses for another leaderboard moves its details
// subscription with it and shows the new one without being hidden.
TEST_F(CDetailsPageTest, AReusedPageMovesItsSubscriptionAndRefreshesInPlace) {
  ShowPage("lbSprint");
  m_page->SetLeaderboardId("lbCash");
  EXPECT_EQ(m_store.table.subscriptions, (std::set<std::string>{"lbCash/CLeaderboardsPromoViewDetailsPage"}));
  const auto* layout = m_page->GetLayout();
  EXPECT_TRUE(m_page->IsShown());
  EXPECT_EQ(Text(layout->name), "Board lbCash");
  EXPECT_EQ(Ranking().size(), 3u);
  EXPECT_EQ(Text(layout->userName), "U1");
  m_page->Show(false);
  EXPECT_TRUE(m_store.table.subscriptions.empty());
}

TEST_F(CDetailsPageTest, StandingsRefreshTheRowsAndADisconnectionEmptiesThem) {
  ShowPage("lbCash");
  m_store.table.list[0].players.push_back({4, 990, "RiverRat", "RR"});
  m_store.table.list[0].position = 3;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED, CTndVariant());
  EXPECT_EQ(Ranking().size(), 4u);
  EXPECT_EQ(Text(m_page->GetLayout()->userName), "RiverRat");
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_TRUE(Ranking().empty());
}

}  // namespace

}  // namespace leaderboardstest
