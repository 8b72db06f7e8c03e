#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/promotions/details/details_fixture.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/french_cup_promo_full_view_popup.h"
#include "tndpokerlib/promotions/details/french_cup_promo_view_page.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib {
namespace {

// 2023-11-14 22:13 UTC.
constexpr int64_t kStart = 1700000000;

// The page's layout: two buttons, three items (a header holding the arrow,
// then the content) and four detail boxes (date, buy-in, seats, bounty).
constexpr const char* kCupPageDefinitions = R"({
  cupConfiguration: {
    expandDetailIndicatorRotationToOpen: 90, expandDetailIndicatorRotationToClose: "270",
    tournamentTags: { tagsQuarterFinal: ["cup", "qf"], tagsFinal: ["cup", "final"] },
    langIdPageHeaderCustomButtonLabel: "cup.header", frenchCupTournamentScheduleTabTags: ["cup"],
    itemChildrenPatterns: { landscape: { containerContent: "1", indicatorExpandDetails: "0/0",
      textDateValue: "0", textBuyinValue: "1", textPlayersValue: "2", textBountyValue: "3" } } },
  cupLandscape: { type: "framelayout", name: "cup", layout_width: 600, layout_height: 400, children: [
    { type: "quad", name: "cupSeeTournamentsButton", touchable: true, layout_width: 40, layout_height: 20 },
    { type: "quad", name: "cupSeeQualifiersButton", touchable: true, layout_width: 40, layout_height: 20 },
    { type: "linearlayout", name: "cupItemContainer0", touchable: true, children: [
      { type: "framelayout", children: [ { type: "quad", layout_width: 10, layout_height: 10 } ] },
      { type: "quad", visible: false, layout_width: 10, layout_height: 10 } ] },
    { type: "linearlayout", name: "cupItemContainer1", touchable: true, children: [
      { type: "framelayout", children: [ { type: "quad", layout_width: 10, layout_height: 10 } ] },
      { type: "quad", visible: false, layout_width: 10, layout_height: 10 } ] },
    { type: "linearlayout", name: "cupItemContainer2", touchable: true, children: [
      { type: "framelayout", children: [ { type: "quad", layout_width: 10, layout_height: 10 } ] },
      { type: "quad", visible: false, layout_width: 10, layout_height: 10 } ] },
    { type: "framelayout", name: "cupDetailedInfoContainer0", tag: { detailedInfoTournamentStage: "qFinal" },
      children: [ { type: "text", text: "-" }, { type: "text", text: "-" }, { type: "text", text: "-" },
                  { type: "text", text: "-" } ] },
    { type: "framelayout", name: "cupDetailedInfoContainer1", tag: { detailedInfoTournamentStage: "final" },
      children: [ { type: "text", text: "-" }, { type: "text", text: "-" }, { type: "text", text: "-" },
                  { type: "text", text: "-" } ] },
    { type: "framelayout", name: "cupDetailedInfoContainer2", tag: { detailedInfoTournamentStage: "semiFinal" },
      children: [ { type: "text", text: "-" }, { type: "text", text: "-" }, { type: "text", text: "-" },
                  { type: "text", text: "-" } ] },
    { type: "framelayout", name: "cupDetailedInfoContainer3",
      children: [ { type: "text", text: "-" }, { type: "text", text: "-" }, { type: "text", text: "-" },
                  { type: "text", text: "-" } ] } ] } })";

// The data store's tournaments table, fed the server's updates, and the
// client configuration.
class CCupStore : public ITndPokerAppDB {
 public:
  CCupStore() : config(this, STndDataStoreContext{}) {}
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) == kTournamentsDataTableGuid) {
      *out = static_cast<ITndPokerDBTournamentsDataTable*>(&tournaments);
      return true;
    }
    if (std::string(guid) == kAppConfigTableGuid) {
      *out = static_cast<ITndCommonDBAppConfigTable*>(&config);
      return true;
    }
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "sg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }
  // A listed tournament (a named multi-table one) of the members given.
  void Add(const std::string& members) {
    tournaments.ApplyTournamentsUpdate(widgettest::Def("{ tournamentType: \"MTT\", " + members + " }"), "");
  }

  CTndPokerDBTournamentsDataTable tournaments{nullptr, nullptr, "brandA"};
  CTndCommonDBAppConfigTable config;
};

class CFrenchCupPageTest : public detailstest::CDetailsTest {
 protected:
  void SetUp() override {
    detailstest::CDetailsTest::SetUp();
    if (HasFatalFailure()) return;
    TndSetPokerCurrencyFormatter(std::make_shared<CTndPokerCurrencyFormatter>(CTndVariant(), nullptr));
    m_parent = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "cupParent", width: 600, height: 400 })"));
    m_stage->AddChild(m_parent);
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(
        widgettest::Def(R"({ cup: { header: "The cup" }, common: { text: { monthAbbrev: { month11: "Nov" } } } })"),
        "");
    m_params = widgettest::Def(kCupPageDefinitions);
    m_item.custom = widgettest::Def(R"({ containerDefPrefix: "cup" })");
  }
  void TearDown() override {
    m_page.reset();
    TndSetPokerCurrencyFormatter(nullptr);
    detailstest::CDetailsTest::TearDown();
  }
  bool MakePage() {
    m_page = std::make_shared<CFrenchCupPromoViewPage>(&m_store);
    return m_page->Create(&m_item, m_parent, &m_params);
  }
  void ShowPage() {
    ASSERT_TRUE(MakePage());
    m_page->SelectItem(&m_item);
    ASSERT_TRUE(m_page->Show(true));
    ASSERT_NE(m_page->GetParts(), nullptr);
  }
  std::vector<std::string> Texts(size_t box) {
    const auto& details = m_page->GetParts()->details.at(box);
    std::vector<std::string> texts;
    for (libvint::CTextField* text : {details.date, details.buyIn, details.players, details.bounty}) {
      texts.push_back(text != nullptr ? text->GetText().c_str() : "null");
    }
    return texts;
  }
  int32_t Click(libvint::IDisplayObject* sender) { return m_page->OnMessage(sender, 514, CTndVariant()); }
  libvint::CDisplayObject* ItemContainer(size_t index) { return m_page->GetParts()->items.at(index).container; }
  static bool Open(const CFrenchCupPromoViewPage::SExpandableItem& item) {
    return item.content->IsVisible() && item.indicator->GetRotation() == 270.0f;
  }
  static bool Closed(const CFrenchCupPromoViewPage::SExpandableItem& item) {
    return !item.content->IsVisible() && item.indicator->GetRotation() == 90.0f;
  }

  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTndVariant m_params;
  CCupStore m_store;
  viewstest::CItem m_item{"frenchcup", 1, 0};
  std::shared_ptr<CFrenchCupPromoViewPage> m_page;
};

TEST_F(CFrenchCupPageTest, CreateNeedsANamedParentItsConfigurationAndItsLandscapeLayout) {
  auto unnamed = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout" })"));
  m_stage->AddChild(unnamed);
  CFrenchCupPromoViewPage page(&m_store);
  EXPECT_FALSE(page.Create(&m_item, unnamed, &m_params)) << "an unnamed parent";
  EXPECT_FALSE(page.Create(nullptr, m_parent, &m_params)) << "no item";
  EXPECT_FALSE(page.Create(&m_item, m_parent, nullptr)) << "no definitions";
  for (const char* prefix : {"{ containerDefPrefix: \"other\" }", "{ containerDefPrefix: 3 }", "{}"}) {
    m_item.custom = widgettest::Def(prefix);
    EXPECT_FALSE(MakePage()) << prefix << ": no configuration or layout of that prefix";
  }
  m_item.custom = widgettest::Def(R"({ containerDefPrefix: "cup" })");
  ASSERT_TRUE(MakePage());
  EXPECT_FALSE(m_page->Create(&m_item, m_parent, &m_params)) << "a second Create";
  EXPECT_EQ(m_page->GetCustomButtonMessage(), 110299);
  EXPECT_EQ(m_page->GetCustomButtonText(), "The cup");
}

TEST_F(CFrenchCupPageTest, TheClientConfigurationsTagsReplaceThePagesOneByOne) {
  ASSERT_TRUE(m_store.config.Update(R"({"promotionFrenchCup": {"tagsFinal": ["cupFinal2027"]}})"));
  ASSERT_TRUE(MakePage());
  EXPECT_TRUE(m_page->GetQuarterFinalTags().Equals(widgettest::Def(R"(["cup", "qf"])")));
  EXPECT_TRUE(m_page->GetFinalTags().Equals(widgettest::Def(R"(["cupFinal2027"])")));
}

// Each box shows the first tournament of its stage: the quarter-final and
// final by their tags, another stage name by the whole list; nothing it
// lacks is written, and a box without a stage stays as it is.
TEST_F(CFrenchCupPageTest, EachBoxShowsTheFirstTournamentOfItsStage) {
  m_store.Add(R"(trid: 5, tname: "Warm-up", buyIn: 200, time: 1700003600, maximumPlayers: 30,
                   tournamentTags: ["daily"])");
  m_store.Add(R"(trid: 7, tname: "Quarter", buyIn: 1000, time: 1700000000, maximumPlayers: 90,
                   bounty: { value: 250 }, tournamentTags: ["cup", "qf"])");
  m_store.Add(R"(trid: 9, tname: "Final", buyIn: 0, time: 1700086400, maximumPlayers: 9, bounty: { value: 0 },
                   tournamentTags: ["cup", "final"])");
  ShowPage();
  const std::vector<std::string> quarter = Texts(0);
  EXPECT_EQ(quarter[0], "14 Nov, 22:13");
  EXPECT_NE(quarter[1], "-");
  EXPECT_NE(quarter[1].find("10"), std::string::npos) << quarter[1];
  EXPECT_EQ(quarter[2], "90");
  EXPECT_NE(quarter[3].find("2.50"), std::string::npos) << quarter[3];
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"15 Nov, 22:13", "-", "9", "-"})) << "no buy-in or bounty to show";
  EXPECT_EQ(Texts(2)[2], "30") << "another stage: the first of the whole list";
  EXPECT_EQ(Texts(3), (std::vector<std::string>{"-", "-", "-", "-"})) << "no stage named";
  EXPECT_EQ(m_page->GetTournamentCache().size(), 3U);
}

TEST_F(CFrenchCupPageTest, AStageWithoutTournamentAsksAgainOnTheNextRefreshAndKeepsWhatItFound) {
  ShowPage();
  EXPECT_EQ(Texts(0)[2], "-");
  EXPECT_TRUE(m_page->GetTournamentCache().empty());
  m_store.Add(
      R"(trid: 7, tname: "Quarter", buyIn: 1000, time: 1700000000, maximumPlayers: 90, tournamentTags: ["cup", "qf"])");
  EXPECT_EQ(m_page->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant()), -1);
  EXPECT_EQ(Texts(0)[2], "90");
  m_store.Add(
      R"(trid: 7, tname: "Quarter", buyIn: 1000, time: 1700000000, maximumPlayers: 180, tournamentTags: ["cup", "qf"])");
  m_page->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant());
  EXPECT_EQ(Texts(0)[2], "90") << "found once, kept for the page's life";
}

// A player who opens the page before the tournaments list came in sees the
// boxes fill once it comes.
TEST_F(CFrenchCupPageTest, TheTournamentsListComingAfterTheShowFillsTheBoxes) {
  ShowPage();
  EXPECT_EQ(Texts(0)[2], "-");
  m_store.Add(
      R"(trid: 7, tname: "Quarter", buyIn: 1000, time: 1700000000, maximumPlayers: 90, tournamentTags: ["cup", "qf"])");
  EXPECT_EQ(m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED, CTndVariant()), -1);
  EXPECT_EQ(Texts(0)[2], "90");
}

TEST_F(CFrenchCupPageTest, AStartTimeOfZeroLeavesEveryTextOfItsBox) {
  m_store.Add(R"(trid: 7, tname: "Quarter", buyIn: 1000, time: 0, maximumPlayers: 90, tournamentTags: ["cup", "qf"])");
  ShowPage();
  EXPECT_EQ(Texts(0), (std::vector<std::string>{"-", "-", "-", "-"}));
}

TEST_F(CFrenchCupPageTest, OneItemIsOpenAtATimeAndStaysOpenOverHiding) {
  ShowPage();
  const auto& items = m_page->GetParts()->items;
  ASSERT_EQ(items.size(), 3U);
  EXPECT_EQ(Click(ItemContainer(0)), 0);
  EXPECT_TRUE(Open(items[0]));
  EXPECT_EQ(Click(ItemContainer(2)), 0);
  EXPECT_TRUE(Closed(items[0]));
  EXPECT_TRUE(Open(items[2]));
  EXPECT_EQ(m_page->GetExpandedItem(), 2);
  m_page->Show(false);
  EXPECT_TRUE(Closed(items[2]));
  m_page->Show(true);
  EXPECT_TRUE(Open(items[2])) << "the open item survives hiding";
  EXPECT_EQ(Click(ItemContainer(2)), 0);
  EXPECT_TRUE(Closed(items[2]));
  EXPECT_EQ(m_page->GetExpandedItem(), -1);
}

TEST_F(CFrenchCupPageTest, BothButtonsOpenTheScheduleOnTheCupsTagsAndCloseThePromotions) {
  ShowPage();
  for (libvint::CDisplayObject* button : {m_page->GetParts()->seeTournaments, m_page->GetParts()->seeQualifiers}) {
    PostedMessages();
    EXPECT_EQ(Click(button), 0);
    const auto posted = PostedMessages();
    ASSERT_EQ(posted.size(), 2U);
    EXPECT_EQ(posted[0].id, VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED);
    EXPECT_TRUE(posted[0].data.Equals(widgettest::Def(R"({ tags: ["cup"] })")));
    EXPECT_EQ(posted[1].id, VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS);
  }
}

TEST_F(CFrenchCupPageTest, TheHeaderMessageOpensTheFullViewOnceItsFrameIsOnTheStage) {
  ShowPage();
  EXPECT_EQ(m_page->OnMessage(m_parent.get(), VRM_TNDPOKERLIB_FRENCH_CUP_FULL_VIEW_OPEN, CTndVariant()), 0);
  EXPECT_EQ(m_page->GetFullView(), nullptr) << "no frame: the view is dropped";
  m_params.SetKey("cupFullViewConfiguration", widgettest::Def("{}"));
  auto frame = Creator().CreateFromDefinition(widgettest::Def(
      R"({ type: "framelayout", name: "frenchCupFullViewPopup", visible: false,
           tag: { configurationDefId: "cupFullViewConfiguration" } })"));
  m_stage->AddChild(frame);
  m_page->OnMessage(m_parent.get(), VRM_TNDPOKERLIB_FRENCH_CUP_FULL_VIEW_OPEN, CTndVariant());
  ASSERT_NE(m_page->GetFullView(), nullptr);
  EXPECT_TRUE(m_page->GetFullView()->IsShown());
  EXPECT_TRUE(frame->IsVisible());
  m_page->Show(false);
  EXPECT_FALSE(m_page->GetFullView()->IsShown()) << "the page hides its full view";
}

}  // namespace
}  // namespace tndpokerlib
