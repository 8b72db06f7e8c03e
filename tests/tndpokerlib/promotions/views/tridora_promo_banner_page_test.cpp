#include "tndpokerlib/promotions/views/tridora_promo_banner_page.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tests/tndpokerlib/promotions/views/views_doubles.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace tndpokerlib {
namespace {

using tndpokerlib::testing::ParseJson;

constexpr int64_t kBannerNow = 1700000000;

// The launch promotion with the level, phase and next round the test sets.
class CBannerLaunchItem : public viewstest::TItem<IPromotionProviderItemTridoraPromo> {
 public:
  CBannerLaunchItem() : TItem("tridorapromo", 5, kBannerNow + 86400) { kindId = kTridoraPromoItemInterfaceId; }

  bool IsAvailable(const SPromotionTableFilter*) override { return available; }
  bool IsMystery() override { return false; }
  bool IsTimeBased() override { return timeBased; }
  bool IsSngQueueAvailable(uint32_t) override { return true; }
  int64_t GetTableNudgeDelay(int32_t, uint64_t) override { return -1; }
  int32_t GetActiveLevelId() override { return active ? active->sngId : 0; }
  void GetLevels(std::vector<TndTridoraPhasePtr>& out) override {
    if (active) out.push_back(active);
  }
  int64_t GetNextRoundStart() override { return nextRound; }
  TndTridoraPhasePtr GetLevel(uint32_t) override { return active; }
  TndTridoraPhasePtr GetActiveLevel() override { return active; }
  TndTridoraPhasePtr GetCurrentTimedLevel() override { return phase; }
  bool HasLevelInfo() override { return active != nullptr || nextRound != 0; }

  TndTridoraPhasePtr active;
  TndTridoraPhasePtr phase;
  int64_t nextRound = 0;
  bool available = true;
  bool timeBased = false;
};

TndTridoraPhasePtr Record(int32_t sngId, uint32_t played, uint32_t rounds, uint32_t guaranteed = 0) {
  auto record = std::make_shared<STridoraLaunchPromoJackpotHitData>();
  record->sngId = sngId;
  record->active = true;
  record->tournamentsPlayed = played;
  record->maxRounds = rounds;
  record->guaranteedMultiplier = guaranteed;
  return record;
}

TndTridoraPhasePtr Phase(bool active, int64_t start, int64_t end) {
  auto record = std::make_shared<STridoraLaunchPromoJackpotHitData>();
  record->sngId = 401;
  record->active = active;
  record->startingTime = static_cast<uint64_t>(start);
  record->endingTime = static_cast<uint64_t>(end);
  return record;
}

// The page made from the asset set's records of the lobby's carousel, its
// background loaded beforehand, on a host of the carousel's size.
class CTridoraPromoBannerPageTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    platform::clock::UseWallSourceForTests([this] { return m_now; });
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets("lobby/lobby-Desktop.rdf.bin", m_definitions,
                                                 {{"fonts", "fonts"}, {"textures", "textures"}}));
    CTndVariant background;
    background.SetKey("id", "promotions/banners/jackpot");
    background.SetKey("file", AssetFile("promotions/banners/jackpot_banner.png").c_str());
    CTndVariant textures;
    textures.PushBack(background);
    CTndVariant lists;
    lists.SetKey("textures", textures);
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(m_assets->StartLoading());
    ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
    m_baseline += 1;
    libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    ASSERT_TRUE(texts->LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "en_US", true));
    m_host = Creator().CreateFromDefinition(
        widgettest::Def(R"({ type: "framelayout", name: "jbHost", layout_width: 300, layout_height: 180 })"));
    m_stage->AddChild(m_host);
  }
  void TearDown() override {
    m_page.reset();
    platform::clock::UseSystemWallSource();
    viewstest::CViewsTest::TearDown();
  }
  void Queue(int id, int64_t buyIn, double multiplier) {
    m_queues.ApplySngList(ParseJson(R"({"games": [{"sngid": )" + std::to_string(id) +
                                    R"(, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "buyIn": )" +
                                    std::to_string(buyIn) + R"(, "maxMultiplier": )" + std::to_string(multiplier) +
                                    R"(, "tournamentTags": ["jackpot"]}}]})"));
  }
  void MakePage(bool monetary = true) {
    CTridoraPromoBannerPage::SContext context;
    context.item = &m_item;
    context.queues = &m_queues;
    context.formatter = &m_formatter;
    context.monetary = [monetary] { return monetary; };
    m_page = std::make_unique<CTridoraPromoBannerPage>(context);
    CTndVariant* section = m_definitions.GetOrAdd("lobbyBannerCarouselPages");
    CTndVariant& supported = *section->GetOrAdd("supportedBanners")->GetVector()[1];
    m_page->SetPageData(*supported.GetOrAdd("pageCreationData"));
    m_page->SetParentObject(m_host.get());
    ASSERT_TRUE(m_page->Create(m_host, m_definitions));
    ASSERT_TRUE(m_page->Show(true));
  }
  libvint::CDisplayObject* Object(const std::string& suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("lobbyJackpotBanner" + suffix));
  }
  bool Shows(const std::string& suffix) {
    libvint::CDisplayObject* object = Object(suffix);
    return object != nullptr && object->IsVisible();
  }
  std::string Text(const std::string& suffix) {
    auto* field = dynamic_cast<libvint::CTextField*>(Object(suffix));
    return field != nullptr ? field->GetText().c_str() : "<none>";
  }
  // The cells' characters, "." for a blank one.
  std::string Cells(const char* infix) {
    std::string text;
    for (int i = 0;; ++i) {
      auto* cell = dynamic_cast<CDigitalDigitCell*>(Object(infix + std::to_string(i)));
      if (cell == nullptr) return text;
      text += cell->GetChar() == '\0' ? '.' : cell->GetChar();
    }
  }
  std::string Money(int64_t cents) { return m_formatter.FormatAmount(cents, 1).c_str(); }

  int64_t m_now = kBannerNow;
  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_host;
  CTndPokerDBSNGQueuesTable m_queues{nullptr};
  CTndPokerCurrencyFormatter m_formatter{CTndVariant(), nullptr};
  CBannerLaunchItem m_item;
  std::unique_ptr<CTridoraPromoBannerPage> m_page;
};

TEST_F(CTridoraPromoBannerPageTest, TheCountdownRoundsMinutesUpAndTicksOnTheMinuteBoundary) {
  struct SCase {
    int64_t left;
    const char* cells;
    const char* unit;
    int32_t tick;
  };
  const SCase cases[] = {
      {61, "02", "minutes", 1000},
      {120, "02", "minutes", 60000},
      {45, "45", "seconds", 1000},
      {3599, "60", "minutes", 59000},
      // Nothing left: 0 minutes, the timer as it was.
      {0, "00", "minutes", 59000},
      {-30, "00", "minutes", 59000},
  };
  m_item.nextRound = kBannerNow + cases[0].left;
  ASSERT_NO_FATAL_FAILURE(MakePage());
  EXPECT_TRUE(Shows("CountdownContainer"));
  EXPECT_FALSE(Shows("ActiveJPGameContainer"));
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.left);
    m_item.nextRound = kBannerNow + c.left;
    EXPECT_EQ(m_page->OnMessage(Object("CountdownContainer"), 275, CTndVariant()), 0);
    EXPECT_EQ(Cells("CountdownDigit"), c.cells);
    EXPECT_EQ(Text("TextTimeUnits"), c.unit);
    EXPECT_EQ(Object("CountdownContainer")->GetTimerInterval(), c.tick);
  }
  // Without a next round the countdown goes.
  m_item.nextRound = 0;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED, CTndVariant());
  EXPECT_FALSE(Shows("CountdownContainer"));
  // A click without a running game posts nothing, and is still the banner's.
  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(m_page->GetPageObject(), 514, CTndVariant()), 0);
  EXPECT_TRUE(PostedMessages().empty());
}

TEST_F(CTridoraPromoBannerPageTest, ATimedPhaseShowsHoursOnlyFromOneHundredMinutes) {
  struct SCase {
    bool active;
    int64_t left;
    bool hours;
    const char* cells;
  };
  const SCase cases[] = {
      {true, 2 * 3600 + 5 * 60, true, "020500"},
      {true, 59 * 60 + 59, false, "..5959"},
      {false, 5999, false, "..9959"},
      {false, 6000, true, "014000"},
      {true, 0, false, "..0000"},
      {true, -100, false, "..0000"},
  };
  Queue(401, 500, 0.0);
  m_item.timeBased = true;
  m_item.phase = Phase(true, kBannerNow - 60, kBannerNow + 600);
  ASSERT_NO_FATAL_FAILURE(MakePage());
  EXPECT_TRUE(Shows("TimeBasedContainer"));
  EXPECT_EQ(Object("TimeBasedContainer")->GetTimerInterval(), CTridoraPromoBannerPage::kPhaseTimerMs);
  // The translated text's placeholders: the prize pool, the buy-in and the game's name.
  const std::string info = Text("TextTimeBasedInfo");
  EXPECT_EQ(info.rfind("Win " + Money(500000) + " at the " + Money(500) + " ", 0), 0u) << info;
  EXPECT_EQ(info.substr(info.size() - 4), " now") << info;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.left);
    // The hour cells keep what they showed last: blanked first, so that the table reads them.
    for (int i = 0; i < 2; ++i)
      dynamic_cast<CDigitalDigitCell*>(Object("TimeBasedCounterDigit" + std::to_string(i)))->SetChar('\0', true);
    m_item.phase = c.active ? Phase(true, kBannerNow - 60, kBannerNow + c.left)
                            : Phase(false, kBannerNow + c.left, kBannerNow + c.left + 60);
    EXPECT_EQ(m_page->OnMessage(Object("TimeBasedContainer"), 275, CTndVariant()), 0);
    EXPECT_EQ(Shows("TimeBasedContainerCountdownHours"), c.hours);
    EXPECT_EQ(Cells("TimeBasedCounterDigit"), c.cells);
  }
  // Waiting for a phase: the idle text.
  m_item.phase = Phase(false, kBannerNow + 60, kBannerNow + 120);
  m_page->OnMessage(nullptr, 4108, CTndVariant());
  EXPECT_EQ(Text("TextTimeBasedInfo"), "The next jackpot phase starts in");
  // Hidden, the phase timer stops.
  ASSERT_TRUE(m_page->Show(false));
  EXPECT_EQ(Object("TimeBasedContainer")->GetTimerInterval(), 0);
}

TEST_F(CTridoraPromoBannerPageTest, TheRunningGameShowsItsExactPrizePoolAndGamesLeftAndTheClickSelectsIt) {
  // 1,000,001 cents at the fallback multiplier of 1000: no single-precision rounding.
  Queue(401, 1000001, 0.0);
  m_item.active = Record(401, 3, 10);
  ASSERT_NO_FATAL_FAILURE(MakePage());
  EXPECT_TRUE(Shows("ActiveJPGameContainer"));
  EXPECT_FALSE(Shows("CountdownContainer") || Shows("TimeBasedContainer") || Shows("NonMonetaryContainer"));
  EXPECT_EQ(Text("TextPrizePoolValue"), Money(1000001000));
  EXPECT_EQ(Text("TextBuyInValue"), "Buy-in " + Money(1000001));
  EXPECT_EQ(Cells("CounterDigit"), "..7") << "blank-padded to the right";
  m_host->Measure(widgettest::Exactly(300), widgettest::Exactly(180));
  m_host->Layout(0, 0, 300, 180);
  const auto frame = Frame();
  Keep(frame, "jackpot_banner_page.png");
  const SPixel violet = PixelAt(frame, 280, 60);
  EXPECT_TRUE(violet.r == 74 && violet.g == 20 && violet.b == 140) << "the background at the banner's right";
  const SPixel frameEdge = PixelAt(frame, 1, 90);
  EXPECT_TRUE(frameEdge.r == 255 && frameEdge.g == 193 && frameEdge.b == 7) << "the gold frame";

  PostedMessages();
  EXPECT_EQ(m_page->OnMessage(m_page->GetPageObject(), 514, CTndVariant()), 0);
  const auto posted = PostedMessages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].id, VRM_TNDPOKERLIB_SELECT_TRIDORA_GAME);
  EXPECT_EQ(posted[0].data.ToInt32(), 401);

  // More played than its rounds: 0 left; a guaranteed multiplier wins over the queue's.
  m_item.active = Record(401, 12, 10, 20);
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED, CTndVariant());
  EXPECT_EQ(Cells("CounterDigit"), "..0");
  EXPECT_EQ(Text("TextPrizePoolValue"), Money(20000020));
}

TEST_F(CTridoraPromoBannerPageTest, WhereNoMoneyIsPaidOnlyTheNonMonetaryTextsShow) {
  Queue(401, 500, 0.0);
  m_item.active = Record(401, 1, 5);
  m_item.nextRound = kBannerNow + 600;
  ASSERT_NO_FATAL_FAILURE(MakePage(false));
  EXPECT_TRUE(Shows("NonMonetaryContainer"));
  EXPECT_FALSE(Shows("ActiveJPGameContainer") || Shows("CountdownContainer") || Shows("TimeBasedContainer"));
  EXPECT_EQ(Text("NonMonetaryBoostedPrizepool"), Money(500000));
  EXPECT_EQ(Text("NonMonetaryBoostedStake"), Money(500));
}

TEST_F(CTridoraPromoBannerPageTest, CreateNeedsAPrefixAndSupportedGames) {
  const char* refused[] = {
      "{ configuration: { supportedGames: { jackpot: {} } } }",
      R"({ pageContainerDefPrefix: "lobbyJackpotBanner" })",
      R"({ pageContainerDefPrefix: "lobbyJackpotBanner", configuration: { hideWhenNotActive: true } })",
      R"({ pageContainerDefPrefix: "lobbyJackpotBanner", configuration: [1] })",
  };
  for (const char* creation : refused) {
    SCOPED_TRACE(creation);
    CTridoraPromoBannerPage::SContext context;
    context.item = &m_item;
    CTridoraPromoBannerPage page(context);
    page.SetPageData(widgettest::Def(creation));
    EXPECT_FALSE(page.Create(m_host, m_definitions));
  }
  // Hidden while the promotion does not run, when so configured.
  CTridoraPromoBannerPage::SContext context;
  context.item = &m_item;
  context.monetary = [] { return true; };
  CTridoraPromoBannerPage page(context);
  page.SetPageData(widgettest::Def(R"({ pageContainerDefPrefix: "lobbyJackpotBanner",
      configuration: { hideWhenNotActive: true, supportedGames: { jackpot: {} } } })"));
  ASSERT_TRUE(page.Create(m_host, m_definitions));
  m_item.available = false;
  EXPECT_FALSE(page.Show(true));
  EXPECT_FALSE(page.IsShown());
}

}  // namespace
}  // namespace tndpokerlib
