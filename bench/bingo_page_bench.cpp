#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bench/headless_engine.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_bingo_promo_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/promotions_helper_service.h"
#include "tndpokerlib/promotions/views/bingo_promo_view_page.h"

// The bingo page's Refresh, as every bingo update and language change runs
// it, with 1 and 5 tiers of 25 cards and 12 patterns of 25 cells each: the
// tier names and counters, every card's texture, alpha and background, every
// pattern's cells and prize. The page reads the real provider over the real
// bingo table. The cost should be linear in the tiers: compare ns_per_tier
// of the two sizes (the goal: within 1.25 of each other).
namespace {

using namespace tndpokerlib;

constexpr int kCards = 25;
constexpr int kPatterns = 12;

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

class CQuietPoster : public ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return true; }
};

class CBenchStore : public ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (std::strcmp(guid, kPokerTokenDataTableGuid) == 0) {
      *out = static_cast<ITndPokerTokenData*>(&session);
      return true;
    }
    if (std::strcmp(guid, kBingoPromoTableGuid) != 0) return false;
    *out = static_cast<ITndPokerBingoPromoTable*>(&bingo);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  CQuietPoster poster;
  CTndPokerTokenData session;
  CTndPokerDBBingoPromoTable bingo{this, &poster};
};

std::string Repeat(int count, const std::string& (*make)(int, std::string&)) {
  std::string out;
  std::string scratch;
  for (int i = 0; i < count; ++i) out += (i == 0 ? "" : ", ") + make(i, scratch);
  return out;
}

const std::string& CardBackground(int i, std::string& out) {
  out = R"({ type: "quad", layout_width: 30, layout_height: 40, layout_marginLeft: )" + std::to_string(i * 32) + " }";
  return out;
}

const std::string& Card(int i, std::string& out) {
  out = R"({ type: "image", visible: false, layout_width: 28, layout_height: 38, layout_marginLeft: )" +
        std::to_string(i * 32 + 1) + " }";
  return out;
}

const std::string& Cell(int i, std::string& out) {
  out = R"({ type: "quad", layout_width: 4, layout_height: 4, layout_marginLeft: )" + std::to_string(i % 5 * 5) +
        ", layout_marginTop: " + std::to_string(i / 5 * 5) + " }";
  return out;
}

const std::string& Pattern(int i, std::string& out) {
  out = R"({ type: "framelayout", layout_width: 60, layout_height: 50, layout_marginLeft: )" + std::to_string(i * 64) +
        R"(, children: [ { type: "framelayout", layout_width: 25, layout_height: 25,
        children: [ )" +
        Repeat(kCards, Cell) +
        R"( ] }, { type: "image", visible: false, layout_width: 20, layout_height: 20, layout_marginLeft: 30 },
        { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content",
          layout_height: "wrap_content", layout_marginTop: 30 } ] })";
  return out;
}

const std::string& GameText(int i, std::string& out) {
  out = R"({ type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content",
             layout_height: "wrap_content", layout_marginTop: )" +
        std::to_string(i * 16) + " }";
  return out;
}

// The lobby's bingo records, widened to 25 cards and 12 patterns a tier.
CTndVariant Definitions() {
  const std::string tier = R"({ type: "framelayout", visible: false, layout_width: "match_parent", layout_height: 160,
      children: [ )" + Repeat(3, GameText) +
                           R"(,
        { type: "framelayout", layout_width: 800, layout_height: 40, layout_marginTop: 50, children: [ )" +
                           Repeat(kCards, CardBackground) + R"( ] },
        { type: "framelayout", layout_width: 800, layout_height: 40, layout_marginTop: 50, children: [ )" +
                           Repeat(kCards, Card) + R"( ] },
        { type: "framelayout", layout_width: 800, layout_height: 50, layout_marginTop: 100, children: [ )" +
                           Repeat(kPatterns, Pattern) + R"( ] },
        { type: "framelayout", layout_width: 200, layout_height: 80, layout_marginLeft: 820, children: [ )" +
                           Repeat(3, GameText) + R"(,
          { type: "quad", layout_width: 100, layout_height: 20, layout_marginTop: 50 } ] },
        { type: "quad", visible: false, layout_width: 800, layout_height: 160 } ] })";
  const std::string page = R"({ type: "scrolllayout", name: "bingoPromoView", layout_width: "match_parent",
      layout_height: "match_parent", children: [
      { type: "linearlayout", orientation: "vertical", layout_width: "match_parent", layout_height: "wrap_content",
        children: [ { type: "linearlayout", orientation: "vertical", layout_width: "match_parent",
                      layout_height: "wrap_content" },
                    { type: "text", font: "DejaVuSans", font_size: 12, text: "", layout_width: "wrap_content",
                      layout_height: "wrap_content" } ] } ] })";
  const std::string patterns = R"({ tiersContainer: "0/0", textExpired: "0/1",
      tierChildrenPatterns: { textTierName: "0", textDailyCapValue: "1", textHandsLeftValue: "2",
        containerPokerCardsBackgrounds: "3", containerPokerCards: "4", containerPrizePatterns: "5",
        containerPrizePatternHighlights: "0", imagePrize: "1", textPrizeValue: "2", containerEligibleGames: "6",
        textEligibleGamesTridora: "0", textEligibleGamesCashGames: "1", textEligibleGamesMtt: "2",
        buttonShowGames: "3", containerExpired: "7" } })";
  return Parse(R"({ bingoPromoViewConfiguration: { pageContainerDefPrefix: "defBingoPromoView",
      tierItemDefPrefix: "defBingoPromoViewTier", prizesMapping: { "2": { texture: "lobby/promotionsIcon" } },
      childrenPatterns: [ )" +
               patterns + ", " + patterns + R"( ] },
    defBingoPromoViewLandscape: )" +
               page + ", defBingoPromoViewTierLandscape: " + tier + " }");
}

// `tiers` tiers of 25 cards with 12 patterns and a prize each, 7 cards collected.
std::string Promotion(int tiers) {
  static const char* const kRanks = "23456789TJQKA";
  static const char* const kSuits = "cdhs";
  std::string body = R"({"startingTime": 1, "endingTime": 4102444800, "tiers": [)";
  for (int t = 0; t < tiers; ++t) {
    body += std::string(t == 0 ? "" : ",") + R"({"boardId": )" + std::to_string(100 + t) +
            R"(, "maxhands": 50, "dailycap": 3, "cashgames": [21], "board": [)";
    for (int c = 0; c < kCards; ++c)
      body += std::string(c == 0 ? "\"" : ", \"") + kRanks[(c + t) % 13] + kSuits[c % 4] + "\"";
    body += R"(], "patterns": [)";
    for (int p = 0; p < kPatterns; ++p)
      body += std::string(p == 0 ? "" : ",") + R"({"pattern": )" + std::to_string((0x1F << (p % 20)) & 0x1FFFFFF) +
              R"(, "prize": [{"type": 2, "value": )" + std::to_string(500 * (p + 1)) + "}]}";
    body += "]}";
  }
  body += R"(], "update": {"tiers": [)";
  for (int t = 0; t < tiers; ++t) body += std::string(t == 0 ? "" : ",") + R"({"collectedCards": 1234567})";
  return body + "]}}";
}

void BM_BingoPageRefresh(benchmark::State& state) {
  const int tiers = static_cast<int>(state.range(0));
  if (!headless::StartEngine()) {
    state.SkipWithError("the engine did not start");
    return;
  }
  libvint::CDisplayObjectsCreator& creator = *libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  static const bool registered = [&creator] {
    libvint::RegisterWidgetCreators(creator);
    libvint::RegisterListViewCreators(creator);
    libvint::RegisterScrollAndPageCreators(creator);
    return true;
  }();
  (void)registered;
  CBenchStore store;
  std::unique_ptr<CPromotionsHelperService> hub;
  STndClientServicesContext context;
  context.store = [&store] { return static_cast<ITndPokerAppDB*>(&store); };
  context.poster = &store.poster;
  context.findService = [&hub](const char* guid) -> ITndPokerLibService* {
    return std::strcmp(guid, kPromotionsHelperServiceGuid) == 0 ? hub.get() : nullptr;
  };
  hub = std::make_unique<CPromotionsHelperService>(context);
  hub->Init(Parse(R"({"promotionsService": {"promotionProviders": [{"id": "bingopromo", "icon": "b",
      "customDefData": {"pageConfigurationDefId": "bingoPromoViewConfiguration"}}]}})"));
  hub->Start();
  store.bingo.ApplyServerMessage(Parse(Promotion(tiers)), "bingopromo");
  void* found = nullptr;
  hub->QueryItemInterface(kBingoItemInterfaceId, false, &found);
  auto* item = static_cast<IBingoPromotionProviderItem*>(found);
  const CTndVariant definitions = Definitions();
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(1280, 800);
  std::shared_ptr<libvint::CDisplayObject> parent =
      creator.CreateFromDefinition(Parse(R"({ type: "framelayout", name: "pagesHost" })"));
  stage->AddChild(parent);
  CBingoPromoViewPage page(&store, nullptr, nullptr);
  page.SelectItem(item);
  if (item == nullptr || item->GetTierCount() != tiers || !page.Create(item, parent, &definitions) ||
      !page.Show(true) || page.GetParts() == nullptr || page.GetParts()->tiers.size() != static_cast<size_t>(tiers) ||
      page.GetParts()->tiers[0].cards.size() != kCards || page.GetParts()->tiers[0].patterns.size() != kPatterns) {
    state.SkipWithError("the page did not build its tiers");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const CTndStageLock lock(stage.get());
    page.Refresh();
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["tiers"] = tiers;
  state.counters["ns_per_tier"] = ns / tiers;
  page.Show(false);
  hub->Shutdown();
}
BENCHMARK(BM_BingoPageRefresh)->Arg(1)->Arg(5);

}  // namespace
