#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tests/tndpokerlib/table/variants/tridora_table_fixture.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipoker_promotion_games_manager.h"
#include "tndpokerlib/table/promowidgets/itridora_boost_promo_table_view.h"
#include "tndpokerlib/table/tournament/tournament_play_again_params.h"

namespace tridoratabletest {
namespace {

using tndpokerlib::CTridoraTableLibBase;
using tndpokerlib::STournamentPlayAgainParams;
using tndpokerlib::testing::ParseJson;

// The promotion games manager, running or not running the bonus time.
class CGamesManagerDouble : public tndpokerlib::ITndPokerPromotionGamesManager {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool IsGameRunning(const TTndString<char>& gameId) override { return running && gameId == "bonustime"; }
  bool IsGameRegistered(const TTndString<char>& gameId) override { return gameId == "bonustime"; }

  bool running = false;
};

// The jackpot table with the promotions hub and the games manager in the
// container, its prizes per place drawn (500, 200, 200) at queue 401's
// buy-in of 1.00.
class TridoraTablePromotionsTest : public CTridoraQueueTest {
 protected:
  void SetUp() override {
    CTridoraQueueTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionGamesManagerGuid, m_games));
    m_table = OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000p1", "specific": {"skipbuyinpopup": true}})");
    ASSERT_TRUE(m_table);
    const std::lock_guard lock(m_table->GetModuleMutex());
    m_table->ApplyLotteryDetails(ParseJson(R"({"totalPrizes": {"prizes": [
        {"prize": {"value": 500}, "first": 1, "last": 1}, {"prize": {"value": 200}, "first": 2, "last": 3}]}})"));
    ASSERT_EQ(m_table->GetPrizePerPlace(), (std::vector<int64_t>{500, 200, 200}));
    ASSERT_EQ(m_table->GetBuyIn(), 100);
    ASSERT_TRUE(m_table->GetPlayAgainPopup()) << "the definition's play-again popup";
  }
  void TearDown() override {
    m_table.reset();
    CTridoraQueueTest::TearDown();
  }
  // The record the table gives the play-again popup for a result.
  STournamentPlayAgainParams Result(const std::vector<TTndString<char>>& values, const TTndString<char>& footer = "") {
    const size_t before = m_views->Read(&tabletest::SSngViewLog::playAgainOpens).size();
    {
      const std::lock_guard lock(m_table->GetModuleMutex());
      m_table->ShowPlayAnotherDialog("table.dialogs.sng.win", values, nullptr, footer);
    }
    const std::vector<STournamentPlayAgainParams> opens = m_views->Read(&tabletest::SSngViewLog::playAgainOpens);
    EXPECT_EQ(opens.size(), before + 1);
    return opens.empty() ? STournamentPlayAgainParams() : opens.back();
  }
  // The bonus-time choice of the popup; the promotion game's data, as JSON.
  std::string BonusTimeChoice(const STournamentPlayAgainParams& params) {
    const size_t games = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME).size();
    params.resultCallback(3, CTndVariant());
    Settle(*m_table);
    EXPECT_TRUE(PassUntil([&] { return m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME).size() > games; }));
    const CTndVariant request = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME).back().data;
    EXPECT_EQ(Text(request, "promoGameId"), "bonustime");
    CTndVariant* data = nullptr;
    return request.TryGet("promoGameData", &data) ? JsonOf(*data) : "(none)";
  }
  static std::string Text(const CTndVariant& record, const char* key) {
    CTndVariant* value = nullptr;
    return record.TryGet(key, &value) ? std::string(value->ToString().c_str()) : "";
  }
  std::string Money(int64_t amount) { return m_formatter->FormatMoney(amount, 1).c_str(); }
  static tndpokerlib::TndTridoraPhasePtr Jackpot(int32_t sngId, uint32_t played, uint32_t rounds, uint32_t multiplier) {
    auto jackpot = std::make_shared<tndpokerlib::STridoraLaunchPromoJackpotHitData>();
    jackpot->sngId = sngId;
    jackpot->tournamentsPlayed = played;
    jackpot->maxRounds = rounds;
    jackpot->guaranteedMultiplier = multiplier;
    jackpot->active = true;
    return jackpot;
  }

  std::shared_ptr<promotest::CPromotionsHubDouble> m_hub = std::make_shared<promotest::CPromotionsHubDouble>();
  std::shared_ptr<CGamesManagerDouble> m_games = std::make_shared<CGamesManagerDouble>();
  promotest::CTridoraPromoItemDouble m_launch;
  promotest::CTridora21ItemDouble m_wheel;
  promotest::CBonusTimeItemDouble m_bonusTime;
  std::shared_ptr<CTestTridoraTable> m_table;
};

TEST_F(TridoraTablePromotionsTest, ThePrizeOfThePlaceAndTheCelebrationLook) {
  struct SCase {
    const char* name;
    std::vector<TTndString<char>> values;
    int32_t place;
    int64_t prize;
    bool celebration;
  };
  const SCase cases[] = {
      {"the winner", {"1", "5.00"}, 1, 500, true},   {"second place", {"2", "2.00"}, 2, 200, false},
      {"third place", {"3", "2.00"}, 3, 200, false}, {"a place beyond the prizes", {"4", "-"}, 4, 0, false},
      {"no number", {"first", "5.00"}, 0, 0, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const STournamentPlayAgainParams params = Result(c.values, "given footer");
    EXPECT_EQ(params.place, c.place);
    EXPECT_EQ(params.amountWon, c.prize);
    EXPECT_EQ(params.trophyLayout, c.celebration) << "5 x the buy-in of 100";
    EXPECT_EQ(params.buyInSngId, 401u);
    EXPECT_EQ(params.bottomText, "given footer") << "no promotion";
    EXPECT_EQ(params.message, "table.dialogs.sng.win");
    ASSERT_EQ(params.values.size(), c.values.size());
    EXPECT_EQ(params.values[0].ToString(), c.values[0]);
    EXPECT_FALSE(params.bonusTimeOffer);
  }
  // With a free buy-in every finish celebrates (0 >= 0).
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG, ParseJson(R"({"id": 403})"));
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    ASSERT_EQ(m_table->GetBuyIn(), 0);
  }
  const STournamentPlayAgainParams free = Result({"4", "-"});
  EXPECT_EQ(free.amountWon, 0);
  EXPECT_TRUE(free.trophyLayout);
  // A result list of one value takes the table's box.
  const size_t opens = m_views->Read(&tabletest::SSngViewLog::playAgainOpens).size();
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    m_table->ShowPlayAnotherDialog("table.dialogs.sng.win", {"1"}, nullptr, "");
  }
  EXPECT_EQ(m_views->Read(&tabletest::SSngViewLog::playAgainOpens).size(), opens);
  EXPECT_EQ(m_table->Boxes().size(), 1u);
}

TEST_F(TridoraTablePromotionsTest, TheFooterOfTheLaunchPromotionAndTheTokenWheel) {
  m_hub->items = {&m_launch, &m_wheel};
  struct SCase {
    const char* name;
    tndpokerlib::TndTridoraPhasePtr jackpot;
    bool timeBased;
    bool mystery;
    bool nextRound;
    bool wheelOptIn;
    std::string text;
    // The footer's text properties: the launch promotion's, the wheel's or none.
    std::string textProps;
  };
  const std::string wheelText = "Your token wheel is waiting in the lobby";
  const SCase cases[] = {
      {"both multipliers 0: x 1000", Jackpot(402, 2, 5, 0), false, false, false, false,
       "Jackpot " + Money(500000) + ": 3 games left at " + Money(500) + " Hold'em", R"({"color": 4294956367})"},
      {"the jackpot's own multiplier", Jackpot(402, 0, 4, 7), false, false, false, false,
       "Jackpot " + Money(3500) + ": 4 games left at " + Money(500) + " Hold'em", R"({"color": 4294956367})"},
      {"the queue's multiplier", Jackpot(401, 6, 4, 0), false, false, false, false,
       "Jackpot " + Money(20000) + ": 0 games left at " + Money(100) + " Hold'em", R"({"color": 4294956367})"},
      {"the mystery round", nullptr, false, true, true, false, "The mystery jackpot starts soon: play again!",
       R"({"color": 4294956367})"},
      {"a mystery without a next round: the wheel", nullptr, false, true, false, false, wheelText,
       R"({"color": 4286635754})"},
      {"a jackpot without its queue: the wheel", Jackpot(999, 0, 3, 0), false, false, false, false, wheelText,
       R"({"color": 4286635754})"},
      {"time-based: the wheel", Jackpot(402, 0, 3, 0), true, false, false, false, wheelText,
       R"({"color": 4286635754})"},
      {"the wheel with an opt-in left", nullptr, true, false, false, true, "given", "null"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_launch.active = c.jackpot;
    m_launch.timeBased = c.timeBased;
    m_launch.mystery = c.mystery;
    m_launch.nextRound = c.nextRound;
    m_wheel.canOptIn = c.wheelOptIn;
    const STournamentPlayAgainParams params = Result({"2", "2.00"}, "given");
    EXPECT_EQ(params.bottomText, c.text);
    EXPECT_EQ(JsonOf(params.bottomInfo), Json(c.textProps));
  }
}

TEST_F(TridoraTablePromotionsTest, AFooterEntryTakesItsLanguageTextElseItsLiteral) {
  struct SCase {
    const char* name;
    std::string entry;
    std::string text;
    std::string image;
  };
  const SCase cases[] = {
      {"a known language id", R"({"langIdText": "tridora21.playAgain.footer", "text": "literal"})",
       "Your token wheel is waiting in the lobby", "null"},
      {"a language id the texts lack", R"({"langIdText": "tridora21.no.such.text", "text": "literal"})", "literal",
       "null"},
      {"a literal that is no text", R"({"text": 12})", "", "null"},
      {"neither", R"({"imageObjProps": {"texture": "x"}})", "before", R"({"texture": "x"})"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    STournamentPlayAgainParams record;
    TTndString<char> footer = "before";
    {
      const std::lock_guard lock(m_table->GetModuleMutex());
      m_table->ApplyFooterEntry(ParseJson(c.entry), footer, record);
    }
    EXPECT_EQ(footer, c.text);
    EXPECT_EQ(JsonOf(record.bottomImage), Json(c.image));
  }
}

TEST_F(TridoraTablePromotionsTest, TheBonusTimeChoiceAtTheWindowLimitAndItsTokenHandedOutOnce) {
  m_hub->items = {&m_bonusTime};
  {
    const std::lock_guard lock(m_bonusTime.mutex);
    m_bonusTime.tokens["jp0000p1"] = "tok-1";
  }
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    EXPECT_FALSE(m_table->MayDropFromQueue()) << "a verified token keeps the table";
  }
  const STournamentPlayAgainParams params = Result({"1", "5.00"});
  EXPECT_TRUE(params.bonusTimeOffer);
  ASSERT_TRUE(params.resultCallback);
  // Below the window limit: the token goes with the game, the table stays.
  m_container->maxAppWindows = 2;
  EXPECT_EQ(BonusTimeChoice(params), Json(R"({"instance": "jp0000p1", "token": "tok-1"})"));
  EXPECT_TRUE(m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST).empty());
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    EXPECT_TRUE(m_table->MayDropFromQueue()) << "the token is gone";
  }
  // The game already runs: no window check; the token went with the first.
  m_container->maxAppWindows = 1;
  m_games->running = true;
  EXPECT_EQ(BonusTimeChoice(params), Json(R"({"instance": "jp0000p1"})"));
  EXPECT_TRUE(m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST).empty());
  // At the limit the table makes room and the game starts all the same.
  m_games->running = false;
  const int64_t id = static_cast<int64_t>(m_table->GetTableParameters()->moduleId);
  const size_t games = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME).size();
  params.resultCallback(3, CTndVariant());
  m_table.reset();
  ASSERT_TRUE(PassUntil([&] { return m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME).size() > games; }));
  EXPECT_EQ(JsonOf(m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME).back().data),
            Json(R"({"promoGameId": "bonustime", "promoGameData": {"instance": "jp0000p1"}})"));
  EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; })) << "closed for the game";
}

TEST_F(TridoraTablePromotionsTest, JoinAgainPostsTheChoicesEntries) {
  const STournamentPlayAgainParams params = Result({"2", "2.00"});
  ASSERT_TRUE(params.resultCallback);
  const size_t joins = m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG).size();
  params.resultCallback(4, CTndVariant());
  params.resultCallback(4, ParseJson("[]"));
  params.resultCallback(4, ParseJson(R"({"id": 402, "ticket": 7001})"));
  Settle(*m_table);
  const std::vector<CTndVariant> posted = m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG);
  ASSERT_EQ(posted.size(), joins + 1) << "only a choice with entries";
  EXPECT_EQ(JsonOf(posted.back()), Json(R"({"id": 402, "ticket": 7001})"));
  EXPECT_EQ(Joins().back(),
            Json(R"({"sngids": [402], "instance": "jp0000p1", "buyInType": "ticket", "ticketId": 7001})"));
}

TEST_F(TridoraTablePromotionsTest, TheBoostPrizePopupAfterTheBoostViewAndTheNudgeBesideTheCountdown) {
  // The boost view hid: its prize popup shows only for a prize.
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN);
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    EXPECT_EQ(m_table->GetBoostPrizeId(), 0);
    libvint::IStage* stage = m_table->GetUILayoutStage();
    auto* popup = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("tridoraBoostPromoPrizePopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsVisible()) << "no prize: nothing";
  }
  // A token tier without an animation ends its sequence at once.
  const size_t done = m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE).size();
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED, ParseJson(R"({"tier": 1})"));
  EXPECT_EQ(m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE).size(), done + 1);
  // The countdown nudge showing leaves the slot to it.
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN);
  const std::lock_guard lock(m_table->GetModuleMutex());
  EXPECT_TRUE(m_table->IsNoTableNudgeShown());
}

// The boost animation view in place of the promotion widgets' own: what
// the table asks of it.
class CBoostViewDouble : public tabletest::CSeamView<tndpokerlib::ITridoraBoostPromoTableView> {
 public:
  using CSeamView::CSeamView;
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  void SetPrizeIndex(int32_t index) override { calls.push_back("prize " + std::to_string(index)); }
  void Play(int64_t timeLimitMs) override { calls.push_back("play " + std::to_string(timeLimitMs)); }
  void Update(int64_t) override {}
  bool Show(bool show) override {
    calls.push_back(show ? "show" : "hide");
    return CSeamView::Show(show);
  }

  std::vector<std::string> calls;
};

// A table opened while the boost and the token wheel run for the player.
class TridoraTableBoostTest : public CTridoraQueueTest {
 protected:
  void SetUp() override {
    CTridoraQueueTest::SetUp();
    if (HasFatalFailure()) return;
    // The boost's picture group (the table loads it only with the boost).
    std::filesystem::copy_file(AssetFile("table/tridora_boost_prize.png"),
                               std::filesystem::path(m_app.Path()) / "assets" / "table" / "tridora_boost_prize.png");
    m_hub->providers["tridoboost"] = &m_boost;
    m_wheel.games = {401};
    m_hub->items = {&m_wheel};
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    // The boost view's Part is not built: the client's factory entry is empty.
    factories.tridoraBoostPromoTableView = nullptr;
    if (WithBoostView()) factories.tridoraBoostPromoTableView = [this](tndpokerlib::ITndPokerTable&) { return m_view; };
    tndpokerlib::TndSetTableControlFactories(factories);
    m_table = OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000q1", "specific": {"skipbuyinpopup": true}})");
    ASSERT_TRUE(m_table);
  }
  virtual bool WithBoostView() const { return true; }
  void TearDown() override {
    m_table.reset();
    CTridoraQueueTest::TearDown();
  }
  void Hello(bool active) {
    Deliver(*m_table, std::string(R"({"tags": ["hello", "init"], "payLoad": {"instance": "jp0000q1", "tid": 4711,)") +
                          R"( "lotteryactive": )" + (active ? "true" : "false") +
                          R"(, "lotteryDetails": {"totalPrizes": {"value": 300}, "background": 12},)"
                          R"( "tridoboost": {"animationtime": 3000, "prizeid": 2}}})");
  }
  bool Shown(const char* name) {
    const std::lock_guard lock(m_table->GetModuleMutex());
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_table->GetUILayoutStage()->FindObjectByName(name));
    return object != nullptr && object->IsVisible();
  }

  std::shared_ptr<promotest::CPromotionsHubDouble> m_hub = std::make_shared<promotest::CPromotionsHubDouble>();
  promotest::CProviderDouble m_boost;
  promotest::CTridora21ItemDouble m_wheel;
  std::shared_ptr<CBoostViewDouble> m_view = std::make_shared<CBoostViewDouble>(m_views);
  std::shared_ptr<CTestTridoraTable> m_table;
};

TEST_F(TridoraTableBoostTest, TheBoostPlaysAfterTheDrawAndItsPrizeFollowsBesideTheTokenWheelNudge) {
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    ASSERT_TRUE(m_table->IsBoostActive());
    ASSERT_NE(m_table->GetAdditionalStage(), nullptr) << "the boost's own stage";
    libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
    ASSERT_NE(assets, nullptr);
    EXPECT_TRUE(assets->GetTexture("table/tridoraBoostPrize")) << "the boost's group joined the table's";
  }
  EXPECT_FALSE(Shown("tridoraBoostPromoPrizePopup")) << "made on demand, hidden until then";
  EXPECT_FALSE(Shown("tridora21TableProgressNudge"));
  Hello(false);
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    EXPECT_EQ(m_table->GetBoostPrizeId(), 0) << "a draw that already ran carries no boost";
  }
  Hello(true);
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    EXPECT_EQ(m_table->GetBoostPrizeId(), 2);
    EXPECT_EQ(m_table->GetBoostAnimationTime(), 3000);
  }
  // The reveal shows the boost view with its prize and the wheel's nudge.
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                CTndVariant(TTndString<char>("jp0000q1")));
  EXPECT_EQ(m_view->calls, (std::vector<std::string>{"prize 2", "show"}));
  EXPECT_TRUE(Shown("tridora21TableProgressNudge"));
  // The table's UI: the boost plays for its time, the wheel follows the table.
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER,
                CTndVariant(TTndString<char>("jp0000q1")));
  EXPECT_EQ(m_view->calls.back(), "play 3000");
  EXPECT_EQ(m_wheel.tracked, std::vector<std::string>{"jp0000q1"});
  // The boost view hid: its prize popup.
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN);
  EXPECT_TRUE(Shown("tridoraBoostPromoPrizePopup"));
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    auto* text = dynamic_cast<libvint::CTextField*>(
        m_table->GetUILayoutStage()->FindObjectByName("tridoraBoostPromoPrizePopupTextPrize"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->GetText().c_str()), "Boost prize: a free jackpot ticket");
  }
  // The countdown nudge takes the slot.
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN);
  EXPECT_FALSE(Shown("tridora21TableProgressNudge"));
  const std::lock_guard lock(m_table->GetModuleMutex());
  EXPECT_TRUE(m_table->IsNoTableNudgeShown());
}

// The table's nudges, watched from outside without keeping them.
class TridoraTableNudgeTest : public TridoraTableBoostTest {
 protected:
  void InstallViews(tndpokerlib::STndTableControlFactories& factories) override {
    TridoraTableBoostTest::InstallViews(factories);
    factories.tridora21TableProgressNudge =
        [this, real = factories.tridora21TableProgressNudge](tndpokerlib::ITndPokerTable& table) {
          std::shared_ptr<tndpokerlib::ITridora21TableProgressNudge> nudge = real(table);
          m_nudges.push_back(nudge);
          return nudge;
        };
  }
  void Reveal() {
    PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                  CTndVariant(TTndString<char>("jp0000q1")));
  }

  std::vector<std::weak_ptr<tndpokerlib::ITridora21TableProgressNudge>> m_nudges;
};

TEST_F(TridoraTableNudgeTest, EachGamesNudgeReplacesTheLastOneAlsoInTheTablesViewsAndMessages) {
  Hello(true);
  Reveal();
  ASSERT_EQ(m_nudges.size(), 1u);
  EXPECT_TRUE(Shown("tridora21TableProgressNudge"));
  // The game's result; the next game at the same table reveals again.
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    m_table->ClearForResult();
  }
  EXPECT_FALSE(Shown("tridora21TableProgressNudge"));
  Hello(true);
  Reveal();
  ASSERT_EQ(m_nudges.size(), 2u);
  EXPECT_TRUE(m_nudges[0].expired()) << "the first game's nudge is gone, not kept by the UI views";
  EXPECT_FALSE(m_nudges[1].expired());
  EXPECT_TRUE(Shown("tridora21TableProgressNudge"));
  // The new nudge still takes the window's messages.
  std::shared_ptr<libvint::IDisplayObject> close;
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    close = m_table->GetUILayoutStage()->FindObjectByNameShared("tridora21TableProgressNudgeButtonClose");
  }
  ASSERT_TRUE(close);
  const size_t hidden = m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_HIDDEN).size();
  m_window->PostMessage(close, 514, CTndVariant());
  Settle(*m_table);
  EXPECT_FALSE(Shown("tridora21TableProgressNudge"));
  EXPECT_EQ(m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_HIDDEN).size(), hidden + 1);
}

// The client as it is: no boost view and no token win animation are made.
class TridoraTableBoostWithoutViewsTest : public TridoraTableBoostTest {
 protected:
  bool WithBoostView() const override { return false; }
};

TEST_F(TridoraTableBoostWithoutViewsTest, TheTableRevealsAndShowsItsUIAndTheBoostPrizeWithoutTheViews) {
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    ASSERT_TRUE(m_table->IsBoostActive());
  }
  Hello(true);
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                CTndVariant(TTndString<char>("jp0000q1")));
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER,
                CTndVariant(TTndString<char>("jp0000q1")));
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    EXPECT_TRUE(m_table->IsUILayoutVisible());
    EXPECT_EQ(m_table->GetBoostPrizeId(), 2);
  }
  EXPECT_TRUE(m_view->calls.empty()) << "no view made";
  EXPECT_TRUE(Shown("tridora21TableProgressNudge"));
  EXPECT_EQ(m_wheel.tracked, std::vector<std::string>{"jp0000q1"});
  // A tier reached with no animation: the blinds panel's sequence ends at once.
  const size_t done = m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE).size();
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED, ParseJson(R"({"tier": 2})"));
  EXPECT_EQ(m_table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE).size(), done + 1);
  // Whatever hides a boost view later still brings its prize popup.
  PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN);
  EXPECT_TRUE(Shown("tridoraBoostPromoPrizePopup"));
  // The result clears the boost and hides the nudge.
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    m_table->ClearForResult();
    EXPECT_EQ(m_table->GetBoostPrizeId(), 0);
  }
  EXPECT_FALSE(Shown("tridora21TableProgressNudge"));
}

// The lobby took the buy-in: the table's own buy-in popup is never made and
// its object stays hidden over the draw.
TEST_F(TridoraTablePromotionsTest, TheBuyInPopupsObjectWaitsHiddenWhenTheLobbyTookTheBuyIn) {
  const std::lock_guard lock(m_table->GetModuleMutex());
  EXPECT_FALSE(m_table->GetBuyInPopup());
  libvint::IStage* modal = m_table->GetModalStage();
  ASSERT_NE(modal, nullptr);
  auto* popup = dynamic_cast<libvint::CDisplayObject*>(modal->FindObjectByName("tridoraBuyInPopup"));
  ASSERT_NE(popup, nullptr) << "the definition's popup on the modal stage";
  EXPECT_FALSE(popup->IsVisible());
}

// Without the boost the table neither builds the boost's stage nor loads its
// pictures.
TEST_F(TridoraTablePromotionsTest, WithoutTheBoostNoBoostStageAndNoBoostPictures) {
  const std::lock_guard lock(m_table->GetModuleMutex());
  EXPECT_FALSE(m_table->IsBoostActive());
  EXPECT_EQ(m_table->GetAdditionalStage(), nullptr);
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  ASSERT_NE(assets, nullptr);
  EXPECT_FALSE(assets->GetTexture("table/tridoraBoostPrize"));
  EXPECT_TRUE(assets->GetTexture("table/lottery_item")) << "the table's own pictures";
}

}  // namespace
}  // namespace tridoratabletest
