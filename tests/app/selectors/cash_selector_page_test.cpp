#include <gtest/gtest.h>

#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_game_selector_cash_games_play_sub_page.h"
#include "app/selectors/lobby_games_selector_cash_games_list_data_provider.h"
#include "app/selectors/lobby_games_selector_cash_games_page.h"
#include "libvint/core/event.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/page_switch.h"
#include "libvint/widgets/pager_strip.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/selectors/cash_selector_fixture.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/data/poker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/info_bubble_ctrl.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ToJson;
using TndRecord::Member;

constexpr int32_t kPageWidth = 900;
constexpr int32_t kPageHeight = 420;
constexpr SPixel kDigitOn{255, 193, 7, 255};

// The rows the double answers to "getcashgames" for these tests, in its
// twelve-element order and out of stakes order: Hold'em NL at five stakes
// (one closed, one with flag 8, one with equal buy-ins), two daily-special
// games (105 in today's event, 106 not), one game the jurisdiction excludes,
// Omaha PL and FL and a fast cash game.
const char* kCashGames = R"({"cashgames": [
  [101, "Hold'em NL 0.50/1", "trad", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 0],
  [100, "Hold'em NL 0.25/0.50", "trad", "HoldEm", "NL", 25, 50, 1000, 5000, 6, "", 0],
  [102, "Hold'em NL 1/2", "trad", "HoldEm", "NL", 100, 200, 4000, 20000, 9, "", 8],
  [104, "Hold'em NL 5/10", "trad", "HoldEm", "NL", 500, 1000, 20000, 100000, 6, "", 1],
  [105, "Hold'em NL special", "trad", "HoldEm", "NL", 10, 20, 400, 2000, 6, "", 2],
  [106, "Hold'em NL other special", "trad", "HoldEm", "NL", 200, 400, 8000, 40000, 6, "", 2],
  [107, "Hold'em NL 0.05/0.10", "trad", "HoldEm", "NL", 5, 10, 200, 1000, 6, "", 0],
  [108, "Hold'em NL fixed buy-in", "trad", "HoldEm", "NL", 1000, 2000, 100000, 100000, 6, "", 8],
  [103, "Omaha PL 0.50/1", "trad", "Omaha", "PL", 50, 100, 2000, 10000, 6, "", 0],
  [109, "Omaha FL 1/2", "trad", "Omaha", "FL", 100, 200, 2000, 10000, 6, "", 0],
  [201, "Lumora Hold'em NL 0.50/1", "lumora", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 4]
]})";

// A ticket for the 20.00 buy-in of Hold'em (game 101), one used, one expired.
const char* kCashTickets = R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [
  [9001, "Cash 20", 2000, 2000, 4102444800, 2000, 0, 10, {"game": "HoldEm", "variant": "trad"}, "active", 1767000000, 0],
  [9002, "Cash 20 used", 2000, 2000, 4102444800, 0, 10, 10, {"game": "HoldEm"}, "used", 1767000000, 0],
  [9003, "Cash 40 old", 4000, 4000, 1000, 4000, 0, 10, {"game": "HoldEm"}, "active", 900, 0]
]}})";

// The cash selector page of the asset set's records on a stage of 900 x
// 420, fed by the double; today's event (3) lists 105, starting two hours
// after the test's now; the jurisdiction excludes 107; bingo covers 100.
class CashSelectorPageTest : public cashtest::CCashSelectorTest {
 protected:
  void SetUp() override {
    CCashSelectorTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadScreen("lobby/cashSelector.rdf", kPageWidth, kPageHeight));
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("lobby/cashSelector.rdf.bin"));
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    m_item.SetEvent(3, static_cast<uint64_t>(m_now + 7200), static_cast<uint64_t>(m_now + 14400));
    m_item.games = {105};
    m_bingo.games = {100};
    auto* exclusions = dynamic_cast<tndpokerlib::CTndPokerGamesExclusionByJurisdictionHelperTable*>(
        tndpokerlib::FindTable<tndpokerlib::ITndPokerGamesExclusionByJurisdictionHelperTable>(
            m_store.get(), tndpokerlib::kGamesExclusionTableGuid));
    ASSERT_NE(nullptr, exclusions);
    exclusions->SetConfiguration(ParseJson(R"({"ALL": {"0": {"ids": [107]}}})"));
    ASSERT_TRUE(m_double.SetReplyPayload("getcashgames", kCashGames));
    ASSERT_NO_FATAL_FAILURE(AskCashGames());
    ASSERT_NO_FATAL_FAILURE(Feed(kCashTickets));
  }
  void TearDown() override {
    if (m_page) {
      m_stage->Lock();
      m_page.reset();
      m_stage->Unlock();
    }
    CCashSelectorTest::TearDown();
  }

  void MakePage() {
    m_page = std::make_unique<CLobbyGamesSelectorCashGamesPage>(Services());
    m_page->SetViewCreationData(Member(m_definitions, "cashSelectorCreationData"));
    m_stage->Lock();
    ASSERT_TRUE(m_page->Create(m_stage->FindObjectByNameShared("lobbySDIContainerFrame"), m_definitions));
    m_stage->Unlock();
  }
  // Shows the page; its switch's notification of the shown page follows, as
  // the window would deliver it.
  bool ShowPage(bool shown) {
    m_stage->Lock();
    const bool changed = m_page->Show(shown);
    if (shown) Switch()->AdvanceTime(16);
    m_stage->Unlock();
    if (shown)
      m_page->OnMessage(Switch(), libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED,
                        CTndVariant(Switch()->GetCurrentPage()));
    return changed;
  }
  libvint::CPageSwitch* Switch() { return m_page->GetCurrentPagerObjects()->pageSwitch; }
  // The page switch's move and its notification of the page it shows, as
  // the window would deliver it.
  void Settle() {
    m_stage->Lock();
    Switch()->AdvanceTime(16);
    m_stage->Unlock();
    m_page->OnMessage(Switch(), libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(Switch()->GetCurrentPage()));
  }
  // The page at the index becomes the current one, also a page without a
  // view (the tickets and history views come with their own subsystems).
  void GoTo(int32_t index) {
    m_stage->Lock();
    m_page->SelectPage(index);
    Switch()->AdvanceTime(16);
    m_stage->Unlock();
    m_page->OnMessage(Switch(), libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED, CTndVariant(index));
    ASSERT_EQ(index, m_page->GetCurrentPageIndex());
  }
  // The play sub-page shown at the position of the page switch.
  libvint::CDisplayObject* PageRoot(int32_t index) {
    return dynamic_cast<libvint::CDisplayObject*>(Switch()->GetChildAt(index).get());
  }
  libvint::CDisplayObject* Under(int32_t index, const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(
        m_stage->FindObjectByNameUnder((std::string("cashPlayPage") + name).c_str(), PageRoot(index)));
  }
  std::string Text(int32_t index, const char* name) {
    auto* field = dynamic_cast<libvint::CTextField*>(Under(index, name));
    return field != nullptr ? field->GetText().c_str() : "<none>";
  }
  libvint::CListView* List(int32_t index) { return dynamic_cast<libvint::CListView*>(Under(index, "GamesListView")); }
  CLobbyGamesSelectorCashGamesListDataProvider* Provider(int32_t index) {
    return dynamic_cast<CLobbyGamesSelectorCashGamesListDataProvider*>(List(index)->GetDataProvider().get());
  }
  std::vector<int32_t> RowIds(CLobbyGamesSelectorCashGamesListDataProvider* provider) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < provider->GetCount(); ++i) ids.push_back(provider->GetItemId(i));
    return ids;
  }
  CLobbyGameSelectorCashGamesPlaySubPage* PlayPage() {
    return dynamic_cast<CLobbyGameSelectorCashGamesPlaySubPage*>(m_page->GetSubPage(m_page->GetCurrentPageIndex()));
  }
  void Select(int32_t index, int32_t position) {
    m_stage->Lock();
    List(index)->SetSelection(position);
    m_stage->UpdateLayout();
    m_stage->Unlock();
    ASSERT_EQ(0, PlayPage()->OnMessage(List(index), libvint::CListView::kMessageItemSelected, CTndVariant()));
  }
  void Draw() {
    m_stage->Lock();
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  std::string Digits(int32_t index) {
    std::string shown;
    for (int i = 0; i < 4; ++i) {
      auto* digit = dynamic_cast<tndpokerlib::CDigitalDigitCell*>(
          Under(index, ("GameStartCountdownDigit" + std::to_string(i)).c_str()));
      shown += digit == nullptr ? '?' : (digit->GetChar() == '\0' ? '_' : digit->GetChar());
    }
    return shown;
  }

  CTndVariant m_definitions;
  std::unique_ptr<CLobbyGamesSelectorCashGamesPage> m_page;
};

TEST_F(CashSelectorPageTest, RowsOfTheDoublesReplyThroughTheFilterRules) {
  MakePage();
  ASSERT_TRUE(ShowPage(true));
  CLobbyGamesSelectorCashGamesListDataProvider* provider = Provider(0);
  ASSERT_NE(nullptr, provider);
  EXPECT_EQ((std::vector<int32_t>{105, 100, 101, 102, 108}), RowIds(provider))
      << "the Hold'em NL page by small blind; closed, excluded and the other day's special left out";
  struct SCase {
    const char* what;
    const char* filter;
    bool changed;
    std::vector<int32_t> ids;
  };
  const SCase cases[] = {
      {"flags: a shared bit", R"({"game": "HoldEm", "type": "NL", "flags": 8})", true, {102, 108}},
      {"the same filter again", R"({"game": "HoldEm", "type": "NL", "flags": 8})", false, {102, 108}},
      {"noFlags: without the bit; no flags is 0",
       R"({"game": "HoldEm", "type": "NL", "noFlags": 8})",
       true,
       {105, 100, 101}},
      {"another variant", R"({"game": "HoldEm", "type": "NL", "variant": "lumora"})", true, {201}},
      {"no variant: back to trad, the game kept", R"({"type": "NL"})", true, {105, 100, 101, 102, 108}},
      {"no game, no type: both kept", R"({"flags": "8"})", true, {102, 108}},
      {"Omaha PL", R"({"game": "Omaha", "type": "PL"})", true, {103}},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(c.changed, provider->SetGameTypeFilter(ParseJson(c.filter), true)) << c.what;
    EXPECT_EQ(c.ids, RowIds(provider)) << c.what;
  }
  EXPECT_EQ("trad", std::string(provider->GetVariantFilter().c_str()));

  // Today's event no longer lists 105: the special game goes, though open.
  m_item.games.clear();
  ASSERT_TRUE(provider->SetGameTypeFilter(ParseJson(R"({"game": "HoldEm", "type": "NL", "noFlags": 8})"), true));
  EXPECT_EQ((std::vector<int32_t>{100, 101}), RowIds(provider));
  m_item.games = {105};
  provider->NotifyDataSetChanged();

  // Markers at their configured images, players from a pools push.
  ASSERT_NO_FATAL_FAILURE(
      Feed(R"({"tags": ["cgupdate", "pools"], "payLoad": [[100, 3, 2, 0, 0], [105, 1, 0, 0, 0]]})"));
  provider->NotifyDataSetChanged();
  EXPECT_EQ(R"({"gameName":"Hold'em NL special","id":105,"players":"1","showAuxImage1":true})",
            ToJson(provider->GetItem(0)));
  EXPECT_EQ(R"({"gameName":"Hold'em NL 0.25/0.50","id":100,"players":"5","showAuxImage2":true})",
            ToJson(provider->GetItem(1)))
      << "bingo at image 2; 3 playing plus 2 in the second count";
  EXPECT_EQ(R"({"gameName":"Hold'em NL 0.50/1","id":101,"players":"0","showAuxImage0":true})",
            ToJson(provider->GetItem(2)))
      << "the one usable ticket for 20.00";
}

TEST_F(CashSelectorPageTest, TheSpecialMarkerGoesToItsConfiguredImage) {
  struct SCase {
    const char* what;
    const char* promo;
    const char* row;
  };
  const SCase cases[] = {
      {"position 3", R"({"auxImagePosition": 3})",
       R"({"gameName":"Hold'em NL special","id":105,"players":"0","showAuxImage3":true})"},
      {"no position", R"({"texturesPromoGameHighlight": {"3": "x"}})",
       R"({"gameName":"Hold'em NL special","id":105,"players":"0"})"},
  };
  for (const SCase& c : cases) {
    CTndVariant config;
    config.DeepCopyFrom(Member(m_definitions, "cashGamesDataProviderConfig"));
    config.SetKey("dailySpecialsPromo", ParseJson(c.promo));
    CTndVariant definitions;
    definitions.DeepCopyFrom(m_definitions);
    definitions.SetKey("cashGamesDataProviderConfig", config);
    auto provider = std::make_shared<CLobbyGamesSelectorCashGamesListDataProvider>(Services());
    ASSERT_TRUE(provider->Init(definitions, "cashGames")) << c.what;
    provider->SetGameTypeFilter(ParseJson(R"({"game": "HoldEm", "type": "NL", "noFlags": 8})"), true);
    EXPECT_EQ(c.row, ToJson(provider->GetItem(0))) << c.what;
  }
}

TEST_F(CashSelectorPageTest, DetailsOfTheSelectedGame) {
  MakePage();
  ASSERT_TRUE(ShowPage(true));
  struct SCase {
    const char* what;
    const char* filter;
    int32_t orientation;
    int32_t position;
    std::string title;
    std::string stakes;
    std::string buyIn;
    std::string limit;
  };
  const SCase cases[] = {
      {"a buy-in range", R"({"game": "HoldEm", "type": "NL"})", 2, 2, "Texas Hold'em", Money(50) + "/" + Money(100),
       Money(2000) + " - " + Money(10000), "lobby.gameType.typeNL"},
      {"one buy-in", R"({"game": "HoldEm", "type": "NL"})", 2, 4, "Texas Hold'em", Money(1000) + "/" + Money(2000),
       Money(100000), "lobby.gameType.typeNL"},
      {"portrait: the short limit", R"({"game": "HoldEm", "type": "NL"})", 1, 1, "Texas Hold'em",
       Money(25) + "/" + Money(50), Money(1000) + " - " + Money(5000), "lobby.gameType.typeNLShort"},
      {"pot limit", R"({"game": "Omaha", "type": "PL"})", 2, 0, "Omaha", Money(50) + "/" + Money(100),
       Money(2000) + " - " + Money(10000), "lobby.gameType.typePL"},
      {"pot limit, portrait", R"({"game": "Omaha", "type": "PL"})", 1, 0, "Omaha", Money(50) + "/" + Money(100),
       Money(2000) + " - " + Money(10000), "lobby.gameType.typePLShort"},
      {"another limit: no id", R"({"game": "Omaha", "type": "FL"})", 2, 0, "Omaha", Money(100) + "/" + Money(200),
       Money(2000) + " - " + Money(10000), ""},
  };
  for (const SCase& c : cases) {
    m_orientation = c.orientation;
    Provider(0)->SetGameTypeFilter(ParseJson(c.filter), true);
    ASSERT_NO_FATAL_FAILURE(Select(0, c.position));
    EXPECT_EQ(c.title, Text(0, "TextGameTypeTitle")) << c.what;
    EXPECT_EQ(c.stakes, Text(0, "TextStakesValue")) << c.what;
    EXPECT_EQ(c.buyIn, Text(0, "TextBuyInValue")) << c.what;
    EXPECT_EQ(c.limit,
              std::string(dynamic_cast<libvint::CTextField*>(Under(0, "GameTypeText"))->GetLangIdText().c_str()))
        << c.what;
    EXPECT_TRUE(Under(0, "ButtonPlay")->IsVisible()) << c.what;
    EXPECT_TRUE(Under(0, "GameInfoLayout")->IsVisible()) << c.what;
  }
  // A game the table no longer holds hides the details and the button.
  ASSERT_TRUE(m_double.SetReplyPayload("getcashgames", R"({"cashgames": []})"));
  ASSERT_NO_FATAL_FAILURE(AskCashGames());
  ASSERT_NO_FATAL_FAILURE(Select(0, 0));
  EXPECT_FALSE(Under(0, "ButtonPlay")->IsVisible());
  EXPECT_FALSE(Under(0, "GameInfoLayout")->IsVisible());
}

TEST_F(CashSelectorPageTest, CountdownOfTheSpecialGameDrawnOnlyWhileItRuns) {
  MakePage();
  ASSERT_TRUE(ShowPage(true));
  Draw();
  // The ordinary game first: details, no countdown, play enabled.
  ASSERT_NO_FATAL_FAILURE(Select(0, 1));
  EXPECT_FALSE(Under(0, "GameStartCountdownLayout")->IsVisible());
  EXPECT_TRUE(Under(0, "ButtonPlay")->IsEnabled());
  Draw();
  const platform::gpu::SRgbaImage ordinary = Frame();
  libvint::SRect digits;
  Under(0, "GameStartCountdownLayout")->GetBounds(nullptr, digits);
  EXPECT_EQ(0, CountIn(ordinary, digits, kDigitOn)) << "no digits without a countdown";
  libvint::SRect band;
  Under(0, "ThemedObj0")->GetBounds(nullptr, band);
  EXPECT_GT(CountIn(ordinary, band, cashtest::kHoldEmTheme), (band.right - band.left) * 5) << "the theme colour";
  libvint::SRect rows;
  List(0)->GetBounds(nullptr, rows);
  EXPECT_GT(CountIn(ordinary, {rows.left, rows.top + 44, rows.right, rows.top + 88}, cashtest::kHoldEmTheme),
            420 * 44 / 2)
      << "the selected second row's highlight";

  // The special game two hours before its start: 02:00 on the digits.
  m_item.leader = "ana";
  ASSERT_NO_FATAL_FAILURE(Select(0, 0));
  EXPECT_EQ("0200", Digits(0));
  EXPECT_TRUE(Under(0, "GameStartCountdownLayout")->IsVisible());
  EXPECT_FALSE(Under(0, "ContainerStakeBuyInInfo")->IsVisible());
  EXPECT_FALSE(Under(0, "ButtonPlay")->IsEnabled()) << "play waits for the start";
  EXPECT_TRUE(Under(0, "ButtonDailySpecialsPromoInfo")->IsVisible());
  EXPECT_EQ("ana", Text(0, "TextDailySpecialsPromoLeaderAlias"));
  EXPECT_EQ(1000, Under(0, "GameStartCountdownLayout")->GetTimerInterval());
  EXPECT_FALSE(Under(0, "GameStartCountdownLayout")->HasEventListener("timer"))
      << "its ticks come to the page as 275, which a \"timer\" listener would take away";
  Draw();
  const platform::gpu::SRgbaImage counting = Frame();
  ASSERT_TRUE(platform::gpu::WritePngFile(cashtest::PicturePath("cash_selector_countdown.png"), counting));
  std::cout << "cash page with a countdown: " << cashtest::PicturePath("cash_selector_countdown.png") << "\n";
  EXPECT_GT(CountIn(counting, digits, kDigitOn), 200) << "the lit sticks of 0200";

  // Ticks of the countdown layout's timer on the driven clock; a leader
  // change; then the start.
  m_now += 7200 - 61;
  EXPECT_EQ(0, PlayPage()->OnMessage(Under(0, "GameStartCountdownLayout"), 275, CTndVariant()));
  EXPECT_EQ("0002", Digits(0));
  m_item.leader = "bo";
  PlayPage()->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED, CTndVariant());
  EXPECT_EQ("bo", Text(0, "TextDailySpecialsPromoLeaderAlias")) << "the page covers today's special's game type";
  m_now += 61;
  EXPECT_EQ(0, PlayPage()->OnMessage(Under(0, "GameStartCountdownLayout"), 275, CTndVariant()));
  EXPECT_FALSE(Under(0, "GameStartCountdownLayout")->IsVisible());
  EXPECT_TRUE(Under(0, "ContainerStakeBuyInInfo")->IsVisible());
  EXPECT_TRUE(Under(0, "ButtonPlay")->IsEnabled()) << "the event has started";
  EXPECT_EQ(0, Under(0, "GameStartCountdownLayout")->GetTimerInterval());
  Draw();
  const platform::gpu::SRgbaImage started = Frame();
  ASSERT_TRUE(platform::gpu::WritePngFile(cashtest::PicturePath("cash_selector_started.png"), started));
  EXPECT_EQ(0, CountIn(started, digits, kDigitOn)) << "the digits are gone";

  // Hiding stops the timer.
  m_now -= 600;
  ASSERT_NO_FATAL_FAILURE(Select(0, 0));
  ASSERT_EQ(1000, Under(0, "GameStartCountdownLayout")->GetTimerInterval());
  ASSERT_TRUE(ShowPage(false));
  EXPECT_EQ(0, Under(0, "GameStartCountdownLayout")->GetTimerInterval());
}

TEST_F(CashSelectorPageTest, DailySpecialsChangeRebuildsTheRowsAndThePagesTheme) {
  MakePage();
  ASSERT_TRUE(ShowPage(true));
  Draw();
  const auto bandHeight = [&] {
    libvint::SRect band;
    Under(0, "ThemedObj0")->GetBounds(nullptr, band);
    return band.bottom - band.top;
  };
  EXPECT_EQ(10, bandHeight()) << "today's special covers Hold'em NL: the activation layout";
  EXPECT_TRUE(PlayPage()->IsSpecialActive());
  // Today's special moves away from the page's game type and game 105.
  m_item.matchesPage = false;
  m_item.games.clear();
  PlayPage()->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED, CTndVariant(4));
  Draw();
  EXPECT_FALSE(PlayPage()->IsSpecialActive());
  EXPECT_EQ(6, bandHeight()) << "the deactivation layout";
  EXPECT_EQ((std::vector<int32_t>{100, 101, 102, 108}), RowIds(Provider(0))) << "105 left with today's event";
  // While not active, a leader change touches nothing.
  m_item.leader = "ana";
  PlayPage()->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED, CTndVariant());
  EXPECT_EQ("", Text(0, "TextDailySpecialsPromoLeaderAlias"));
}

TEST_F(CashSelectorPageTest, InfoBubbleAsksForTheEventsTimes) {
  MakePage();
  ASSERT_TRUE(ShowPage(true));
  const auto ask = [&](int32_t kind) {
    tndpokerlib::STndInfoBubbleUserTextRequest request;
    request.id = kind;
    libvint::CEvent event(tndpokerlib::CTndInfoBubbleCtrl::kEventRequestUserDefinedText, false, &request);
    PlayPage()->OnInfoBubbleTextRequest(&event);
    return std::string(request.text.c_str());
  };
  // The fixture's zone is CET, 60 minutes east.
  const auto clock = [](int64_t seconds) {
    char text[8];
    const std::time_t instant = static_cast<std::time_t>(seconds + 3600);
    std::tm parts{};
    gmtime_r(&instant, &parts);
    std::strftime(text, sizeof(text), "%H:%M", &parts);
    return std::string(text);
  };
  const std::string expected = "Today's special runs " + clock(static_cast<int64_t>(m_item.event->start)) +
                               "\xC2\xA0"
                               "CET to " +
                               clock(static_cast<int64_t>(m_item.event->end)) +
                               "\xC2\xA0"
                               "CET.";
  EXPECT_EQ(expected, ask(1));
  EXPECT_EQ("", ask(2)) << "only the user-defined text request";
  m_hub.monetary = false;
  EXPECT_EQ("Today's free special runs " + clock(static_cast<int64_t>(m_item.event->start)) + "-" +
                clock(static_cast<int64_t>(m_item.event->end)) +
                "\xC2\xA0"
                "CET.",
            ask(1))
      << "the non-monetary market's text";
}

TEST_F(CashSelectorPageTest, SelectCashGameSwitchesToItsPageAndHandsTheGameOverOnce) {
  MakePage();
  ASSERT_TRUE(ShowPage(true));
  ASSERT_EQ(4u, m_page->GetPageRecords().size());
  const auto request = [](const char* id) { return ParseJson(std::string(R"({"selectGameId": )") + id + "}"); };
  // Shown, on the Hold'em page: the Omaha game moves to the Omaha page.
  ASSERT_EQ(0, m_page->GetCurrentPageIndex());
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SELECT_CASH_GAME, request("103"));
  Settle();
  EXPECT_EQ(1, m_page->GetCurrentPageIndex());
  EXPECT_EQ(103, Provider(1)->GetItemId(List(1)->GetSelectedPosition())) << "the game selected through externalParams";
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, m_page->GetPageRecords()[1].externalParams.GetType()) << "handed over once";

  // The shown page's own game, as a decimal text: the sub-page selects it.
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SELECT_CASH_GAME, request("\"103\""));
  EXPECT_EQ(1, m_page->GetCurrentPageIndex());
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, m_page->GetPageRecords()[1].externalParams.GetType());

  struct SCase {
    const char* what;
    bool shown;
    int32_t from;
    const char* id;
    int32_t current;
    const char* params;
  };
  const SCase cases[] = {
      {"hidden: the matching page waits with the game", false, 0, "101", 0, R"({"gameId":101})"},
      {"hidden, elsewhere: the matching page becomes current", false, 1, "100", 0, R"({"gameId":100})"},
      {"from the history page, no match: the first play page", true, 3, "201", 0, ""},
      {"on a play page, no match: it stays", true, 1, "201", 1, ""},
      {"an unknown game from the tickets page", true, 2, "999", 0, ""},
  };
  for (const SCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(GoTo(c.from));
    if (!c.shown) ShowPage(false);
    m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SELECT_CASH_GAME, request(c.id));
    if (c.shown) Settle();
    EXPECT_EQ(c.current, m_page->GetCurrentPageIndex()) << c.what;
    const CTndVariant& params = m_page->GetPageRecords()[static_cast<size_t>(c.current)].externalParams;
    EXPECT_EQ(c.params, params.GetType() == CTndVariant::TYPE_EMPTY ? std::string() : ToJson(params)) << c.what;
    if (!c.shown) ShowPage(true);
  }
}

TEST_F(CashSelectorPageTest, TicketsPageTitleCountsUsableTickets) {
  MakePage();
  ASSERT_TRUE(ShowPage(true));
  EXPECT_EQ(1, m_page->GetTicketsCount()) << "neither the used nor the expired ticket";
  TTndString<char> title;
  EXPECT_TRUE(m_page->GetDynamicPageTitle(m_page->GetPageRecords()[2], title));
  EXPECT_EQ("My tickets (1)", std::string(title.c_str()));
  EXPECT_FALSE(m_page->GetDynamicPageTitle(m_page->GetPageRecords()[0], title)) << "only the tickets page";
  ASSERT_NO_FATAL_FAILURE(Feed(R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [
    [9001, "Cash 20", 2000, 2000, 4102444800, 0, 10, 10, {"game": "HoldEm"}, "used", 1767000000, 0]]}})"));
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED, CTndVariant());
  EXPECT_EQ(0, m_page->GetTicketsCount());
  EXPECT_FALSE(m_page->GetDynamicPageTitle(m_page->GetPageRecords()[2], title));
  EXPECT_EQ("My tickets", std::string(title.c_str())) << "no count appended";
}

}  // namespace
