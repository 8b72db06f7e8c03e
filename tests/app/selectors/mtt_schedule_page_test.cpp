#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/app/selectors/mtt_schedule_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"

namespace mtttest {
namespace {

using tndpokerlib::testing::ParseJson;
using TndRecord::Member;

constexpr SPixel kArrow{255, 255, 255, 255};

// A schedule page made from the asset set's first schedule record, in the
// screen's container, over three tournaments.
class MttSchedulePageTest : public CMttScheduleTest {
 protected:
  void SetUp() override {
    CMttScheduleTest::SetUp();
    AddTournament(R"({"trid": 11, "tname": "Charlie", "time": )" + At(600) + R"(, "registrationOpens": )" + At(-600) +
                  R"(, "buyIn": 500, "templateId": 7, "count": 3})");
    AddTournament(R"({"trid": 12, "tname": "Alpha", "time": )" + At(1200) + R"(, "buyIn": 2000, "count": 9})");
    AddTournament(R"({"trid": 13, "tname": "Bravo", "time": )" + At(1800) +
                  R"(, "buyIn": 100, "templateId": 8, "count": 5, "__registered": "tt13"})");
  }
  void DropPages() override { m_page.reset(); }

  std::shared_ptr<CLobbyGamesSelectorMttSchedulePage> MakePage() {
    auto page = std::make_shared<CLobbyGamesSelectorMttSchedulePage>(Services());
    const CTndVariant& pages = Member(Definition("mttSelectorPagesSetup"), "supportedPages");
    page->SetPageData(Member(*pages.GetVector()[0], "pageCreationData"));
    m_stage->Lock();
    EXPECT_TRUE(page->Create(m_stage->FindObjectByNameShared("lobbySDIContainerFrame"), m_definitions));
    m_stage->Unlock();
    return page;
  }
  // Shows the page and waits for its first rebuild to be published.
  void ShowPage() {
    const int32_t seen = m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED);
    ASSERT_TRUE(m_page->Show(true));
    ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, seen + 1));
    Pump();
  }
  // Plays the window's message thread: every post so far to the page.
  void Pump() {
    for (int round = 0; round < 8; ++round) {
      std::vector<CRecordingWindow::SPost> posts = m_window.Take();
      if (posts.empty()) return;
      for (const CRecordingWindow::SPost& post : posts) m_page->OnMessage(post.sender.get(), post.id, post.data);
    }
  }
  std::string Names() {
    std::string names;
    m_stage->Lock();
    const auto& provider = m_page->GetProvider();
    for (int32_t p = 0; p < provider->GetCount(); ++p) {
      const CTndVariant row = provider->GetRowAt(p);
      if (row.HasKey("tname")) names += (names.empty() ? "" : " ") + std::string(Member(row, "tname").ToString());
    }
    m_stage->Unlock();
    return names;
  }
  libvint::CDisplayObject* Header(int i) { return Object("mttScheduleHeaderSortableColumn" + std::to_string(i)); }
  libvint::CImage* Indicator(int i) {
    return dynamic_cast<libvint::CImage*>(Object("mttScheduleColumnSortOrderIndicator" + std::to_string(i)));
  }
  // The arrow's pixels in the upper and lower half of the indicator.
  std::pair<int32_t, int32_t> ArrowHalves(const platform::gpu::SRgbaImage& frame, int i) {
    const libvint::SRect box = BoundsOf(Indicator(i));
    const int32_t middle = (box.top + box.bottom) / 2;
    return {CountIn(frame, {box.left, box.top, box.right, middle}, kArrow),
            CountIn(frame, {box.left, middle, box.right, box.bottom}, kArrow)};
  }
  void Advance(int64_t ms) {
    libvint::IJuggler* juggler = m_window.GetJuggler();
    for (; ms > 0; ms -= 100) juggler->AdvanceTime(std::min<int64_t>(100, ms));
  }
  std::string At(int64_t offset) const { return std::to_string(kScheduleNow + offset); }

  std::shared_ptr<CLobbyGamesSelectorMttSchedulePage> m_page;
};

TEST_F(MttSchedulePageTest, HeaderClicksInjectedAsInputReSortTheListAndFlipTheIndicator) {
  m_page = MakePage();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  ASSERT_NE(nullptr, m_page->GetCurrentSet());
  EXPECT_EQ(6u, m_page->GetCurrentSet()->headers.size());
  EXPECT_EQ(6u, m_page->GetCurrentSet()->indicators.size());
  EXPECT_EQ("Charlie Alpha Bravo", Names()) << "by start time";
  platform::gpu::SRgbaImage frame = Picture("mtt_schedule_by_start.png");
  EXPECT_GT(ArrowHalves(frame, 0).second, ArrowHalves(frame, 0).first) << "ascending: the arrow points up";
  EXPECT_EQ(0, ArrowHalves(frame, 1).first + ArrowHalves(frame, 1).second);

  Click(Header(1));
  Pump();
  EXPECT_EQ(1u, m_page->GetSortColumn());
  EXPECT_EQ(1, m_page->GetSortValue());
  EXPECT_TRUE(m_page->IsAscending());
  EXPECT_EQ("Alpha Bravo Charlie", Names());
  frame = Picture("mtt_schedule_by_name.png");
  EXPECT_EQ(0, ArrowHalves(frame, 0).first + ArrowHalves(frame, 0).second) << "the old column's arrow went";
  EXPECT_GT(ArrowHalves(frame, 1).second, ArrowHalves(frame, 1).first);

  Click(Header(1));
  Pump();
  EXPECT_FALSE(m_page->IsAscending());
  EXPECT_EQ("Charlie Bravo Alpha", Names());
  frame = Picture("mtt_schedule_by_name_descending.png");
  EXPECT_GT(ArrowHalves(frame, 1).first, ArrowHalves(frame, 1).second) << "descending: the arrow points down";

  Click(Header(2));
  Pump();
  EXPECT_TRUE(m_page->IsAscending()) << "a new column starts ascending";
  EXPECT_EQ("Bravo Charlie Alpha", Names());

  // The connection lost: the next show sorts by the first column again.
  ASSERT_TRUE(m_page->Show(false));
  Pump();
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  EXPECT_EQ(0u, m_page->GetSortColumn());
  EXPECT_TRUE(m_page->IsAscending());
  EXPECT_EQ("Charlie Alpha Bravo", Names());
}

TEST_F(MttSchedulePageTest, RefreshesTwoSecondsAfterShowingThenTenAfterEachRebuildButNotWhileCovered) {
  m_page = MakePage();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  m_window.Forget();
  EXPECT_TRUE(m_page->IsRefreshPending());
  Advance(1900);
  EXPECT_EQ(0, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE));
  Advance(200);
  EXPECT_EQ(1, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE)) << "2 s after showing";
  EXPECT_FALSE(m_page->IsRefreshPending());
  Pump();
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, 1)) << "210209 asked for a rebuild";
  Pump();
  EXPECT_TRUE(m_page->IsRefreshPending()) << "the next one after the rebuild";
  Advance(9900);
  EXPECT_EQ(1, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE));
  Advance(200);
  EXPECT_EQ(2, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE)) << "10 s after the rebuild";
  Pump();
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, 2));
  Pump();

  // The single-tournament lobby covers the list: nothing until it goes,
  // then a rebuild at once.
  m_page->OnMessage(nullptr, GM_TNDPOKER_MTT_LOBBY_VIEW_SHOWN, CTndVariant());
  EXPECT_FALSE(m_page->IsRefreshPending());
  Advance(30000);
  EXPECT_EQ(2, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE));
  m_page->OnMessage(nullptr, GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE, CTndVariant());
  EXPECT_EQ(2, m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED)) << "no rebuild while covered";
  m_page->OnMessage(nullptr, GM_TNDPOKER_MTT_LOBBY_VIEW_HIDDEN, CTndVariant());
  EXPECT_EQ(3, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE)) << "at once";
  Pump();
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, 3));
  Pump();

  // The lobby inactive, and the application paused: no refresh call.
  EXPECT_TRUE(m_page->IsRefreshPending());
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE, CTndVariant(false));
  EXPECT_FALSE(m_page->IsRefreshPending());
  Advance(30000);
  EXPECT_EQ(3, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE));
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE, CTndVariant(true));
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, 4)) << "active again: a rebuild";
  Pump();
  EXPECT_TRUE(m_page->IsRefreshPending());
  m_page->OnAppPause();
  EXPECT_FALSE(m_page->IsRefreshPending());
  Advance(30000);
  EXPECT_EQ(3, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE));
  m_page->OnAppResume();
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, 5));

  // Hidden: the call goes, and the worker stops through 210258.
  Pump();
  ASSERT_TRUE(m_page->Show(false));
  EXPECT_FALSE(m_page->IsRefreshPending());
  EXPECT_EQ(1, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESET));
  Pump();
  Advance(30000);
  EXPECT_EQ(3, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE));
}

TEST_F(MttSchedulePageTest, FavouritesGoToTheUserSettingsFileAndANewPageReadsThemBack) {
  m_page = MakePage();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  Picture("mtt_schedule_rows.png");
  auto* list = m_page->GetCurrentSet()->listView;
  ASSERT_NE(nullptr, list);
  auto* first = dynamic_cast<libvint::CDisplayObject*>(list->GetChildAt(0).get());
  ASSERT_NE(nullptr, first);
  libvint::IDisplayObject* star = m_stage->FindObjectByNameUnder("mttScheduleListItemFavorites", first);
  ASSERT_NE(nullptr, star) << "the first row (Charlie, template 7) has its favourites button";

  Click(star);
  Pump();
  ASSERT_EQ(1, m_window.Count(GM_TNDPOKER_MTT_FAVORITE_ADDED));
  EXPECT_EQ(7, m_window.PayloadsOf(GM_TNDPOKER_MTT_FAVORITE_ADDED)[0].ToInt32());
  CTndVariant stored;
  ASSERT_TRUE(UserSettings()->GetValue("userFavoritesMTTList", stored));
  EXPECT_EQ(R"({"7":true})", tndpokerlib::testing::ToJson(stored));
  Click(star);
  Pump();
  EXPECT_EQ(1, m_window.Count(GM_TNDPOKER_MTT_FAVORITE_ADDED)) << "a removal posts nothing";
  ASSERT_TRUE(UserSettings()->GetValue("userFavoritesMTTList", stored));
  EXPECT_EQ("{}", tndpokerlib::testing::ToJson(stored));
  Click(star);
  Pump();

  // The store goes (writing its files) and comes back; a new page reads the set.
  m_page->Show(false);
  Pump();
  m_page.reset();
  m_store.reset();
  ASSERT_TRUE(std::filesystem::exists(m_harness.CacheFile("settings.dat")));
  OpenStore();
  m_page = MakePage();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  EXPECT_EQ(R"({"7":true})", tndpokerlib::testing::ToJson(m_page->GetFavorites()));
}

TEST_F(MttSchedulePageTest, RegisterPostsTheBuyInRequestOnceUntilItIsDone) {
  m_page = MakePage();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  auto* list = m_page->GetCurrentSet()->listView;
  CTndVariant selection;
  selection.SetKey("selection", 0);
  m_page->OnMessage(list, libvint::CListView::kMessageSelectedItemClicked, selection);
  EXPECT_EQ(1, m_window.Count(GM_TNDPOKER_MTT_SCHEDULE_SELECTION_CHANGED));
  EXPECT_EQ(11u, m_page->GetProvider()->GetExpandedTournamentId());
  Picture("mtt_schedule_details_row.png");

  libvint::CDisplayObject* reg = Object("mttScheduleExpandedRowButtonRegister");
  ASSERT_NE(nullptr, reg);
  EXPECT_TRUE(reg->IsVisible());
  EXPECT_TRUE(reg->IsEnabled()) << "registration open, start ahead";
  EXPECT_EQ(0, m_page->OnMessage(reg, 514, CTndVariant()));
  EXPECT_EQ(0, m_page->OnMessage(reg, 514, CTndVariant()));
  ASSERT_EQ(1, m_window.Count(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP)) << "once while pending";
  EXPECT_EQ(11u, m_window.PayloadsOf(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP)[0].ToUInt64());
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_MTT_BUYIN_DONE, CTndVariant());
  EXPECT_EQ(0, m_page->OnMessage(reg, 514, CTndVariant()));
  EXPECT_EQ(2, m_window.Count(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP));
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED, ParseJson(R"({"trid": 11})"));
  EXPECT_FALSE(m_page->IsBuyInPending());

  libvint::CDisplayObject* lobby = Object("mttScheduleExpandedRowButtonLobby");
  EXPECT_EQ(0, m_page->OnMessage(lobby, 514, CTndVariant()));
  ASSERT_EQ(1, m_window.Count(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY));
  EXPECT_EQ(11u, m_window.PayloadsOf(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY)[0].ToUInt64());
}

TEST_F(MttSchedulePageTest, ATimeZoneChangeRendersTheDatesAgainOnlyWhenItChanges) {
  AddTournament(R"({"trid": 14, "tname": "Later", "time": )" + At(3 * 86400) + R"(, "buyIn": 100})");
  m_page = MakePage();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  Picture("mtt_schedule_zone.png");
  auto* list = m_page->GetCurrentSet()->listView;
  const auto dateText = [&] {
    auto* row = dynamic_cast<libvint::CDisplayObject*>(list->GetChildAt(3).get());
    const auto& path = m_page->GetProvider()
                           ->GetListChildPaths(2)
                           .paths[CLobbyGamesSelectorMttListDataProvider::SMttListChildPaths::kFirstColumnTimeText];
    auto* field = dynamic_cast<libvint::CTextField*>(libvint::TndGetChildByIndices(row, path).get());
    return field != nullptr ? std::string(field->GetText().c_str()) : std::string("<none>");
  };
  const std::string before = dateText();
  EXPECT_NE("<none>", before);
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    ParseJson(R"({"timeZoneOffset": 0})"));
  EXPECT_EQ(before, dateText()) << "the offset in use";
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                    ParseJson(R"({"timeZoneOffset": 180})"));
  m_stage->Lock();
  m_stage->RequestLayout();
  m_stage->UpdateLayout();
  m_stage->Unlock();
  EXPECT_NE(before, dateText()) << "three hours later on the clock";
}

}  // namespace
}  // namespace mtttest

namespace mtttest {
namespace {

constexpr SPixel kFilterPanel{42, 42, 42, 255};

TEST_F(MttSchedulePageTest, TheFilterBarNarrowsTheListAndTheLegendOpensAndClosesWithThePage) {
  m_page = MakePage();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  ASSERT_NE(nullptr, m_page->GetFilterView());
  ASSERT_NE(nullptr, m_page->GetLegendView());
  libvint::CDisplayObject* panel = Object("mttScheduleFilterExpandedViewContainer");
  libvint::CDisplayObject* legendOpen = Object("mttScheduleLegendExpandedViewContainer");
  libvint::CDisplayObject* legendClosed = Object("mttScheduleLegendClosedViewContainer");
  libvint::CDisplayObject* knockout = Object("mttScheduleLegendIndicatorJpPko");
  EXPECT_FALSE(panel->IsVisible()) << "the panel starts collapsed";
  EXPECT_FALSE(legendOpen->IsVisible());
  EXPECT_TRUE(legendClosed->IsVisible());

  Click(Object("mttScheduleFilterButtonExpandView"));
  Pump();
  EXPECT_TRUE(panel->IsVisible());
  const int32_t rebuilds = m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED);
  Click(Object("mttScheduleFilterButtonBuyIn1"));
  Pump();
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, rebuilds + 1)) << "the posted filter rebuilt the list";
  Pump();
  EXPECT_EQ("Charlie Bravo", Names()) << "buy-ins up to 10.00";

  Click(Object("mttScheduleLegendButtonExpand"));
  Pump();
  EXPECT_TRUE(legendOpen->IsVisible());
  EXPECT_FALSE(legendClosed->IsVisible());
  EXPECT_FALSE(knockout->IsVisible()) << "without \"showJpPkoMttUiElements\"";
  const platform::gpu::SRgbaImage frame = Picture("mtt_schedule_filter_and_legend.png");
  const libvint::SRect panelBox = BoundsOf(panel);
  EXPECT_GT(CountIn(frame, panelBox, kFilterPanel), (panelBox.right - panelBox.left) * 40);
  const libvint::SRect legendBox = BoundsOf(legendOpen);
  EXPECT_GT(CountIn(frame, legendBox, kArrow), 100) << "the legend's marks";

  // Hidden and shown again, the legend is closed; with the knockout
  // elements on, their entry shows.
  auto* config =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_store.get(), tndpokerlib::kAppConfigTableGuid);
  ASSERT_NE(nullptr, config);
  config->SetValue("showJpPkoMttUiElements", CTndVariant(true));
  ASSERT_TRUE(m_page->Show(false));
  Pump();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  EXPECT_FALSE(legendOpen->IsVisible());
  EXPECT_TRUE(legendClosed->IsVisible());
  Click(Object("mttScheduleLegendButtonExpand"));
  Pump();
  EXPECT_TRUE(knockout->IsVisible());
  const platform::gpu::SRgbaImage open = Picture("mtt_schedule_legend_knockout.png");
  EXPECT_GT(CountIn(open, BoundsOf(knockout), kArrow), 30) << "the knockout mark";
  Click(Object("mttScheduleLegendButtonExpand"));
  Pump();
  EXPECT_FALSE(legendOpen->IsVisible());
  EXPECT_TRUE(legendClosed->IsVisible());
}

}  // namespace
}  // namespace mtttest

namespace mtttest {
namespace {

TEST_F(MttSchedulePageTest, AListFilledWhileShownStartsAtItsTop) {
  m_page = MakePage();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  LoadTournaments(*Tournaments(), 60, kScheduleNow);
  m_page->OnMessage(nullptr, GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE, CTndVariant());
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, 2));
  Pump();
  Picture("mtt_schedule_many.png");
  EXPECT_EQ(0, m_page->GetCurrentSet()->listView->GetFirstShownPosition());
}

// Shown before any tournament is known, the list holds its trailing row
// alone; the rows that arrive then open at the first, not at the end where
// the trailing row went.
TEST_F(MttSchedulePageTest, AListShownBeforeItsRowsOpensAtTheFirstRowWhenTheyArrive) {
  m_store.reset();
  OpenStore();
  m_page = MakePage();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  libvint::CListView* list = m_page->GetCurrentSet()->listView;
  Picture("mtt_schedule_empty.png");
  ASSERT_EQ(1, list->GetDataProvider()->GetCount()) << "the trailing row alone";
  LoadTournaments(*Tournaments(), 60, kScheduleNow);
  m_page->OnMessage(nullptr, GM_TNDPOKER_MTT_SCHEDULE_LIST_RESTORE, CTndVariant());
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, 2));
  Pump();
  Picture("mtt_schedule_arrived.png");
  EXPECT_EQ(61, list->GetDataProvider()->GetCount());
  EXPECT_EQ(0, list->GetFirstShownPosition());
  EXPECT_EQ(0, list->GetDataProvider()->GetItemViewType(list->GetFirstShownPosition())) << "a tournament's row";
}

}  // namespace
}  // namespace mtttest

namespace mtttest {
namespace {

TEST_F(MttSchedulePageTest, AHeaderWithoutAUsableSortValueFallsBackToTheFirstColumn) {
  m_page = MakePage();
  ASSERT_NO_FATAL_FAILURE(ShowPage());
  struct SCase {
    const char* what;
    std::string tag;
    uint64_t column;
    int32_t value;
  };
  const std::vector<SCase> cases = {
      {"a valid value", R"({"sortByInternalValue": 3})", 1, 3},
      {"6 is no column", R"({"sortByInternalValue": 6})", 0, 0},
      {"nor is -1", R"({"sortByInternalValue": -1})", 0, 0},
      {"a text reads as its number", R"({"sortByInternalValue": "4"})", 1, 4},
      {"a value that converts to nothing keeps the column", R"({"sortByInternalValue": [2]})", 1, 0},
      {"no value", R"({"other": 1})", 0, 0},
  };
  for (const SCase& c : cases) {
    Click(Header(2));
    Pump();
    ASSERT_EQ(2u, m_page->GetSortColumn());
    Header(1)->GetTag() = ParseJson(c.tag);
    Click(Header(1));
    Pump();
    EXPECT_EQ(c.column, m_page->GetSortColumn()) << c.what;
    EXPECT_EQ(c.value, m_page->GetSortValue()) << c.what;
    EXPECT_TRUE(m_page->IsAscending()) << c.what;
  }
}

}  // namespace
}  // namespace mtttest
