#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/bonusshop/bonus_shop_filter_tree.h"
#include "foundation/defparser/definition_parser2.h"
#include "tndpokerlib/data/poker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

// The bonus shop's rebuild of its filter tree and its bar texts, as the
// view runs them on every bundles update: 8 categories (half of them cash
// ticket categories with cash-game checks and game items split by amount,
// half tag categories) over real tables filled from server texts, with 100
// and with 1,000 bundles per category and 300 cash games. Items are
// bundles, so the per-bundle cost of the two sizes compares directly (the
// goal: at the larger no more than 1.2 times that at the smaller).
namespace {

const char* const kGames[] = {"HoldEm", "Omaha"};
const char* const kTags[] = {"trad", "lumora", "turbo"};
constexpr int32_t kCategories = 8;

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

bool IsCashCategory(int32_t type) { return type % 2 == 0; }

std::string Bundles(int32_t perCategory) {
  std::string body = R"({"bundles": [)";
  int32_t id = 0;
  for (int32_t type = 1; type <= kCategories; ++type) {
    for (int32_t i = 0; i < perCategory; ++i, ++id) {
      const int32_t level = 1 + i % 30;
      body += (id == 0 ? "{" : ",{") + std::string(R"("bundleid": )") + std::to_string(id + 1) +
              R"(, "price": 100, "items": [{"itemtype": "type)" + std::to_string(type) + R"(", "value": 500)";
      if (IsCashCategory(type)) {
        body += R"(, "minstakelevel": )" + std::to_string(level) + R"(, "maxstakelevel": )" + std::to_string(level) +
                R"(, "filters": {"game": ")" + kGames[i % 2] + R"("}}]})";
      } else {
        body += R"(, "filters": {"tags": [")" + std::string(kTags[i % 3]) + R"("]}}]})";
      }
    }
  }
  return body + "]}";
}

// Stake levels 1-30 of both games, ten rows each.
std::string CashGames(int32_t count) {
  std::string body = R"({"cashgames": [)";
  for (int32_t i = 0; i < count; ++i) {
    const int32_t level = 1 + i % 30;
    body += (i == 0 ? "[" : ",[") + std::to_string(1000 + i) + R"(, "Game", "trad", ")" + kGames[(i / 30) % 2] +
            R"(", "NL", 1, 2, )" + std::to_string(level) + ", " + std::to_string(100 * level) + R"(, 6, "", 0])";
  }
  return body + "]}";
}

std::vector<SBonusShopCategory> Categories() {
  std::vector<SBonusShopCategory> categories;
  for (int32_t type = 1; type <= kCategories; ++type) {
    const std::string bundleType = "type" + std::to_string(type);
    const std::string creation =
        IsCashCategory(type)
            ? R"({"bundleType": ")" + bundleType + R"(", "bundlesCheckCashGames": true, "bundlesFilterItems": [
                  {"langId": "a", "bundlesFilter": {"game": "HoldEm"}}, {"langId": "b", "bundlesFilter": {"game": "Omaha"}}]})"
            : R"({"bundleType": ")" + bundleType + R"(", "bundlesFilterItems": [
                  {"langId": "a", "bundlesSupportedTags": ["trad"]}, {"langId": "b", "bundlesSupportedTags": ["lumora", "turbo"]}]})";
    SBonusShopCategory category;
    category.index = type - 1;
    category.categoryType = type;
    category.titleLangId = "title";
    category.viewCreationData = Parse(creation);
    categories.push_back(category);
  }
  return categories;
}

void BM_RebuildFilterTreeAndBar(benchmark::State& state) {
  const auto perCategory = static_cast<int32_t>(state.range(0));
  tndpokerlib::CTndPokerDBBonusShopBundlesTable bundles(nullptr);
  tndpokerlib::CTndPokerDBCashGamesTable cashGames(nullptr);
  tndpokerlib::CTndPokerDBSNGQueuesTable queues(nullptr);
  bundles.ApplyBundles(Parse(Bundles(perCategory)));
  cashGames.ApplyCashGames(Parse(CashGames(300)));
  tndpokerlib::CTndPokerCurrencyFormatter formatter(CTndVariant(), nullptr);
  CBonusShopFilterTree::STables tables;
  tables.bundles = &bundles;
  tables.cashGames = &cashGames;
  tables.queues = &queues;
  tables.formatter = &formatter;
  CBonusShopFilterTree tree(tables);
  const std::vector<SBonusShopCategory> categories = Categories();
  tree.Rebuild(categories);
  // A chosen amount, so the rebuild resolves a path and the bar fills all three buttons.
  tree.Select(tree.GetSelectedId(), tree.GetRoots()[1]->children[0]->children[1]->id);
  for (auto _ : state) {
    tree.Rebuild(categories);
    const SBonusShopFilterBar bar = tree.BarTexts(nullptr, "all", "buyIn");
    benchmark::DoNotOptimize(bar.buyIn.c_str());
    benchmark::DoNotOptimize(tree.GetRows().data());
  }
  state.SetItemsProcessed(state.iterations() * kCategories * perCategory);
}

}  // namespace

BENCHMARK(BM_RebuildFilterTreeAndBar)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
