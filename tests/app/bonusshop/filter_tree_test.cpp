#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bonusshop/bonus_shop_filter_tree.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"

namespace {

using buyintest::ParseJson;

std::string CashRangeBundle(uint32_t id, int32_t low, int32_t high, const char* game) {
  return R"({"bundleid": )" + std::to_string(id) +
         R"(, "price": 100, "items": [{"itemtype": "cgticket", "value": 500, "minstakelevel": )" + std::to_string(low) +
         R"(, "maxstakelevel": )" + std::to_string(high) + R"(, "filters": {"game": ")" + game + R"("}}]})";
}

// Cash games of stake levels 10, 20, 30 and 40 with stake amounts 200
// (Hold'em), 400 (Omaha), 100 and 50 (Hold'em); nothing at level 90.
constexpr const char* kCashGamesAtFourLevels = R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
    [1, "Paris", "trad", "HoldEm", "NL", 1, 2, 10, 200, 2, "", 0],
    [2, "Lyon", "trad", "Omaha", "PL", 1, 2, 20, 400, 2, "", 0],
    [3, "Nice", "trad", "HoldEm", "NL", 2, 4, 30, 100, 2, "", 0],
    [4, "Metz", "trad", "HoldEm", "NL", 3, 6, 40, 50, 2, "", 0]]}})";

// The categories as the asset set would give them, plus the entries the
// view must skip (types 0, 9, "x" and a numeric text "3" that counts).
constexpr const char* kCategories = R"([
  {"categoryType": 2, "titleLangId": "bonusShop.filter.category.cashGames",
   "viewCreationData": {"bundleType": "cgticket", "bundlesFilterItems": [
     {"langId": "bonusShop.filter.holdem", "bundlesFilter": {"game": "HoldEm"}},
     {"langId": "bonusShop.filter.omaha", "bundlesFilter": {"game": "Omaha"}},
     {"langId": "bonusShop.filter.all", "bundlesFilter": {"game": "Stud"}}]}},
  {"categoryType": 0, "titleLangId": "zero", "viewCreationData": {"bundleType": "cgticket"}},
  {"categoryType": "3", "titleLangId": "bonusShop.filter.category.jackpot",
   "viewCreationData": {"bundleType": "jpsngticket", "bundlesCheckSNGQueue": "JPSNG", "bundlesFilterItems": [
     {"langId": "bonusShop.filter.classic", "bundlesSupportedTags": ["trad"]},
     {"langId": "bonusShop.filter.lumora", "bundlesSupportedTags": ["lumora"]},
     {"langId": "bonusShop.filter.all"}]}},
  {"categoryType": 9, "viewCreationData": {"bundleType": "cgticket"}},
  {"categoryType": "x", "viewCreationData": {"bundleType": "cgticket"}},
  {"categoryType": 5, "titleLangId": "bonusShop.filter.category.vouchers", "viewCreationData": {}},
  {"categoryType": 7, "titleLangId": "old", "viewCreationData": {"bundleType": "oldticket", "bundlesCheckCashGames": "yes"}}
])";

// A real data store fed as the server would, the English texts, and the
// tree over the store's bundles, cash games and queues.
class CFilterTreeTest : public buyintest::CBuyInPopupTest {
 protected:
  void SetUp() override {
    buyintest::CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("lobby/bonusShop.rdf.bin");
    if (HasFatalFailure()) return;
    Feed(kCashGamesAtFourLevels);
    Feed(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
      {"sngid": 71, "tournamentType": "JPSNG", "buyIn": 500, "tournamentTags": ["trad"]}]}})");
    FeedBundles(kBundles);
    CBonusShopFilterTree::STables tables;
    tables.bundles = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBBonusShopBundlesTable>(
        m_store.get(), tndpokerlib::kBonusShopBundlesTableGuid);
    tables.cashGames =
        tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(m_store.get(), tndpokerlib::kCashGamesTableGuid);
    tables.queues =
        tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(m_store.get(), tndpokerlib::kSngQueuesTableGuid);
    tables.formatter = m_formatter.get();
    m_tree = std::make_unique<CBonusShopFilterTree>(tables);
    m_categories = CBonusShopFilterTree::BuildCategories(ParseJson(kCategories));
  }

  void FeedBundles(const std::string& bundles) {
    Feed(R"({"tags": ["getbundles", "ok"], "payLoad": {"bundles": )" + bundles + "}}");
  }
  std::string Label(const SBonusShopFilterEntry& entry) {
    return entry.langId.empty() ? std::string(entry.text.c_str())
                                : std::string(m_texts.GetText(entry.langId, false).c_str());
  }
  // The rows as "label:count", active ones marked with "*".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const SBonusShopFilterEntry* row : m_tree->GetRows())
      rows.push_back(Label(*row) + ":" + std::to_string(row->BundleCount()) + (row->IsActive() ? "*" : ""));
    return rows;
  }
  SBonusShopFilterBar Bar() { return m_tree->BarTexts(&m_texts, "bonusShop.filter.all", "bonusShop.filter.buyIn"); }

  // Hold'em at stakes 200, 100 and 0 (no game at level 90), Omaha at 400;
  // jackpot tickets of 500 tagged "trad" (a queue) and "lumora" (none);
  // an old ticket no cash game takes.
  static constexpr const char* kBundles = R"([
    {"bundleid": 11, "price": 100, "items": [{"itemtype": "cgticket", "value": 500, "minstakelevel": 10, "maxstakelevel": 10, "filters": {"game": "HoldEm"}}]},
    {"bundleid": 12, "price": 100, "items": [{"itemtype": "cgticket", "value": 500, "minstakelevel": 30, "maxstakelevel": 30, "filters": {"game": "HoldEm"}}]},
    {"bundleid": 13, "price": 100, "items": [{"itemtype": "cgticket", "value": 500, "minstakelevel": 20, "maxstakelevel": 20, "filters": {"game": "Omaha"}}]},
    {"bundleid": 14, "price": 100, "items": [{"itemtype": "cgticket", "value": 500, "minstakelevel": 90, "maxstakelevel": 99, "filters": {"game": "HoldEm"}}]},
    {"bundleid": 21, "price": 100, "items": [{"itemtype": "jpsngticket", "value": 500, "filters": {"tags": ["trad"]}}]},
    {"bundleid": 22, "price": 100, "items": [{"itemtype": "jpsngticket", "value": 500, "filters": {"tags": ["lumora"]}}]},
    {"bundleid": 41, "price": 100, "items": [{"itemtype": "oldticket", "value": 500, "minstakelevel": 90, "maxstakelevel": 99}]}
  ])";

  std::unique_ptr<CBonusShopFilterTree> m_tree;
  std::vector<SBonusShopCategory> m_categories;
};

TEST_F(CFilterTreeTest, CategoriesSkipBadTypesAndCountNumericTexts) {
  std::vector<int32_t> types;
  for (const SBonusShopCategory& category : m_categories) types.push_back(category.categoryType);
  EXPECT_EQ(types, (std::vector<int32_t>{2, 3, 5, 7}));
  EXPECT_EQ(m_categories[1].index, 2) << "the position in the definition";
}

TEST_F(CFilterTreeTest, TheTreeKeepsWhatPassesAndTheBarFollowsEachChoice) {
  m_tree->Rebuild(m_categories);
  // Ids: cash 1, Hold'em 2 with amounts 3 (€1) and 4 (€2), Omaha 5
  // with 6, Stud 7 (empty, kept); jackpot 8, classic 9; lumora 10 kept no
  // bundle and went, its id skipped; "All" 11 has neither key and stays
  // empty. No entry for the voucher category (no "bundleType") or type 7
  // (every bundle failed the cash check).
  ASSERT_EQ(m_tree->GetRoots().size(), 2u);
  EXPECT_EQ(m_tree->GetSelectedId(), 1) << "the first root of the default category";
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"Cash game tickets:4*", "Hold'em:3", "Omaha:1", "All:0", "Jackpot tickets:2"}));
  EXPECT_EQ(m_tree->Find(10), nullptr);
  ASSERT_NE(m_tree->Find(11), nullptr);
  EXPECT_EQ(m_tree->Find(11)->BundleCount(), 0u);
  EXPECT_EQ(m_tree->Find(9)->BundleCount(), 1u) << "only the ticket with a JPSNG queue";
  EXPECT_EQ(m_tree->GetRow(m_tree->GetRows().size()), nullptr) << "the closing row names no entry";

  struct SStep {
    const char* what;
    int64_t chosen;  // -1: the popup took the choice back
    int64_t selected;
    std::vector<std::string> rows;
    const char* category;
    const char* subType;  // null: hidden
    const char* buyIn;    // null: hidden
  };
  const SStep steps[] = {
      {"the open category again closes it",
       1,
       1,
       {"Cash game tickets:4*", "Jackpot tickets:2"},
       "Cash game tickets (4)",
       "All (4)",
       nullptr},
      {"the category again opens it",
       1,
       1,
       {"Cash game tickets:4*", "Hold'em:3", "Omaha:1", "All:0", "Jackpot tickets:2"},
       "Cash game tickets (4)",
       "All (4)",
       nullptr},
      {"Hold'em: two amounts, ascending",
       2,
       2,
       {"Cash game tickets:4*", "Hold'em:3*", "€1:1", "€2:1", "Omaha:1", "All:0", "Jackpot tickets:2"},
       "Cash game tickets (4)",
       "Hold'em (3)",
       "Buy-in (3)"},
      {"an amount",
       3,
       3,
       {"Cash game tickets:4*", "Hold'em:3*", "€1:1*", "€2:1", "Omaha:1", "All:0", "Jackpot tickets:2"},
       "Cash game tickets (4)",
       "Hold'em (3)",
       "€1 (1)"},
      {"the amount taken back selects its item",
       -1,
       2,
       {"Cash game tickets:4*", "Hold'em:3*", "Omaha:1", "All:0", "Jackpot tickets:2"},
       "Cash game tickets (4)",
       "Hold'em (3)",
       "Buy-in (3)"},
      {"Omaha: one amount, no buy-in button", 5, 5, {}, "Cash game tickets (4)", "Omaha (1)", nullptr},
      {"an empty filter item counts 0", 7, 7, {}, "Cash game tickets (4)", "All (0)", nullptr},
      {"the sub-type taken back selects the category", -1, 1, {}, "Cash game tickets (4)", "All (4)", nullptr},
      {"another category",
       8,
       8,
       {"Cash game tickets:4", "Jackpot tickets:2*", "Classic:1", "All:0"},
       "Jackpot tickets (2)",
       "All (2)",
       nullptr},
  };
  int64_t previous = m_tree->GetSelectedId();
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.what);
    const int64_t chosen = m_tree->ResolveChoice(step.chosen, previous);
    m_tree->Select(m_tree->GetSelectedId(), chosen);
    previous = m_tree->GetSelectedId();
    EXPECT_EQ(m_tree->GetSelectedId(), step.selected);
    if (!step.rows.empty()) {
      EXPECT_EQ(Rows(), step.rows);
    }
    const SBonusShopFilterBar bar = Bar();
    EXPECT_EQ(std::string(bar.category.c_str()), step.category);
    EXPECT_EQ(bar.subTypeVisible, step.subType != nullptr);
    if (step.subType != nullptr) {
      EXPECT_EQ(std::string(bar.subType.c_str()), step.subType);
    }
    EXPECT_EQ(bar.buyInVisible, step.buyIn != nullptr);
    if (step.buyIn != nullptr) {
      EXPECT_EQ(std::string(bar.buyIn.c_str()), step.buyIn);
    }
  }
}

TEST_F(CFilterTreeTest, ARebuildKeepsTheSelectionByPathAndPagesKeepTheirOldLists) {
  m_tree->Rebuild(m_categories);
  m_tree->Select(m_tree->GetSelectedId(), 2);
  m_tree->Select(2, 4);
  ASSERT_EQ(std::string(m_tree->Find(4)->text.c_str()), "€2");
  const TBonusShopBundleList handedOver = m_tree->BundlesForPage(2);
  ASSERT_NE(handedOver, nullptr);
  // A Hold'em ticket at stake 50 moves every later id by one.
  FeedBundles(std::string("[") + CashRangeBundle(10, 40, 40, "HoldEm") + "," + CashRangeBundle(12, 30, 30, "HoldEm") +
              "," + CashRangeBundle(11, 10, 10, "HoldEm") + "," + CashRangeBundle(13, 20, 20, "Omaha") + "]");
  m_tree->Rebuild(m_categories);
  const SBonusShopFilterEntry* selected = m_tree->Find(m_tree->GetSelectedId());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->id, 5);
  EXPECT_EQ(std::string(m_tree->Find(4)->text.c_str()), "€1") << "the old id names another amount now";
  EXPECT_EQ(std::string(selected->text.c_str()), "€2") << "the same amount of the same item";
  EXPECT_EQ(selected->parent->itemIndex, 0);
  EXPECT_NE(m_tree->BundlesForPage(2), handedOver) << "a new snapshot";
  // The page's old list outlives the tree it came from (ASan reads it).
  ASSERT_EQ(handedOver->size(), 1u);
  EXPECT_EQ((*handedOver)[0]->GetOrAdd("bundleid")->ToInt32(), 11);

  // Gone from the tree: the first root of the default category.
  FeedBundles(std::string("[") + CashRangeBundle(13, 20, 20, "Omaha") + "]");
  m_tree->Rebuild(m_categories);
  EXPECT_EQ(m_tree->GetSelectedId(), 1);
}

TEST_F(CFilterTreeTest, ForgettingTheSelectionFallsBackToTheDefaultCategoryAndItsOwnList) {
  m_tree->Rebuild(m_categories);
  m_tree->Select(1, 8);
  m_tree->ForgetSelection();
  EXPECT_EQ(m_tree->BundlesForPage(3), m_tree->GetCategoryBundles(3)) << "nothing selected: the category's list";
  EXPECT_EQ(m_tree->BundlesForPage(5), nullptr) << "a category without entry has no list";
  m_tree->Rebuild(m_categories);
  EXPECT_EQ(m_tree->GetSelectedId(), 1) << "the default category again";
  m_tree->SetDefaultCategoryType(3);
  m_tree->Select(m_tree->GetSelectedId(), -1);
  EXPECT_EQ(m_tree->GetSelectedId(), 8) << "another category shown: its default's first root";
  m_tree->Clear();
  EXPECT_TRUE(m_tree->GetRows().empty());
  EXPECT_EQ(m_tree->GetSelectedId(), -1);
}

}  // namespace
