#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tests/tndpokerlib/promotions/views/views_doubles.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_campaigns_table.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/days_of_christmas_promo_view_page.h"
#include "tndpokerlib/promotions/views/idays_of_christmas_promo_full_view_popup.h"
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
    out.end = end;
    out.campaign = std::make_shared<CTndVariant>(data);
    return true;
  }
  uint32_t GetActiveMissionId(const TTndString<char>&) override { return today; }
  uint32_t GetCompletedMissionsCount(const TTndString<char>&) override { return completed; }

  bool present = true;
  // Midday, so that the date reads the same in every zone.
  uint64_t end = kFirstDay + 24 * kDay + kDay / 2;
  CTndVariant data;
  uint32_t today = 105;
  uint32_t completed = 0;
};

class CMissions : public ITndPokerDBMissionsTable {
 public:
  TndMissionRecordPtr GetMission(uint32_t id) override {
    const auto found = missions.find(id);
    return found != missions.end() ? found->second : nullptr;
  }
  std::vector<uint32_t> GetMissionIds(bool) override { return {}; }
  int32_t GetCurrentPhase(uint32_t) override { return -1; }
  bool HasPendingStep(int32_t) override { return false; }
  TndMissionRecordPtr FindMission(int32_t, const std::optional<TTndString<char>>&) override { return nullptr; }
  std::vector<TndMissionRecordPtr> GetMissions(bool) override { return {}; }
  bool IsLoaded() override { return true; }

  std::map<uint32_t, TndMissionRecordPtr> missions;
};

class CStore : public ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) == kMissionsCampaignsTableGuid) return *out = &campaigns, true;
    if (std::string(guid) == kMissionsTableGuid) return *out = &missions, true;
    return false;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "sg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }

  CCampaigns campaigns;
  CMissions missions;
};

class CFullView : public IDaysOfChristmasPromoFullViewPopup {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  void SetCampaignKey(const TTndString<char>& key) override { campaign = key.c_str(); }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>&, const CTndVariant* params) override {
    ++created;
    return params != nullptr && !campaign.empty();
  }
  bool Show(bool show) override {
    shows.push_back(show);
    return true;
  }
  void SetOrientation(uint32_t) override {}
  void Resize(uint32_t, libvint::IStage*) override {}

  std::string campaign;
  int created = 0;
  std::vector<bool> shows;
};

// Missions `first` ... `last`, a day apart from kFirstDay; mission m's step
// is m - 100 with the given done flag, its prize phase m.
std::string Missions(int first, int last, const std::map<int, int>& done = {}) {
  std::string list = "[";
  for (int id = first; id <= last; ++id) {
    const auto flag = done.find(id);
    list += (id == first ? " " : ", ") + std::string("{ missionid: ") + std::to_string(id) +
            ", start: " + std::to_string(kFirstDay + (id - first) * kDay) + ", phaseid: " + std::to_string(id) +
            ", steps: [ [ " + std::to_string(id - 100) + ", " + std::to_string(flag != done.end() ? flag->second : 0) +
            " ] ] }";
  }
  return list + " ]";
}

constexpr int kDays = 30;

// The calendar's item: its data key is the campaign's.
class CCampaignItem : public viewstest::CItem {
 public:
  explicit CCampaignItem(std::string campaign) : viewstest::CItem("daysOfChristmas", 10, 0), key(std::move(campaign)) {
    custom = widgettest::Def(R"({ containerDefPrefix: "xmDef", cpViewBannerTextures: [ { id: "xmasBanner" } ] })");
  }
  bool GetServerId(TTndString<char>& out) override { return out = key.c_str(), !key.empty(); }
  std::string key;
};

// The page: 30 day items in a row (calendar, day number, symbol, step,
// progress, reward label, reward, check mark), the expiry, the weekly block
// and two extra goals.
std::string PageDefinition() {
  const std::string day = R"({ type: "framelayout", name: "xmItemDayMissionN", layout_width: 120, layout_height: 260,
    visible: false, children: [
    { type: "image", texture: "avatar_default", layout_width: 110, layout_height: 60 },
    { type: "text", font: "mono", font_size: 14, text: "", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 64 },
    { type: "image", layout_width: 48, layout_height: 48, layout_marginTop: 84 },
    { type: "text", font: "mono", font_size: 10, text: "", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 140 },
    { type: "text", font: "mono", font_size: 10, text: "", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 160 },
    { type: "text", font: "mono", font_size: 10, text: "Prize", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 180 },
    { type: "text", font: "mono", font_size: 10, text: "", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 200 },
    { type: "image", texture: "ui/check", visible: false, layout_width: 20, layout_height: 20,
      layout_gravity: "right|top" } ] })";
  const std::string goal = R"({ type: "framelayout", name: "NAME", layout_width: 380, layout_height: 80,
    layout_marginTop: TOP, layout_marginLeft: LEFT, children: [
    { type: "text", font: "mono", font_size: 12, text: "", layout_width: "wrap_content", layout_height: "wrap_content" },
    { type: "text", font: "mono", font_size: 12, text: "Reward", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 20 },
    { type: "text", font: "mono", font_size: 12, text: "", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 40 },
    { type: "text", font: "mono", font_size: 12, text: "", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 60 } ] })";
  const auto named = [&](const std::string& name, int top, int left) {
    std::string text = goal;
    text.replace(text.find("NAME"), 4, name);
    text.replace(text.find("TOP"), 3, std::to_string(top));
    text.replace(text.find("LEFT"), 4, std::to_string(left));
    return text;
  };
  std::string days;
  for (int n = 0; n < kDays; ++n) {
    std::string item = day;
    item.replace(item.find("MissionN"), 8, "Mission" + std::to_string(n));
    days += (n == 0 ? "" : ", ") + item;
  }
  return R"({ type: "framelayout", name: "xm", layout_width: 800, layout_height: 600, children: [
    { type: "quad", color: [255, 40, 10, 20], layout_width: "match_parent", layout_height: "match_parent" },
    { type: "linearlayout", orientation: "horizontal", layout_width: 4000, layout_height: 260, children: [ )" +
         days + R"( ] },
    { type: "text", name: "xmTextExpiredValue", font: "mono", font_size: 14, text: "", layout_width: "wrap_content",
      layout_height: "wrap_content", layout_marginTop: 270, layout_marginLeft: 10 },
    { type: "framelayout", name: "xmContainerWeeklyMission", visible: false, layout_width: 400, layout_height: 100,
      layout_marginTop: 300, children: [ )" +
         named("xmContainerWeeklyMissionData", 0, 0) + R"( ] }, )" + named("xmContainerAdditionalMission0", 420, 0) +
         ", " + named("xmContainerAdditionalMission1", 420, 400) + " ] }";
}

constexpr const char* kPatterns = R"({
  imageCalendar: "0", textDayOfMonth: "1", imageDaySymbol: "2", textStepDescription: "3", textStepProgress: "4",
  textRewardLabel: "5", textRewardDescription: "6", imageCheckmark: "7",
  additionalMissionTextDescription: "0", additionalMissionRewardLabel: "1",
  additionalMissionRewardDescription: "2", additionalMissionTextProgress: "3" })";

constexpr const char* kColours = R"({ imageCalendarActive: 4294901760, imageCalendarCompleted: 4278255360,
  imageCalendarDefault: 4286611584, textStepActive: 4294967040, textStepCompleted: 4288716960,
  textRewardActive: 4294967041, textRewardCompleted: 4288716961,
  textRewardDescriptionActive: 4294967042, textRewardDescriptionCompleted: 4288716962 })";

class CChristmasCalendarPageTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    if (HasFatalFailure()) return;
    m_parent = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "xmParent", width: 800, height: 600 })"));
    m_stage->AddChild(m_parent);
    // The day symbols: the default avatar under each day's name.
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
      srv: { mission: { step: { desc: { "5": "Win {0} hands", "6": "Play", "17": "Fold {0} times" } },
                        phase: { prize: { "105": "Five tickets", "106": "Six tickets" } } } },
      daysOfChristmasPopup: { weeklyMission: { reward: "A bonus", description: "Complete {0} from {1} to {2}" } },
      xmas: { goal: { one: { description: "Three missions", reward: "Ten euros" },
                      two: { description: "Ten missions", reward: "A ticket" } } },
      xmasButton: "Calendar" })"),
                                                                   "");
    m_store.campaigns.data = widgettest::Def("{ missions: " + Missions(101, 124) + " }");
    m_saved = TndGetPromotionDetailFactories();
    TndGetPromotionDetailFactories().daysOfChristmasFullViewPopup = [this] {
      m_fullViews.push_back(std::make_shared<CFullView>());
      return m_fullViews.back();
    };
    platform::clock::UseWallSourceForTests([] { return kFirstDay + 4 * kDay + 3600; });
    Configure("");
  }
  void TearDown() override {
    platform::clock::UseSystemWallSource();
    m_page.reset();
    TndGetPromotionDetailFactories() = m_saved;
    controlstest::CControlsTest::TearDown();
  }
  // The configuration with `extra` keys added.
  void Configure(const std::string& extra) {
    const std::string page = PageDefinition();
    m_params = widgettest::Def(
        "{ xmDefLandscape: " + page + ", xmDefPortrait: " + page + ", xmDefConfiguration: { colors: " + kColours +
        ", itemChildrenPatterns: { landscape: " + kPatterns + ", portrait: " + kPatterns + " }" + extra + " } }");
  }
  bool MakePage() {
    m_page.reset();
    m_parent->RemoveChildren(0, -1);
    m_page = std::make_shared<CDaysOfChristmasPromoViewPage>(&m_store);
    if (!m_page->Create(&m_item, m_parent, &m_params)) return false;
    m_page->SelectItem(&m_item);
    return true;
  }
  void ShowPage() {
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_page->Show(true));
    ASSERT_NE(m_page->GetParts(), nullptr);
    ASSERT_EQ(m_page->GetParts()->days.size(), static_cast<size_t>(kDays));
  }
  CDaysOfChristmasPromoViewPage::SDayParts& Day(size_t index) { return m_page->GetParts()->days.at(index); }
  CDaysOfChristmasPromoViewPage::SGoalParts& Goal(size_t index) { return m_page->GetParts()->goals.at(index); }
  static std::string TextOf(libvint::CTextField* field) { return field != nullptr ? field->GetText().c_str() : "-"; }
  static std::string Symbol(const CDaysOfChristmasPromoViewPage::SDayParts& day) {
    return day.symbol->GetTextureName().c_str();
  }
  void SetMissions(const std::string& missions, const std::string& more = "") {
    m_store.campaigns.data = widgettest::Def("{ missions: " + missions + more + " }");
  }

  std::shared_ptr<libvint::CDisplayObject> m_parent;
  CTndVariant m_params;
  CStore m_store;
  CCampaignItem m_item{"xmas"};
  std::shared_ptr<CDaysOfChristmasPromoViewPage> m_page;
  std::vector<std::shared_ptr<CFullView>> m_fullViews;
  STndPromotionDetailFactories m_saved;
};

TEST_F(CChristmasCalendarPageTest, CreateNeedsTheCampaignsTableAKeyTheConfigurationAndTheDefinitions) {
  CCampaignItem noKey("");
  m_page = std::make_shared<CDaysOfChristmasPromoViewPage>(&m_store);
  EXPECT_FALSE(m_page->Create(&noKey, m_parent, &m_params));
  m_params = widgettest::Def("{ xmDefLandscape: " + PageDefinition() + " }");
  EXPECT_FALSE(MakePage()) << "no configuration";
  Configure("");
  ASSERT_TRUE(MakePage());
  EXPECT_FALSE(m_page->Create(&m_item, m_parent, &m_params)) << "a second Create";
  EXPECT_EQ(m_page->GetCustomButtonMessage(), 110271);
  EXPECT_EQ(std::string(m_page->GetCustomButtonText().c_str()), "") << "no label configured";
  CTndVariant banner;
  ASSERT_TRUE(m_page->GetBannerTextures(banner));
}

TEST_F(CChristmasCalendarPageTest, TodayAndTheComingDaysFromTheCampaignsMissions) {
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  EXPECT_EQ(Symbol(Day(0)), "daysOfChristmas/4");
  EXPECT_EQ(TextOf(Day(0).dayNumber), "5");
  EXPECT_EQ(Symbol(Day(1)), "daysOfChristmas/5");
  EXPECT_EQ(TextOf(Day(1).dayNumber), "6");
  EXPECT_EQ(TextOf(Day(0).stepDescription), "Win  hands") << "no argument given";
  EXPECT_EQ(TextOf(Day(0).rewardDescription), "Five tickets");
  EXPECT_EQ(TextOf(Day(1).stepDescription), "Play");
  EXPECT_EQ(TextOf(Day(1).rewardDescription), "Six tickets");
  for (size_t i = 0; i < 20; ++i) EXPECT_TRUE(Day(i).root->IsVisible()) << i;
  for (size_t i = 20; i < kDays; ++i) EXPECT_FALSE(Day(i).root->IsVisible()) << "after mission 124: " << i;
  EXPECT_EQ(Day(0).dayNumber->GetColor(), 4294901760u) << "today not done";
  EXPECT_EQ(Day(0).calendar->GetColor(), 4294901760u);
  EXPECT_FALSE(Day(0).checkmark->IsVisible());
  EXPECT_NE(TextOf(m_page->GetParts()->expiry).find("2026-12-25"), std::string::npos);
}

TEST_F(CChristmasCalendarPageTest, TodaysFirstStepSetsTheDoneOrActiveLook) {
  struct SCase {
    const char* step;
    const char* text;
    uint32_t stepColour;
    uint32_t calendarColour;
    bool check;
  };
  const SCase cases[] = {
      {R"([ 17, 1, "3" ])", "Fold 3 times", 4288716960u, 4278255360u, true},
      {"[ 17, 0 ]", "Fold  times", 4294967040u, 4294901760u, false},
  };
  for (const SCase& c : cases) {
    SetMissions("[ { missionid: 104 }, { missionid: 105, phaseid: 105, steps: [ " + std::string(c.step) + " ] } ]");
    ASSERT_NO_FATAL_FAILURE(ShowPage());
    EXPECT_EQ(TextOf(Day(0).stepDescription), c.text) << c.step;
    EXPECT_EQ(Day(0).stepDescription->GetColor(), c.stepColour) << c.step;
    EXPECT_EQ(Day(0).dayNumber->GetColor(), c.calendarColour) << c.step;
    EXPECT_EQ(Day(0).checkmark->IsVisible(), c.check) << c.step;
    EXPECT_EQ(TextOf(Day(0).dayNumber), "2") << "the day is the mission's place";
    EXPECT_EQ(Symbol(Day(0)), "daysOfChristmas/1");
    EXPECT_FALSE(Day(1).root->IsVisible()) << "no mission after today";
  }
}

TEST_F(CChristmasCalendarPageTest, TodaysProgressShowsOnlyAnUnfinishedCount) {
  struct SCase {
    const char* progress;
    bool shown;
  };
  const SCase cases[] = {
      {"{ current: 2, max: 5 }", true}, {"{ current: 5, max: 5 }", false}, {"{ current: 0, max: 0 }", false}};
  for (const SCase& c : cases) {
    m_store.missions.missions[105] = std::make_shared<CTndPokerMissionRecord>(widgettest::Def(
        std::string("{ missionid: 105, phases: [ { phase: 1, done: 0, stepProgress: [ ") + c.progress + " ] } ] }"));
    ASSERT_NO_FATAL_FAILURE(ShowPage());
    EXPECT_EQ(Day(0).stepProgress->IsVisible(), c.shown) << c.progress;
    if (c.shown) {
      EXPECT_EQ(TextOf(Day(0).stepProgress), "2/5");
    }
  }
}

TEST_F(CChristmasCalendarPageTest, NoMissionTodayHidesTheDaysButKeepsTheEnd) {
  m_store.campaigns.today = 0;
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  for (size_t i = 0; i < kDays; ++i) EXPECT_FALSE(Day(i).root->IsVisible()) << i;
  EXPECT_NE(TextOf(m_page->GetParts()->expiry).find("2026-12-25"), std::string::npos);
  EXPECT_FALSE(m_page->GetParts()->weekly->IsVisible());

  m_store.campaigns.today = 130;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant());
  EXPECT_TRUE(Day(0).root->IsVisible()) << "a mission not in the list shows only the first item";
  EXPECT_FALSE(Day(1).root->IsVisible());

  m_store.campaigns.present = false;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant());
  EXPECT_FALSE(Day(0).root->IsVisible());
}

TEST_F(CChristmasCalendarPageTest, TheWeekOfTodayCountsItsCompletedMissions) {
  const std::string weeks = R"(, weeks: [ [ 101, 102, 103, 104, 105, 106, 107 ],
    [ 108, 109, 110, 111, 112, 113, 114 ], [ 115, 116, 117, 118, 119, 120, 121 ] ])";
  struct SCase {
    uint32_t today;
    std::string weeks;
    const char* description;
    const char* progress;
  };
  const SCase cases[] = {
      {110, weeks, "Complete 5 from 8 to 14", "2/5"},
      {103, weeks, "Complete 4 from 1 to 7", "1/4"},
      {121, weeks, "Complete 4 from 15 to 21", "0/4"},
      {103, ", weeks: [ [ 101, 102, 103, 104, 105, 106, 107 ] ]", "Complete 4 from 1 to 7", "1/4"},
  };
  for (const SCase& c : cases) {
    // Done: 102 (first week); 108 and 110 (second week); 111 after today.
    SetMissions(Missions(101, 124, {{102, 1}, {108, 1}, {110, 1}, {111, 1}}), c.weeks);
    m_store.campaigns.today = c.today;
    ASSERT_NO_FATAL_FAILURE(ShowPage());
    CDaysOfChristmasPromoViewPage::SParts& parts = *m_page->GetParts();
    EXPECT_TRUE(parts.weekly->IsVisible()) << c.today;
    EXPECT_EQ(TextOf(parts.weeklyData.description), c.description) << c.today;
    EXPECT_EQ(TextOf(parts.weeklyData.rewardDescription), "A bonus");
    EXPECT_EQ(TextOf(parts.weeklyData.progress), c.progress) << c.today;
    EXPECT_EQ(parts.weeklyData.progress->GetColor(), 4286611584u) << "below the count";
  }
  Configure(", weeklyMissionsToCompleteCount: 2");
  SetMissions(Missions(101, 124, {{108, 1}, {110, 1}}), weeks);
  m_store.campaigns.today = 110;
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  EXPECT_EQ(TextOf(m_page->GetParts()->weeklyData.progress), "2/2");
  EXPECT_EQ(m_page->GetParts()->weeklyData.progress->GetColor(), 4278255360u);
  m_store.campaigns.today = 123;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant());
  EXPECT_FALSE(m_page->GetParts()->weekly->IsVisible()) << "today in no week";
}

TEST_F(CChristmasCalendarPageTest, ExtraGoalsFillTheContainersInOrder) {
  const int64_t now = kFirstDay + 4 * kDay + 3600;
  Configure(R"(, additionalMissions: [ { prefixLangId: "xmas.goal.past", end: 1000 },
    { prefixLangId: "xmas.goal.one", missionsComplete: 3, hideIfCompleted: true },
    { prefixLangId: "xmas.goal.two", missionsComplete: 10, end: )" +
            std::to_string(now) + R"( }, { prefixLangId: "xmas.goal.three" } ])");
  m_store.campaigns.completed = 2;
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  ASSERT_EQ(m_page->GetParts()->goals.size(), 2u);
  EXPECT_EQ(TextOf(Goal(0).description), "Three missions");
  EXPECT_EQ(TextOf(Goal(0).rewardDescription), "Ten euros");
  EXPECT_EQ(TextOf(Goal(0).rewardLabel), "Reward") << "the label keeps its definition";
  EXPECT_EQ(TextOf(Goal(0).progress), "2/3");
  EXPECT_EQ(Goal(0).progress->GetColor(), 4286611584u);
  EXPECT_EQ(TextOf(Goal(1).description), "Ten missions");
  EXPECT_EQ(TextOf(Goal(1).progress), "2/10");
  EXPECT_TRUE(Goal(0).root->IsVisible());
  EXPECT_TRUE(Goal(1).root->IsVisible());

  m_store.campaigns.completed = 3;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, CTndVariant());
  EXPECT_EQ(TextOf(Goal(0).description), "Ten missions") << "the reached goal is hidden";
  EXPECT_EQ(TextOf(Goal(1).description), "xmas.goal.three.description");
  EXPECT_FALSE(Goal(1).progress->IsVisible()) << "no count asked";

  Configure("");
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  EXPECT_FALSE(Goal(0).root->IsVisible());
  EXPECT_FALSE(Goal(1).root->IsVisible());
}

TEST_F(CChristmasCalendarPageTest, TheFullViewOpensOnTheStepMessageOnly) {
  Configure(R"(, messageIdPageHeaderCustomButton: 110300, langIdPageHeaderCustomButtonLabel: "xmasButton")");
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  EXPECT_EQ(m_page->GetCustomButtonMessage(), 110300);
  EXPECT_EQ(std::string(m_page->GetCustomButtonText().c_str()), "Calendar");
  m_page->OnMessage(m_parent.get(), 110300, CTndVariant());
  EXPECT_TRUE(m_fullViews.empty()) << "the configured id opens nothing";
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DAYS_OF_PROMO_STEP, CTndVariant());
  EXPECT_TRUE(m_fullViews.empty()) << "without a sender";
  m_page->OnMessage(m_parent.get(), VRM_TNDPOKERLIB_DAYS_OF_PROMO_STEP, CTndVariant());
  m_page->OnMessage(m_parent.get(), VRM_TNDPOKERLIB_DAYS_OF_PROMO_STEP, CTndVariant());
  ASSERT_EQ(m_fullViews.size(), 1u);
  EXPECT_EQ(m_fullViews[0]->campaign, "xmas");
  EXPECT_EQ(m_fullViews[0]->created, 1);
  EXPECT_EQ(m_fullViews[0]->shows, (std::vector<bool>{true, true}));
  ASSERT_TRUE(m_page->Show(false));
  EXPECT_EQ(m_fullViews[0]->shows.back(), false);
}

TEST_F(CChristmasCalendarPageTest, DrawsTodayInColourWithItsCheckMark) {
  SetMissions(Missions(101, 124, {{105, 1}}));
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  Day(1).symbol->SetBWState(true);
  m_parent->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  m_parent->Layout(0, 0, 800, 600);
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "christmas_calendar_page.png");
  const auto box = [&](libvint::CDisplayObject* object) {
    libvint::SRect bounds;
    object->GetBounds(m_stage.get(), bounds);
    return bounds;
  };
  // The avatar's blue-grey in colour: blue above red; in grey they match.
  const auto tinted = [&](libvint::CDisplayObject* object) {
    const libvint::SRect b = box(object);
    int count = 0;
    for (int32_t y = b.top; y < b.bottom; ++y) {
      for (int32_t x = b.left; x < b.right; ++x) {
        const SPixel p = PixelAt(frame, x, y);
        count += p.b > p.r + 8 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(tinted(Day(0).symbol), 48 * 48 / 4) << "today's symbol in colour";
  EXPECT_EQ(tinted(Day(1).symbol), 0) << "a grey symbol";
  const libvint::SRect check = box(Day(0).checkmark);
  EXPECT_GT(check.right - check.left, 0);
  EXPECT_TRUE(Day(0).checkmark->IsVisible());
  const libvint::SRect calendarBox = box(Day(0).calendar);
  const SPixel calendar =
      PixelAt(frame, (calendarBox.left + calendarBox.right) / 2, (calendarBox.top + calendarBox.bottom) / 2);
  EXPECT_GT(calendar.g, calendar.r) << "the completed calendar colour tints today";
}

}  // namespace
}  // namespace tndpokerlib
