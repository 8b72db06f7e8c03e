#include "tndpokerlib/promotions/views/bingo_promo_view_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/image.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_layout.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/tndpokerlib/controls/avatar_services_double.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/ibingo_promo_view_history_list_data_provider.h"

namespace tndpokerlib {
namespace {

using tndpokerlib::testing::CPromotionStore;
using tndpokerlib::testing::ParseJson;

constexpr uint32_t kGreen = 0xFF00FF00;

// Per tier: its board, masks, patterns with their first prize, routing ids.
struct STierData {
  std::vector<TTndString<char>> board;
  int32_t collected = 0;
  int32_t hands = 0;
  SBingoPromoActiveBoard daily;
  std::vector<int32_t> patterns;
  std::vector<SBingoPromoPrize> prizes;
  bool exhausted = false;
  int32_t jackpot = 0;
  int32_t cash = 0;
  std::string tag;
};

class CBingoItem : public viewstest::TItem<IBingoPromotionProviderItem> {
 public:
  CBingoItem() : TItem("bingopromo", 5, 0) { kindId = kBingoItemInterfaceId; }

  int32_t GetTierCount() override { return static_cast<int32_t>(tiers.size()); }
  bool HasTierBoard(int32_t t) override { return Valid(t); }
  bool IsJackpotSngInPromotion(int32_t) override { return false; }
  bool IsCashGameInPromotion(int32_t) override { return false; }
  bool IsSngInPromotion(int32_t) override { return false; }
  bool IsTournamentInPromotion(uint64_t) override { return false; }
  bool AreTournamentTagsInPromotion(const CTndVariant&) override { return false; }
  bool IsTableInPromotion(ITndPokerTable*) override { return false; }
  int32_t FindTierForTable(ITndPokerTable*) override { return -1; }
  bool GetTierBoard(int32_t t, std::vector<TTndString<char>>& out) override {
    return Valid(t) && (out = tiers[t].board, true);
  }
  int32_t GetTierCollectedCards(int32_t t) override { return Valid(t) ? tiers[t].collected : 0; }
  int32_t GetTierRemainingHands(int32_t t) override { return Valid(t) ? tiers[t].hands : 0; }
  SBingoPromoActiveBoard GetTierActiveBoardAndDailyCap(int32_t t) override {
    return Valid(t) ? tiers[t].daily : SBingoPromoActiveBoard();
  }
  int32_t GetTierPatternCount(int32_t t) override {
    return Valid(t) ? static_cast<int32_t>(tiers[t].patterns.size()) : 0;
  }
  int32_t GetTierPatternPrizeCount(int32_t t, int32_t p) override {
    return Pattern(t, p) && static_cast<size_t>(p) < tiers[t].prizes.size() ? 1 : 0;
  }
  int32_t GetTierPatternNumber(int32_t t, int32_t p) override { return Pattern(t, p) ? tiers[t].patterns[p] : 0; }
  bool GetTierPatternPrize(int32_t t, int32_t p, int32_t prize, SBingoPromoPrize& out) override {
    if (prize != 0 || GetTierPatternPrizeCount(t, p) == 0) return false;
    out = tiers[t].prizes[p];
    return true;
  }
  bool IsTierExhausted(int32_t t) override { return Valid(t) && tiers[t].exhausted; }
  void RequestHistory() override { ++historyRequests; }
  int32_t GetHistoryCount() override { return historyCount; }
  std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int32_t) override { return nullptr; }
  int32_t GetTierFirstJackpotSng(int32_t t) override { return Valid(t) ? tiers[t].jackpot : 0; }
  int32_t GetTierFirstCashGame(int32_t t) override { return Valid(t) ? tiers[t].cash : 0; }
  bool GetTierFirstTournamentTag(int32_t t, TTndString<char>& out) override {
    if (!Valid(t) || tiers[t].tag.empty()) return false;
    out = tiers[t].tag.c_str();
    return true;
  }

  std::vector<STierData> tiers;
  int32_t historyCount = 0;
  int historyRequests = 0;

 private:
  bool Valid(int32_t t) const { return t >= 0 && static_cast<size_t>(t) < tiers.size(); }
  bool Pattern(int32_t t, int32_t p) const {
    return Valid(t) && p >= 0 && static_cast<size_t>(p) < tiers[t].patterns.size();
  }
};

// History rows of 30 px; counts what the page asks of it.
class CHistoryDouble : public IBingoPromoViewHistoryListDataProvider {
 public:
  bool Init(const CBingoPromoViewPage* owner, const CTndVariant&, const TTndString<char>& prefix) override {
    page = owner;
    initPrefix = prefix.c_str();
    return initAnswer;
  }
  void SetOrientation(uint32_t) override {}
  void UpdateTierNames() override { ++tierNameReloads; }
  void NotifyDataSetChanged() override {
    ++notified;
    CTndListDataProviderBase::NotifyDataSetChanged();
  }
  int32_t GetCount() override { return rows; }
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override {
    if (position < 0 || position >= rows) return nullptr;
    if (reuse) return reuse;
    return libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(
        widgettest::Def(R"({ type: "quad", layout_width: "match_parent", layout_height: 30 })"));
  }

  const CBingoPromoViewPage* page = nullptr;
  std::string initPrefix;
  bool initAnswer = true;
  int32_t rows = 3;
  int tierNameReloads = 0;
  int notified = 0;
};

std::string Texts(int count, int left, int step) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += R"({ type: "text", font: "DejaVuSans", font_size: 12, color: [255, 255, 255, 255], text: "",
                layout_width: "wrap_content", layout_height: "wrap_content", layout_marginLeft: )" +
           std::to_string(left + step * i) + " },";
  }
  return out;
}

// Three cards per board on backgrounds of their own; two patterns of three
// highlight cells, a prize image and value each.
std::string Boxes(const char* type, int width, int height) {
  std::string out;
  for (int i = 0; i < 3; ++i) {
    out += std::string("{ type: \"") + type + "\", " + (std::string(type) == "image" ? "texture: \"ui/white\", " : "") +
           "layout_width: " + std::to_string(width) + ", layout_height: " + std::to_string(height) +
           ", layout_marginLeft: " + std::to_string(i * (width + 10)) + " },";
  }
  return out;
}

std::string Pattern(int left) {
  return R"({ type: "framelayout", layout_width: 60, layout_height: 40, layout_marginLeft: )" + std::to_string(left) +
         R"(, children: [ { type: "framelayout", layout_width: 60, layout_height: 10, children: [ )" +
         Boxes("quad", 10, 10) + R"( ] },
           { type: "image", texture: "ui/white", visible: false, layout_width: 16, layout_height: 16, layout_marginTop: 16 },
           { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content",
             layout_height: "wrap_content", layout_marginLeft: 20, layout_marginTop: 16 } ] })";
}

std::string Definitions() {
  const std::string patterns = R"({ tiersContainer: "0/0", containerHistory: "0/1", buttonOpenHistory: "0/1/0",
      imageOpenedHistoryIndicator: "0/1/1", listHistory: "0/1/2", textExpired: "0/2",
      tierChildrenPatterns: { textTierName: "0", textDailyCapValue: "1", textHandsLeftValue: "2",
        containerPokerCardsBackgrounds: "3", containerPokerCards: "4", containerPrizePatterns: "5",
        containerPrizePatternHighlights: "0", imagePrize: "1", textPrizeValue: "2", containerEligibleGames: "6",
        textEligibleGamesTridora: "0", textEligibleGamesCashGames: "1", textEligibleGamesMtt: "2",
        buttonShowGames: "3", containerExpired: "7" } })";
  const std::string page = R"({ type: "scrolllayout", name: "bg", layout_width: 800, layout_height: 260, children: [
      { type: "linearlayout", orientation: "vertical", layout_width: "match_parent", layout_height: "wrap_content",
        children: [
        { type: "linearlayout", orientation: "vertical", layout_width: "match_parent", layout_height: "wrap_content" },
        { type: "framelayout", visible: false, layout_width: "match_parent", layout_height: "wrap_content", children: [
          { type: "quad", layout_width: 20, layout_height: 20 },
          { type: "image", texture: "ui/white", layout_width: 20, layout_height: 20, layout_marginLeft: 30 },
          { type: "listview", layout_width: 300, layout_height: 200, layout_marginTop: 30 } ] },
        { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content",
          layout_height: "wrap_content" } ] } ] })";
  const std::string tier = R"({ type: "framelayout", visible: false, layout_width: "match_parent", layout_height: 80,
      children: [ )" + Texts(3, 0, 100) +
                           R"(
        { type: "framelayout", layout_width: 140, layout_height: 40, layout_marginTop: 20, children: [ )" +
                           Boxes("quad", 40, 40) + R"( ] },
        { type: "framelayout", layout_width: 140, layout_height: 40, layout_marginTop: 20, children: [ )" +
                           Boxes("image", 40, 40) + R"( ] },
        { type: "framelayout", layout_width: 140, layout_height: 40, layout_marginTop: 20, layout_marginLeft: 200,
          children: [ )" + Pattern(0) +
                           "," + Pattern(70) +
                           R"( ] },
        { type: "framelayout", layout_width: 300, layout_height: 20, layout_marginLeft: 400, children: [ )" +
                           Texts(3, 0, 60) +
                           R"( { type: "quad", layout_width: 20, layout_height: 20, layout_marginLeft: 200 } ] },
        { type: "quad", visible: false, layout_width: 10, layout_height: 10, layout_marginLeft: 780 } ] })";
  return R"({ bingoConfig: { colorCardBackgroundSelected: 4278255360, alphaValueCardSelected: 0.6,
      alphaValueCardNormal: "not a number", colorPrizeItemNormal: "not a colour",
      historyListDataProviderPrefix: "bingoHistory", tierItemDefPrefix: "bingoTier",
      prizesMapping: { "1": { texture: "normal/card-as", formatAmount: 0 }, "2": { texture: true },
                       "3": { texture: "" } },
      childrenPatterns: [ )" +
         patterns + "," + patterns + R"( ] },
    defBingoPromoViewLandscape: )" +
         page + ", defBingoPromoViewPortrait: " + page + ", bingoTierLandscape: " + tier +
         ", bingoTierPortrait: " + tier + " }";
}

class CBingoPromoViewPageTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterListViewCreators(Creator());
    libvint::RegisterWidgetCreators(Creator());
    TndResetUserTimeZone();
    m_definitions = widgettest::Def(Definitions().c_str());
    m_host = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "pagesHost" })"));
    m_stage->AddChild(m_host);
    m_store.tables[kCashGamesTableGuid] = static_cast<ITndPokerDBCashGamesTable*>(&m_cashGames);
    m_cashGames.ApplyCashGames(ParseJson(R"({"cashgames": [
        [21, "Table 21", "trad", "holdem", "NL", 1, 2, 40, 1000, 2, "x", 4],
        [22, "Table 22", "lumora", "holdem", "NL", 1, 2, 40, 1000, 2, "x", 4]]})"));
    m_textures.SetDeck("normal");
    m_item.custom =
        widgettest::Def(R"({ pageConfigurationDefId: "bingoConfig", cpViewBannerTextures: [ { id: "b" } ] })");
    m_item.endTime = 1700000000;
    m_savedDetails = TndGetPromotionDetailFactories();
    TndGetPromotionDetailFactories().bingoHistoryListDataProvider = [this] { return m_history; };
    libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
    ASSERT_NE(texts, nullptr);
    texts->AddTexts(ParseJson(R"({"promo.bingo.tiername0": "Bronze", "promo.bingo.tiername2": "Gold",
        "promo.bingo.eligibleGamesTridora2": "Jackpot games"})"),
                    "");
    // Three tiers of the server, the last one shown first.
    STierData bronze;
    bronze.board = {"As", "KD", "qh"};
    bronze.hands = 7;
    bronze.daily = {2, 3};
    bronze.patterns = {0b101, 0b110};
    bronze.prizes = {{1, 12345, 1}, {9, 2500, 1}};
    bronze.collected = 0b011;
    bronze.tag = "sunday";
    STierData silver = bronze;
    silver.daily = {1, 0};
    silver.exhausted = true;
    silver.cash = 21;
    STierData gold = bronze;
    gold.hands = 2;
    gold.jackpot = 501;
    gold.patterns = {0b1, 0b10, 0b100};
    gold.prizes = {{2, 10, 1}, {3, 20, 1}};
    m_item.tiers = {bronze, silver, gold};
  }
  void TearDown() override {
    m_page.reset();
    TndGetPromotionDetailFactories() = m_savedDetails;
    viewstest::CViewsTest::TearDown();
  }
  void MakePage() {
    m_page = std::make_unique<CBingoPromoViewPage>(&m_store, &m_textures, nullptr);
    m_page->SelectItem(&m_item);
    ASSERT_TRUE(m_page->Create(&m_item, m_host, &m_definitions));
    ASSERT_TRUE(m_page->Show(true));
    ASSERT_NE(m_page->GetParts(), nullptr);
    ASSERT_EQ(m_page->GetParts()->tiers.size(), 3u);
  }
  void LayOut() {
    m_host->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
    m_host->Layout(0, 0, 800, 600);
  }
  CBingoPromoViewPage::STier& View(size_t i) { return m_page->GetParts()->tiers[i]; }
  static std::string Text(const libvint::CTextField* field) {
    return field != nullptr ? field->GetText().c_str() : "<none>";
  }
  std::string Cards(size_t view) {
    std::string shown;
    for (libvint::CImage* card : View(view).cards) shown += card->IsVisible() ? card->GetTextureName().c_str() : "-";
    return shown;
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_host;
  CPromotionStore m_store;
  CTndPokerDBCashGamesTable m_cashGames{nullptr};
  controlstest::CAvatarServicesDouble m_textures;
  CBingoItem m_item;
  std::shared_ptr<CHistoryDouble> m_history = std::make_shared<CHistoryDouble>();
  STndPromotionDetailFactories m_savedDetails;
  std::unique_ptr<CBingoPromoViewPage> m_page;
};

TEST_F(CBingoPromoViewPageTest, TheServersLastTierIsShownFirstWithItsCountersAndPrizes) {
  ASSERT_NO_FATAL_FAILURE(MakePage());
  EXPECT_EQ(Text(View(0).name), "Gold");
  EXPECT_EQ(Text(View(1).name), "") << "a missing tier name stays empty";
  EXPECT_EQ(Text(View(2).name), "Bronze");
  EXPECT_EQ(Text(View(0).handsLeft), "2");
  EXPECT_EQ(Text(View(2).dailyCap), "2/3");
  EXPECT_EQ(Text(View(1).dailyCap), "") << "a daily cap of 0";
  EXPECT_TRUE(View(1).exhausted->IsVisible());
  EXPECT_FALSE(View(0).exhausted->IsVisible());
  EXPECT_EQ(Text(View(0).games[0]), "Jackpot games");
  EXPECT_EQ(Text(View(0).games[1]), "promo.bingo.eligibleGamesCashGame2") << "a missing games text is its id";
  EXPECT_EQ(Cards(2), "normal/card-asnormal/card-kdnormal/card-qh");
  EXPECT_FLOAT_EQ(View(2).cards[0]->GetAlpha(), 0.6f);
  EXPECT_FLOAT_EQ(View(2).cards[2]->GetAlpha(), 1.0f) << "an alpha that is no number keeps its default";
  EXPECT_EQ(View(2).backgrounds[1]->GetColor(), kGreen);
  EXPECT_EQ(View(2).backgrounds[2]->GetColor(), 0xFF444444u);

  // Pattern 0b101 of bronze: cells 0 and 2 highlighted; a colour that does not convert keeps its default.
  const CBingoPromoViewPage::SPattern& first = View(2).patterns[0];
  EXPECT_EQ(first.cells[0]->GetColor(), 0xFFF8B91Fu);
  EXPECT_EQ(first.cells[1]->GetColor(), 0xFF999999u);
  EXPECT_EQ(first.cells[2]->GetColor(), 0xFFF8B91Fu);

  struct SCase {
    size_t view;
    size_t pattern;
    bool image;
    std::string texture;
    std::string value;
  };
  const std::vector<SCase> prizes = {
      {2, 0, true, "normal/card-as", "12345"},  // mapped, but no formatter: "%d"
      {2, 1, false, "", "2500"},                // type 9 not mapped
      {0, 0, true, "ui/white", "10"},           // a true "texture": shown, texture unchanged
      {0, 1, false, "ui/white", "20"},          // an empty texture name hides it
  };
  for (const SCase& c : prizes) {
    const CBingoPromoViewPage::SPattern& pattern = View(c.view).patterns[c.pattern];
    EXPECT_EQ(pattern.prizeImage->IsVisible(), c.image) << c.view << "/" << c.pattern;
    if (c.image || !c.texture.empty()) {
      EXPECT_EQ(pattern.prizeImage->GetTextureName(), c.texture);
    }
    EXPECT_EQ(Text(pattern.prizeValue), c.value);
    EXPECT_TRUE(pattern.object->IsVisible());
  }

  // One tier fewer: the bottom view goes; a board that does not fit the images is left as it was.
  m_item.tiers.erase(m_item.tiers.begin());
  m_item.tiers[0].board = {"2c", "3c"};
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED, CTndVariant());
  EXPECT_FALSE(View(2).object->IsVisible());
  EXPECT_EQ(Text(View(0).name), "");
  EXPECT_EQ(m_history->notified, 1) << "the history rows redraw with the boards";
  EXPECT_EQ(m_history->page, m_page.get());
  EXPECT_EQ(m_history->initPrefix, "bingoHistory");
  EXPECT_EQ(m_page->GetBingoItem(), &m_item);
  EXPECT_EQ(m_page->GetLanguagePrefix(), "promo.bingo");
}

TEST_F(CBingoPromoViewPageTest, HoveringAPatternShowsOnlyItsCardsUntilItIsLeft) {
  m_item.tiers[2].board = {"as", "kd", "XX"};
  m_item.tiers[2].patterns = {0b101, 0b10};
  m_item.tiers[2].collected = 0b1;
  ASSERT_NO_FATAL_FAILURE(MakePage());
  EXPECT_EQ(Cards(0), "normal/card-asnormal/card-kd-") << "a refused code leaves its image hidden";
  m_item.tiers[2].board = {"as", "kd", "qh"};
  EXPECT_EQ(m_page->OnMessage(View(0).patterns[0].object, 2304, CTndVariant()), 0);
  EXPECT_EQ(Cards(0), "normal/card-as-normal/card-qh");
  EXPECT_EQ(View(0).backgrounds[0]->GetColor(), kGreen);
  EXPECT_EQ(View(0).backgrounds[1]->GetColor(), 0xFF444444u);
  EXPECT_FLOAT_EQ(View(0).cards[0]->GetAlpha(), 0.6f);
  LayOut();
  const auto frame = Frame();
  Keep(frame, "promotions_bingo_page.png");
  // Tier view 0's cards at y 20-60, x 0-40, 50-90, 100-140.
  const SPixel collected = PixelAt(frame, 20, 50);
  EXPECT_TRUE(collected.g > 150 && collected.r < 200) << "a card at 0.6 over the green background";
  const SPixel hidden = PixelAt(frame, 70, 50);
  EXPECT_TRUE(hidden.r == 0x44 && hidden.g == 0x44) << "only the background of a card outside the pattern";
  const SPixel shown = PixelAt(frame, 120, 50);
  EXPECT_TRUE(shown.r > 200 && shown.g > 200 && shown.b > 200) << "an uncollected card in full";

  EXPECT_EQ(m_page->OnMessage(View(0).patterns[1].object, 2304, CTndVariant()), -1) << "a second pattern waits";
  EXPECT_EQ(Cards(0), "normal/card-as-normal/card-qh");
  EXPECT_EQ(m_page->OnMessage(View(0).patterns[0].object, 675, CTndVariant()), 0);
  EXPECT_EQ(Cards(0), "normal/card-asnormal/card-kdnormal/card-qh");
  EXPECT_EQ(View(0).backgrounds[0]->GetColor(), kGreen);
}

TEST_F(CBingoPromoViewPageTest, ShowGamesRoutesByTheTiersFirstGame) {
  ASSERT_NO_FATAL_FAILURE(MakePage());
  PostedMessages();
  struct SCase {
    const char* what;
    int32_t jackpot;
    int32_t cash;
    uint32_t id;
    std::string payload;
  };
  const std::vector<SCase> cases = {
      {"jackpot game", 501, 21, VRM_TNDPOKERLIB_SELECT_GAME, R"({"selectGameId":501})"},
      {"lumora cash game", 0, 22, VRM_TNDPOKERLIB_SELECT_LUMORA_GAME, R"({"selectGameId":22})"},
      {"other cash game", 0, 21, VRM_TNDPOKERLIB_SELECT_CASH_GAME, R"({"selectGameId":21})"},
      {"unknown cash game: no tag either", 0, 99, 0, ""},
      {"only the tag", 0, 0, VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED,
       R"({"externalFilterSetupData":{"tags":["sunday"]}})"},
  };
  for (const SCase& c : cases) {
    // View 2 is the server's tier 0.
    m_item.tiers[0].jackpot = c.jackpot;
    m_item.tiers[0].cash = c.cash;
    EXPECT_EQ(m_page->OnMessage(View(2).showGames, 514, CTndVariant()), 0) << c.what;
    const auto posted = PostedMessages();
    if (c.id == 0) {
      EXPECT_TRUE(posted.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(posted.size(), 1u) << c.what;
    EXPECT_EQ(posted[0].id, c.id) << c.what;
    EXPECT_TRUE(posted[0].data.Equals(ParseJson(c.payload))) << c.what;
  }
}

TEST_F(CBingoPromoViewPageTest, OpeningTheHistoryScrollsOnceAfterTheNextLayoutPass) {
  m_item.historyCount = 2;
  ASSERT_NO_FATAL_FAILURE(MakePage());
  CBingoPromoViewPage::SParts& parts = *m_page->GetParts();
  EXPECT_EQ(m_item.historyRequests, 1);
  EXPECT_EQ(m_history->tierNameReloads, 1);
  EXPECT_EQ(parts.historyList->GetDataProvider(), m_history);
  EXPECT_TRUE(parts.history->IsVisible());
  EXPECT_FALSE(parts.historyList->IsVisible()) << "closed until its button is pressed";
  LayOut();
  ASSERT_NE(parts.scroll, nullptr);
  ASSERT_EQ(parts.scroll->GetScrollY(), 0);
  auto& stage = dynamic_cast<libvint::CDisplayObject&>(m_stage->GetStageObject());

  EXPECT_EQ(m_page->OnMessage(parts.historyButton, 514, CTndVariant()), 0);
  EXPECT_TRUE(parts.historyList->IsVisible());
  EXPECT_TRUE(parts.historyIndicator->IsFlipTextureV());
  EXPECT_EQ(parts.scroll->GetScrollY(), 0) << "not before the layout pass";
  LayOut();
  ASSERT_GT(parts.historyList->GetNumChildren(), 0);
  stage.DispatchEventWith("stagelayoutrecalculated", false, nullptr);
  EXPECT_EQ(parts.scroll->GetScrollY(), 30) << "by the first row's height";
  stage.DispatchEventWith("stagelayoutrecalculated", false, nullptr);
  EXPECT_EQ(parts.scroll->GetScrollY(), 30) << "once";

  EXPECT_EQ(m_page->OnMessage(parts.historyButton, 514, CTndVariant()), 0);
  EXPECT_FALSE(parts.historyList->IsVisible());
  stage.DispatchEventWith("stagelayoutrecalculated", false, nullptr);
  EXPECT_EQ(parts.scroll->GetScrollY(), 30) << "closing does not scroll";

  m_item.historyCount = 0;
  m_page->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED, CTndVariant());
  EXPECT_FALSE(parts.history->IsVisible());
  ASSERT_TRUE(m_page->Show(false));
  EXPECT_EQ(parts.historyList->GetDataProvider(), nullptr);
}

TEST_F(CBingoPromoViewPageTest, CreateNeedsItsPageConfiguration) {
  CBingoPromoViewPage missing(&m_store, &m_textures, nullptr);
  m_item.custom = widgettest::Def(R"({ pageConfigurationDefId: "nowhere" })");
  EXPECT_FALSE(missing.Create(&m_item, m_host, &m_definitions));
  m_item.custom = widgettest::Def(R"({ pageConfigurationDefId: "bingoConfig" })");
  m_history->initAnswer = false;
  CBingoPromoViewPage page(&m_store, &m_textures, nullptr);
  ASSERT_TRUE(page.Create(&m_item, m_host, &m_definitions));
  EXPECT_EQ(page.GetHistoryProvider(), nullptr) << "a provider that fails its Init is dropped";
  EXPECT_FALSE(page.Create(&m_item, m_host, &m_definitions)) << "once";
}

TEST(BingoCardTexturesTest, OnlyRanksAndSuitsBecomeTextureNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"As", "d/card-as"}, {"TD", "d/card-td"}, {"2c", "d/card-2c"}, {"1s", ""},
      {"Ax", ""},          {"A", ""},           {"Asd", ""},         {"../", ""}};
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(CBingoPromoViewPage::CardTextureName("d", code.c_str()), name) << code;
  }
}

}  // namespace
}  // namespace tndpokerlib
