#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/promotions/details/details_fixture.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_campaigns_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/days_of_christmas_promo_full_view_popup.h"
#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"
#include "tndpokerlib/promotions/views/days_of_christmas_promo_view_page.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace tndpokerlib {
namespace {

// 2026-12-01 00:00 UTC, the first day.
constexpr int64_t kFirstDay = 1796083200;
constexpr int64_t kDay = 86400;

class CCampaigns : public ITndPokerDBMissionsCampaignsTable {
 public:
  int32_t GetPriority(const TTndString<char>&) override { return 0; }
  bool GetCampaign(const TTndString<char>& key, STndPokerDBMissionsCampaignRecord& out) override {
    if (!present || key != "xmas") return false;
    out.key = key;
    out.campaign = std::make_shared<CTndVariant>(data);
    return true;
  }
  uint32_t GetActiveMissionId(const TTndString<char>&) override { return current; }
  uint32_t GetCompletedMissionsCount(const TTndString<char>&) override { return completed; }

  bool present = true;
  CTndVariant data;
  uint32_t current = 105;
  uint32_t completed = 0;
};

class CStore : public ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (hasCampaigns && std::string(guid) == kMissionsCampaignsTableGuid) return *out = &campaigns, true;
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "sg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }

  CCampaigns campaigns;
  bool hasCampaigns = true;
};

// Missions 101 ... `last`, a day apart from kFirstDay, those of `done` with
// their first step done.
std::string Missions(int last, const std::vector<int>& done) {
  std::string list = "[";
  for (int id = 101; id <= last; ++id) {
    const bool finished = std::find(done.begin(), done.end(), id) != done.end();
    list += (id == 101 ? " " : ", ") + std::string("{ missionid: ") + std::to_string(id) +
            ", start: " + std::to_string(kFirstDay + (id - 101) * kDay) + ", steps: [ [ 7, " +
            (finished ? "true" : "false") + " ] ] }";
  }
  return list + " ]";
}

constexpr const char* kWeeks = R"([ [ 101, 102, 103, 104, 105 ], [ 106, 107, 108, 109, 110, 111, 112 ],
  [ 113, 114, 115, 116, 117, 118, 119 ], [ 120, 121, 122, 123, 124 ] ])";

// The popup's frame on the stage: outer quad, close button, the grid, the
// week's goal and two goal slots, all three with description, reward label
// and reward.
constexpr const char* kFrame = R"({ type: "framelayout", name: "daysOfChristmasFullViewPopup", visible: false,
  tag: { configurationDefId: "daysOfChristmasFullViewConfiguration" }, layout_width: 800, layout_height: 600, children: [
  { type: "quad", name: "daysOfChristmasFullViewPopupOuterQuad", color: [255, 20, 20, 40], layout_width: "match_parent",
    layout_height: "match_parent" },
  { type: "quad", name: "daysOfChristmasFullViewPopupButtonClose", color: [255, 200, 200, 200], layout_width: 30, layout_height: 30,
    layout_gravity: "right|top" },
  { type: "linearlayout", name: "daysOfChristmasFullViewPopupItemDayContainer", orientation: "vertical",
    layout_width: 600, layout_height: 400, layout_marginTop: 40, layout_marginLeft: 20 },
  { type: "framelayout", name: "daysOfChristmasFullViewPopupContainerWeeklyMissionData", layout_width: 300, layout_height: 60,
    layout_marginTop: 460, children: [
    { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content", layout_height: "wrap_content" },
    { type: "text", font: "DejaVuSans", font_size: 12, text: "Reward", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 18 },
    { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 36 } ] },
  { type: "framelayout", name: "daysOfChristmasFullViewPopupContainerAdditionalMission0", layout_width: 240, layout_height: 60,
    layout_marginTop: 530, children: [
    { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content", layout_height: "wrap_content" },
    { type: "text", font: "DejaVuSans", font_size: 12, text: "Reward", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 18 },
    { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 36 } ] } ] })";

// A row, and a cell of symbol, cover and day number.
constexpr const char* kCellDefinitions = R"(
  defDaysOfChristmasFullViewItemDayContainerLandscape: { type: "linearlayout", orientation: "horizontal",
    layout_width: "wrap_content", layout_height: "wrap_content", children: [ { type: "quad" } ] },
  defDaysOfChristmasFullViewItemDayLandscape: { type: "framelayout", layout_width: 40, layout_height: 40,
    layout_marginLeft: 2, children: [
    { type: "image", layout_width: 40, layout_height: 40 },
    { type: "image", texture: "ui/white", color: [255, 140, 0, 0], layout_width: 40, layout_height: 40 },
    { type: "text", font: "DejaVuSans", font_size: 14, text: "", layout_width: "wrap_content",
      layout_height: "wrap_content" } ] })";

// The calendar's item: its data key is the campaign's.
class CCalendarItem : public viewstest::CItem {
 public:
  CCalendarItem() : viewstest::CItem("daysOfChristmas", 10, 0) {}
  bool GetServerId(TTndString<char>& out) override { return out = "xmas", true; }
};

class CChristmasFullViewTest : public detailstest::CDetailsTest {
 protected:
  void SetUp() override {
    detailstest::CDetailsTest::SetUp();
    if (HasFatalFailure()) return;
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    for (int day = 0; day < 24; ++day) {
      ASSERT_TRUE(m_assets->QueueTextureFromFile(request, AssetFile("media/avatars/default.png").c_str(),
                                                 "daysOfChristmas/" + std::to_string(day), "", true, false, false));
    }
    ASSERT_TRUE(m_assets->StartLoading());
    const auto loaded = Window(0).WaitFor(m_baseline + 1);
    ASSERT_EQ(loaded.back().id, libvint::VRM_LIBVINT_ASSETS_LOADED);
    m_baseline = loaded.size();
    libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(widgettest::Def(R"({
      daysOfChristmasPopup: { weeklyMission: { reward: "A bonus", description: "Complete {0} from {1} to {2}" } },
      xmas: { goal: { three: { description: "Win %s {0} days", reward: "Ten euros" } } } })"),
                                                                   "");
    m_frame = Creator().CreateFromDefinition(widgettest::Def(kFrame));
    m_stage->AddChild(m_frame);
    m_store.campaigns.data = widgettest::Def("{ missions: " + Missions(124, {101, 102}) + ", weeks: " + kWeeks + " }");
    platform::clock::UseWallSourceForTests([] { return kFirstDay + 4 * kDay + 3600; });
    Configure(3, 7, 24);
  }
  void TearDown() override {
    platform::clock::UseSystemWallSource();
    m_popup.reset();
    detailstest::CDetailsTest::TearDown();
  }
  void Configure(int start, const std::string& perRow, int total, const std::string& extra = "") {
    m_definitions = widgettest::Def(std::string("{ ") + kCellDefinitions + R"(, daysOfChristmasFullViewConfiguration: {
      colors: { colorTextDayOfMonthDefaut: 4286611584, colorTextDayOfMonthToday: "4294967040" },
      itemChildrenPatterns: { landscape: { imageDaySymbol: "0", imageNotCompletedCover: "1", textDayOfMonth: "2",
        additionalMissionTextDescription: "0", additionalMissionRewardLabel: "1",
        additionalMissionRewardDescription: "2" } },
      calendarSetupParams: { numberOfItemsTotal: )" +
                                    std::to_string(total) + R"(, landscape: { startItemGridPos: )" +
                                    std::to_string(start) + R"(, widthPerItem: 4200.0, itemsPerRow: )" + perRow +
                                    R"(, itemsContainerMarginTop: 450 } },
      additionalMissions: [ { prefixLangId: "xmas.goal.three", missionsComplete: 3,
                              hideIfNotPossibleToComplete: true } ] )" +
                                    extra + " } }");
  }
  void Configure(int start, int perRow, int total) { Configure(start, std::to_string(perRow), total); }
  bool MakePopup() {
    m_popup.reset();
    if (auto* grid = m_stage->FindObjectByName("daysOfChristmasFullViewPopupItemDayContainer"))
      dynamic_cast<libvint::CDisplayObject*>(grid)->RemoveChildren(0, -1);
    m_popup = std::make_shared<CDaysOfChristmasPromoFullViewPopup>(&m_store);
    m_popup->SetCampaignId("xmas");
    return m_popup->Create(m_frame, &m_definitions);
  }
  void ShowPopup() {
    ASSERT_TRUE(MakePopup());
    EXPECT_FALSE(m_popup->Show(true)) << "Show answers false";
    ASSERT_TRUE(m_popup->IsShown());
  }
  CDaysOfChristmasPromoFullViewPopup::SParts& Parts() { return *m_popup->GetParts(); }
  static std::string TextOf(libvint::CTextField* field) { return field != nullptr ? field->GetText().c_str() : "-"; }
  // The ids posted since the last call, of the popup's two.
  std::vector<uint32_t> ShownOrHidden() {
    std::vector<uint32_t> ids;
    for (const auto& message : PostedMessages()) {
      if (message.id == VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_POPUP_SHOWN ||
          message.id == VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_POPUP_HIDDEN)
        ids.push_back(message.id);
    }
    return ids;
  }

  std::shared_ptr<libvint::CDisplayObject> m_frame;
  CTndVariant m_definitions;
  CStore m_store;
  std::shared_ptr<CDaysOfChristmasPromoFullViewPopup> m_popup;
};

TEST_F(CChristmasFullViewTest, CreateNeedsTheTableTheConfigurationAndANamedStagedContainer) {
  m_store.hasCampaigns = false;
  EXPECT_FALSE(MakePopup()) << "no campaigns table";
  m_store.hasCampaigns = true;
  CTndVariant noConfiguration = widgettest::Def(std::string("{ ") + kCellDefinitions + " }");
  CDaysOfChristmasPromoFullViewPopup bare(&m_store);
  EXPECT_FALSE(bare.Create(m_frame, &noConfiguration));
  EXPECT_FALSE(bare.Create(m_frame, nullptr));
  auto untagged = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "other" })"));
  m_stage->AddChild(untagged);
  EXPECT_FALSE(bare.Create(untagged, &m_definitions)) << "no configurationDefId";
  auto offStage = Creator().CreateFromDefinition(widgettest::Def(
      R"({ type: "framelayout", name: "loose", tag: { configurationDefId: "daysOfChristmasFullViewConfiguration" } })"));
  EXPECT_FALSE(bare.Create(offStage, &m_definitions)) << "no stage";
  ASSERT_TRUE(MakePopup());
  EXPECT_FALSE(m_popup->Create(m_frame, &m_definitions)) << "a second Create";
  EXPECT_FALSE(m_popup->IsShown());
}

// The grid's rows: the first from the configured column, the next ones at
// each multiple of the row length; counts below 1 and above the cap are
// made safe.
TEST_F(CChristmasFullViewTest, GridRowsStartAtTheGridPositionAndTheRowLength) {
  struct SCase {
    const char* name;
    int start;
    std::string perRow;
    int total;
    std::vector<size_t> rowSizes;
  };
  const SCase cases[] = {
      {"24 from position 3 in rows of 7", 3, "7", 24, {4, 7, 7, 6}},
      {"from position 0", 0, "7", 10, {7, 3}},
      {"rows of 0 take 1", 0, "0", 3, {1, 1, 1}},
      {"no row length takes 1", 2, "\"\"", 2, {1, 1}},
      {"no cells", 3, "7", 0, {}},
      {"at most 64 cells", 0, "32", 1000, {32, 32}},
  };
  for (const SCase& c : cases) {
    Configure(c.start, c.perRow, c.total);
    ASSERT_TRUE(MakePopup()) << c.name;
    const auto& parts = Parts();
    std::vector<size_t> sizes;
    for (libvint::CDisplayObject* row : parts.rows) sizes.push_back(row->GetNumChildren());
    EXPECT_EQ(sizes, c.rowSizes) << c.name << ": rows are made without their definition's children";
    size_t total = 0;
    for (size_t size : c.rowSizes) total += size;
    EXPECT_EQ(parts.cells.size(), total) << c.name;
  }
  Configure(3, 7, 24);
  ASSERT_TRUE(MakePopup());
  const auto& rows = Parts().rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]->GetLayoutParams()->m_leftMargin, 126) << "3 columns of 42";
  EXPECT_EQ(rows[0]->GetLayoutParams()->m_topMargin, 0);
  for (size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r]->GetLayoutParams()->m_topMargin, 4) << r;
    EXPECT_EQ(rows[r]->GetLayoutParams()->m_leftMargin, 0) << r;
  }
  const auto& cells = Parts().cells;
  for (size_t i : {0u, 4u, 11u, 18u}) EXPECT_EQ(cells[i].root->GetLayoutParams()->m_leftMargin, 0) << i;
  for (size_t i : {1u, 5u, 23u}) EXPECT_EQ(cells[i].root->GetLayoutParams()->m_leftMargin, 2) << i;
}

// A cell by its mission: done, today, missed or to come.
TEST_F(CChristmasFullViewTest, CellsShowTheirMissionsState) {
  ASSERT_NO_FATAL_FAILURE(ShowPopup());
  struct SCase {
    size_t cell;
    const char* number;
    bool cover;
    bool blackAndWhite;
    uint32_t colour;
  };
  const SCase cases[] = {
      {0, "", false, false, 4286611584u},   // done
      {2, "3", true, true, 4286611584u},    // missed
      {4, "5", true, false, 4294967040u},   // today
      {5, "6", true, true, 4286611584u},    // to come
      {23, "24", true, true, 4286611584u},  // the last
  };
  for (const SCase& c : cases) {
    const auto& cell = Parts().cells.at(c.cell);
    EXPECT_EQ(TextOf(cell.dayNumber), c.number) << c.cell;
    EXPECT_EQ(cell.cover->IsVisible(), c.cover) << c.cell;
    EXPECT_EQ(cell.symbol->GetBWState(), c.blackAndWhite) << c.cell;
    EXPECT_EQ(cell.dayNumber->GetColor(), c.colour) << c.cell;
    EXPECT_EQ(std::string(cell.symbol->GetTextureName().c_str()), "daysOfChristmas/" + std::to_string(c.cell));
  }

  // Fewer missions than cells: the rest hide; a campaign the table lacks
  // leaves the cells.
  m_store.campaigns.data = widgettest::Def("{ missions: " + Missions(110, {}) + " }");
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant());
  EXPECT_TRUE(Parts().cells[9].root->IsVisible());
  EXPECT_FALSE(Parts().cells[10].root->IsVisible());
  EXPECT_EQ(TextOf(Parts().cells[0].dayNumber), "1") << "no longer done";
  m_store.campaigns.present = false;
  m_popup->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant());
  EXPECT_FALSE(Parts().cells[10].root->IsVisible());
  EXPECT_TRUE(Parts().cells[9].root->IsVisible());
}

// The week holding the current mission, its size by its place, and its
// first and last missions' start days.
TEST_F(CChristmasFullViewTest, WeeklyGoalNamesTheCurrentWeek) {
  struct SCase {
    const char* name;
    uint32_t current;
    std::string extra;
    std::string description;  // "" hidden
  };
  const SCase cases[] = {
      {"a middle week", 108, "", "Complete 5 from 6 to 12"},
      {"the first week", 103, "", "Complete 4 from 1 to 5"},
      {"the last week", 122, ", weeklyMissionsToCompleteLastWeekCount: 3", "Complete 3 from 20 to 24"},
      {"no current mission", 0, "", ""},
      {"weekly goals off", 108, ", weeklyMissionsToCompleteCount: 0", ""},
      {"a week the missions lack", 130, "", ""},
  };
  for (const SCase& c : cases) {
    Configure(3, "7", 24, c.extra);
    m_store.campaigns.current = c.current;
    m_store.campaigns.data = widgettest::Def("{ missions: " + Missions(124, {}) + ", weeks: " +
                                             std::string(c.current == 130 ? "[ [ 128, 129, 130 ] ]" : kWeeks) + " }");
    ASSERT_NO_FATAL_FAILURE(ShowPopup());
    const auto& weekly = Parts().weekly;
    EXPECT_EQ(weekly.root->IsVisible(), !c.description.empty()) << c.name;
    if (!c.description.empty()) {
      EXPECT_EQ(TextOf(weekly.description), c.description) << c.name;
      EXPECT_EQ(TextOf(weekly.rewardDescription), "A bonus") << c.name;
    }
  }
}

// The extra goals in the full view's form: the count follows the text, which
// is never read as a format; nothing completed skips the reachability test.
TEST_F(CChristmasFullViewTest, ExtraGoalsCarryTheirProgressInTheText) {
  m_store.campaigns.current = 124;
  struct SCase {
    uint32_t completed;
    std::string description;  // "" hidden
  };
  const SCase cases[] = {
      {0, "Win %s {0} days: {c2}0{c1}/3"},  // 0 completed: no reachability test
      {1, ""},                              // 1 + (124 - 124 + 1) < 3
      {2, "Win %s {0} days: {c2}2{c1}/3"},
      {5, "Win %s {0} days: {c2}3{c1}/3"},
  };
  for (const SCase& c : cases) {
    m_store.campaigns.completed = c.completed;
    ASSERT_NO_FATAL_FAILURE(ShowPopup());
    ASSERT_EQ(Parts().goals.size(), 1u);
    const auto& goal = Parts().goals[0];
    EXPECT_EQ(goal.root->IsVisible(), !c.description.empty()) << c.completed;
    if (!c.description.empty()) {
      EXPECT_EQ(std::string(goal.description->GetText().c_str()), c.description) << c.completed;
      EXPECT_EQ(TextOf(goal.rewardDescription), "Ten euros");
    }
  }
}

// The close button and the outer quad close it with 110273; other clicks
// and messages leave it; a new language is read again.
TEST_F(CChristmasFullViewTest, CloseButtonAndOuterQuadCloseIt) {
  ASSERT_NO_FATAL_FAILURE(ShowPopup());
  EXPECT_EQ(ShownOrHidden(), std::vector<uint32_t>{VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_POPUP_SHOWN});
  EXPECT_EQ(m_popup->OnMessage(Parts().cells[0].root, 514, CTndVariant()), -1);
  EXPECT_EQ(m_popup->OnMessage(nullptr, 514, CTndVariant()), -1);
  EXPECT_TRUE(m_popup->IsShown());
  libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->AddTexts(
      widgettest::Def(R"({ daysOfChristmasPopup: { weeklyMission: { reward: "Un bonus" } } })"), "");
  m_store.campaigns.current = 108;
  EXPECT_EQ(m_popup->OnMessage(nullptr, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant()), -1);
  EXPECT_EQ(TextOf(Parts().weekly.rewardDescription), "Un bonus");

  for (const char* closer : {"daysOfChristmasFullViewPopupButtonClose", "daysOfChristmasFullViewPopupOuterQuad"}) {
    if (!m_popup->IsShown()) {
      EXPECT_FALSE(m_popup->Show(true));
    }
    ShownOrHidden();
    EXPECT_EQ(m_popup->OnMessage(m_stage->FindObjectByName(closer), 514, CTndVariant()), 0) << closer;
    EXPECT_FALSE(m_popup->IsShown()) << closer;
    EXPECT_FALSE(Parts().root->IsVisible()) << closer;
    EXPECT_EQ(ShownOrHidden(), std::vector<uint32_t>{VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_POPUP_HIDDEN});
    EXPECT_EQ(m_popup->OnMessage(m_stage->FindObjectByName(closer), 514, CTndVariant()), -1) << "already closed";
  }
  m_popup->SetOrientation(2);
  EXPECT_FALSE(Parts().root->IsVisible());
}

// The grid drawn: done days show their symbol, the others their cover, the
// rows starting at the fourth column.
TEST_F(CChristmasFullViewTest, DrawnGridShowsCoversAndSymbols) {
  ASSERT_NO_FATAL_FAILURE(ShowPopup());
  m_frame->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  m_frame->Layout(0, 0, 800, 600);
  const auto frame = Frame();
  Keep(frame, "promotions_christmas_full_view.png");
  // Cell 0 sits at x = 20 + 126 + 0, y = 40; cell 2 two cells on.
  const SPixel empty = PixelAt(frame, 60, 60);
  EXPECT_TRUE(empty.b > empty.r) << "no cell before the fourth column";
  const SPixel cover = PixelAt(frame, 20 + 126 + 84 + 20, 60);
  EXPECT_TRUE(cover.r > 100 && cover.g < 30) << "the missed day's cover";
  const SPixel symbol = PixelAt(frame, 20 + 126 + 20, 60);
  EXPECT_FALSE(symbol.r > 100 && symbol.g < 30) << "a done day shows its symbol";
  const SPixel secondRow = PixelAt(frame, 20 + 20, 40 + 40 + 4 + 20);
  EXPECT_TRUE(secondRow.r > 100 && secondRow.g < 30) << "the second row from the first column";
}

// The registered factory makes the full view; the calendar's own page makes
// it on its header message, passes its clicks on, and hides it with itself.
TEST_F(CChristmasFullViewTest, TheCalendarPageOpensAndClosesTheRegisteredFullView) {
  const STndPromotionDetailFactories saved = TndGetPromotionDetailFactories();
  RegisterPromotionDetailPages();
  auto& make = TndGetPromotionDetailFactories().daysOfChristmasFullViewPopup;
  ASSERT_TRUE(make);
  EXPECT_NE(std::dynamic_pointer_cast<CDaysOfChristmasPromoFullViewPopup>(make()), nullptr);
  // The same class over this test's campaigns, which the process's store lacks.
  make = [this] { return std::make_shared<CDaysOfChristmasPromoFullViewPopup>(&m_store); };
  auto parent =
      Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "xmParent", width: 800 })"));
  m_stage->AddChild(parent);
  m_definitions.SetKey("defDaysOfChristmasPromoViewConfiguration", widgettest::Def("{}"));
  m_definitions.SetKey("defDaysOfChristmasPromoViewLandscape",
                       widgettest::Def(R"({ type: "framelayout", name: "xmPage", layout_width: 10 })"));
  CCalendarItem item;
  CDaysOfChristmasPromoViewPage page(&m_store);
  ASSERT_TRUE(page.Create(&item, parent, &m_definitions));
  ASSERT_TRUE(page.Show(true));
  PostedMessages();
  page.OnMessage(parent.get(), VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_OPEN, CTndVariant());
  auto* fullView = dynamic_cast<CDaysOfChristmasPromoFullViewPopup*>(page.GetFullView().get());
  ASSERT_NE(fullView, nullptr);
  EXPECT_TRUE(fullView->IsShown());
  EXPECT_EQ(fullView->GetParts()->cells.size(), 24u);
  EXPECT_EQ(ShownOrHidden(), std::vector<uint32_t>{VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_POPUP_SHOWN});
  EXPECT_EQ(page.OnMessage(m_stage->FindObjectByName("daysOfChristmasFullViewPopupOuterQuad"), 514, CTndVariant()), 0);
  EXPECT_FALSE(fullView->IsShown());
  EXPECT_EQ(ShownOrHidden(), std::vector<uint32_t>{VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_POPUP_HIDDEN});
  page.OnMessage(parent.get(), VRM_TNDPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW_OPEN, CTndVariant());
  EXPECT_EQ(page.GetFullView().get(), fullView) << "made once";
  EXPECT_TRUE(fullView->IsShown());
  ASSERT_TRUE(page.Show(false));
  EXPECT_FALSE(fullView->IsShown()) << "hidden with its page";
  TndGetPromotionDetailFactories() = saved;
}

}  // namespace
}  // namespace tndpokerlib
