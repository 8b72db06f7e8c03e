#include "tndpokerlib/lobby/poker_play_tri_dora_view_page.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/data/daily_specials_item_stub.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tests/tndpokerlib/popups/buyin/tables_manager_double.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace buyintest {
namespace {

using tndpokerlib::CTndPokerPlayTriDoraViewPage;

constexpr int64_t kNow = 1767000000;

// Jackpot queues of Hold'em "tridora" at 1.00, 5.00 and 10.00, one of
// Omaha, and three more for the game display.
constexpr const char* kQueues = R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
  {"sngid": 501, "playing": 4, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 100, "maxMultiplier": 2.5, "minimumPlayers": 3, "tournamentTags": ["tridora"]}},
  {"sngid": 502, "playing": 11, "queued": 2, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 500, "maxMultiplier": 1000, "minimumPlayers": 3, "tournamentTags": ["tridora"]}},
  {"sngid": 503, "playing": 101, "queued": 1, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "type": "NL",
   "buyIn": 1000, "maxMultiplier": 0, "minimumPlayers": 3, "tournamentTags": ["tridora"], "maximumExtraTimes": 2}},
  {"sngid": 504, "playing": 1, "queued": 0, "rules": {"tournamentType": "JPSNG", "game": "Omaha", "type": "PL",
   "buyIn": 100, "maxMultiplier": 0, "minimumPlayers": 3, "tournamentTags": ["tridora"]}}]}})";

// The daily specials with a current event the test sets.
class CDailyItem : public tndpokerlib::testing::CDailySpecialsItemStub {
 public:
  const std::shared_ptr<SEvent>& GetCurrentEvent() override { return event; }
  std::shared_ptr<SEvent> event;
};

// The promotions hub as the page asks it: the daily specials only.
class CHub : public tndtest::CNullPromotionsHub {
 public:
  bool QueryItemInterface(const char* id, bool, void** out) override {
    if (std::string(id) != tndpokerlib::kDailySpecialsPromotionProviderItemId) return false;
    *out = &daily;
    return true;
  }

  CDailyItem daily;
};

class CPlayPageTest : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("lobby/tridoraPlayPage.rdf.bin");
    if (HasFatalFailure()) return;
    Feed(kQueues);
    m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  }
  void TearDown() override {
    m_page.reset();
    CBuyInPopupTest::TearDown();
    platform::clock::UseSystemWallSource();
  }
  CTndVariant ShowData(const std::string& extra = "") {
    return ParseJson(R"({"settingsStoreKey": "lobbyTridoraBuyIn", "startingLabelActiveBuyIns": [500],
      "gameTypeFilter": {"gameType": "HoldEm", "tags": ["tridora"]})" +
                     (extra.empty() ? "" : ", " + extra) + "}");
  }
  void MakePage(const CTndVariant& showData) {
    m_page.reset();
    m_stage->RemoveChildren(0, -1);
    AddScreen();
    m_page = std::make_shared<CTndPokerPlayTriDoraViewPage>();
    m_page->SetPageCreationData(ParseJson(R"({"pageContainerDefPrefix": "tridoraPlayPage"})"));
    m_page->SetPageShowData(showData);
    ASSERT_TRUE(m_page->Create(m_stage->FindObjectByNameShared("tridoraPlayPageContainer"), m_definitions));
    ASSERT_TRUE(m_page->Show(true));
    Lay();
  }
  tndpokerlib::CSlider* Slider() const { return Named<tndpokerlib::CSlider>("tridoraPlayPageBuyInSlider"); }
  std::string Part(const std::string& suffix) const { return TextOf("tridoraPlayPage" + suffix); }
  bool Shows(const std::string& suffix) const { return Visible("tridoraPlayPage" + suffix); }
  std::string Digits() const {
    std::string text;
    for (int i = 0; i < 4; ++i) {
      auto* cell = Named<tndpokerlib::CDigitalDigitCell>("tridoraPlayPageGameStartCountdownDigit" + std::to_string(i));
      text += cell != nullptr && cell->GetChar() != 0 ? cell->GetChar() : ' ';
    }
    return text;
  }

  std::atomic<int64_t> m_now{kNow};
  std::shared_ptr<CTablesManagerDouble> m_tables = std::make_shared<CTablesManagerDouble>();
  std::shared_ptr<CTndPokerPlayTriDoraViewPage> m_page;
};

TEST_F(CPlayPageTest, TheRememberedBuyInPicksItsEntryAndTheSliderStoresTheNewOne) {
  struct SCase {
    const char* what;
    CTndVariant stored;
    int64_t position;
    uint32_t game;
  };
  CTndVariant asInt;
  asInt.SetInt64(500);
  const SCase cases[] = {
      {"int64 500", asInt, 1, 502},
      {"text 500", CTndVariant("500"), 1, 502},
      {"no entry of 777: the lowest", CTndVariant(777), 0, 501},
      {"missing", CTndVariant(), 0, 501},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetSetting("lobbyTridoraBuyIn", c.stored);
    MakePage(ShowData());
    ASSERT_NE(Slider(), nullptr);
    EXPECT_EQ(Slider()->GetMax(), 2);
    EXPECT_EQ(Slider()->GetValue(), c.position);
    EXPECT_EQ(m_page->GetSelectedGameId(), c.game);
    EXPECT_TRUE(Shows("BuyInSlider"));
    EXPECT_EQ(Part("MinBuyInValueText"),
              "\xE2\x82\xAC"
              "1");
    EXPECT_EQ(Part("MaxBuyInValueText"),
              "\xE2\x82\xAC"
              "10");
  }
  // The Omaha queue is not listed; the player moves to the dearest.
  std::vector<uint32_t> ids;
  for (const auto& entry : m_page->GetEntries()) ids.push_back(entry.gameId);
  EXPECT_EQ(ids, (std::vector<uint32_t>{501, 502, 503}));
  Slider()->SetValue(2);
  EXPECT_EQ(m_page->GetSelectedGameId(), 503u);
  const CTndVariant stored = Setting("lobbyTridoraBuyIn");
  EXPECT_EQ(stored.GetType(), CTndVariant::TYPE_INT64);
  EXPECT_EQ(stored.ToInt64(), 1000);
}

TEST_F(CPlayPageTest, ShowGameFillsTheTextsOfEachGame) {
  struct SCase {
    uint32_t game;
    const char* buyIn;
    const char* prize;
    const char* players;
    bool startingLabel;
    bool extraTime;
  };
  const SCase cases[] = {
      {501,
       "\xE2\x82\xAC"
       "1",
       "\xE2\x82\xAC"
       "2.50",
       "<5", false, false},
      {502,
       "\xE2\x82\xAC"
       "5",
       "\xE2\x82\xAC"
       "5,000",
       "11-25", true, false},
      {503,
       "\xE2\x82\xAC"
       "10",
       "\xE2\x82\xAC"
       "10,000",
       ">100", false, true},
  };
  MakePage(ShowData());
  PostedMessages();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.game);
    {
      tndpokerlib::CTndStageLock lock(m_stage.get());
      m_page->ShowGame(c.game);
    }
    EXPECT_EQ(Part("BuyInValueText"), c.buyIn);
    EXPECT_EQ(Part("PrizePoolValueText"), c.prize);
    EXPECT_EQ(Part("PlayingPlayersText"), c.players);
    EXPECT_EQ(Shows("StartingLabelLayout"), c.startingLabel);
    EXPECT_EQ(Shows("TridoraExtraFeatureIndicator"), c.extraTime);
  }
  std::vector<uint32_t> displayed;
  for (const auto& message : PostedMessages())
    if (message.id == tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_PLAY_GAME_DISPLAYED)
      displayed.push_back(message.data.ToUInt32());
  EXPECT_EQ(displayed, (std::vector<uint32_t>{501, 502, 503}));
}

TEST(PlayPageTexts, TopPrizePlayerBucketsAndCounterDigits) {
  EXPECT_EQ(CTndPokerPlayTriDoraViewPage::TopPrize(200, 0.0f), 200000);
  // Beyond single precision: exact.
  EXPECT_EQ(CTndPokerPlayTriDoraViewPage::TopPrize(1000001, 0.0f), 1000001000);
  EXPECT_EQ(CTndPokerPlayTriDoraViewPage::TopPrize(3, 2.5f), 8);
  EXPECT_EQ(CTndPokerPlayTriDoraViewPage::TopPrize(500, std::nanf("")), 0);
  EXPECT_EQ(CTndPokerPlayTriDoraViewPage::TopPrize(500, -3.0f), 0);
  EXPECT_EQ(CTndPokerPlayTriDoraViewPage::TopPrize(500, std::numeric_limits<float>::infinity()),
            std::numeric_limits<int64_t>::max());
  EXPECT_EQ(CTndPokerPlayTriDoraViewPage::TopPrize(std::numeric_limits<int64_t>::max(), 1e30f),
            std::numeric_limits<int64_t>::max());
  const std::pair<int64_t, const char*> buckets[] = {{4, "<5"},       {5, "5-10"},   {10, "5-10"},  {11, "11-25"},
                                                     {25, "11-25"},   {26, "26-50"}, {50, "26-50"}, {51, "51-100"},
                                                     {100, "51-100"}, {101, ">100"}, {-3, "<5"}};
  for (const auto& [players, text] : buckets) EXPECT_STREQ(CTndPokerPlayTriDoraViewPage::PlayersBucket(players), text);
  EXPECT_EQ(CTndPokerPlayTriDoraViewPage::CounterText(7, 3), "  7");
  EXPECT_EQ(CTndPokerPlayTriDoraViewPage::CounterText(1234, 3), "123");
  EXPECT_EQ(CTndPokerPlayTriDoraViewPage::CounterText(5, 0), "");
}

TEST_F(CPlayPageTest, DailySpecialCountdownOnTheFakeClockThenTheGameAndPlayAreRefreshed) {
  auto hub = std::make_shared<CHub>();
  hub->daily.event = std::make_shared<tndpokerlib::STndPokerDBDailySpecialsPromoEventRecord>();
  hub->daily.event->tableType = 3;
  hub->daily.event->gameTags = {"tridora"};
  hub->daily.event->games = {502};
  hub->daily.event->start = kNow + 3 * 3600 + 1;
  hub->daily.event->end = kNow + 6 * 3600;
  m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, hub);
  SetSetting("lobbyTridoraBuyIn", CTndVariant("500"));
  MakePage(ShowData(R"("dailySpecialsPromoPage": true)"));
  ASSERT_EQ(m_page->GetSelectedGameId(), 502u);
  EXPECT_TRUE(Shows("GameStartCountdownLayout"));
  EXPECT_EQ(Digits(), "0301");
  EXPECT_FALSE(Named("tridoraPlayPageButtonPlay")->IsEnabled()) << "before the special's start";
  EXPECT_FALSE(Shows("BigWinsLayout"));
  auto* countdown = Named("tridoraPlayPageGameStartCountdownLayout");
  m_now = kNow + 2 * 3600 + 31;
  m_page->OnMessage(countdown, 275, CTndVariant());
  EXPECT_EQ(Digits(), "0100");
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "tridora_play_page.png");
  // The slider's green fill, the gold prize pool and the red lit sticks of the digits.
  bool green = false;
  bool gold = false;
  bool red = false;
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      if (y > 80 && y < 120 && x < 400) green = green || (p.g > 110 && p.r < 90 && p.b < 90);
      if (y > 140 && y < 200 && x > 260 && x < 600) gold = gold || (p.r > 220 && p.g > 160 && p.g < 210 && p.b < 60);
      if (y > 70 && y < 130 && x > 570) red = red || (p.r > 200 && p.g < 80 && p.b < 100);
    }
  EXPECT_TRUE(green);
  EXPECT_TRUE(gold);
  EXPECT_TRUE(red);
  PostedMessages();
  m_now = kNow + 3 * 3600 + 2;
  m_page->OnMessage(countdown, 275, CTndVariant());
  EXPECT_EQ(Digits(), "0000");
  EXPECT_FALSE(Shows("GameStartCountdownLayout")) << "no longer pending";
  EXPECT_TRUE(Named("tridoraPlayPageButtonPlay")->IsEnabled());
  EXPECT_TRUE(Shows("BigWinsLayout"));
  bool refreshed = false;
  for (const auto& message : PostedMessages())
    refreshed = refreshed || (message.id == tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_PLAY_GAME_DISPLAYED &&
                              message.data.ToUInt32() == 502u);
  EXPECT_TRUE(refreshed);
}

TEST_F(CPlayPageTest, TableLimitWarningPlayRequestAndBannerAnswer) {
  m_texts.AddTexts(ParseJson(R"({"commom.notification.max_table_reached": "Limit %s reached: {0} of {1} %d %n"})"), "");
  m_tables->maxTables = 2;
  m_tables->openTables = 3;
  MakePage(ShowData());
  EXPECT_FALSE(Named("tridoraPlayPageButtonPlay")->IsEnabled());
  EXPECT_TRUE(Shows("PageSelectGameWarningTextAnimation"));
  // A stray "%s" and "%n" stay as written; the integers go where they may.
  EXPECT_EQ(Part("PageSelectGameWarningText"), "Limit %s reached: 3 of 2 3 %n");
  m_tables->openTables = 1;
  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant());
  EXPECT_TRUE(Named("tridoraPlayPageButtonPlay")->IsEnabled());
  EXPECT_FALSE(Shows("PageSelectGameWarningTextAnimation"));
  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(Named("tridoraPlayPageButtonPlay"), 514, CTndVariant()), 0);
  EXPECT_EQ(m_page->OnMessage(Named("tridoraPlayPageButtonPlay"),
                              tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_BANNER_CLICKED, CTndVariant()),
            0);
  std::vector<std::pair<uint32_t, uint32_t>> posted;
  for (const auto& message : PostedMessages())
    if (message.id == tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_PLAY_REQUEST ||
        message.id == tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_PLAY_VIEW_TO_BANNER)
      posted.emplace_back(message.id, message.data.ToUInt32());
  EXPECT_EQ(posted, (std::vector<std::pair<uint32_t, uint32_t>>{
                        {tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_PLAY_REQUEST, 501},
                        {tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_PLAY_VIEW_TO_BANNER, 501}}));
  // Hidden, it answers nothing; shown twice, the second show changes nothing.
  EXPECT_FALSE(m_page->Show(true));
  EXPECT_TRUE(m_page->Show(false));
  EXPECT_EQ(m_page->OnMessage(Named("tridoraPlayPageButtonPlay"),
                              tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_BANNER_CLICKED, CTndVariant()),
            -1);
}

TEST_F(CPlayPageTest, ASliderStormAgainstDataRefreshesEndsWithoutDeadlock) {
  MakePage(ShowData());
  // The slider's own thread: every change reports through the page (page
  // mutex inside the stage lock), while the window thread rebuilds the list
  // and the play button. A wrong lock order hangs here (ctest's timeout).
  constexpr int kRounds = 200;
  // The fixture holds the stage lock through each test; here both threads take it.
  m_stage->Unlock();
  std::thread input([&] {
    for (int i = 0; i < kRounds; ++i) {
      Slider()->SetValue(i % 3);
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED, CTndVariant(0));
    m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant());
    std::this_thread::yield();
  }
  input.join();
  m_stage->Lock();
  EXPECT_EQ(m_page->GetEntries().size(), 3u);
  EXPECT_EQ(m_page->GetSelectedGameId(), m_page->GetEntries()[static_cast<size_t>(Slider()->GetValue())].gameId);
}

}  // namespace
}  // namespace buyintest
