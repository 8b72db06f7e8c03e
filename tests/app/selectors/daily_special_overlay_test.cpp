#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "app/selectors/lobby_game_selector_daily_special_overlay.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "tests/app/selectors/cash_selector_doubles.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"

namespace {

using tndpokerlib::testing::ServerMessage;

// The event starts at 18:00 UTC on a day of 2026 and ends at 22:30.
constexpr int64_t kStart = 1767376800;
constexpr int64_t kEnd = kStart + 4 * 3600 + 1800;

// 501 is a special game of the event, 502 a game the event lists without the
// special flag, 503 an ordinary game.
const char* kGames = R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
  [501, "Hold'em NL special", "trad", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 2],
  [502, "Hold'em NL 1/2", "trad", "HoldEm", "NL", 100, 200, 4000, 20000, 6, "", 0],
  [503, "Hold'em NL 2/4", "trad", "HoldEm", "NL", 200, 400, 8000, 40000, 6, "", 0]
]}})";

// The overlay on the objects of a cash play page's layout, on the store's
// cash games and an item double, the server's clock driven through the
// platform's wall clock (the offset learnt at login stays 0).
class DailySpecialOverlayTest : public tndpokerlib::testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    ASSERT_TRUE(m_texts.LoadFile(
        (platform::folders::ExecutableDirectory() + "/assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(kGames));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "games"));
    m_root = Add(R"({"type": "framelayout", "name": "cp", "children": [
      {"type": "framelayout", "name": "cpGameStartCountdownLayout", "children": [
        {"type": "digitaldigit", "name": "cpGameStartCountdownDigit0", "layout_width": 10},
        {"type": "digitaldigit", "name": "cpGameStartCountdownDigit1", "layout_width": 10},
        {"type": "digitaldigit", "name": "cpGameStartCountdownDigit2", "layout_width": 10},
        {"type": "digitaldigit", "name": "cpGameStartCountdownDigit3", "layout_width": 10},
        {"type": "framelayout", "name": "cpGameStartCountdownDigit4"}]},
      {"type": "framelayout", "name": "cpContainerStakeBuyInInfo"},
      {"type": "framelayout", "name": "cpContainerGameInfo2"},
      {"type": "framelayout", "name": "cpContainerDailySpecialsPromoLeaderData", "children": [
        {"type": "text", "name": "cpTextDailySpecialsPromoLeaderTitle"},
        {"type": "text", "name": "cpTextDailySpecialsPromoLeaderAlias"}]}]})");
    ASSERT_NE(nullptr, m_root);
    CLobbyGameSelectorDailySpecialOverlay::BindCountdown(m_stage, m_root.get(), "cp", m_objects);
    m_objects.hiddenDuringCountdown = Named("cpContainerStakeBuyInInfo");
    m_objects.shownWithoutLeader = Named("cpContainerGameInfo2");
    m_objects.leaderContainer = Named("cpContainerDailySpecialsPromoLeaderData");
    m_objects.leaderTitle = dynamic_cast<libvint::CTextField*>(Named("cpTextDailySpecialsPromoLeaderTitle"));
    m_objects.leaderAlias = dynamic_cast<libvint::CTextField*>(Named("cpTextDailySpecialsPromoLeaderAlias"));
    m_item.SetEvent(3, kStart, kEnd);
    m_item.games = {501, 502};
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.localizer = &m_texts;
    services.dailySpecialsItem = &m_item;
    services.promotionsHub = &m_hub;
    services.serverNowSeconds = [] { return tndpokerlib::TndGetServerTime(); };
    services.userTimeZoneMinutes = [this] { return m_zoneMinutes; };
    services.userTimeZoneAbbreviation = [this] { return m_zone; };
    m_overlay = std::make_unique<CLobbyGameSelectorDailySpecialOverlay>(services);
  }
  void TearDown() override {
    platform::clock::UseSystemWallSource();
    CLobbyWindowTest::TearDown();
  }

  tndpokerlib::__SCashGameDBTableRecord__ Game(uint32_t id) {
    tndpokerlib::__SCashGameDBTableRecord__ record;
    EXPECT_TRUE(
        tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(m_store.get(), tndpokerlib::kCashGamesTableGuid)
            ->GetCashGame(id, record));
    return record;
  }
  // What the digit cells show; "_" for a blank cell.
  std::string Digits() {
    std::string shown;
    for (const tndpokerlib::CDigitalDigitCell* digit : m_objects.digits)
      shown += digit->GetChar() == '\0' ? '_' : digit->GetChar();
    return shown;
  }
  bool Visible(const char* name) { return Named(name)->IsVisible(); }

  std::atomic<int64_t> m_now{kStart - 7200};
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  libvint::CLangLocalizer m_texts;
  cashtest::CDailySpecialsItemDouble m_item;
  cashtest::CPromotionsHubDouble m_hub;
  int32_t m_zoneMinutes = 60;
  TTndString<char> m_zone = "CET";
  std::shared_ptr<libvint::CDisplayObject> m_root;
  CLobbyGameSelectorDailySpecialOverlay::SObjects m_objects;
  std::unique_ptr<CLobbyGameSelectorDailySpecialOverlay> m_overlay;
};

TEST_F(DailySpecialOverlayTest, DigitsShowHoursAndMinutesRoundedUpUntilTheStart) {
  ASSERT_EQ(4u, m_objects.digits.size()) << "the fifth name is no digit cell";
  EXPECT_EQ("____", Digits()) << "blank once bound";
  struct SCase {
    int64_t secondsLeft;
    const char* digits;
  };
  const SCase cases[] = {
      {3599, "0100"}, {3600, "0100"}, {3601, "0101"},  {61, "0002"},     {60, "0001"},
      {1, "0001"},    {7199, "0200"}, {86399, "2400"}, {360000, "9959"},
  };
  for (const SCase& c : cases) {
    m_now = kStart - c.secondsLeft;
    const tndpokerlib::__SCashGameDBTableRecord__ game = Game(501);
    const auto state = m_overlay->Update(&game, m_objects);
    EXPECT_TRUE(state.countdown) << c.secondsLeft;
    EXPECT_EQ(c.digits, Digits()) << c.secondsLeft << " s before the start";
    EXPECT_EQ(501u, m_overlay->GetSpecialGameId());
  }
}

TEST_F(DailySpecialOverlayTest, CountdownBlocksPlayUntilItsEndThenTheDetailsReturn) {
  m_now = kStart - 61;
  const tndpokerlib::__SCashGameDBTableRecord__ game = Game(501);
  const auto state = m_overlay->Update(&game, m_objects);
  EXPECT_TRUE(state.specialGame);
  EXPECT_TRUE(state.countdown);
  EXPECT_FALSE(m_overlay->IsPlayAllowed());
  EXPECT_TRUE(Visible("cpGameStartCountdownLayout"));
  EXPECT_FALSE(Visible("cpContainerStakeBuyInInfo"));
  EXPECT_EQ(1000, m_objects.countdownLayout->GetTimerInterval());

  // The ticks on the driven clock: the last minute, then the start.
  m_now = kStart - 1;
  EXPECT_FALSE(m_overlay->UpdateCountdown(m_objects));
  EXPECT_EQ("0001", Digits());
  m_now = kStart;
  ASSERT_TRUE(m_overlay->UpdateCountdown(m_objects)) << "the countdown ends at the start";
  EXPECT_EQ("0000", Digits());
  const auto after = m_overlay->Update(nullptr, m_objects);
  EXPECT_TRUE(after.specialGame) << "the special game's record, read again";
  EXPECT_FALSE(after.countdown);
  EXPECT_TRUE(m_overlay->IsPlayAllowed());
  EXPECT_FALSE(Visible("cpGameStartCountdownLayout"));
  EXPECT_TRUE(Visible("cpContainerStakeBuyInInfo"));
  EXPECT_EQ(0, m_objects.countdownLayout->GetTimerInterval());
}

TEST_F(DailySpecialOverlayTest, OnlyFlaggedGamesOfTheEventCountDown) {
  struct SCase {
    const char* what;
    uint32_t id;
    bool withItem;
    bool special;
  };
  const SCase cases[] = {
      {"flagged and listed", 501, true, true},
      {"listed without the flag", 502, true, false},
      {"an ordinary game", 503, true, false},
  };
  for (const SCase& c : cases) {
    const tndpokerlib::__SCashGameDBTableRecord__ game = Game(c.id);
    const auto state = m_overlay->Update(&game, m_objects);
    EXPECT_EQ(c.special, state.specialGame) << c.what;
    EXPECT_EQ(c.special, state.countdown) << c.what;
    EXPECT_EQ(c.special, Visible("cpGameStartCountdownLayout")) << c.what;
    EXPECT_EQ(c.special, !m_overlay->IsPlayAllowed()) << c.what;
  }
  // Without the event (none today) the flagged game is an ordinary one.
  m_item.event.reset();
  const tndpokerlib::__SCashGameDBTableRecord__ game = Game(501);
  EXPECT_FALSE(m_overlay->Update(&game, m_objects).countdown);
  EXPECT_TRUE(m_overlay->IsPlayAllowed());
  // Once started, the special game is open for play.
  m_item.SetEvent(3, kStart, kEnd);
  m_now = kStart + 5;
  const auto started = m_overlay->Update(&game, m_objects);
  EXPECT_TRUE(started.specialGame);
  EXPECT_FALSE(started.countdown);
}

TEST_F(DailySpecialOverlayTest, LeaderShowsDuringTheCountdownAndFollowsAChange) {
  const tndpokerlib::__SCashGameDBTableRecord__ game = Game(501);
  auto state = m_overlay->Update(&game, m_objects);
  EXPECT_FALSE(state.leaderShown) << "no leaderboard yet";
  EXPECT_TRUE(Visible("cpContainerGameInfo2"));
  EXPECT_FALSE(Visible("cpContainerDailySpecialsPromoLeaderData"));

  // The event's leaderboard is known before anyone leads it: a title over
  // an empty alias is no leader.
  m_item.leaderboardEntry = true;
  state = m_overlay->Update(nullptr, m_objects);
  EXPECT_FALSE(state.leaderShown) << "a leaderboard without a leader";
  EXPECT_TRUE(Visible("cpContainerGameInfo2"));
  EXPECT_FALSE(Visible("cpContainerDailySpecialsPromoLeaderData"));

  m_item.leader = "ana";
  state = m_overlay->Update(nullptr, m_objects);
  EXPECT_TRUE(state.leaderShown);
  EXPECT_EQ("dailySpecials.labels.leaderTitleEvent3", std::string(m_objects.leaderTitle->GetLangIdText().c_str()));
  EXPECT_EQ("ana", std::string(m_objects.leaderAlias->GetText().c_str()));
  EXPECT_FALSE(Visible("cpContainerGameInfo2"));
  EXPECT_TRUE(Visible("cpContainerDailySpecialsPromoLeaderData"));

  m_item.leader = "bo";
  m_overlay->Update(nullptr, m_objects);
  EXPECT_EQ("bo", std::string(m_objects.leaderAlias->GetText().c_str())) << "the new leader";
}

TEST_F(DailySpecialOverlayTest, InfoTextHasTheTimesInTheUsersZoneWithANoBreakSpace) {
  const TTndString<char> info = "lobby.cashSelector.dailySpecialInfo";
  const TTndString<char> free = "lobby.cashSelector.dailySpecialInfoNonMonetary";
  struct SCase {
    const char* what;
    int32_t zoneMinutes;
    const char* zone;
    bool monetary;
    const char* text;
  };
  const SCase cases[] = {
      {"one hour east", 60, "CET", true,
       "Today's special runs 19:00\xC2\xA0"
       "CET to 23:30\xC2\xA0"
       "CET."},
      {"five hours west", -300, "EST", true,
       "Today's special runs 13:00\xC2\xA0"
       "EST to 17:30\xC2\xA0"
       "EST."},
      {"non-monetary market, the range", 120, "CEST", false,
       "Today's free special runs 20:00-00:30\xC2\xA0"
       "CEST."},
  };
  for (const SCase& c : cases) {
    m_zoneMinutes = c.zoneMinutes;
    m_zone = c.zone;
    m_hub.monetary = c.monetary;
    EXPECT_EQ(c.text, std::string(m_overlay->EventTimesText(info, &free).c_str())) << c.what;
  }
  m_hub.monetary = false;
  m_zoneMinutes = 0;
  EXPECT_EQ(
      "Today's special runs 18:00\xC2\xA0"
      "CEST to 22:30\xC2\xA0"
      "CEST.",
      std::string(m_overlay->EventTimesText(info, nullptr).c_str()))
      << "without a non-monetary text the ordinary one";
  m_item.event.reset();
  EXPECT_EQ("", std::string(m_overlay->EventTimesText(info, &free).c_str())) << "no event, no text";
}

}  // namespace
