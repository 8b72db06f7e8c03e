#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "libvint/core/event.h"
#include "libvint/widgets/ivintaro_page_control.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/lobby/info_bubble_ctrl.h"
#include "tests/app/selectors/lumora20_fixture.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/poker_message_ids.h"

namespace lumora20test {
namespace {

using Page = CLobbyGameSelectorLumora20PlaySubPage;
using tndpokerlib::testing::ToJson;

std::vector<uint32_t> StakeIds(const Page& page) {
  std::vector<uint32_t> ids;
  for (const auto& stake : page.GetStakes()) ids.push_back(stake.id);
  return ids;
}

class Lumora20PlaySubPageTest : public CLumora20Test {
 protected:
  // The play messages the stage posted so far, as JSON texts, once a marker
  // posted behind them has arrived.
  std::vector<std::string> Plays() {
    const CTndVariant marker(static_cast<int32_t>(++m_marker));
    m_stage->PostMessage(kMarker, marker);
    std::vector<std::string> plays;
    // Every message from the first up to this call's marker.
    size_t from = 0;
    const auto messages = m_recorder->TakeUntil(
        [this](const auto& message) { return message.id == kMarker && message.data.ToInt32() == m_marker; }, from);
    for (const auto& message : messages) {
      if (message.id != GM_TNDPOKER_PLAY_CASH_GAME_TICKET) continue;
      plays.push_back(message.data.GetType() == CTndVariant::TYPE_MAP ? ToJson(message.data)
                                                                      : message.data.ToString().c_str());
    }
    return plays;
  }
  static constexpr uint32_t kMarker = 120099;
};

TEST_F(Lumora20PlaySubPageTest, SteppingThroughTheStakes) {
  Feed(kCashGames);
  Make();
  ASSERT_TRUE(Show(true));
  ASSERT_EQ((std::vector<uint32_t>{211, 212, 213}), StakeIds(*m_page)) << "the filter's open games by small blind";
  ASSERT_NE(nullptr, Part("PageIndicator"));
  struct SCase {
    const char* what;
    int32_t from;
    const char* sender;
    uint32_t id;
    CTndVariant data;
    int32_t index;
    bool previous;
    bool next;
  };
  const SCase cases[] = {
      {"next", 0, "ButtonStakeNext", 514, CTndVariant(), 1, true, true},
      {"next to the last", 1, "ButtonStakeNext", 514, CTndVariant(), 2, true, false},
      {"next's wider area past the last wraps", 2, "ButtonExtendedAreaStakeNext", 514, CTndVariant(), 0, false, true},
      {"previous on the first stays", 0, "ButtonStakePrev", 514, CTndVariant(), 0, false, true},
      {"previous's wider area", 2, "ButtonExtendedAreaStakePrev", 514, CTndVariant(), 1, true, true},
      {"indicator page", 0, "PageIndicator", libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED, CTndVariant(2), 2, true,
       false},
      {"indicator beyond the last", 1, "PageIndicator", libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED, CTndVariant(7),
       0, false, true},
      {"indicator page as text", 0, "PageIndicator", libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED, CTndVariant("1"),
       1, true, true},
      {"indicator page as a truth value", 2, "PageIndicator", libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED,
       CTndVariant(true), 1, true, true},
      {"indicator page as a double", 0, "PageIndicator", libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED,
       ParseJson("2.9"), 2, true, false},
  };
  const uint32_t ids[] = {211, 212, 213};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_stage->Lock();
    m_page->SelectStake(c.from);
    m_stage->Unlock();
    EXPECT_EQ(0, Send(Part(c.sender), c.id, c.data));
    EXPECT_EQ(c.index, m_page->GetCurrentIndex());
    EXPECT_EQ(ids[c.index], m_page->GetCurrentGameId());
    EXPECT_EQ(ids[c.index], StoredStake()) << "the stake is remembered";
    EXPECT_EQ(c.previous, Enabled("ButtonStakePrev"));
    EXPECT_EQ(c.previous, Enabled("ButtonExtendedAreaStakePrev"));
    EXPECT_EQ(c.next, Enabled("ButtonStakeNext"));
    EXPECT_EQ(c.next, Enabled("ButtonExtendedAreaStakeNext"));
  }
  EXPECT_EQ(-1, Send(Part("ButtonPlay"), 513)) << "other messages of the buttons are not the page's";
}

TEST_F(Lumora20PlaySubPageTest, WithoutStakesNothingIsSelectedOrStored) {
  Feed(kNoFastCash);
  Make();
  ASSERT_TRUE(Show(true));
  EXPECT_TRUE(m_page->GetStakes().empty());
  for (const char* step : {"ButtonStakeNext", "ButtonStakePrev", "ButtonExtendedAreaStakeNext"}) {
    SCOPED_TRACE(step);
    EXPECT_EQ(0, Click(step));
    EXPECT_EQ(-1, m_page->GetCurrentIndex());
    EXPECT_EQ(0u, m_page->GetCurrentGameId());
  }
  EXPECT_EQ(0, Send(Part("PageIndicator"), libvint::VRM_LIBVINT_PAGEINDICATOR_PAGE_CHANGED, CTndVariant(1)));
  EXPECT_EQ(-1, m_page->GetCurrentIndex());
  EXPECT_EQ(-1, StoredStake()) << "id 0 is never stored";
  for (const char* part : {"ButtonStakeNext", "ButtonStakePrev", "ButtonPlay"}) EXPECT_FALSE(Enabled(part)) << part;
  EXPECT_EQ(0, Click("ButtonPlay"));
  EXPECT_TRUE(Plays().empty()) << "nothing to play";

  // A stake the player chose earlier is kept when the list is empty for a while.
  Settings()->SetValue("lobbySelectedLumora20Stake", TndRecord::UInt32Value(212));
  m_stage->Lock();
  m_page->SelectStake(Page::kNextStep);
  m_stage->Unlock();
  EXPECT_EQ(212, StoredStake());
}

TEST_F(Lumora20PlaySubPageTest, TheStoredStakeIsShownAndTheDefaultFilterListsOpenFastCashHoldem) {
  Feed(kCashGames);
  struct SCase {
    const char* what;
    int64_t stored;
    int32_t index;
  };
  const SCase cases[] = {
      {"the stored stake", 213, 2},
      {"a stake no longer offered falls back to the first", 214, 0},
      {"nothing stored", -1, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored > 0) {
      Settings()->SetValue("lobbySelectedLumora20Stake", TndRecord::UInt32Value(c.stored));
    } else {
      Settings()->RemoveValue("lobbySelectedLumora20Stake");
    }
    Make(R"({"gameTypeFilter": null})");
    ASSERT_TRUE(Show(true));
    EXPECT_EQ((std::vector<uint32_t>{211, 212, 213}), StakeIds(*m_page)) << "Hold'em NL fast cash games that are open";
    EXPECT_EQ(c.index, m_page->GetCurrentIndex());
    m_stage->Lock();
    m_page.reset();
    m_container->RemoveChildren(0, -1);
    m_stage->Unlock();
  }
  Make(R"({"gameTypeFilter": {"game": "Omaha", "type": "PL", "variant": "lumora"}})");
  ASSERT_TRUE(Show(true));
  EXPECT_EQ((std::vector<uint32_t>{215}), StakeIds(*m_page)) << "the show data's filter";
}

TEST_F(Lumora20PlaySubPageTest, TheThemedEntryOfAMinimumBuyIn) {
  const auto themes = [](std::vector<int64_t> keys) {
    std::map<int64_t, std::shared_ptr<CTndVariant>> made;
    for (int64_t key : keys) {
      auto entry = std::make_shared<CTndVariant>();
      entry->SetInt64(key);
      made[key] = entry;
    }
    return made;
  };
  struct SCase {
    std::vector<int64_t> keys;
    uint64_t buyIn;
    int64_t entry;
  };
  const SCase cases[] = {
      {{0, 500}, 400, 0},    {{0, 500}, 500, 500},   {{0, 500}, 2000, 500},
      {{100, 500}, 50, 100}, {{100, 500}, 100, 100}, {{100}, 0, 100},
  };
  for (const SCase& c : cases) {
    const auto made = themes(c.keys);
    const CTndVariant* entry = Page::FindThemedData(made, c.buyIn);
    ASSERT_NE(nullptr, entry) << c.buyIn;
    EXPECT_EQ(c.entry, entry->ToInt64()) << c.buyIn;
  }
  EXPECT_EQ(nullptr, Page::FindThemedData({}, 100));
}

TEST_F(Lumora20PlaySubPageTest, TheStakesDetailsPlayersAndTopStacks) {
  Feed(kCashGames);
  Make();
  ASSERT_TRUE(Show(true));
  m_stage->Lock();
  m_page->SelectStake(1);
  m_stage->Unlock();
  EXPECT_EQ("Hold'em NL - Cash (" + Money(50) + "-" + Money(100) + ")", Text("TextGameData"));
  EXPECT_EQ(Money(2000), Text("TextBuyInValue"));
  EXPECT_EQ("0", Text("TextPlayersCount")) << "no pools pushed yet";

  Feed(R"({"tags": ["cgupdate", "pools"], "payLoad": [[212, 3, 4, 9, 9], [211, 20, 1, 0, 0]]})");
  EXPECT_EQ(-1, Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED, ParseJson("[211]")));
  EXPECT_EQ("0", Text("TextPlayersCount")) << "another game's update";
  EXPECT_EQ(-1, Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED, ParseJson("[211, 212]")));
  EXPECT_EQ("7", Text("TextPlayersCount")) << "seated plus waiting";

  // Top stacks: two values for three texts.
  for (int i = 0; i < 3; ++i) {
    const std::string text = "TextHighScoreValue" + std::to_string(i);
    EXPECT_FALSE(Visible(text.c_str())) << "none known yet";
  }
  m_tables.Receive("gettopstacklist", R"({"tags": ["gettopstacklist", "ok"],
    "payLoad": {"topstacklist": {"212": [52000, 31050], "211": [900, 800, 700]}}})");
  EXPECT_EQ(-1, Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOP_STACK_LIST_UPDATED));
  EXPECT_EQ("1. " + Money(52000), Text("TextHighScoreValue0"));
  EXPECT_EQ("2. " + Money(31050), Text("TextHighScoreValue1"));
  EXPECT_TRUE(Visible("TextHighScoreValue0"));
  EXPECT_TRUE(Visible("TextHighScoreValue1"));
  EXPECT_FALSE(Visible("TextHighScoreValue2"));
  EXPECT_EQ(0, Click("ButtonStakePrev"));
  EXPECT_EQ("3. " + Money(700), Text("TextHighScoreValue2")) << "the other stake's three";
  EXPECT_TRUE(Visible("TextHighScoreValue2"));
  EXPECT_EQ("21", Text("TextPlayersCount"));
  EXPECT_TRUE(Visible("ContainerHighScores")) << "no countdown runs";
  EXPECT_FALSE(Visible("GameStartCountdownLayout"));
}

TEST_F(Lumora20PlaySubPageTest, TicketAndBingoMarkersFollowTheStakeAndTheirMessages) {
  Feed(kCashGames);
  // An active fast cash ticket for stakes of 10.00 to 50.00, an Omaha one
  // for every stake and a used one.
  Feed(R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [
    [8, "Lumora 20", 1000, 5000, 4102444800, 2000, 0, 5, {"game": "HoldEm", "variant": "lumora"}, "active", 1, 0],
    [9, "Omaha", 0, 100000, 4102444800, 2000, 0, 5, {"game": "Omaha", "variant": "lumora"}, "active", 1, 0],
    [10, "Used", 0, 100000, 4102444800, 2000, 0, 5, {"game": "HoldEm", "variant": "lumora"}, "used", 1, 0]
  ]}})");
  m_bingo.games = {213};
  Make();
  ASSERT_TRUE(Show(true));
  struct SCase {
    int32_t index;
    bool ticket;
    bool bingo;
  };
  const SCase cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.index);
    m_stage->Lock();
    m_page->SelectStake(c.index);
    m_stage->Unlock();
    EXPECT_EQ(c.ticket, Visible("TicketIndicator"));
    EXPECT_EQ(c.bingo, Visible("BingoPromoIndicator"));
  }
  m_bingo.games = {};
  EXPECT_EQ(-1, Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED));
  EXPECT_FALSE(Visible("BingoPromoIndicator")) << "the promotion left the game";

  m_stage->Lock();
  m_page->SelectStake(1);
  m_stage->Unlock();
  ASSERT_TRUE(Visible("TicketIndicator"));
  Feed(R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": []}})");
  EXPECT_EQ(-1, Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAME_TICKETS_UPDATED));
  EXPECT_FALSE(Visible("TicketIndicator")) << "the ticket was used up";

  // Without a filter no ticket counts.
  Feed(R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [
    [8, "Lumora 20", 1000, 5000, 4102444800, 2000, 0, 5, {"game": "HoldEm", "variant": "lumora"}, "active", 1, 0]]}})");
  ASSERT_TRUE(Show(false));
  m_page->SetPageShowData(ShowData(R"({"gameTypeFilter": null})"));
  ASSERT_TRUE(Show(true));
  m_stage->Lock();
  m_page->SelectStake(1);
  m_stage->Unlock();
  EXPECT_FALSE(Visible("TicketIndicator"));
}

TEST_F(Lumora20PlaySubPageTest, PlayPostsTheConfiguredMessageWithTheStakeWhileAnotherTableMayOpen) {
  Feed(kCashGames);
  Make();
  ASSERT_TRUE(Show(true));
  m_stage->Lock();
  m_page->SelectStake(1);
  m_stage->Unlock();
  EXPECT_TRUE(Enabled("ButtonPlay"));
  EXPECT_EQ(0, Click("ButtonPlay"));
  EXPECT_EQ((std::vector<std::string>{R"({"id":212,"kind":"lumora20"})"}), Plays())
      << "a copy of the parameter with the stake's id";

  m_tables.open = 5;
  m_stage->Lock();
  m_page->SelectStake(2);
  m_stage->Unlock();
  EXPECT_FALSE(Enabled("ButtonPlay")) << "as many tables open as allowed";
  m_tables.open = 0;

  ASSERT_TRUE(Show(false));
  m_page->SetPageShowData(ShowData(R"({"playButtonMessageParam": null})"));
  ASSERT_TRUE(Show(true));
  EXPECT_TRUE(Enabled("ButtonPlay"));
  EXPECT_EQ(0, Click("ButtonPlay"));
  const std::vector<std::string> plays = Plays();
  ASSERT_EQ(2u, plays.size());
  EXPECT_EQ("213", plays[1]) << "the bare id without a parameter";
}

TEST_F(Lumora20PlaySubPageTest, ASelectionRequestPicksAnOfferedStake) {
  Feed(kCashGames);
  Make();
  const CTndVariant request = ParseJson(R"({"selectGameId": 213})");
  EXPECT_EQ(-1, Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SELECT_LUMORA_GAME, request));
  ASSERT_TRUE(Show(true));
  EXPECT_EQ(0, m_page->GetCurrentIndex()) << "ignored while hidden";
  struct SCase {
    const char* request;
    int32_t index;
  };
  const SCase cases[] = {
      {R"({"selectGameId": 213})", 2},
      {R"({"selectGameId": 999})", 2},
      {R"({"selectGameId": "212"})", 1},
      {R"({"other": 1})", 1},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(-1, Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SELECT_LUMORA_GAME, ParseJson(c.request))) << c.request;
    EXPECT_EQ(c.index, m_page->GetCurrentIndex()) << c.request;
  }
  EXPECT_EQ(Money(2000), Text("TextBuyInValue"));
}

TEST_F(Lumora20PlaySubPageTest, TheGameTypeFilterIsTheShowsOwnValue) {
  Feed(kCashGames);
  Make();
  ASSERT_TRUE(Show(true));
  ASSERT_EQ((std::vector<uint32_t>{211, 212, 213}), StakeIds(*m_page));
  // New show data while shown: the old one is gone; the filter taken at the
  // show goes on.
  m_page->SetPageShowData(ShowData(R"({"gameTypeFilter": {"game": "Omaha", "type": "PL", "variant": "lumora"}})"));
  EXPECT_EQ(-1, Send(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED));
  EXPECT_EQ((std::vector<uint32_t>{211, 212, 213}), StakeIds(*m_page));
  ASSERT_TRUE(Show(false));
  ASSERT_TRUE(Show(true));
  EXPECT_EQ((std::vector<uint32_t>{215}), StakeIds(*m_page)) << "the next show reads the new one";
  EXPECT_FALSE(Show(true)) << "a second show changes nothing";
}

TEST_F(Lumora20PlaySubPageTest, ADailySpecialStakeCountsDownToItsEventAndBlocksPlayUntilThen) {
  Feed(kCashGames);
  m_daily.SetEvent(3, m_now + 3599, m_now + 3599 + 7200);
  m_daily.games = {212, 213};
  m_texts.AddTexts(ParseJson(R"x({"lobby": {"lumora20": {"special": "Special {0} to {1} ({2})",
                                "freeSpecial": "Free special {2}"}}})x"),
                   "");
  Make();
  ASSERT_TRUE(Show(true));
  const auto digits = [&] {
    std::string text;
    for (int i = 0; i < 4; ++i) {
      auto* cell =
          dynamic_cast<tndpokerlib::CDigitalDigitCell*>(Part(("GameStartCountdownDigit" + std::to_string(i)).c_str()));
      text += cell != nullptr && cell->GetChar() != 0 ? cell->GetChar() : ' ';
    }
    return text;
  };
  EXPECT_FALSE(Visible("GameStartCountdownLayout")) << "the first stake is no special";
  EXPECT_EQ("    ", digits());
  m_stage->Lock();
  m_page->SelectStake(1);
  m_stage->Unlock();
  EXPECT_FALSE(Visible("GameStartCountdownLayout")) << "a game in the event whose flags lack the special bit";
  EXPECT_TRUE(Enabled("ButtonPlay"));

  m_stage->Lock();
  m_page->SelectStake(2);
  m_stage->Unlock();
  EXPECT_TRUE(Visible("GameStartCountdownLayout"));
  EXPECT_FALSE(Visible("ContainerHighScores"));
  EXPECT_FALSE(Enabled("ButtonPlay")) << "not before the event starts";
  EXPECT_EQ("0100", digits()) << "3599 s";
  libvint::CDisplayObject* countdown = Part("GameStartCountdownLayout");
  struct SCase {
    int64_t before;
    const char* digits;
  };
  const SCase ticks[] = {{3600, "0100"}, {61, "0002"}, {1, "0001"}};
  for (const SCase& tick : ticks) {
    m_now = static_cast<int64_t>(m_daily.event->start) - tick.before;
    EXPECT_EQ(0, Send(countdown, 275));
    EXPECT_EQ(tick.digits, digits()) << tick.before;
    EXPECT_FALSE(Enabled("ButtonPlay"));
  }

  // The info bubble's text: the event's times in the user's zone.
  const CTndVariant target = ParseJson(R"({"textLangId": "lobby.lumora20.info",
      "dailySpecialsPromo": {"textLangId": "lobby.lumora20.special", "textNonMonetaryLangId": "lobby.lumora20.freeSpecial"}})");
  tndpokerlib::STndInfoBubbleUserTextRequest request;
  request.id = 1;
  request.params = &target;
  libvint::CEvent event(tndpokerlib::CTndInfoBubbleCtrl::kEventRequestUserDefinedText, false, &request);
  m_page->OnInfoBubbleTextRequest(&event);
  const std::string nbsp = "\xC2\xA0";
  EXPECT_EQ("Special 11:19" + nbsp + "CET to 13:19" + nbsp + "CET (11:19-13:19" + nbsp + "CET)",
            std::string(request.text.c_str()))
      << "one hour ahead of the server's UTC";
  m_hub.monetary = false;
  m_page->OnInfoBubbleTextRequest(&event);
  EXPECT_EQ("Free special 11:19-13:19" + nbsp + "CET", std::string(request.text.c_str()));
  m_daily.games = {};
  m_page->OnInfoBubbleTextRequest(&event);
  EXPECT_EQ("Twenty hands, the biggest stack wins.", std::string(request.text.c_str())) << "outside the event";
  m_daily.games = {213};

  // The start: the countdown ends on the next tick.
  m_now = static_cast<int64_t>(m_daily.event->start);
  EXPECT_EQ(0, Send(countdown, 275));
  EXPECT_FALSE(Visible("GameStartCountdownLayout"));
  EXPECT_TRUE(Visible("ContainerHighScores"));
  EXPECT_TRUE(Enabled("ButtonPlay"));
}

}  // namespace
}  // namespace lumora20test
