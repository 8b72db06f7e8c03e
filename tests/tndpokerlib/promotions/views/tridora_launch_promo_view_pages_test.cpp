#include "tndpokerlib/promotions/views/tridora_launch_promo_view_pages.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/widgets/scroll_layout.h"
#include "platform/clock.h"
#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib {
namespace {

using tndpokerlib::testing::CPromotionStore;
using tndpokerlib::testing::ParseJson;

constexpr int64_t kLaunchNow = 1700000000;

// The launch promotion with the records the test sets.
class CLaunchItem : public viewstest::TItem<IPromotionProviderItemTridoraPromo> {
 public:
  CLaunchItem() : TItem("tridorapromo", 5, kLaunchNow + 86400) { kindId = kTridoraPromoItemInterfaceId; }

  bool IsAvailable(const SPromotionTableFilter*) override { return available; }
  bool IsMystery() override { return mystery; }
  bool IsTimeBased() override { return timeBased; }
  bool IsSngQueueAvailable(uint32_t) override { return true; }
  int64_t GetTableNudgeDelay(int32_t, uint64_t) override { return -1; }
  int32_t GetActiveLevelId() override { return GetActiveLevel() ? GetActiveLevel()->sngId : 0; }
  void GetLevels(std::vector<TndTridoraPhasePtr>& out) override {
    for (const auto& [id, record] : records) out.push_back(record);
  }
  int64_t GetNextRoundStart() override { return 0; }
  TndTridoraPhasePtr GetLevel(uint32_t sngId) override {
    const auto found = records.find(static_cast<int32_t>(sngId));
    return found != records.end() ? found->second : nullptr;
  }
  TndTridoraPhasePtr GetActiveLevel() override {
    for (const auto& [id, record] : records) {
      if (record->active && record->hits < record->entries) return record;
    }
    return nullptr;
  }
  TndTridoraPhasePtr GetCurrentTimedLevel() override { return phase; }
  bool HasLevelInfo() override { return !records.empty(); }

  void Add(int32_t id, int32_t entries, int32_t hits, bool active, uint32_t played = 0, uint32_t rounds = 10,
           uint32_t guaranteed = 0) {
    auto record = std::make_shared<STridoraLaunchPromoJackpotHitData>();
    record->sngId = id;
    record->entries = entries;
    record->hits = hits;
    record->active = active;
    record->tournamentsPlayed = played;
    record->maxRounds = rounds;
    record->guaranteedMultiplier = guaranteed;
    records[id] = record;
  }

  std::map<int32_t, TndTridoraPhasePtr> records;
  TndTridoraPhasePtr phase;
  bool available = true;
  bool mystery = false;
  bool timeBased = false;
};

std::string Rows() {
  std::string rows;
  for (int i = 0; i < 4; ++i) {
    rows += R"({ type: "framelayout", name: "tlItem)" + std::to_string(i) +
            R"(", visible: false, layout_width: 600, layout_height: 40, layout_marginTop: )" + std::to_string(44 * i) +
            R"(, children: [
          { type: "quad", touchable: true, layout_width: "match_parent", layout_height: "match_parent" },
          { type: "quad", layout_width: 8, layout_height: 40 },
          { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content",
            layout_height: "wrap_content", layout_marginLeft: 12 },
          { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content",
            layout_height: "wrap_content", layout_marginLeft: 500 },
          { type: "quad", visible: false, layout_width: 10, layout_height: 10, layout_marginLeft: 580 } ] },)";
  }
  return rows;
}

std::string LaunchDigits() {
  std::string cells;
  for (int i = 0; i < 6; ++i) {
    const std::string cell = R"({ type: "digitaldigit", name: "tlTimeBasedDigit)" + std::to_string(i) +
                             R"(", stickTexture: "controls/digit_stick", layout_width: 18, layout_height: 36,
                             layout_marginLeft: )" +
                             std::to_string(22 * i) + " },";
    cells += cell;
  }
  return cells;
}

std::string LaunchDefinitions() {
  return R"({ defTridoraPromoViewLandscape: { type: "framelayout", name: "tl",
      tag: { itemChildrenPatterns: { touchItem: "0", widget: "1", textDesc: "2", textValue: "3",
                                     selectIndicator: "4" } },
      children: [
        { type: "scrolllayout", name: "tlScrollLayout", layout_width: 600, layout_height: 100, children: [
          { type: "framelayout", layout_width: 600, layout_height: "wrap_content", children: [ )" +
         Rows() + R"( ] } ] },
        { type: "framelayout", name: "tlMysteryJPInfoContainer", visible: false, layout_width: 10, layout_height: 10,
          children: [ { type: "text", name: "tlMysteryJPInfoText", font: "DejaVuSans", font_size: 12, text: "",
                        layout_width: "wrap_content", layout_height: "wrap_content" } ] },
        { type: "framelayout", name: "tlTimeBasedContainer", visible: false, layout_width: 300, layout_height: 80,
          layout_marginTop: 200, children: [
          { type: "framelayout", name: "tlTimeBasedHourDigitsContainer", layout_width: 40, layout_height: 36 },
          )" +
         LaunchDigits() +
         R"(
          { type: "framelayout", name: "tlTimeBasedPhaseInfoContainer", visible: false, layout_width: 10,
            layout_height: 10, children: [ { type: "text", name: "tlTimeBasedTimerText", font: "DejaVuSans",
              font_size: 12, text: "", layout_width: "wrap_content", layout_height: "wrap_content" } ] } ] },
        { type: "framelayout", name: "tlNonMonetaryContainer", visible: false, layout_width: 300, layout_height: 80,
          layout_marginTop: 300, children: [
          { type: "quad", name: "tlNonMonetaryNotActiveObj", visible: false, layout_width: 10, layout_height: 10 },
          { type: "framelayout", name: "tlNonMonetaryActiveContainer", visible: false, layout_width: 300,
            layout_height: 60, children: [
            { type: "text", name: "tlNonMonetaryBoostedPrizepool", font: "DejaVuSans", font_size: 12, text: "",
              layout_width: "wrap_content", layout_height: "wrap_content" },
            { type: "text", name: "tlNonMonetaryBoostedStake", font: "DejaVuSans", font_size: 12, text: "",
              layout_width: "wrap_content", layout_height: "wrap_content", layout_marginTop: 20 },
            { type: "text", name: "tlNonMonetaryGameType", font: "DejaVuSans", font_size: 12, text: "",
              layout_width: "wrap_content", layout_height: "wrap_content", layout_marginTop: 40 } ] } ] } ] },
    variablesTridoraPromoView: { itemWidgetColorsPerBuyIn: { "100": 4294901760, "500": 4278255360 },
      itemHoverBackColor: 4278190335, mysteryJPActiveTextLangId: "mystery.active",
      mysteryJPWaitingTextLangId: "mystery.waiting" } })";
}

class CTridoraLaunchPromoViewPagesTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([this] { return m_now; });
    m_definitions = widgettest::Def(LaunchDefinitions().c_str());
    m_host = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "pagesHost" })"));
    m_stage->AddChild(m_host);
    m_store.tables[kSngQueuesTableGuid] = static_cast<ITndPokerDBSNGQueuesTable*>(&m_queues);
    libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    ASSERT_NE(texts, nullptr);
    texts->AddTexts(ParseJson(R"({"tridoraPromoPopup.text.activeItem": "A {0} {1} {2} {3}",
        "tridoraPromoPopup.text.pendingItem": "W {0} {1}",
        "tridoraPromoPopup.text.completedItem": "C {0} {1}",
        "tridoraPromoPopup.text.completedItemWithGameName": "N {0} {1} {2}",
        "tridoraPromo.text.timeBased.jackpotHitWithin": "Hit {0} {1} {2}",
        "tridoraPromo.text.timeBased.nextJackpot": "Next"})"),
                    "");
  }
  void TearDown() override {
    m_page.reset();
    platform::clock::UseSystemWallSource();
    viewstest::CViewsTest::TearDown();
  }
  // One "getjpsngs" queue of Hold'em.
  void Queue(int id, int buyIn, double multiplier) {
    m_queues.ApplySngList(ParseJson(R"({"games": [{"sngid": )" + std::to_string(id) +
                                    R"(, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "buyIn": )" +
                                    std::to_string(buyIn) + R"(, "maxMultiplier": )" + std::to_string(multiplier) +
                                    R"(, "tournamentTags": []}}]})"));
  }
  void MakePage() {
    m_page = std::make_unique<CTridoraLaunchPromoViewPages>(&m_store, &m_formatter, nullptr);
    ASSERT_TRUE(m_page->Create(&m_item, m_host, &m_definitions));
    m_page->Show(true);
    ASSERT_TRUE(m_page->IsShown());
    ASSERT_EQ(m_page->GetParts()->rows.size(), 4u);
  }
  CTridoraLaunchPromoViewPages::SRow& Row(size_t i) { return m_page->GetParts()->rows[i]; }
  static std::string Text(const libvint::CTextField* field) {
    return field != nullptr ? field->GetText().c_str() : "<none>";
  }
  std::string Money(int64_t cents) { return m_formatter.FormatAmount(cents, 1).c_str(); }
  std::string Cells() {
    std::string text;
    for (CDigitalDigitCell* cell : m_page->GetParts()->digits) text += cell->GetChar() == '\0' ? '.' : cell->GetChar();
    return text;
  }

  int64_t m_now = kLaunchNow;
  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_host;
  CPromotionStore m_store;
  CTndPokerDBSNGQueuesTable m_queues{nullptr};
  CTndPokerCurrencyFormatter m_formatter{CTndVariant(), nullptr};
  CLaunchItem m_item;
  std::unique_ptr<CTridoraLaunchPromoViewPages> m_page;
};

TEST_F(CTridoraLaunchPromoViewPagesTest, TheListMergesAllHitGamesOfABuyInAndOpensTheOthers) {
  Queue(11, 500, 0.0);  // all hit, merged with 12
  Queue(12, 500, 0.0);
  Queue(13, 500, 0.0);    // waiting: a row of its own
  Queue(20, 100, 0.0);    // running, more played than rounds
  Queue(30, 2000, 50.0);  // lone all-hit
  m_item.Add(11, 3, 3, false);
  m_item.Add(12, 2, 5, false);
  m_item.Add(13, 4, 1, false);
  m_item.Add(20, 5, 2, true, 12, 10);
  m_item.Add(30, 1, 1, false);
  ASSERT_NO_FATAL_FAILURE(MakePage());

  EXPECT_EQ(m_page->GetRowGameIds(), (std::vector<int32_t>{20, 0, 13, 0}));
  // A guaranteed multiplier of 0 and a queue's of 0.0: 1000 x the buy-in.
  EXPECT_EQ(Text(Row(0).desc), "A " + Money(100000) + " 0 " + Money(100) + " ") << "games left never below 0";
  EXPECT_EQ(Text(Row(0).value), "3");
  EXPECT_EQ(Row(0).desc->GetColor(), 0xFFF6D63Fu);
  EXPECT_EQ(Row(0).widget->GetColor(), 4294901760u);
  EXPECT_TRUE(Row(0).indicator->IsVisible() && Row(0).touch->IsTouchable());
  EXPECT_EQ(Text(Row(1).desc), "C 5 " + Money(500000)) << "3 + 2 rounds of one buy-in";
  EXPECT_EQ(Row(1).desc->GetColor(), 0xFF999999u);
  EXPECT_FALSE(Row(1).value->IsVisible() || Row(1).indicator->IsVisible() || Row(1).touch->IsTouchable());
  EXPECT_EQ(Text(Row(2).desc), "W " + Money(500000) + " ");
  EXPECT_EQ(Text(Row(2).value), "3");
  EXPECT_EQ(Row(2).desc->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(Text(Row(3).desc), "N 1 " + Money(100000) + " ") << "alone: with the game's name";
  EXPECT_EQ(Row(3).widget->GetColor(), 0xFFFFFFFFu) << "no colour for its buy-in";

  m_host->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
  m_host->Layout(0, 0, 800, 600);
  const auto frame = Frame();
  Keep(frame, "promotions_jackpot_page.png");
  const SPixel running = PixelAt(frame, 3, 20);
  EXPECT_TRUE(running.r > 200 && running.g < 40 && running.b < 40) << "the 1.00 buy-in's widget colour";
  const SPixel merged = PixelAt(frame, 3, 64);
  EXPECT_TRUE(merged.g > 200 && merged.r < 40 && merged.b < 40) << "the 5.00 buy-in's widget colour";
  const SPixel touch = PixelAt(frame, 300, 20);
  EXPECT_TRUE(touch.r == 0x33 && touch.g == 0x33 && touch.b == 0x33) << "a row's touch item";

  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(Row(2).touch, 514, CTndVariant()), 0);
  const auto posted = PostedMessages();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].id, VRM_TNDPOKERLIB_TRIDORA_LAUNCH_SELECT_GAME);
  EXPECT_EQ(posted[1].id, VRM_TNDPOKERLIB_SELECT_GAME);
  EXPECT_TRUE(posted[1].data.Equals(ParseJson(R"({"selectGameId": 13})")));
  EXPECT_EQ(m_page->OnMessage(Row(0).touch, 2304, CTndVariant()), 0);
  EXPECT_EQ(Row(0).touch->GetColor(), 4278190335u);
  EXPECT_EQ(m_page->OnMessage(Row(0).touch, 675, CTndVariant()), 0);
  EXPECT_EQ(Row(0).touch->GetColor(), 0xFF333333u);

  // Fewer games: the surplus rows go; an unavailable promotion hides the page.
  m_item.records.erase(30);
  m_item.records.erase(13);
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED, CTndVariant());
  EXPECT_FALSE(Row(2).object->IsVisible());
  EXPECT_FALSE(Row(3).object->IsVisible());
  m_item.available = false;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED, CTndVariant());
  EXPECT_FALSE(m_page->IsShown());
}

TEST_F(CTridoraLaunchPromoViewPagesTest, MysteryRowsNameOnlyTheBuyInsAndOpenNothing) {
  m_item.mystery = true;
  Queue(11, 500, 0.0);
  Queue(20, 100, 0.0);
  m_item.Add(11, 3, 0, false);
  m_item.Add(20, 3, 0, false);
  m_item.Add(99, 3, 0, false);  // no queue: listed with nothing known
  ASSERT_NO_FATAL_FAILURE(MakePage());
  EXPECT_EQ(Text(Row(0).desc), Money(0) + " ");
  EXPECT_EQ(Text(Row(1).desc), Money(100) + " ");
  EXPECT_EQ(Text(Row(2).desc), Money(500) + " ");
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Row(i).touch->IsTouchable()) << i;
  EXPECT_FALSE(Row(3).object->IsVisible());
  EXPECT_TRUE(m_page->GetParts()->mystery->IsVisible());

  m_item.Add(11, 3, 0, true);
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED, CTndVariant());
  EXPECT_EQ(m_page->GetRowGameIds(), std::vector<int32_t>{11});
  EXPECT_TRUE(Row(0).touch->IsTouchable());
  EXPECT_FALSE(Row(0).value->IsVisible());
  EXPECT_FALSE(Row(1).object->IsVisible());
}

TEST_F(CTridoraLaunchPromoViewPagesTest, TheCountdownSwitchesToHoursFrom100MinutesAndRewritesItsTextOnlyWhenItGrows) {
  m_item.timeBased = true;
  Queue(20, 100, 0.0);
  auto phase = std::make_shared<STridoraLaunchPromoJackpotHitData>();
  phase->sngId = 20;
  phase->startingTime = kLaunchNow - 60;
  phase->endingTime = kLaunchNow + 5999;
  phase->active = true;
  phase->guaranteedMultiplier = 4000000000u;
  m_item.phase = phase;
  ASSERT_NO_FATAL_FAILURE(MakePage());
  CTridoraLaunchPromoViewPages::SParts& parts = *m_page->GetParts();
  EXPECT_TRUE(parts.timeBased->IsVisible());
  EXPECT_FALSE(parts.scroll->IsVisible());
  EXPECT_FALSE(parts.hourDigits->IsVisible());
  EXPECT_EQ(Cells().substr(2), "9959");
  EXPECT_EQ(Text(parts.timerText), "Hit " + Money(400000000000) + " " + Money(100) + " ");

  phase->endingTime = kLaunchNow + 6000;
  m_now = kLaunchNow;
  m_page->OnMessage(parts.timeBased, 275, CTndVariant());
  EXPECT_EQ(Cells(), "014000");
  EXPECT_TRUE(parts.hourDigits->IsVisible());

  // Decreasing: the text stays even when the phase's text would change.
  parts.timerText->SetText("kept");
  m_now = kLaunchNow + 1;
  m_page->OnMessage(parts.timeBased, 275, CTndVariant());
  EXPECT_EQ(Text(parts.timerText), "kept");
  // A new, waiting phase: the time jumps up, the text is rewritten, the hours show at 0.
  auto next = std::make_shared<STridoraLaunchPromoJackpotHitData>(*phase);
  next->startingTime = kLaunchNow + 1 + 7000;
  next->endingTime = kLaunchNow + 20000;
  next->active = false;
  m_item.phase = next;
  m_page->OnMessage(parts.timeBased, 275, CTndVariant());
  EXPECT_EQ(Text(parts.timerText), "Next");
  EXPECT_EQ(Cells(), "015640");
  next = std::make_shared<STridoraLaunchPromoJackpotHitData>(*next);
  next->startingTime = kLaunchNow + 1 + 59;
  m_item.phase = next;
  m_page->OnMessage(parts.timeBased, 275, CTndVariant());
  EXPECT_TRUE(parts.hourDigits->IsVisible()) << "waiting: hours even at 0";
  EXPECT_EQ(Cells(), "000059");
}

TEST(TridoraLaunchCountsTest, GamesAndJackpotsLeftNeverWrap) {
  STridoraLaunchPromoJackpotHitData record;
  record.maxRounds = 3;
  record.tournamentsPlayed = 4000000000u;
  record.entries = 2;
  record.hits = 5;
  EXPECT_EQ(CTridoraLaunchPromoViewPages::GamesLeft(record), 0);
  EXPECT_EQ(CTridoraLaunchPromoViewPages::JackpotsLeft(record), 0);
  record.tournamentsPlayed = 1;
  record.maxRounds = 4000000000u;
  EXPECT_EQ(CTridoraLaunchPromoViewPages::GamesLeft(record), 3999999999);
}

}  // namespace

namespace {

class CNonMonetaryHub : public tndtest::CNullPromotionsHub {
 public:
  bool IsMonetary(const TTndString<char>&) override { return false; }
};

// Where promotions are not monetary the page shows neither the list nor the
// countdown, only the boosted game of the active level (or of the
// time-based phase) with its prize pool, stake and name, else the
// not-active mark.
TEST_F(CTridoraLaunchPromoViewPagesTest, WithoutMonetaryPromotionsOnlyTheBoostedGameOrTheNotActiveMarkShows) {
  ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kPromotionsHelperServiceGuid,
                                                             std::make_shared<CNonMonetaryHub>()));
  TndGetPromotionPageCreators().jackpotGameName = [](const CTndVariant&) { return std::string("Jackpot Hold'em"); };
  Queue(501, 100, 1000);
  Queue(502, 500, 20);
  ASSERT_NO_FATAL_FAILURE(MakePage());
  CTridoraLaunchPromoViewPages::SParts& parts = *m_page->GetParts();
  struct SCase {
    const char* what;
    bool timeBased;
    int32_t level;
    int32_t hits;
    bool phaseActive;
    uint32_t guaranteed;
    bool active;
    int64_t pool;
    int64_t stake;
  } const cases[] = {
      {"the active level's queue multiplier", false, 501, 0, false, 0, true, 100000, 100},
      {"its own guaranteed multiplier", false, 502, 0, false, 50, true, 25000, 500},
      {"a level hit out is not active", false, 501, 3, false, 0, false, 0, 0},
      {"the active phase", true, 502, 0, true, 0, true, 10000, 500},
      {"a phase not active", true, 502, 0, false, 0, false, 0, 0},
  };
  for (const SCase& c : cases) {
    m_item.records.clear();
    m_item.Add(c.level, 3, c.hits, true, 0, 10, c.guaranteed);
    m_item.timeBased = c.timeBased;
    m_item.phase = nullptr;
    if (c.timeBased) {
      auto phase = std::make_shared<STridoraLaunchPromoJackpotHitData>(*m_item.records[c.level]);
      phase->active = c.phaseActive;
      m_item.phase = phase;
    }
    m_page->Refresh();
    EXPECT_TRUE(parts.nonMonetary->IsVisible()) << c.what;
    EXPECT_FALSE(parts.scroll->IsVisible()) << c.what;
    EXPECT_FALSE(parts.timeBased->IsVisible()) << c.what;
    EXPECT_EQ(parts.nonMonetaryActive->IsVisible(), c.active) << c.what;
    EXPECT_EQ(parts.nonMonetaryNotActive->IsVisible(), !c.active) << c.what;
    if (!c.active) continue;
    EXPECT_EQ(Text(parts.boostedPrizePool), Money(c.pool)) << c.what;
    EXPECT_EQ(Text(parts.boostedStake), Money(c.stake)) << c.what;
    EXPECT_EQ(Text(parts.gameType), "Jackpot Hold'em") << c.what;
  }
  TndReleasePokerServiceContainer();
}

}  // namespace
}  // namespace tndpokerlib
