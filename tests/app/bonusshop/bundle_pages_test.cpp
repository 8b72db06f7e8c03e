#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/bonus_shop_bundles_list_view_data_provider_base.h"
#include "app/common/app_message_ids.h"
#include "libvint/display/tree_lock.h"
#include "platform/window_messages.h"
#include "tests/app/bonusshop/bundle_page_fixture.h"

namespace bonusshoptest {
namespace {

constexpr int32_t kTournaments = 4;
constexpr int32_t kCashGames = 2;
constexpr int32_t kJackpot = 1;
constexpr int32_t kSitAndGo = 3;
constexpr int32_t kVouchers = 5;
constexpr int32_t kPlayBonus = 6;

// The colours of the asset set's pictures as the software renderer draws them.
constexpr SPixel kBackground{16, 24, 32, 255};
constexpr SPixel kTileFace{26, 82, 140, 255};

std::string Bundle(uint32_t id, const std::string& price, const std::string& item) {
  return R"({"bundleid": )" + std::to_string(id) + (price.empty() ? "" : R"(, "price": )" + price) +
         R"(, "name": "Ticket )" + std::to_string(id) + R"(", "items": [)" + item + "]}";
}
std::string Item(const char* type, int64_t value, const std::string& more = "") {
  return R"({"itemtype": ")" + std::string(type) + R"(", "value": )" + std::to_string(value) + more + "}";
}

// Seven tournament tickets of prices 100 ... 600 around a balance of 400:
// the fourth costs the balance exactly, the fifth one point more.
std::string SevenTournamentTickets() {
  const int64_t prices[] = {100, 200, 300, 400, 401, 500, 600};
  std::string list = "[";
  for (uint32_t i = 0; i < 7; ++i) {
    if (i > 0) list += ", ";
    list += Bundle(i + 1, std::to_string(prices[i]), Item("mttticket", 1000 * (i + 1)));
  }
  return list + "]";
}

SPixel At(const platform::gpu::SRgbaImage& frame, int32_t x, int32_t y) { return PixelAt(frame, x, y); }
bool Near(const SPixel& a, const SPixel& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}
std::string Text(const SPixel& p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

class CBundlePagesTest : public CBundlePageTest {
 protected:
  // A point inside tile (row, column) of the three-column pages, clear of its texts.
  static int32_t TileX(int32_t column) { return 16 + column * 256 + 220; }
  static int32_t TileY(int32_t row) { return kListTop + row * kRowHeight + 8 + 95; }
  static int32_t TileMiddleX(int32_t column) { return 16 + column * 256 + 120; }
  static int32_t TileMiddleY(int32_t row) { return kListTop + row * kRowHeight + 8 + 75; }
};

TEST_F(CBundlePagesTest, SevenBundlesInThreeColumnsMakeFourRowsAndTheBalanceMarksWhatItCannotBuy) {
  Points(400);
  FeedBundles(SevenTournamentTickets());
  ASSERT_NO_FATAL_FAILURE(Open(kTournaments, Bundles("mttticket")));
  EXPECT_EQ(m_page->GetProvider()->GetCount(), 4) << "three rows of tiles and the closing row";
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->GetNumChildren(), 4);
  EXPECT_EQ(TileText(0, 0, 1),
            "\xe2\x82\xac"
            "10");
  EXPECT_EQ(TileText(0, 0, 2), "100");
  EXPECT_EQ(TileText(2, 0, 3), "Ticket 7");
  EXPECT_FALSE(TilePartVisible(1, 0, 4)) << "a price equal to the balance is affordable";
  EXPECT_TRUE(TilePartVisible(1, 1, 4)) << "one point above the balance is not";

  platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "bonus_shop_page_rows.png");
  EXPECT_TRUE(Near(At(frame, TileX(0), TileY(0)), kTileFace)) << Text(At(frame, TileX(0), TileY(0)));
  EXPECT_TRUE(Near(At(frame, TileX(0), TileY(1)), kTileFace)) << "affordable at equality";
  const SPixel veiled = At(frame, TileX(1), TileY(1));
  EXPECT_LT(veiled.b, kTileFace.b - 40) << "veiled: " << Text(veiled);
  EXPECT_LT(At(frame, TileX(0), TileY(2)).b, kTileFace.b - 40) << "the last bundle, 600, veiled too";
  for (int32_t column : {1, 2}) {
    EXPECT_TRUE(Near(At(frame, TileX(column), TileY(2)), kBackground))
        << "the third row's empty tile " << column << ": " << Text(At(frame, TileX(column), TileY(2)));
  }

  Points(401);
  Deliver();
  Lay();
  frame = Frame();
  EXPECT_FALSE(TilePartVisible(1, 1, 4)) << "the push reached the page";
  EXPECT_TRUE(Near(At(frame, TileX(1), TileY(1)), kTileFace)) << Text(At(frame, TileX(1), TileY(1)));
  EXPECT_TRUE(TilePartVisible(1, 2, 4));
}

TEST_F(CBundlePagesTest, ATapAsksToBuyOnlyAnAffordableBundleUnderIt) {
  Points(400);
  FeedBundles(SevenTournamentTickets());
  ASSERT_NO_FATAL_FAILURE(Open(kTournaments, Bundles("mttticket")));
  Deliver();
  struct SCase {
    const char* name;
    int32_t x;
    int32_t y;
    std::vector<uint32_t> bought;
  };
  const SCase cases[] = {
      {"first tile", TileMiddleX(0), TileMiddleY(0), {1}},
      {"third tile", TileMiddleX(2), TileMiddleY(0), {3}},
      {"price equal to the balance", TileMiddleX(0), TileMiddleY(1), {4}},
      {"tile's left edge", 16, TileMiddleY(0), {1}},
      {"between two tiles", 264, TileMiddleY(0), {}},
      {"one point above the balance", TileMiddleX(1), TileMiddleY(1), {}},
      {"past the last bundle", TileMiddleX(1), TileMiddleY(2), {}},
      {"the closing row", TileMiddleX(0), kListTop + 3 * kRowHeight + 12, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClickAt(c.x, c.y);
    std::vector<int32_t> answers;
    const std::vector<CSenderQueue::SMessage> arrived = Deliver(&answers);
    EXPECT_EQ(answers, std::vector<int32_t>{0}) << "the list's click is taken";
    EXPECT_EQ(Purchases(Deliver()), c.bought);
    (void)arrived;
  }

  ClickAt(TileMiddleX(0), TileMiddleY(0));
  Deliver();
  Deliver();
  CTndVariant noSelection;
  noSelection.SetKey("x", TileMiddleX(0));
  EXPECT_EQ(m_page->OnMessage(List(), libvint::CListView::kMessageSelectedItemClicked, noSelection), 0);
  CTndVariant stale = noSelection;
  stale.SetKey("selection", 9);
  EXPECT_EQ(m_page->OnMessage(List(), libvint::CListView::kMessageSelectedItemClicked, stale), 0);
  EXPECT_EQ(m_page->OnMessage(nullptr, libvint::CListView::kMessageSelectedItemClicked, stale), -1)
      << "not from the page's list";
  EXPECT_EQ(Purchases(Deliver()), std::vector<uint32_t>{});
}

TEST_F(CBundlePagesTest, CashGameTicketsAreLabelledByTheGamesOfTheirStakes) {
  // Rows: id, name, variant, game, short name, blinds, stake level, stake amount, players, extra, flags.
  Feed(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
    [1, "Paris", "trad", "HoldEm", "NL", 1, 2, 10, 200, 2, "", 0],
    [2, "Lyon", "trad", "Omaha", "PL", 1, 2, 10, 400, 2, "", 0],
    [3, "Nice", "trad", "HoldEm", "NL", 2, 4, 20, 500, 2, "", 0],
    [4, "Lille", "trad", "HoldEm", "NL-6", 3, 6, 30, 600, 2, "", 0],
    [5, "Metz", "trad", "HoldEm", "NL", 4, 8, 40, 700, 2, "", 0]]}})");
  Points(10000);
  const auto levels = [](int32_t low, int32_t high, const std::string& filters = "") {
    return R"(, "minstakelevel": )" + std::to_string(low) + R"(, "maxstakelevel": )" + std::to_string(high) +
           R"(, "reqturnover": 12)" + filters;
  };
  FeedBundles("[" + Bundle(11, "100", Item("cgticket", 500, levels(20, 20, R"(, "filters": {"game": "HoldEm"})"))) +
              ", " + Bundle(12, "100", Item("cgticket", 400, levels(10, 10))) + ", " +
              Bundle(13, "100", Item("cgticket", 450, levels(10, 20))) + ", " +
              Bundle(14, "100", Item("cgticket", 600, levels(30, 40))) + ", " +
              Bundle(15, "100", Item("cgticket", 900, levels(90, 99))) + "]");
  ASSERT_NO_FATAL_FAILURE(Open(kCashGames, Bundles("cgticket")));
  struct SExpected {
    uint32_t id;
    const char* label;
    int64_t stake;
    int32_t flags;
  };
  // Stake 0 first; the two of stake 200 by flags, then value.
  const SExpected expected[] = {
      {15, "", 0, 3},
      {12,
       "\xe2\x82\xac"
       "4 NL/PL",
       200, 3},
      {13,
       "\xe2\x82\xac"
       "4 NL/PL",
       200, 3},
      {11, "Nice", 500, 1},
      {14,
       "\xe2\x82\xac"
       "7 NL-6",
       600, 3},
  };
  ASSERT_EQ(m_page->GetRowCount(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto* row = dynamic_cast<const SCashGameBundleRow*>(m_page->GetRow(i));
    ASSERT_NE(row, nullptr) << i;
    EXPECT_EQ(row->bundleId, expected[i].id) << i;
    EXPECT_EQ(row->gameLabel, expected[i].label) << expected[i].id;
    EXPECT_EQ(row->stakeAmount, expected[i].stake) << expected[i].id;
    EXPECT_EQ(row->variantFlags, expected[i].flags) << expected[i].id;
  }
  EXPECT_EQ(static_cast<const SCashGameBundleRow*>(m_page->GetRow(2))->gameIds, (std::vector<int32_t>{1, 2, 3}));
  // The tiles: the game label with its chip, the flops left from the English texts.
  EXPECT_EQ(TileText(0, 1, 4),
            "\xe2\x82\xac"
            "4 NL/PL");
  EXPECT_TRUE(TilePartVisible(0, 1, 3));
  EXPECT_FALSE(TilePartVisible(0, 0, 3)) << "no game, no chip";
  EXPECT_EQ(TileText(0, 0, 5), "12 flops to play");
  EXPECT_TRUE(TilePartVisible(0, 0, 5));
  Keep(Frame(), "bonus_shop_cash_games_page.png");
}

TEST_F(CBundlePagesTest, JackpotAndSitAndGoTicketsTakeTheirVariantsFromTagsAndQueues) {
  Feed(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
    {"sngid": 71, "tournamentType": "JPSNG", "buyIn": 500, "tournamentTags": ["trad"]}]}})");
  Feed(R"({"tags": ["getsngs", "ok"], "payLoad": {"games": [
    {"sngid": 81, "tournamentType": "SNG", "buyIn": 500, "tournamentTags": ["lumora"]}]}})");
  Points(10000);
  const auto tagged = [](const char* type, int64_t value, const char* tags) {
    return Item(type, value, std::string(R"(, "filters": {"tags": )") + tags + "}");
  };
  for (const auto& [page, type] : {std::pair{kJackpot, "jpsngticket"}, std::pair{kSitAndGo, "sngticket"}}) {
    SCOPED_TRACE(type);
    FeedBundles("[" + Bundle(1, "10", tagged(type, 500, R"(["trad"])")) + ", " +
                Bundle(2, "20", tagged(type, 500, R"(["lumora"])")) + ", " +
                Bundle(3, "30", tagged(type, 0, R"(["trad", "lumora"])")) + ", " + Bundle(4, "40", Item(type, 500)) +
                "]");
    ASSERT_NO_FATAL_FAILURE(Open(page, Bundles(type)));
    const bool jackpot = page == kJackpot;
    // The queue condition: a jackpot queue carries "trad" at 500, a sit-and-go queue "lumora".
    const int32_t expected[] = {jackpot ? 1 : 0, jackpot ? 0 : 2, 3, 0};
    ASSERT_EQ(m_page->GetRowCount(), 4u);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(static_cast<const SVariantBundleRow*>(m_page->GetRow(i))->variantFlags, expected[i]) << i;
    if (jackpot) {
      EXPECT_EQ(TileText(0, 0, 4), "Classic");
      EXPECT_TRUE(TilePartVisible(0, 0, 4));
      EXPECT_FALSE(TilePartVisible(0, 2, 4)) << "both variants hide the game type";
      EXPECT_TRUE(TilePartVisible(1, 0, 4)) << "no variant leaves it as defined";
      EXPECT_EQ(TileText(1, 0, 4), "");
    } else {
      EXPECT_TRUE(TilePartVisible(0, 1, 4));
      EXPECT_FALSE(TilePartVisible(0, 1, 3));
      for (int32_t part : {3, 4, 5}) EXPECT_TRUE(TilePartVisible(0, 2, part)) << part;
      for (int32_t part : {3, 4, 5}) EXPECT_FALSE(TilePartVisible(1, 0, part)) << part;
    }
    m_page.reset();
  }
}

TEST_F(CBundlePagesTest, EachPageOrdersByPriceThenValueKeepingTiesInListOrder) {
  Points(10000);
  struct SCase {
    int32_t page;
    const char* type;
  };
  const SCase cases[] = {{kJackpot, "jpsngticket"},
                         {kSitAndGo, "sngticket"},
                         {kTournaments, "mttticket"},
                         {kVouchers, "cashvoucher"},
                         {kPlayBonus, "playbonus"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    // Bundle 4 has no price (0); 2 and 5 tie in price and value.
    FeedBundles("[" + Bundle(1, "300", Item(c.type, 100)) + ", " + Bundle(2, "200", Item(c.type, 900)) + ", " +
                Bundle(3, "200", Item(c.type, 500)) + ", " + Bundle(4, "", Item(c.type, 700)) + ", " +
                Bundle(5, "200", Item(c.type, 900)) + "]");
    ASSERT_NO_FATAL_FAILURE(Open(c.page, Bundles(c.type)));
    std::vector<uint32_t> order;
    for (size_t i = 0; i < m_page->GetRowCount(); ++i) order.push_back(m_page->GetRow(i)->bundleId);
    EXPECT_EQ(order, (std::vector<uint32_t>{4, 3, 2, 5, 1}));
    m_page.reset();
  }
}

TEST_F(CBundlePagesTest, VoucherPageShowsThePointsFadesWhatItCannotBuyAndAsksToClose) {
  Points(250);
  FeedBundles("[" + Bundle(1, "250", Item("cashvoucher", 500)) + ", " + Bundle(2, "251", Item("cashvoucher", 1000)) +
              "]");
  ASSERT_NO_FATAL_FAILURE(Open(kVouchers, Bundles("cashvoucher")));
  EXPECT_EQ(m_page->GetProvider()->GetColumnCount(), 4);
  EXPECT_EQ(TextOf("bonusShopCashVoucherPageTextBonusPointsValue"), "250");
  EXPECT_FLOAT_EQ(Tile(0, 0)->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(Tile(0, 1)->GetAlpha(), 0.4f);
  Deliver();
  EXPECT_EQ(m_page->OnMessage(Named("bonusShopCashVoucherPageButtonClose"), platform::kMsgLeftButtonUp, CTndVariant()),
            0);
  std::vector<uint32_t> ids;
  for (const CSenderQueue::SMessage& message : Deliver()) ids.push_back(message.id);
  EXPECT_EQ(ids, std::vector<uint32_t>{GM_TNDPOKER_BONUS_SHOP_ACTION});
  EXPECT_TRUE(m_page->IsShown()) << "the view closes the shop";
}

TEST_F(CBundlePagesTest, SameSnapshotRebuildsOnlyWhereThePageSaysAndPlayBonusLeavesBundleUpdates) {
  Points(10000);
  FeedBundles("[" + Bundle(1, "10", Item("playbonus", 100)) + ", " + Bundle(2, "10", Item("jpsngticket", 100)) + "]");
  struct SCase {
    int32_t page;
    const char* type;
    bool rebuildsOnSameList;
    bool rebuildsOnUpdate;
  };
  const SCase cases[] = {{kPlayBonus, "playbonus", false, false}, {kJackpot, "jpsngticket", true, true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    auto bundles = std::make_shared<TndVariantVector>(*Bundles(c.type));
    ASSERT_NO_FATAL_FAILURE(Open(c.page, bundles));
    ASSERT_EQ(m_page->GetRowCount(), 1u);
    // The view's list is a snapshot: a change to it behind the page's back shows at the next rebuild only.
    bundles->push_back(bundles->front());
    m_page->SetBundles(bundles);
    EXPECT_EQ(m_page->GetRowCount(), c.rebuildsOnSameList ? 2u : 1u);
    bundles->push_back(bundles->front());
    m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED, CTndVariant());
    EXPECT_EQ(m_page->GetRowCount(), c.rebuildsOnUpdate ? 3u : (c.rebuildsOnSameList ? 2u : 1u));
    m_page->SetBundles(nullptr);
    m_page->RebuildRows();
    EXPECT_GE(m_page->GetRowCount(), 1u) << "without a list the rows stay";
    m_page.reset();
  }
}

TEST_F(CBundlePagesTest, CreateRefusesAMissingKeyOrAPageMadeTwice) {
  struct SCase {
    int32_t page;
    const char* creation;
  };
  const SCase cases[] = {
      {kCashGames,
       R"({"pageContainerDefPrefix": "bonusShopCashGamesPage", "bundlesListDataProviderPrefix": "bonusShopCashGamesBundles"})"},
      {kCashGames, R"({"bundleType": "cgticket", "bundlesListDataProviderPrefix": "bonusShopCashGamesBundles"})"},
      {kCashGames, R"({"bundleType": "cgticket", "pageContainerDefPrefix": "bonusShopCashGamesPage"})"},
      {kCashGames,
       R"({"bundleType": "cgticket", "pageContainerDefPrefix": "bonusShopCashGamesPage", "bundlesListDataProviderPrefix": "noSuchProvider"})"},
      {kJackpot,
       R"({"bundleType": "jpsngticket", "bundlesInclusiveTags": [], "pageContainerDefPrefix": "bonusShopTridoraPage", "bundlesListDataProviderPrefix": "bonusShopTridoraBundles"})"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.creation);
    auto page = TalmirMakeBonusShopBundlesPage(c.page, Services());
    page->SetPageData(buyintest::ParseJson(c.creation));
    EXPECT_FALSE(page->Create(m_pages, m_definitions));
  }
  auto page = TalmirMakeBonusShopBundlesPage(kTournaments, Services());
  page->SetPageData(buyintest::ParseJson(CreationData(kTournaments)));
  EXPECT_TRUE(page->Create(m_pages, m_definitions)) << "a tournament page needs no bundle type";
  EXPECT_FALSE(page->Create(m_pages, m_definitions));
  EXPECT_EQ(TalmirMakeBonusShopBundlesPage(9, Services()), nullptr);
}

TEST_F(CBundlePagesTest, APageMovesToAnotherStageKeepingOneLayoutEachAndLeavesNoListHoldingItsProvider) {
  Points(400);
  FeedBundles(SevenTournamentTickets());
  ASSERT_NO_FATAL_FAILURE(Open(kTournaments, Bundles("mttticket")));
  std::shared_ptr<libvint::CListView> first = std::dynamic_pointer_cast<libvint::CListView>(List()->GetSharedPtr());
  auto other = std::make_shared<libvint::CStage>(Window(0).Get());
  other->SetSize(800, 600);
  const libvint::CTreeLock otherLock(*other);
  auto screen = Creator().CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
  ASSERT_NE(screen, nullptr);
  other->AddChild(screen);

  m_page->SetOrientation(2);
  EXPECT_EQ(first->GetDataProvider(), nullptr) << "the page left the old stage's list";
  m_page->Resize(2, other.get());
  ASSERT_NE(m_page->GetPageObject(), nullptr);
  EXPECT_EQ(m_page->GetPageObject()->GetStage(), other.get());
  EXPECT_TRUE(m_page->GetPageObject()->IsVisible());
  std::shared_ptr<libvint::CListView> second = std::dynamic_pointer_cast<libvint::CListView>(List()->GetSharedPtr());
  ASSERT_NE(second, first);
  EXPECT_EQ(second->GetDataProvider(), m_page->GetProvider());
  m_page->SetOrientation(2);
  m_page->Resize(2, m_stage.get());
  EXPECT_EQ(List(), first.get()) << "the first stage's layout is kept";
  EXPECT_EQ(first->GetDataProvider(), m_page->GetProvider());

  const std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> provider = m_page->GetProvider();
  m_page.reset();
  EXPECT_EQ(first->GetDataProvider(), nullptr);
  EXPECT_EQ(second->GetDataProvider(), nullptr);
  EXPECT_EQ(provider->GetCount(), 0);
}

// The page goes while another thread lays its list out and draws it, as the
// window's render thread does, each pass under the stage lock. ASan reports
// any read of the page's rows after it is gone.
TEST_F(CBundlePagesTest, APageDestroyedWhileItsListIsLaidOutLeavesTheListEmpty) {
  Points(400);
  FeedBundles(SevenTournamentTickets());
  ASSERT_NO_FATAL_FAILURE(Open(kTournaments, Bundles("mttticket")));
  std::shared_ptr<libvint::CListView> list = std::dynamic_pointer_cast<libvint::CListView>(List()->GetSharedPtr());
  ASSERT_NE(list, nullptr);
  std::shared_ptr<CBonusShopBundlesListViewDataProviderBase> provider = m_page->GetProvider();
  std::mutex mutex;
  std::condition_variable changed;
  int32_t passes = 0;
  std::atomic<bool> stop{false};
  m_stage->Unlock();
  std::thread layout([&] {
    while (!stop.load()) {
      {
        const libvint::CTreeLock lock(*m_stage);
        list->RequestLayout();
        m_screen->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
        m_screen->Layout(0, 0, 800, 600);
        provider->GetCount();
        provider->GetView(0, nullptr);
      }
      {
        const std::lock_guard lock(mutex);
        ++passes;
      }
      changed.notify_all();
    }
  });
  const auto waitPasses = [&](int32_t count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return passes >= count; });
    return passes;
  };
  const int32_t before = waitPasses(3);
  m_page.reset();
  waitPasses(before + 3);
  stop = true;
  layout.join();
  m_stage->Lock();
  EXPECT_EQ(provider->GetCount(), 0) << "a provider without its page lists nothing";
  EXPECT_EQ(provider->GetView(0, nullptr), nullptr);
}

}  // namespace
}  // namespace bonusshoptest
