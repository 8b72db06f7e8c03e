#include "tndpokerlib/promotions/details/bingo_promo_view_history_list_data_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/controls/avatar_services_double.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tests/tndpokerlib/promotions/views/views_fixture.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/views/bingo_promo_view_page.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace tndpokerlib {
namespace {

using Record = IBingoPromotionProviderItem::SHistoryRecord;

// 2026-06-14 22:30 UTC: 23:30 in the default zone.
constexpr uint64_t kStamp = 1781476200;
constexpr uint32_t kSelected = 0xFF00FF00;
constexpr uint32_t kNormal = 0xFF444444;

// The bingo item's history side; the tier answers are those of no board.
class CHistoryItem : public viewstest::TItem<IBingoPromotionProviderItem> {
 public:
  CHistoryItem() : TItem("bingopromo", 5, 0) { kindId = kBingoItemInterfaceId; }

  int32_t GetTierCount() override { return tiers; }
  bool HasTierBoard(int32_t) override { return false; }
  bool IsJackpotSngInPromotion(int32_t) override { return false; }
  bool IsCashGameInPromotion(int32_t) override { return false; }
  bool IsSngInPromotion(int32_t) override { return false; }
  bool IsTournamentInPromotion(uint64_t) override { return false; }
  bool AreTournamentTagsInPromotion(const CTndVariant&) override { return false; }
  bool IsTableInPromotion(ITndPokerTable*) override { return false; }
  int32_t FindTierForTable(ITndPokerTable*) override { return -1; }
  bool GetTierBoard(int32_t, std::vector<TTndString<char>>&) override { return false; }
  int32_t GetTierCollectedCards(int32_t) override { return 0; }
  int32_t GetTierRemainingHands(int32_t) override { return 0; }
  SBingoPromoActiveBoard GetTierActiveBoardAndDailyCap(int32_t) override { return {}; }
  int32_t GetTierPatternCount(int32_t) override { return 0; }
  int32_t GetTierPatternPrizeCount(int32_t, int32_t) override { return 0; }
  int32_t GetTierPatternNumber(int32_t, int32_t) override { return 0; }
  bool GetTierPatternPrize(int32_t, int32_t, int32_t, SBingoPromoPrize&) override { return false; }
  bool IsTierExhausted(int32_t) override { return false; }
  void RequestHistory() override {}
  int32_t GetHistoryCount() override { return static_cast<int32_t>(records.size()); }
  std::shared_ptr<const SHistoryRecord> GetHistoryRecord(int32_t index) override {
    if (index < 0 || static_cast<size_t>(index) >= records.size()) return nullptr;
    return std::make_shared<SHistoryRecord>(records[static_cast<size_t>(index)]);
  }
  int32_t GetTierFirstJackpotSng(int32_t) override { return 0; }
  int32_t GetTierFirstCashGame(int32_t) override { return 0; }
  bool GetTierFirstTournamentTag(int32_t, TTndString<char>&) override { return false; }

  int32_t tiers = 2;
  std::vector<Record> records;
};

// A cell: header 0, card backgrounds 1, cards 2 (each a frame holding its
// image), prize highlight 3, prize texts 4 (each an image and a value),
// expired mark 5. Three cells to a row.
std::string Cell() {
  std::string cards;
  std::string backgrounds;
  for (int i = 0; i < 3; ++i) {
    backgrounds += R"({ type: "quad", layout_width: 20, layout_height: 28 },)";
    cards += R"({ type: "framelayout", layout_width: 20, layout_height: 28, children: [
                 { type: "image", texture: "ui/white", layout_width: 20, layout_height: 28 } ] },)";
  }
  std::string prizes;
  for (int i = 0; i < 2; ++i) {
    prizes += R"({ type: "framelayout", layout_width: 60, layout_height: 20, children: [
                  { type: "image", texture: "ui/white", layout_width: 16, layout_height: 16 },
                  { type: "text", font: "DejaVuSans", font_size: 12, text: "" } ] },)";
  }
  return R"({ type: "framelayout", layout_width: 200, layout_height: 90, children: [
      { type: "text", font: "DejaVuSans", font_size: 12, text: "" },
      { type: "framelayout", children: [ )" +
         backgrounds + R"( ] },
      { type: "framelayout", children: [ )" +
         cards + R"( ] },
      { type: "quad", layout_width: 10, layout_height: 10 },
      { type: "framelayout", children: [ )" +
         prizes + R"( ] },
      { type: "quad", layout_width: 10, layout_height: 10 } ] })";
}

std::string Definitions(const std::string& perRow) {
  const std::string patterns = R"({ textHeader: "0", containerBoardCardsBackgrounds: "1", containerBoardCards: "2",
      imagePokerCard: "0", containerPrizeHighlight: "3", containerPrizeTexts: "4", imagePrize: "0",
      textPrizeValue: "1", containerExpired: "5" })";
  const std::string row = R"({ type: "linearlayout", orientation: "horizontal", children: [ )" + Cell() + "," + Cell() +
                          "," + Cell() + " ] }";
  return R"({ bingoConfig: { historyListDataProviderPrefix: "hist", colorCardBackgroundSelected: 4278255360,
      alphaValueCardSelected: 0.6, alphaValueCardNormal: 1.0,
      prizesMapping: { "2": { texture: "lobby/promotionsIcon", formatAmount: 0 }, "4": { texture: true } } },
    histDataProviderConfig: { )" +
         perRow + R"( childrenPatterns: [ )" + patterns + "," + patterns + R"( ] },
    histItemLandscape: )" +
         row + ", histItemPortrait: " + row + " }";
}

Record Board(int32_t tier, int32_t collected, std::vector<SBingoPromoPrize> prizes, bool expired = false) {
  Record record;
  record.tier = tier;
  record.timestamp = kStamp;
  record.collectedCards = collected;
  record.board = {"As", "KD", "qh"};
  record.prizesWon = std::move(prizes);
  record.expired = expired;
  return record;
}

class CBingoHistoryTest : public viewstest::CViewsTest {
 protected:
  void SetUp() override {
    viewstest::CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    TndResetUserTimeZone();
    m_saved = TndGetPromotionDetailFactories();
    RegisterPromotionDetailPages();
    m_host = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "histHost" })"));
    m_stage->AddChild(m_host);
    m_textures.SetDeck("normal");
    m_item.custom = widgettest::Def(R"({ pageConfigurationDefId: "bingoConfig" })");
    Localizer()->AddTexts(
        widgettest::Def(R"({ "promo.bingo.tiername0": "Bronze", "promo.bingo.tiername1": "Silver" })"), "");
  }
  void TearDown() override {
    m_page.reset();
    TndGetPromotionDetailFactories() = m_saved;
    viewstest::CViewsTest::TearDown();
  }
  static libvint::CLangLocalizer* Localizer() { return libvint::CBoss::GetInstance()->GetLocalizer(nullptr); }
  void MakePage(const std::string& perRow = R"(itemsPerRow: [ 3, 3 ],)") {
    m_definitions = widgettest::Def(Definitions(perRow));
    m_page = std::make_unique<CBingoPromoViewPage>(&m_store, &m_textures, nullptr);
    m_page->SelectItem(&m_item);
    ASSERT_TRUE(m_page->Create(&m_item, m_host, &m_definitions));
    m_history = dynamic_cast<CBingoPromoViewHistoryListDataProvider*>(m_page->GetHistoryProvider());
    ASSERT_NE(m_history, nullptr) << "the registered provider";
  }
  libvint::CDisplayObject* Cell(const std::shared_ptr<libvint::CDisplayObject>& row, int32_t i) {
    return dynamic_cast<libvint::CDisplayObject*>(row->GetChildAt(i).get());
  }
  static libvint::CDisplayObject* Part(libvint::CDisplayObject* cell, int32_t index) {
    return dynamic_cast<libvint::CDisplayObject*>(cell->GetChildAt(index).get());
  }
  static std::string Header(libvint::CDisplayObject* cell) {
    return dynamic_cast<libvint::CTextField*>(Part(cell, 0))->GetText().c_str();
  }
  static libvint::CImage* Card(libvint::CDisplayObject* cell, int32_t j) {
    return dynamic_cast<libvint::CImage*>(Part(Part(cell, 2), j)->GetChildAt(0).get());
  }
  static libvint::CDisplayObject* Prize(libvint::CDisplayObject* cell, int32_t j) { return Part(Part(cell, 4), j); }
  static std::string PrizeValue(libvint::CDisplayObject* cell, int32_t j) {
    return dynamic_cast<libvint::CTextField*>(Prize(cell, j)->GetChildAt(1).get())->GetText().c_str();
  }

  STndPromotionDetailFactories m_saved;
  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_host;
  tndpokerlib::testing::CPromotionStore m_store;
  controlstest::CAvatarServicesDouble m_textures;
  CHistoryItem m_item;
  std::unique_ptr<CBingoPromoViewPage> m_page;
  CBingoPromoViewHistoryListDataProvider* m_history = nullptr;
};

TEST_F(CBingoHistoryTest, SevenBoardsInRowsOfThreeLeaveTwoEmptyCellsInTheLastRow) {
  for (int i = 0; i < 7; ++i) m_item.records.push_back(Board(i % 2, 0, {}));
  ASSERT_NO_FATAL_FAILURE(MakePage());
  ASSERT_EQ(m_history->GetCount(), 3);
  const std::shared_ptr<libvint::CDisplayObject> last = m_history->GetView(2, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(Cell(last, 0)->IsVisible());
  EXPECT_FALSE(Cell(last, 1)->IsVisible());
  EXPECT_FALSE(Cell(last, 2)->IsVisible());
  EXPECT_EQ(m_history->GetView(3, nullptr), nullptr);
  EXPECT_EQ(m_history->GetView(-1, nullptr), nullptr);
}

// "itemsPerRow" per orientation: portrait first; one value serves both; a
// count below 1 or no number takes the default of three.
TEST_F(CBingoHistoryTest, ItemsPerRowReadsPortraitThenLandscapeAndDefaultsBelowOne) {
  struct SCase {
    const char* perRow;
    int32_t portrait;
    int32_t landscape;
  };
  const SCase cases[] = {{"itemsPerRow: [ 2, 4 ],", 2, 4},
                         {"itemsPerRow: [ 2 ],", 2, 2},
                         {"", 3, 3},
                         {"itemsPerRow: [ 0, -2 ],", 3, 3},
                         {"itemsPerRow: [ \"x\", 5 ],", 3, 5}};
  for (const SCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(MakePage(c.perRow));
    EXPECT_EQ(m_history->GetItemsPerRow(), c.landscape) << c.perRow;
    m_history->SetOrientation(1);
    EXPECT_EQ(m_history->GetItemsPerRow(), c.portrait) << c.perRow;
  }
}

TEST_F(CBingoHistoryTest, ACellShowsItsTierDateCollectedCardsAndPrizes) {
  m_item.records = {Board(1, 5, {{2, 12345, 1}, {7, 5'000'000'000, 1}}), Board(0, 0, {}, true), Board(9, 7, {})};
  ASSERT_NO_FATAL_FAILURE(MakePage());
  const std::shared_ptr<libvint::CDisplayObject> row = m_history->GetView(0, nullptr);
  libvint::CDisplayObject* won = Cell(row, 0);
  EXPECT_EQ(Header(won),
            "Silver - 14-06-26 23:30\xC2\xA0"
            "CET");
  // Mask 5: cards 0 and 2 collected.
  const bool collected[] = {true, false, true};
  for (int32_t j = 0; j < 3; ++j) {
    EXPECT_EQ(Card(won, j)->GetAlpha(), collected[j] ? 0.6f : 1.0f) << j;
    EXPECT_EQ(Part(Part(won, 1), j)->GetColor(), collected[j] ? kSelected : kNormal) << j;
  }
  EXPECT_EQ(Card(won, 1)->GetTextureName(), "normal/card-kd") << "lower case";
  EXPECT_TRUE(Part(won, 3)->IsVisible() && Part(won, 4)->IsVisible());
  EXPECT_TRUE(Prize(won, 0)->GetChildAt(0)->IsVisible()) << "type 2's mapped picture";
  EXPECT_FALSE(Prize(won, 1)->GetChildAt(0)->IsVisible()) << "type 7 has no mapping";
  EXPECT_EQ(PrizeValue(won, 1), "5000000000") << "the whole 64-bit value";
  EXPECT_FALSE(Part(won, 5)->IsVisible());

  libvint::CDisplayObject* expired = Cell(row, 1);
  EXPECT_FALSE(Part(expired, 3)->IsVisible()) << "no prizes: no highlight";
  EXPECT_FALSE(Part(expired, 4)->IsVisible());
  EXPECT_TRUE(Part(expired, 5)->IsVisible());
  EXPECT_EQ(Header(Cell(row, 2)).rfind(" - 14-06-26", 0), 0u) << "a tier beyond the names";
}

TEST_F(CBingoHistoryTest, ABoardThatDoesNotFitTheCellsCardsLeavesThemAsTheyWere) {
  Record longer = Board(0, 7, {});
  longer.board.push_back("2c");
  m_item.records = {longer};
  ASSERT_NO_FATAL_FAILURE(MakePage());
  const std::shared_ptr<libvint::CDisplayObject> row = m_history->GetView(0, nullptr);
  libvint::CDisplayObject* cell = Cell(row, 0);
  EXPECT_TRUE(cell->IsVisible());
  EXPECT_EQ(Card(cell, 0)->GetTextureName(), "ui/white");
  EXPECT_EQ(Part(Part(cell, 1), 0)->GetColor(), 0xFFFFFFFFu);
}

TEST_F(CBingoHistoryTest, CardCodesOutsideRankAndSuitNameNoTexture) {
  Record odd = Board(0, 0, {});
  odd.board = {"../x", "A", "Zz"};
  m_item.records = {odd};
  ASSERT_NO_FATAL_FAILURE(MakePage());
  const std::shared_ptr<libvint::CDisplayObject> row = m_history->GetView(0, nullptr);
  libvint::CDisplayObject* cell = Cell(row, 0);
  for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(Card(cell, j)->GetTextureName(), "ui/white") << j;
}

// The names follow the language and the tier count; neither change, no read.
TEST_F(CBingoHistoryTest, TierNamesReloadAfterALanguageOrATierChange) {
  m_item.records = {Board(2, 0, {})};
  ASSERT_NO_FATAL_FAILURE(MakePage());
  EXPECT_EQ(m_history->GetTierNames(), (std::vector<TTndString<char>>{"Bronze", "Silver"}));
  Localizer()->AddTexts(widgettest::Def(R"({ "promo.bingo.tiername2": "Gold" })"), "");
  m_item.tiers = 3;
  m_history->UpdateTierNames();
  EXPECT_EQ(m_history->GetTierNames(), (std::vector<TTndString<char>>{"Bronze", "Silver", "Gold"}));
  const std::shared_ptr<libvint::CDisplayObject> row = m_history->GetView(0, nullptr);
  EXPECT_EQ(Header(Cell(row, 0)).rfind("Gold - ", 0), 0u);
}

TEST_F(CBingoHistoryTest, TheSameOrientationDoesNotTellTheList) {
  m_item.records = {Board(0, 0, {})};
  ASSERT_NO_FATAL_FAILURE(MakePage());
  struct CObserver : libvint::IDataObserver {
    void OnChanged() override { ++changes; }
    void OnInvalidated() override {}
    int changes = 0;
  };
  auto observer = std::make_shared<CObserver>();
  m_history->RegisterDataObserver(observer);
  m_history->SetOrientation(2);
  EXPECT_EQ(observer->changes, 0);
  m_history->SetOrientation(1);
  EXPECT_EQ(observer->changes, 1);
}

}  // namespace
}  // namespace tndpokerlib
