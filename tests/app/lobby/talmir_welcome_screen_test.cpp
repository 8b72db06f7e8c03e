#include "app/lobby/talmir_welcome_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_welcome_screen_daily_specials_page.h"
#include "app/lobby/talmir_welcome_screen_page_base.h"
#include "foundation/object.h"
#include "foundation/server_clock.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tests/app/lobby/welcome_screen_doubles.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"
#include "tndpokerlib/lobby/lobby_control_types.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace {

using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ToJson;

constexpr int64_t kDaySeconds = 86400;
// 2026-01-05 (a Monday) 12:00 UTC.
constexpr int64_t kNoon = 1767614400;

CTndVariant LobbyDefinition() {
  const std::vector<uint8_t> bytes =
      mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/lobby-Desktop.rdf.bin");
  CTndObject definition;
  if (bytes.empty() || !definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())))
    return CTndVariant();
  return CTndVariant(definition.GetEntries());
}

// The welcome screen of the lobby's definition on a test window's stage (its
// place "lobbyWelcomeScreen"), the data store's user settings, a hub with
// the daily-specials item (today's event 7) and tournaments of the test's,
// the English texts and a driven wall clock.
class WelcomeScreenTest : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    tndpokerlib::TndRegisterLobbyControlTypes(m_creator);
    platform::clock::UseWallSourceForTests([this] { return m_now; });
    TndServerClockOffset = 0;
    m_definition = LobbyDefinition();
    ASSERT_EQ(m_definition.GetType(), CTndVariant::TYPE_MAP) << "build the assets target first";
    ASSERT_TRUE(m_texts.LoadFile(
        (platform::folders::ExecutableDirectory() + "/assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_hub->daily.event = std::make_shared<tndpokerlib::IDailySpecialsPromotionProviderItem::SEvent>();
    m_hub->daily.event->id = 7;
    m_hub->daily.event->start = static_cast<uint64_t>(kNoon + 6 * 3600);  // 18:00
    m_hub->daily.event->end = static_cast<uint64_t>(kNoon + 11 * 3600);   // 23:00
    m_hub->daily.event->tableType = 1;
    m_hub->daily.event->gameTags = {"bounty"};
    m_container->store = &m_store;
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    // The times read in UTC.
    if (!tndpokerlib::TndSetUserTimeZone("UTC")) tndpokerlib::TndSetUserTimeZone("Etc/UTC");
    m_stage->Lock();
    m_place = Add(R"({"type": "framelayout", "name": "lobbyWelcomeScreen", "layout_width": "match_parent",
                     "layout_height": "match_parent"})");
    m_stage->Unlock();
  }
  void TearDown() override {
    m_screen.reset();
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
    m_installed.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    platform::clock::UseSystemWallSource();
    TndServerClockOffset = 0;
    CLobbyWindowTest::TearDown();
  }

  void Make() {
    m_screen = std::make_shared<CTalmirWelcomeScreen>();
    m_screen->SetCreator(&m_creator);
    ASSERT_TRUE(m_screen->Create(m_place, m_definition));
  }
  // Shows the screen; the ids of the pages it opened with ("" when it stayed hidden).
  std::string Open() {
    m_stage->Lock();
    const bool shown = m_screen->Show(true);
    m_stage->Unlock();
    if (!shown) return "";
    std::string ids;
    for (const auto& id : m_screen->GetPageIds()) ids += (ids.empty() ? "" : " ") + std::string(id.c_str());
    return ids;
  }
  void Close() { EXPECT_EQ(m_screen->OnMessage(Part("ButtonClose"), 514, CTndVariant()), 0); }
  libvint::CDisplayObject* Part(const char* suffix) {
    return Named((std::string("lobbyWelcomeScreen") + suffix).c_str());
  }
  tndpokerlib::CGameLabSectionPagesAccordion* Accordion() {
    return dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(Part("AccordionCtrl"));
  }
  // Makes page `index` current as a finished change would.
  void GoTo(int32_t index) {
    m_stage->Lock();
    Accordion()->SetCurrentPage(index);
    m_stage->Unlock();
    m_screen->OnMessage(Accordion(), tndpokerlib::VRM_TNDPOKERLIB_ACCORDION_PAGE_CHANGED, CTndVariant(index));
  }
  std::string Navigation() {
    return std::string(Part("ButtonPrevPage")->IsVisible() ? "<" : "-") +
           (Part("ButtonNextPage")->IsVisible() ? ">" : "-");
  }
  tndpokerlib::ITndCommonDBUserSettingsTable* Settings() {
    return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(&m_store,
                                                                              tndpokerlib::kUserSettingsTableGuid);
  }
  std::string Setting(const char* key) {
    CTndVariant value;
    if (!Settings()->GetValue(key, value)) return "<none>";
    CTndVariant holder(TndVariantMap{});
    holder.SetKey("v", value);
    return ToJson(holder);
  }

  int64_t m_now = kNoon;
  CTndVariant m_definition;
  libvint::CLangLocalizer m_texts;
  std::shared_ptr<lobbytest::CDailySpecialsHubDouble> m_hub = std::make_shared<lobbytest::CDailySpecialsHubDouble>();
  tndpokerlib::testing::CDataStoreHarness m_harness;
  tndpokerlib::CTalmirDB m_realStore{m_harness.Context()};
  lobbytest::CStoreWithTournaments m_store{&m_realStore};
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  std::shared_ptr<libvint::CDisplayObject> m_place;
  std::shared_ptr<CTalmirWelcomeScreen> m_screen;
};

TEST_F(WelcomeScreenTest, EachPageShowsOncePerServerDay) {
  ASSERT_NO_FATAL_FAILURE(Make());
  EXPECT_EQ(Open(), "news dailySpecials");
  EXPECT_EQ(Setting("welcomeScreenNewsShownDay"), R"({"v":)" + std::to_string(kNoon - 12 * 3600) + "}")
      << "the first page was seen: the start of the server day, unsigned";
  Close();
  EXPECT_EQ(Open(), "dailySpecials") << "the news were seen today";
  Close();
  const size_t posted = PostedIds(4).size();
  EXPECT_EQ(Open(), "") << "every page seen today: the screen stays hidden";
  EXPECT_FALSE(m_screen->IsShown());
  EXPECT_EQ(m_recorder->Ids().size(), posted) << "and posts nothing";

  // 00:30 of the next day, but the server's clock is an hour behind.
  m_now = kNoon + 12 * 3600 + 1800;
  TndServerClockOffset = -3600;
  EXPECT_EQ(Open(), "");
  TndServerClockOffset = 0;
  EXPECT_EQ(Open(), "news dailySpecials") << "a new server day";
  const std::vector<uint32_t> ids = PostedIds(5);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), GM_TNDPOKER_WELCOME_SCREEN_SHOWN), 3);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), GM_TNDPOKER_WELCOME_SCREEN_HIDDEN), 2);
}

TEST_F(WelcomeScreenTest, TheNavigationFollowsThePageOnFirstLastAndOnlyPage) {
  ASSERT_NO_FATAL_FAILURE(Make());
  EXPECT_EQ(Open(), "news dailySpecials");
  EXPECT_EQ(Navigation(), "->") << "first page";
  GoTo(1);
  EXPECT_EQ(Navigation(), "<-") << "last page";
  Close();
  m_now += kDaySeconds;
  Settings()->SetValue("welcomeScreenNewsShownDay", CTndVariant().SetUInt64(static_cast<uint64_t>(m_now - 12 * 3600)));
  EXPECT_EQ(Open(), "dailySpecials");
  EXPECT_EQ(Navigation(), "--") << "the only page";
}

TEST_F(WelcomeScreenTest, TheCheckBoxKeepsTodaysEventOutOfTheNextOpening) {
  ASSERT_NO_FATAL_FAILURE(Make());
  EXPECT_EQ(Open(), "news dailySpecials");
  GoTo(1);
  auto* box = dynamic_cast<tndpokerlib::CCheckBox2Frame*>(Part("CheckboxDoNotShow"));
  ASSERT_NE(box, nullptr);
  box->SetSelected(true);
  EXPECT_EQ(m_screen->OnMessage(box, 514, CTndVariant()), 0);
  EXPECT_EQ(Setting("welcomeScreenDailySpecialsDoNotShow"), R"({"v":[7]})");
  Close();
  m_now += kDaySeconds;  // a new day, but the same event
  EXPECT_EQ(Open(), "news");
  Close();

  // Unticking takes today's id out and keeps the others.
  Settings()->SetValue("welcomeScreenDailySpecialsDoNotShow", *ParseJson(R"({"v": [3, "7"]})").GetMap().at("v"));
  m_now += kDaySeconds;
  EXPECT_EQ(Open(), "news") << "\"7\" counts as 7";
  Close();
  Settings()->SetValue("welcomeScreenDailySpecialsShownDay", CTndVariant());
  m_hub->daily.event->id = 9;
  m_now += kDaySeconds;
  EXPECT_EQ(Open(), "news dailySpecials");
  GoTo(1);
  EXPECT_FALSE(box->IsSelected()) << "9 is not in the array";
  box->SetSelected(true);
  m_screen->OnMessage(box, 514, CTndVariant());
  box->SetSelected(false);
  m_screen->OnMessage(box, 514, CTndVariant());
  EXPECT_EQ(Setting("welcomeScreenDailySpecialsDoNotShow"), R"({"v":[3,"7"]})");
}

// The page base with ranges of the test's, its animation steps recorded.
class CRecordingPage : public CTalmirWelcomeScreenPageBase {
 public:
  void ApplyAnimationStep(const SRange& range, bool direction, float value) override {
    steps.push_back(std::to_string(range.channel) + "@" + std::to_string(static_cast<int>(value * 100 + 0.5f)));
    CTalmirWelcomeScreenPageBase::ApplyAnimationStep(range, direction, value);
  }
  std::vector<std::string> steps;
};

TEST_F(WelcomeScreenTest, PageChangeRangesCompleteWhenJumpedOverAndRunReversed) {
  CTndVariant definition;
  definition.DeepCopyFrom(m_definition);
  definition.SetKey("testPageConfiguration", ParseJson(R"({
      "childrenPatterns": {"landscape": {"pageMainBackground": "0", "pageFakeBackground": "1", "buttonClose": "2",
                                         "containerContentInjection": "3"}},
      "ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible": {"landscape": [
          {"channel": 8, "range": [0.2, 0.5]}, {"channel": 4, "range": [0.0, 1.0], "reverseRatio": true},
          {"channel": 3, "range": [0.5, 0.2]}, {"channel": -1, "range": [0.0, 1.0]}]}})"));
  CTndVariant* body = nullptr;
  ASSERT_TRUE(m_definition.TryGet("welcomeScreenPageBaseLandscape", &body));
  definition.SetKey("testPageLandscape", *body);
  CRecordingPage page;
  page.SetCreator(&m_creator);
  page.SetCreationData(
      ParseJson(R"({"prefixPageBaseDefId": "testPage", "prefixPageBookmarkDefId": "welcomeScreenPageBookmark"})"));
  ASSERT_TRUE(page.Create(m_place, definition));
  EXPECT_EQ(page.Ranges(CTalmirWelcomeScreenPageBase::kBookmarkVisible, 2).size(), 2u) << "malformed ranges dropped";
  page.Show(true);
  libvint::CDisplayObject* root = page.GetPageObject().get();
  libvint::CDisplayObject* close =
      dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, "2").get());
  root->SetAlpha(0.0f);
  page.BeginChangeByBookmark(true, true);
  EXPECT_TRUE(dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, "1").get())->IsVisible())
      << "the fake background shows while the page changes";
  page.UpdateChangeByBookmark(true, true, false, 0.1f);
  page.UpdateChangeByBookmark(true, true, false, 0.9f);
  page.UpdateChangeByBookmark(true, true, false, 0.95f);
  EXPECT_EQ(page.steps, (std::vector<std::string>{"4@0", "4@10", "8@100", "4@90", "4@95"}));
  EXPECT_FLOAT_EQ(root->GetAlpha(), 1.0f) << "channel 8 completed although 0.9 jumped over it";
  EXPECT_NEAR(close->GetAlpha(), 0.05f, 1e-4) << "reversed: 1 - 0.95";
  page.EndChangeByBookmark();
  EXPECT_EQ(page.GetProgress(), 0.0f);
  EXPECT_FALSE(dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, "1").get())->IsVisible());
  // Without "pageTitleLangId" the bookmark's title is hidden.
  auto* title = dynamic_cast<libvint::CDisplayObject*>(
      libvint::TndGetChildByIndexPath(page.GetBookmarkObject().get(), "1").get());
  EXPECT_FALSE(title->IsVisible());
  // Its close button asks the lobby to close the screen.
  EXPECT_EQ(page.OnMessage(close, 514, CTndVariant()), 0);
  const std::vector<uint32_t> ids = PostedIds(1);
  EXPECT_EQ(ids, std::vector<uint32_t>{GM_TNDPOKER_WELCOME_DAILY_SPECIALS_ACTION}) << "and no broadcast of id 0";
}

// The daily-specials page of the lobby's definition on today's tournament event.
class DailySpecialsPageTest : public WelcomeScreenTest {
 protected:
  std::string Times(const std::vector<std::string>& tournaments, bool excludeStarted, bool excludeFinished) {
    m_store.tournaments.tournaments.clear();
    for (const std::string& json : tournaments) m_store.tournaments.tournaments.push_back(ParseJson(json));
    CTndVariant definition;
    definition.DeepCopyFrom(m_definition);
    CTndVariant* configuration = definition.GetOrAdd("welcomeScreenDailySpecialsConfiguration");
    configuration->SetKey("mttExcludeStarted", excludeStarted);
    configuration->SetKey("mttExcludeFinished", excludeFinished);
    CTalmirWelcomeScreenDailySpecialsPage page;
    page.SetCreator(&m_creator);
    page.SetCreationData(ParseJson(R"({"prefixPageBaseDefId": "welcomeScreenPageBase",
        "prefixPageBookmarkDefId": "welcomeScreenPageBookmark", "prefixPageDefId": "welcomeScreenDailySpecials"})"));
    EXPECT_TRUE(page.Create(m_place, definition));
    page.Show(true);
    libvint::CDisplayObject* content =
        libvint::TndGetChildByIndexPath(page.GetPageObject().get(), "3") != nullptr
            ? dynamic_cast<libvint::CDisplayObject*>(
                  libvint::TndGetChildByIndexPath(page.GetPageObject().get(), "3/0").get())
            : nullptr;
    EXPECT_NE(content, nullptr);
    if (content == nullptr) return "";
    const auto text = [&](const char* path) {
      auto* field = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndexPath(content, path).get());
      if (field == nullptr || !field->IsVisible()) return std::string("-");
      std::string shown = field->GetText().c_str();
      const size_t space = shown.find("\xC2\xA0");
      return space == std::string::npos ? shown : shown.substr(0, space);
    };
    return text("3") + " " + text("4") + " | " + text("5") + " " + text("6");
  }
  static std::string At(int32_t hour, int32_t minute, const char* status = nullptr) {
    std::string json = R"({"time": )" + std::to_string(kNoon + (hour - 12) * 3600 + minute * 60);
    if (status != nullptr) json += std::string(R"(, "tournamentStatus": ")") + status + "\"";
    return json + "}";
  }
};

TEST_F(DailySpecialsPageTest, CountsTheEventsTournamentsBetweenItsStartAndItsEnd) {
  struct SCase {
    const char* what;
    std::vector<std::string> tournaments;
    bool excludeStarted;
    bool excludeFinished;
    const char* shown;
  } cases[] = {
      {"three at 18:00, 19:00 and 21:00",
       {At(19, 0), At(21, 0), At(18, 0)},
       false,
       false,
       "First starts 18:00 | Last starts 21:00"},
      {"one at 20:00", {At(20, 0)}, false, false, "Last starts 20:00 | - -"},
      {"none", {}, false, false, "No more games today - | - -"},
      {"before the start and after the end", {At(17, 59), At(23, 1)}, false, false, "No more games today - | - -"},
      {"exactly at the end", {At(23, 0), At(18, 30)}, false, false, "First starts 18:30 | Last starts 23:00"},
      {"CANCELLED never counts",
       {At(19, 0, "CANCELLED"), At(20, 0, "NOT_STARTED")},
       false,
       false,
       "Last starts 20:00 | - -"},
      {"started ones excluded",
       {At(19, 0, "ON_BREAK"), At(20, 0, "NOT_STARTED"), At(21, 0)},
       true,
       false,
       "First starts 20:00 | Last starts 21:00"},
      {"finished ones excluded", {At(19, 0, "ENDED"), At(20, 0, "RUNNING")}, false, true, "Last starts 20:00 | - -"},
      {"finished ones kept",
       {At(19, 0, "ENDED"), At(20, 0, "RUNNING")},
       false,
       false,
       "First starts 19:00 | Last starts 20:00"},
      {"no time: skipped", {R"({"tournamentStatus": "NOT_STARTED"})"}, false, false, "No more games today - | - -"},
  };
  for (const SCase& c : cases) EXPECT_EQ(Times(c.tournaments, c.excludeStarted, c.excludeFinished), c.shown) << c.what;
  EXPECT_EQ(ToJson(m_store.tournaments.lastFilter), R"({"tags":["bounty"]})");
}

TEST_F(DailySpecialsPageTest, AnotherEventShowsItsStartAndEnd) {
  m_hub->daily.event->tableType = 0;
  EXPECT_EQ(Times({}, false, false), "Starts 18:00 | Ends 23:00");
  CTalmirWelcomeScreenDailySpecialsPage page;
  TTndString<char> label;
  ASSERT_TRUE(page.GetDoNotShowLabel(label));
  EXPECT_EQ(std::string(label.c_str()), "Do not show Sunday Major again");
}

}  // namespace
