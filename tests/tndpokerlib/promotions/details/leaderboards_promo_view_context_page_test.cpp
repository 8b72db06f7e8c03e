#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/tndpokerlib/promotions/details/leaderboards_pages_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"
#include "tndpokerlib/promotions/details/leaderboards_promo_view_context_page.h"
#include "tndpokerlib/promotions/details/leaderboards_promo_view_context_page_list_data_provider.h"

namespace leaderboardstest {

namespace {

// The page's layout "lbc" with its list and link; a row's roles at paths:
// title 0, position 1, details mark 2, opt-in button 3.
constexpr const char* kLeaderboardsContextDefinitions = R"({
  lbcLandscape: { type: "framelayout", name: "lbc", layout_width: 600, layout_height: 400, children: [
    { type: "listview", name: "lbcList", layout_width: 600, layout_height: 300 },
    { type: "quad", name: "lbcLinkReadMore", tag: { linkId: "lbRules" }, layout_width: 80, layout_height: 20,
      layout_marginTop: 320 } ] },
  lbcRowLandscape: { type: "framelayout", layout_width: 600, layout_height: 40, children: [
    { type: "text", font: "DejaVuSans", font_size: 14, text: "" },
    { type: "text", font: "DejaVuSans", font_size: 14, text: "", layout_marginLeft: 300 },
    { type: "quad", layout_width: 20, layout_height: 20, layout_marginLeft: 500 },
    { type: "quad", name: "leadeboardsPromoViewContextPageLBRecordButtonOptIn", touchable: true,
      layout_width: 80, layout_height: 30, layout_marginLeft: 400 } ] },
  lbcRowChildrenPatternsLandscape: { textTitle: "0", textPosition: "1", openDetailsIndicator: "2",
                                     buttonOptIn: "3" } })";

struct SRowLook {
  std::string title;
  std::string position;
  bool positionShown;
  bool detailsMark;
  bool optInButton;
  std::string category;
};

class CContextPageTest : public CLeaderboardsTest {
 protected:
  void SetUp() override {
    CLeaderboardsTest::SetUp();
    if (HasFatalFailure()) return;
    m_parent = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "lbParent", width: 600, height: 400 })"));
    m_stage->AddChild(m_parent);
    m_definitions = widgettest::Def(kLeaderboardsContextDefinitions);
    m_configuration = widgettest::Def(R"({ contextPage: { containerDefPrefix: "lbc", listItemDefPrefix: "lbcRow" } })");
  }
  void TearDown() override {
    m_page.reset();
    CLeaderboardsTest::TearDown();
  }
  void ShowPage() {
    m_page = std::make_shared<CLeaderboardsPromoViewContextPage>(&m_store);
    ASSERT_TRUE(m_page->Create(m_parent, &m_definitions, m_configuration));
    m_page->Show(true);
    ASSERT_TRUE(m_page->IsShown());
    ASSERT_NE(m_page->GetLayout(), nullptr);
  }
  std::vector<SRowLook> Rows() {
    std::vector<SRowLook> rows;
    CLeaderboardsPromoViewContextPageListDataProvider* provider = m_page->GetProvider();
    for (int32_t i = 0; i < provider->GetLeaderboardCount(); ++i) {
      const std::shared_ptr<libvint::CDisplayObject> row = provider->GetView(i, nullptr);
      auto* title = dynamic_cast<libvint::CTextField*>(row->GetChildAt(0).get());
      auto* position = dynamic_cast<libvint::CTextField*>(row->GetChildAt(1).get());
      auto* button = dynamic_cast<libvint::CDisplayObject*>(row->GetChildAt(3).get());
      const CTndVariant* category = tndpokerlib::TndFindKey(button->GetTag(), "optInCategoryId");
      rows.push_back({title->GetText().c_str(), position->GetText().c_str(), position->IsVisible(),
                      row->GetChildAt(2)->IsVisible(), button->IsVisible(),
                      category != nullptr ? category->GetStringRef().c_str() : ""});
    }
    return rows;
  }
  // The list's click on a row, as the list posts it.
  int32_t ClickRow(const CTndVariant& selection) {
    CTndVariant data{TndVariantMap()};
    data.SetKey("selection", selection);
    return m_page->OnMessage(m_page->GetLayout()->list, 4098, data);
  }
  std::vector<CTndVariant> Selections() {
    std::vector<CTndVariant> posted;
    for (const auto& message : PostedMessages()) {
      if (message.id == VRM_TNDPOKERLIB_LEADERBOARD_SELECTION) posted.push_back(message.data);
    }
    return posted;
  }

  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTndVariant m_definitions;
  CTndVariant m_configuration;
  std::shared_ptr<CLeaderboardsPromoViewContextPage> m_page;
};

TEST_F(CContextPageTest, CreateNeedsTheContextRecordAndTheTable) {
  struct SCase {
    const char* name;
    std::string configuration;
    bool withTable;
    bool created;
  };
  const SCase cases[] = {
      {"both prefixes", R"({ contextPage: { containerDefPrefix: "lbc", listItemDefPrefix: "lbcRow" } })", true, true},
      {"no row prefix", R"({ contextPage: { containerDefPrefix: "lbc" } })", true, false},
      {"the details page's record", R"({ detailsPage: { containerDefPrefix: "lbc", listItemDefPrefix: "x" } })", true,
       false},
      {"no table", R"({ contextPage: { containerDefPrefix: "lbc", listItemDefPrefix: "lbcRow" } })", false, false},
  };
  for (const SCase& c : cases) {
    m_store.withTable = c.withTable;
    CLeaderboardsPromoViewContextPage page(&m_store);
    EXPECT_EQ(page.Create(m_parent, &m_definitions, widgettest::Def(c.configuration)), c.created) << c.name;
  }
}

// Positions 11, 2 and unranked are listed best first; equal positions keep
// the server's order; opted-out and blocked categories are dropped, and a
// leaderboard without a category takes the hub's one that begins with its id.
TEST_F(CContextPageTest, RowsComeBestPositionFirstWithOptInButtonsWhereTheHubOffersThem) {
  m_store.table.Add("third", 1, 40);
  m_store.table.Add("unranked", -1, 0);
  m_store.table.Add("twelfth", 11, 50);
  m_store.table.Add("alsoThird", 1, 20);
  m_store.table.Add("optedOut", 4, 9, "gone");
  m_store.table.Add("blocked", 5, 9, "blockedCat");
  m_store.table.Add("lbCash", -1, 30);
  m_optInHub.states = {{"gone", 2}, {"blockedCat", 3}, {"lbCashWeekly", 1}};
  ShowPage();
  const std::vector<SRowLook> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  const SRowLook expected[] = {
      {"Board twelfth", "12", true, true, false, ""},           {"Board third", "2", true, true, false, ""},
      {"Board alsoThird", "2", true, true, false, ""},          {"Board unranked", "", true, false, false, ""},
      {"Board lbCash", "", false, false, true, "lbCashWeekly"},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].title, expected[i].title) << i;
    EXPECT_EQ(rows[i].position, expected[i].position) << i;
    EXPECT_EQ(rows[i].positionShown, expected[i].positionShown) << i;
    EXPECT_EQ(rows[i].detailsMark, expected[i].detailsMark) << i;
    EXPECT_EQ(rows[i].optInButton, expected[i].optInButton) << i;
    EXPECT_EQ(rows[i].category, expected[i].category) << i;
  }
}

TEST_F(CContextPageTest, BeforeTheHubStartsEveryRunningLeaderboardIsListedAsOptedIn) {
  m_store.table.Add("optedOut", 4, 9, "gone");
  m_store.table.Add("offered", 2, 9, "offer");
  m_optInHub.states = {{"gone", 2}, {"offer", 1}};
  m_optInHub.started = false;
  ShowPage();
  const std::vector<SRowLook> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  for (const SRowLook& row : rows) {
    EXPECT_TRUE(row.detailsMark && !row.optInButton) << row.title;
  }
}

// Only a row with a ranking to show and no opt-in pending asks for its
// details; the selection comes as a number or as text.
TEST_F(CContextPageTest, ARowClickAsksForTheDetailsOnlyWhenThereIsARankingToShow) {
  m_store.table.Add("sized", -1, 5);
  m_store.table.Add("empty", -1, 0);
  m_store.table.Add("pending", -1, 8, "offer");
  m_optInHub.states = {{"offer", 1}};
  ShowPage();
  Selections();
  EXPECT_EQ(ClickRow(CTndVariant(0)), 0);
  EXPECT_EQ(ClickRow(CTndVariant(1)), 0);
  EXPECT_EQ(ClickRow(CTndVariant("2")), 0);
  EXPECT_EQ(ClickRow(CTndVariant("0")), 0);
  const std::vector<CTndVariant> posted = Selections();
  ASSERT_EQ(posted.size(), 2u) << "the unsized row and the one waiting for its opt-in post nothing";
  for (const CTndVariant& selection : posted) {
    EXPECT_EQ(TndFindKey(selection, "leaderboardId")->GetStringRef(), "sized");
    EXPECT_EQ(TndFindKey(selection, "selection")->ToInt32(), 0);
  }
  EXPECT_EQ(m_page->OnMessage(m_parent.get(), 4098, CTndVariant()), -1) << "a click from another list";
}

TEST_F(CContextPageTest, TheOptInButtonOptsInHidesAndTheNextPromotionsUpdateRanksTheRow) {
  m_store.table.Add("lbCash", 2, 30, "lbCashOptIn");
  m_optInHub.states = {{"lbCashOptIn", 1}};
  ShowPage();
  const std::shared_ptr<libvint::CDisplayObject> row = m_page->GetProvider()->GetView(0, nullptr);
  auto* button = dynamic_cast<libvint::CDisplayObject*>(row->GetChildAt(3).get());
  ASSERT_TRUE(button->IsVisible());
  EXPECT_EQ(m_page->OnMessage(button, 514, CTndVariant()), 0);
  ASSERT_EQ(m_optInHub.optIns.size(), 1u);
  EXPECT_EQ(m_optInHub.optIns[0], std::make_pair(std::string("lbCashOptIn"), true));
  EXPECT_FALSE(button->IsVisible()) << "hidden at once";
  EXPECT_EQ(m_page->OnMessage(button, 514, CTndVariant()), -1) << "a hidden button is not clicked";

  m_optInHub.states["lbCashOptIn"] = 0;
  EXPECT_EQ(m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_PROMOTIONS_UPDATED, CTndVariant()), -1);
  const std::vector<SRowLook> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].position, "3");
  EXPECT_TRUE(rows[0].detailsMark);
  EXPECT_FALSE(rows[0].optInButton);
}

TEST_F(CContextPageTest, ALastRowDefinitionAddsOneUnfilledRowOfItsOwnType) {
  m_definitions = widgettest::Def(
      std::string(kLeaderboardsContextDefinitions).substr(0, std::string(kLeaderboardsContextDefinitions).size() - 1) +
      R"(, lbcRowLastLandscape: { type: "quad", name: "lbLast", layout_width: 600,
                                        layout_height: 20 },
                                     lbcRowLastPortrait: { type: "quad", name: "lbLastPortrait" } })");
  m_store.table.Add("a", 1, 5);
  m_store.table.Add("b", 0, 5);
  ShowPage();
  CLeaderboardsPromoViewContextPageListDataProvider* provider = m_page->GetProvider();
  EXPECT_EQ(provider->GetCount(), 3);
  EXPECT_EQ(provider->GetLeaderboardCount(), 2);
  EXPECT_EQ(provider->GetViewTypeCount(), 2);
  EXPECT_EQ(provider->GetItemViewType(1), 0);
  EXPECT_EQ(provider->GetItemViewType(2), 1);
  EXPECT_EQ(provider->GetView(2, nullptr)->GetName(), "lbLast");
  EXPECT_EQ(provider->GetView(3, nullptr), nullptr);
  provider->SetOrientation(1);
  EXPECT_EQ(provider->GetView(2, nullptr)->GetName(), "lbLastPortrait");
}

TEST_F(CContextPageTest, TheListFollowsStandingsAndIsEmptiedOnDisconnection) {
  m_store.table.Add("a", 1, 5);
  ShowPage();
  EXPECT_EQ(m_page->GetLeaderboardCount(), 1);
  m_store.table.Add("b", 3, 5);
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED, CTndVariant());
  ASSERT_EQ(m_page->GetLeaderboardCount(), 2);
  STndPokerDBLeaderboardRecord first;
  ASSERT_TRUE(m_page->GetLeaderboard(0, first));
  EXPECT_EQ(first.id, "b");
  EXPECT_FALSE(m_page->GetLeaderboard(2, first));
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(m_page->GetLeaderboardCount(), 0);
}

TEST_F(CContextPageTest, AnOrientationChangeBringsTheListsSelectionBack) {
  for (int i = 0; i < 6; ++i) m_store.table.Add("lb" + std::to_string(i), i, 5);
  ShowPage();
  libvint::CListView* list = m_page->GetLayout()->list;
  ASSERT_NE(list, nullptr);
  list->SetSelection(3);
  m_page->HideRoot();
  EXPECT_FALSE(m_page->GetLayout()->root->IsVisible());
  m_page->SetOrientation(2, m_stage.get());
  EXPECT_TRUE(m_page->GetLayout()->root->IsVisible());
  EXPECT_EQ(list->GetSelectedPosition(), 3);
}

}  // namespace

}  // namespace leaderboardstest
