#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/null_poker_table.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/poker_db_bingo_promo_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;

// A table of one kind at one game, playing or not.
class CGameTable : public tndtest::CNullPokerTable {
 public:
  CGameTable(int32_t kind, int32_t cashGameId, int32_t sngId, bool replayer = false, bool rail = false)
      : m_kind(kind), m_replayer(replayer), m_rail(rail) {
    m_parameters->cashGameId = cashGameId;
    m_parameters->sngId = sngId;
  }
  int32_t GetTableKind() const override { return m_kind; }
  bool IsReplayer() const override { return m_replayer; }
  bool IsRailOrReplay() const override { return m_rail || m_replayer; }

 private:
  int32_t m_kind;
  bool m_replayer;
  bool m_rail;
};

constexpr const char* kThreeTiers = R"({"startingTime": 100, "endingTime": 200, "tiers": [
    {"boardId": 11, "maxhands": 50, "dailycap": 3, "board": ["As", "Kd"], "cashgames": [30], "tridoras": [7],
     "patterns": [{"pattern": 1, "prize": [{"type": 2}]}]},
    {"boardId": 12, "dailycap": 2, "sngs": [40]},
    {"boardId": 13, "dailycap": 1, "cashgames": [31]}]})";

class BingoProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The promotion's window, 100 to 200, is now on the server's clock.
    TndSetServerClockOffset(static_cast<int32_t>(150 - platform::clock::WallUnixSeconds()));
    m_table.SetChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED);
    m_table.SetSecondChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED);
    m_h.store.tables[kBingoPromoTableGuid] = static_cast<ITndPokerBingoPromoTable*>(&m_table);
    m_h.store.Login(R"({"jurisdiction": "DK"})");
    m_hub = m_h.MakeHub();
    ASSERT_TRUE(m_hub->Init(CPromotionsHubHarness::Configuration(
        R"([{"id": "bingopromo", "icon": "bingo", "virtual": true, "statusMessages": [108740]}])")));
    ASSERT_TRUE(m_hub->Start());
    void* found = nullptr;
    ASSERT_TRUE(m_hub->QueryItemInterface(kBingoItemInterfaceId, false, &found)) << "the kind wins over \"virtual\"";
    m_item = static_cast<IBingoPromotionProviderItem*>(found);
  }
  void TearDown() override { TndSetServerClockOffset(0); }

  // A server message applied by the bingo table; its change messages go to the hub.
  void Push(const std::string& payload, const char* action = "bingopromo") {
    const size_t since = m_h.data.poster.Posted().size();
    m_table.ApplyServerMessage(ParseJson(payload), action);
    const std::vector<testing::SPosted> posted = m_h.data.poster.Posted();
    for (size_t i = since; i < posted.size(); ++i)
      if (posted[i].id == VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED ||
          posted[i].id == VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED)
        m_hub->OnMessage(nullptr, posted[i].id, posted[i].data);
  }

  CPromotionsHubHarness m_h;
  CTndPokerDBBingoPromoTable m_table{&m_h.store, &m_h.data.poster};
  CPromotionsHelperService* m_hub = nullptr;
  IBingoPromotionProviderItem* m_item = nullptr;
};

TEST_F(BingoProviderTest, TheHistoryIsAskedOnlyOnceWantedAndAfterABoardChanged) {
  m_h.Mark();
  Push(kThreeTiers);
  EXPECT_EQ(std::vector<std::string>{R"({"active":true,"id":"bingopromo"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  EXPECT_TRUE(m_h.TakeSent().empty()) << "no view wants the history yet";
  m_item->RequestHistory();
  EXPECT_EQ(std::vector<std::string>{"getbingopromohistory"}, m_h.TakeSent()) << "the boards changed: at once";

  Push(R"({"boards": []})", "getbingopromohistory");
  m_item->RequestHistory();
  EXPECT_TRUE(m_h.TakeSent().empty()) << "the history reply lowered the change";

  Push(R"({"update": {"tiers": [{"collectedCards": 2}]}})");
  EXPECT_TRUE(m_h.TakeSent().empty()) << "the same boards";
  Push(R"({"tiers": [{"boardId": 11}, {"boardId": 22}]})");
  EXPECT_EQ(std::vector<std::string>{"getbingopromohistory"}, m_h.TakeSent()) << "a new board while wanted";
}

// The lobby's bingo page opens after the login's first updates: a change
// not yet answered by a history reply still asks for the history.
TEST_F(BingoProviderTest, AnUpdateWithTheSameBoardsKeepsTheUnansweredChange) {
  Push(kThreeTiers);
  Push(R"({"update": {"tiers": [{"collectedCards": 2}]}})");
  EXPECT_TRUE(m_h.TakeSent().empty());
  m_item->RequestHistory();
  EXPECT_EQ(std::vector<std::string>{"getbingopromohistory"}, m_h.TakeSent());
}

TEST_F(BingoProviderTest, AStatusWhileNotRunningLeavesTheBoardsAndReportsTheEndOnce) {
  Push(kThreeTiers);
  m_item->RequestHistory();
  m_h.TakeSent();
  TndSetServerClockOffset(static_cast<int32_t>(300 - platform::clock::WallUnixSeconds()));
  m_h.Mark();
  Push(R"({"update": {"tiers": [{"collectedCards": 3}]}})");
  Push(R"({"update": {"tiers": [{"collectedCards": 4}]}})");
  EXPECT_EQ(std::vector<std::string>{R"({"active":false,"id":"bingopromo"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
}

TEST_F(BingoProviderTest, TablesFindTheirTierUnlessItIsExhaustedOrTheyOnlyWatch) {
  Push(kThreeTiers);
  struct SCase {
    CGameTable table;
    int32_t tier;
    bool inPromotion;
  };
  SCase cases[] = {
      {CGameTable(0, 30, 0), 0, true},
      {CGameTable(0, 31, 0), 2, true},
      {CGameTable(0, 32, 0), -1, false},
      {CGameTable(3, 0, 7), 0, true},
      {CGameTable(2, 0, 40), 1, true},
      {CGameTable(2, 0, 7), -1, false},
      {CGameTable(5, 30, 0), -1, false},
      {CGameTable(0, 30, 0, true), 0, false},
      {CGameTable(0, 30, 0, false, true), 0, false},
  };
  for (SCase& c : cases) {
    EXPECT_EQ(c.tier, m_item->FindTierForTable(&c.table));
    EXPECT_EQ(c.inPromotion, m_item->IsTableInPromotion(&c.table));
  }
  EXPECT_EQ(-1, m_item->FindTierForTable(nullptr));

  // The first tier's last board of the day is played out.
  Push(R"({"update": {"tiers": [{"activeBoard": 3, "handsPlayed": 49}, {"activeBoard": 3}]}})");
  EXPECT_FALSE(m_item->IsTierExhausted(0)) << "one hand left";
  EXPECT_TRUE(m_item->IsTierExhausted(1)) << "beyond the cap";
  Push(R"({"update": {"tiers": [{"activeBoard": 3, "handsPlayed": 50}]}})");
  EXPECT_TRUE(m_item->IsTierExhausted(0));
  CGameTable cash(0, 30, 0);
  EXPECT_EQ(-1, m_item->FindTierForTable(&cash));
  EXPECT_FALSE(m_item->IsTableInPromotion(&cash));
}

TEST_F(BingoProviderTest, EveryTierQueryAnswersItsNeutralValueAfterStop) {
  Push(kThreeTiers);
  ASSERT_EQ(3, m_item->GetTierCount());
  ASSERT_TRUE(m_item->IsCashGameInPromotion(30));
  m_hub->Stop();
  std::vector<TTndString<char>> board;
  SBingoPromoPrize prize;
  TTndString<char> tag;
  CGameTable cash(0, 30, 0);
  EXPECT_EQ(0, m_item->GetTierCount());
  EXPECT_FALSE(m_item->HasTierBoard(0));
  EXPECT_FALSE(m_item->IsJackpotSngInPromotion(7));
  EXPECT_FALSE(m_item->IsCashGameInPromotion(30));
  EXPECT_FALSE(m_item->IsSngInPromotion(40));
  EXPECT_FALSE(m_item->IsTournamentInPromotion(1));
  EXPECT_FALSE(m_item->AreTournamentTagsInPromotion(ParseJson(R"(["big"])")));
  EXPECT_FALSE(m_item->IsTableInPromotion(&cash));
  EXPECT_EQ(-1, m_item->FindTierForTable(&cash));
  EXPECT_FALSE(m_item->GetTierBoard(0, board));
  EXPECT_EQ(0, m_item->GetTierCollectedCards(0));
  EXPECT_EQ(-1, m_item->GetTierRemainingHands(0));
  EXPECT_EQ(0, m_item->GetTierActiveBoardAndDailyCap(0).dailyCap);
  EXPECT_EQ(0, m_item->GetTierPatternCount(0));
  EXPECT_EQ(0, m_item->GetTierPatternPrizeCount(0, 0));
  EXPECT_EQ(0, m_item->GetTierPatternNumber(0, 0));
  EXPECT_FALSE(m_item->GetTierPatternPrize(0, 0, 0, prize));
  EXPECT_FALSE(m_item->IsTierExhausted(1));
  EXPECT_EQ(0, m_item->GetHistoryCount());
  EXPECT_EQ(nullptr, m_item->GetHistoryRecord(0));
  EXPECT_EQ(0, m_item->GetTierFirstJackpotSng(0));
  EXPECT_EQ(0, m_item->GetTierFirstCashGame(0));
  EXPECT_FALSE(m_item->GetTierFirstTournamentTag(0, tag));
  m_item->RequestHistory();
  EXPECT_TRUE(m_h.TakeSent().empty());
  EXPECT_FALSE(m_item->IsAvailable(nullptr));
  EXPECT_EQ(kPromotionNoPriority, m_item->GetPriority());
  EXPECT_EQ(200, m_item->GetEndTime()) << "the end is the table's, also while inactive";
}

TEST_F(BingoProviderTest, WithoutItsTableOrTheHubTheProviderIsNeverMade) {
  {
    CPromotionsHubHarness h;
    auto* hub = h.MakeHub();
    EXPECT_FALSE(hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "bingopromo", "icon": "b"}])")));
  }
  CPromotionsHubHarness h;
  CTndPokerDBBingoPromoTable table(&h.store, &h.data.poster);
  h.store.tables[kBingoPromoTableGuid] = static_cast<ITndPokerBingoPromoTable*>(&table);
  CPromotionsHelperService hub(h.Context());
  EXPECT_FALSE(hub.Init(CPromotionsHubHarness::Configuration(R"([{"id": "bingopromo", "icon": "b"}])")))
      << "a hub the container cannot find";
}

}  // namespace
}  // namespace tndpokerlib
