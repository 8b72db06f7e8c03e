#include "tndpokerlib/popups/buyin/poker_sng_buy_in_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tests/tndpokerlib/popups/buyin/tables_manager_double.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/main_window_post.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace buyintest {
namespace {

using tndpokerlib::CTndPokerSngBuyInPopup;

constexpr const char* kSngQueues = R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
  {"sngid": 301, "playing": 12, "queued": 1, "rules": {"buyIn": 500, "minimumPlayers": 6, "game": "HoldEm",
   "tournamentType": "SNG", "tournamentTags": ["sng", "regular"], "levelLength": 180, "levelTimeUnits": "seconds",
   "stack": 1500, "type": "NL", "rake": 50, "prizes": [{"first": 1, "prize": {"description": "65%"}},
   {"first": 2, "prize": {"description": "35%"}}]}},
  {"sngid": 302, "playing": 30, "queued": 3, "rules": {"buyIn": 100, "minimumPlayers": 6, "game": "HoldEm",
   "tournamentType": "SNG", "tournamentTags": ["sng", "regular"], "levelLength": 5, "levelTimeUnits": "minutes",
   "stack": 1500, "type": "NL", "prizes": []}},
  {"sngid": 303, "playing": 18, "queued": 0, "rules": {"buyIn": 200, "minimumPlayers": 6, "game": "HoldEm",
   "tournamentType": "SNG", "tournamentTags": ["sng", "regular"], "levelLength": 60, "levelTimeUnits": "seconds",
   "stack": 2000, "type": "NL", "rake": 20, "prizes": [{"first": 1, "prize": {"description": "Winner takes all"}},
   {"first": 2, "prize": {"description": "Second"}}, {"first": 3, "prize": {"description": "Third"}}]}},
  {"sngid": 304, "playing": 9, "queued": 4, "rules": {"buyIn": 200, "minimumPlayers": 9, "game": "HoldEm",
   "tournamentType": "SNG", "tournamentTags": ["sng", "regular"], "levelLength": 150, "levelTimeUnits": "seconds",
   "stack": 1500, "type": "NL"}}]}})";

// Two tickets fit the 2.00 queues; one fits nothing.
constexpr const char* kTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
  [7001, "Sit-and-go 2.00", 4102444800, 200, {"trnids": [], "tags": ["regular", "sng"]}, "active", 1767000000],
  [7003, "Sit-and-go 2.00", 4102444900, 200, {"trnids": [], "tags": ["regular", "sng"]}, "active", 1767000000],
  [7002, "Freeroll pass", 4102444800, 500, {"trnids": [], "tags": ["freeroll"]}, "active", 1767000000]]}})";

class CSngBuyInTest : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/sngBuyInPopup.rdf.bin");
    if (HasFatalFailure()) return;
    Session("MT");
    Feed(kSngQueues);
    Feed(kTickets);
    Feed(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 12345, "currency": "EUR"}}})");
    m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  }
  void TearDown() override {
    m_popup.reset();
    CBuyInPopupTest::TearDown();
  }
  void Session(const char* jurisdiction) {
    CTndVariant session;
    session.SetKey("jurisdiction", jurisdiction);
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, session);
  }
  // `withoutSelection`: a layout without the number-of-tables choice.
  void MakePopup(bool withoutSelection = false) {
    m_popup.reset();
    m_stage->RemoveChildren(0, -1);
    AddScreen();
    if (withoutSelection) Named("sngBuyInPopupGameSelectionSubLayout")->SetName("renamedSelection");
    m_popup = std::make_shared<CTndPokerSngBuyInPopup>();
    ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameShared("sngBuyInPopup"), CTndVariant()));
  }
  void OpenAgain(uint32_t id, int32_t mode) {
    m_popup->Show(false);
    m_popup->Open(id, mode);
    Lay();
  }
  int32_t Click(const std::string& suffix) {
    return m_popup->OnMessage(Named("sngBuyInPopup" + suffix), 514, CTndVariant());
  }
  std::string Part(const std::string& suffix) const { return TextOf("sngBuyInPopup" + suffix); }
  bool Shows(const std::string& suffix) const { return Visible("sngBuyInPopup" + suffix); }
  // The joins posted since the last call: the ticket of each, 0 without one.
  std::vector<uint32_t> Joins() {
    std::vector<uint32_t> tickets;
    for (const auto& message : PostedMessages()) {
      if (message.id != tndpokerlib::VRM_TNDPOKERLIB_JOIN_SNG) continue;
      CTndVariant* id = nullptr;
      EXPECT_TRUE(message.data.TryGet("id", &id));
      CTndVariant* ticket = nullptr;
      tickets.push_back(message.data.TryGet("ticket", &ticket) ? ticket->ToUInt32() : 0);
    }
    return tickets;
  }

  std::shared_ptr<CTablesManagerDouble> m_tables = std::make_shared<CTablesManagerDouble>();
  std::shared_ptr<CTndPokerSngBuyInPopup> m_popup;
};

TEST_F(CSngBuyInTest, LobbyOpeningShowsTheQueueTheTotalAndTheTickets) {
  MakePopup();
  m_popup->Open(303, 1);
  Lay();
  ASSERT_TRUE(m_popup->IsShown());
  EXPECT_EQ(Part("BuyInValueText"),
            "\xE2\x82\xAC"
            "2");
  EXPECT_EQ(Part("TotalBuyInValueText"),
            "\xE2\x82\xAC"
            "2");
  EXPECT_EQ(Part("SngGameTypeText"), "6-max");
  EXPECT_EQ(Part("TextPrize1"), "Winner takes all");
  // Places 2 and 3: the later one is the second prize shown.
  EXPECT_EQ(Part("TextPrize2"), "Third");
  EXPECT_EQ(Part("TextBlindLevelValue"), "60s");
  EXPECT_EQ(m_popup->GetTicketCount(), 2);
  EXPECT_FALSE(m_popup->PaysByCash());
  EXPECT_TRUE(Shows("PaymentMethodSubLayout"));
  EXPECT_TRUE(Shows("PokerLobbyViewLayout"));
  EXPECT_FALSE(Shows("BalanceLayout"));
  EXPECT_FALSE(Shows("SelectPrevBuyIn"));
  EXPECT_TRUE(Named("sngBuyInPopupButtonPlay")->IsEnabled());
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "sng_buy_in_popup.png");
  // The play button's green and the gold edge of the panel.
  bool green = false;
  bool gold = false;
  for (int32_t y = 60; y < 540; ++y)
    for (int32_t x = 130; x < 670; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      green = green || (p.g > 110 && p.r < 90 && p.b < 90);
      gold = gold || (p.r > 190 && p.g > 150 && p.g < 200 && p.b < 90);
    }
  EXPECT_TRUE(green);
  EXPECT_TRUE(gold);
  // Opening again while shown, or for id 0, changes nothing.
  m_popup->Open(301, 1);
  EXPECT_EQ(m_popup->GetSngId(), 303u);
  m_popup->Show(false);
  m_popup->Open(0, 1);
  EXPECT_FALSE(m_popup->IsShown());
}

TEST_F(CSngBuyInTest, EachTablePaidByTicketJoinsWithItsOwnTicket) {
  MakePopup();
  m_popup->Open(303, 1);
  PostedMessages();
  EXPECT_EQ(Click("SelectGames1"), 0);
  EXPECT_EQ(m_popup->GetNumberOfTables(), 2);
  EXPECT_EQ(Setting("sngBuyInPopupNumberOfTables").ToInt32(), 2);
  EXPECT_EQ(Part("TotalBuyInValueText"),
            "\xE2\x82\xAC"
            "4");
  EXPECT_EQ(Click("ButtonPlay"), 0);
  std::vector<uint32_t> tickets = Joins();
  std::sort(tickets.begin(), tickets.end());
  EXPECT_EQ(tickets, (std::vector<uint32_t>{7001, 7003}));
  EXPECT_FALSE(m_popup->IsShown());
}

struct SCountCase {
  const char* name;
  uint32_t sngId;
  int32_t stored;
  bool cash;
  bool withSelection;
  int64_t openTables;
  std::vector<uint32_t> joins;
};

// Four number-of-tables buttons, two fitting tickets, 21 tables at most.
const SCountCase kCountCases[] = {
    {"1000 stored, by ticket: the two the tickets pay", 303, 1000, false, true, 0, {7001, 7003}},
    {"1000 stored, in cash: the four buttons", 301, 1000, true, true, 0, {0, 0, 0, 0}},
    {"three in cash", 301, 3, true, true, 0, {0, 0, 0}},
    {"1000 stored, no selection in the layout: one", 301, 1000, true, false, 0, {0}},
    {"room for one more table only", 301, 1000, true, true, 20, {0}},
};

TEST_F(CSngBuyInTest, TheNumberOfTablesIsAlwaysBounded) {
  for (const SCountCase& c : kCountCases) {
    SCOPED_TRACE(c.name);
    SetSetting("sngBuyInPopupNumberOfTables", CTndVariant(c.stored));
    m_tables->openTables = c.openTables;
    MakePopup(!c.withSelection);
    m_popup->Open(c.sngId, 1);
    EXPECT_EQ(m_popup->PaysByCash(), c.cash);
    PostedMessages();
    Click("ButtonPlay");
    std::vector<uint32_t> tickets = Joins();
    std::sort(tickets.begin(), tickets.end());
    EXPECT_EQ(tickets, c.joins);
  }
}

TEST_F(CSngBuyInTest, TicketsUsedMeanwhileAreNeverReplacedByCash) {
  SetSetting("sngBuyInPopupNumberOfTables", CTndVariant(2));
  MakePopup();
  m_popup->Open(303, 1);
  ASSERT_EQ(m_popup->GetNumberOfTables(), 2);
  // One ticket went into play elsewhere before Play.
  Feed(R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
    [7001, "Sit-and-go 2.00", 4102444800, 200, {"trnids": [], "tags": ["regular", "sng"]}, "active", 1767000000]]}})");
  PostedMessages();
  Click("ButtonPlay");
  EXPECT_EQ(Joins(), (std::vector<uint32_t>{7001}));
  EXPECT_TRUE(m_popup->IsShown());
}

struct SNativeCase {
  const char* jurisdiction;
  const char* currency;
  const char* rate;
  bool native;
};

const SNativeCase kNativeCases[] = {
    {"DK", "DKK", "0.134", true},  {"SE", "SEK", "0.087", true}, {"DK", "EUR", "1", false},
    {"dk", "DKK", "0.134", false}, {"DK", "DKK", "0", false},
};

TEST_F(CSngBuyInTest, DanishAndSwedishPlayersSeeTheirOwnCurrencyToo) {
  for (const SNativeCase& c : kNativeCases) {
    SCOPED_TRACE(std::string(c.jurisdiction) + " " + c.currency + " " + c.rate);
    Session(c.jurisdiction);
    Feed(std::string(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 12345, "currency": ")") +
         c.currency + R"(", "currencyrate": )" + c.rate + "}}}");
    MakePopup();
    m_popup->Open(303, 1);
    EXPECT_EQ(Shows("TotalBuyInValueNativeText"), c.native);
    EXPECT_EQ(Shows("TotalBuyInValueText"), !c.native);
    if (c.native) {
      EXPECT_EQ(Part("TotalBuyInValueNativeText")
                    .rfind("\xE2\x82\xAC"
                           "2 (",
                           0),
                0u)
          << Part("TotalBuyInValueNativeText");
    }
    EXPECT_TRUE(Shows("BuyInWithRakeInfoContainer"));
  }
}

TEST_F(CSngBuyInTest, TableModeStepsToTheCheaperOrDearerQueueOfItsKind) {
  MakePopup();
  m_popup->Open(303, 0);
  EXPECT_TRUE(Shows("SelectPrevBuyIn"));
  EXPECT_TRUE(Shows("SelectNextBuyIn"));
  EXPECT_TRUE(Shows("BalanceLayout"));
  EXPECT_EQ(Part("BalanceValueText"),
            "\xE2\x82\xAC"
            "123.45");
  Click("SelectNextBuyIn");
  EXPECT_EQ(m_popup->GetSngId(), 301u);
  EXPECT_FALSE(Shows("SelectNextBuyIn"));
  Click("SelectPrevBuyIn");
  Click("SelectPrevBuyIn");
  EXPECT_EQ(m_popup->GetSngId(), 302u);
  EXPECT_FALSE(Shows("SelectPrevBuyIn"));
  EXPECT_FALSE(Shows("TextPrize1"));
}

TEST_F(CSngBuyInTest, RealityCheckHoldsPlayUntilItsOwnAcknowledgement) {
  RegisterJurisdiction();
  m_jurisdiction->state = 0;
  MakePopup();
  m_popup->Open(303, 1);
  EXPECT_TRUE(Named("sngBuyInPopupButtonPlay")->IsEnabled()) << "no check required";
  EXPECT_EQ(m_jurisdiction->requests, 0);
  m_popup->Show(false);
  m_jurisdiction->state = 1;
  m_popup->Open(303, 1);
  EXPECT_FALSE(Named("sngBuyInPopupButtonPlay")->IsEnabled());
  ASSERT_EQ(m_popup->GetRealityCheckRequestId(), 41);
  m_jurisdiction->answeredId = 41;
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY, CTndVariant(41));
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TOURNAMENT_TICKETS_UPDATED, CTndVariant());
  EXPECT_FALSE(Named("sngBuyInPopupButtonPlay")->IsEnabled());
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED, CTndVariant(7));
  EXPECT_FALSE(Named("sngBuyInPopupButtonPlay")->IsEnabled());
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED, CTndVariant("41"));
  EXPECT_TRUE(Named("sngBuyInPopupButtonPlay")->IsEnabled());
  EXPECT_EQ(m_jurisdiction->requests, 1);
  // Hiding releases the request at the main window once.
  std::vector<int64_t> released;
  tndpokerlib::TndSetMainWindowPostForTests([&](uint32_t id, const CTndVariant& data) {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_CANCEL) released.push_back(data.ToInt64());
  });
  EXPECT_TRUE(m_popup->Show(false));
  EXPECT_FALSE(m_popup->Show(false));
  tndpokerlib::TndSetMainWindowPostForTests({});
  EXPECT_EQ(released, (std::vector<int64_t>{41}));
}

}  // namespace
}  // namespace buyintest
