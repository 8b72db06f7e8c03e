#include "tndpokerlib/data/poker_db_bingo_promo_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionStore;
using testing::CRecordingPoster;
using testing::ParseJson;

class BingoPromoTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_table.SetChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED);
    m_table.SetSecondChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED);
  }

  bool Push(const std::string& payload) { return m_table.ApplyServerMessage(ParseJson(payload), "bingopromo"); }
  size_t Updates() { return m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED).size(); }

  // Two tiers, period 100 to 200.
  void PushTwoTiers() {
    ASSERT_TRUE(Push(R"({"startingTime": 100, "endingTime": 200, "tiers": [
        {"boardId": 11, "maxhands": 50, "dailycap": 3, "board": ["As", 5, "Kd"],
         "patterns": [{"pattern": 1, "prize": [{"type": 2}, {"type": 3, "value": "250", "count": 2}, {"value": 9}]},
                      {"prize": [{"type": 1}]}, {"pattern": 4}],
         "tridoras": [7, "8", "x"], "cashgames": [30], "sngs": [40, 41], "mtttags": ["sunday", "big"]},
        {"boardId": 12, "cashgames": [31, 30], "mtttags": ["big"]}]})"));
  }

  CPromotionStore m_store;
  CRecordingPoster m_poster;
  CTndPokerDBBingoPromoTable m_table{&m_store, &m_poster};
};

TEST_F(BingoPromoTableTest, TiersAreReadWithTheirPatternsAndGames) {
  PushTwoTiers();
  EXPECT_EQ(1u, Updates());
  EXPECT_EQ(2, m_table.GetTierCount());
  EXPECT_TRUE(m_table.HasTier(1));
  EXPECT_FALSE(m_table.HasTier(2));
  EXPECT_FALSE(m_table.HasTier(-1));
  EXPECT_EQ(11u, m_table.GetTierBoardId(0));
  std::vector<TTndString<char>> board;
  ASSERT_TRUE(m_table.GetTierBoard(0, board));
  EXPECT_EQ((std::vector<TTndString<char>>{"As", "", "Kd"}), board);
  EXPECT_EQ(2, m_table.GetTierPatternCount(0)) << "a pattern without a number is skipped";
  EXPECT_EQ(2, m_table.GetPatternPrizeCount(0, 0)) << "a prize without a type is skipped";
  EXPECT_EQ(4, m_table.GetPatternId(0, 1));
  SBingoPromoPrize prize;
  ASSERT_TRUE(m_table.GetPatternPrize(0, 0, 0, prize));
  EXPECT_EQ(2, prize.type);
  EXPECT_EQ(0, prize.value);
  EXPECT_EQ(1, prize.count);
  ASSERT_TRUE(m_table.GetPatternPrize(0, 0, 1, prize));
  EXPECT_EQ(250, prize.value);
  EXPECT_EQ(2, prize.count);
  EXPECT_FALSE(m_table.GetPatternPrize(0, 0, 2, prize));
  EXPECT_FALSE(m_table.GetPatternPrize(0, 2, 0, prize));

  EXPECT_EQ(0, m_table.FindTierByTridora(8));
  EXPECT_EQ(-1, m_table.FindTierByTridora(9));
  EXPECT_EQ(0, m_table.FindTierByCashGame(30));
  EXPECT_EQ(1, m_table.FindTierByCashGame(31));
  EXPECT_TRUE(m_table.IsSngInPromo(41));
  EXPECT_FALSE(m_table.IsSngInPromo(30));
  EXPECT_EQ(0, m_table.FindTierByMttTags(ParseJson(R"([5, "big"])").GetVector()));
  EXPECT_EQ(-1, m_table.FindTierByMttTags(ParseJson(R"(["Big"])").GetVector()));
  EXPECT_EQ(7, m_table.GetTierFirstTridora(0));
  EXPECT_EQ(0, m_table.GetTierFirstTridora(1));
  EXPECT_EQ(31, m_table.GetTierFirstCashGame(1));
  TTndString<char> tag;
  ASSERT_TRUE(m_table.GetTierFirstMttTag(0, tag));
  EXPECT_EQ("sunday", tag);
  EXPECT_FALSE(m_table.GetTierFirstMttTag(5, tag));
  EXPECT_EQ(50, m_table.GetTierHandsLeft(0));
  EXPECT_EQ(-1, m_table.GetTierHandsLeft(2));
  EXPECT_EQ(3, m_table.GetTierActiveBoard(0).dailyCap);
  EXPECT_EQ(-1, m_table.GetProgress().done);
}

TEST_F(BingoPromoTableTest, OnlyChangedBoardIdsAndUpdatesPost) {
  PushTwoTiers();
  EXPECT_FALSE(Push(R"({"tiers": [{"boardId": 11, "maxhands": 99}, {"boardId": 12}]})"));
  EXPECT_EQ(50, m_table.GetTierHandsLeft(0)) << "an unchanged board keeps its data";
  EXPECT_FALSE(Push(R"({"tiers": [{"boardId": 11}]})"));
  EXPECT_EQ(1, m_table.GetTierCount()) << "the shorter list drops the last tier without posting";
  EXPECT_FALSE(Push(R"({"update": {"tiers": [{"handsPlayed": 1}, {"handsPlayed": 2}]}})"))
      << "an update longer than the tier list is ignored";
  EXPECT_EQ(50, m_table.GetTierHandsLeft(0));
  EXPECT_TRUE(Push(R"({"update": {"tiers": [{"handsPlayed": 60, "collectedCards": "4", "activeBoard": 2}]}})"));
  EXPECT_EQ(-10, m_table.GetTierHandsLeft(0));
  EXPECT_EQ(4, m_table.GetTierCollectedCards(0));
  EXPECT_EQ(2, m_table.GetTierActiveBoard(0).activeBoard);
  EXPECT_TRUE(Push(R"({"tiers": [{"boardId": 21, "cashgames": [5]}]})"));
  EXPECT_EQ(0, m_table.FindTierByCashGame(5));
  EXPECT_EQ(0, m_table.GetTierPatternCount(0)) << "a new board is re-read whole";
  EXPECT_EQ(3u, Updates());
  EXPECT_FALSE(Push(R"({"tiers": "none"})"));
  EXPECT_EQ(1, m_table.GetTierCount()) << "a non-array list keeps the tiers";
}

// The server's hands are any int32: the hands left saturate instead of wrapping.
TEST_F(BingoPromoTableTest, TheHandsLeftStayWithinTheInt32Range) {
  struct SCase {
    const char* maxHands;
    const char* handsPlayed;
    int32_t left;
  } const cases[] = {
      {"2147483647", "-4", INT32_MAX},          {"-2147483648", "1", INT32_MIN},
      {"2147483647", "-2147483648", INT32_MAX}, {"-2147483648", "2147483647", INT32_MIN},
      {"2147483647", "2147483647", 0},          {"5", "7", -2},
  };
  uint64_t board = 1;
  for (const SCase& c : cases) {
    ASSERT_TRUE(Push(std::string(R"({"startingTime": 100, "endingTime": 200, "tiers": [{"boardId": )") +
                     std::to_string(++board) + R"(, "maxhands": )" + c.maxHands + R"(}], "update": {"tiers": [
                     {"handsPlayed": )" +
                     c.handsPlayed + "}]}}"));
    EXPECT_EQ(c.left, m_table.GetTierHandsLeft(0)) << c.maxHands << " - " << c.handsPlayed;
  }
}

TEST_F(BingoPromoTableTest, ThePeriodComesFromTheFirstPushesThatCarryIt) {
  EXPECT_FALSE(Push(R"({"endingTime": 200, "tiers": [{"boardId": 1}]})"));
  EXPECT_EQ(0, m_table.GetTierCount());
  EXPECT_FALSE(Push(R"({"startingTime": 100})")) << "the end is still missing";
  EXPECT_TRUE(Push(R"({"endingTime": 200, "startingTime": 150, "tiers": [{"boardId": 1}]})"));
  EXPECT_EQ(200u, m_table.GetEndTime());
  bool running = false;
  testing::AtServerTime(120, [&] { running = m_table.IsRunning(); });
  EXPECT_TRUE(running) << "the first start stays";

  CTndPokerDBBingoPromoTable reversed(&m_store, &m_poster);
  EXPECT_FALSE(reversed.ApplyServerMessage(ParseJson(R"({"startingTime": 300, "endingTime": 200})"), "bingopromo"));
  EXPECT_EQ(0u, reversed.GetEndTime());
  EXPECT_FALSE(reversed.ApplyServerMessage(ParseJson(R"({"boards": []})"), "getbingopromohistory"));
  EXPECT_FALSE(reversed.ApplyServerMessage(ParseJson(R"({"startingTime": 1})"), "other"));
}

TEST_F(BingoPromoTableTest, HistoryIsTakenWhileThePeriodIsKnown) {
  PushTwoTiers();
  EXPECT_FALSE(m_table.ApplyServerMessage(ParseJson(R"({"other": 1})"), "getbingopromohistory"));
  EXPECT_TRUE(m_table.ApplyServerMessage(ParseJson(R"({"boards": [
      {"tier": 1, "timestamp": "1700000000", "collectedCards": 9, "board": ["2c"], "expired": true,
       "prizesWon": [{"type": 4, "value": 10}, {"value": 1}]}, 3]})"),
                                         "getbingopromohistory"));
  ASSERT_EQ(2, m_table.GetHistoryCount());
  auto record = m_table.GetHistoryRecord(0);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(1, record->tier);
  EXPECT_EQ(1700000000u, record->timestamp);
  EXPECT_TRUE(record->expired);
  ASSERT_EQ(1u, record->prizesWon.size());
  EXPECT_EQ(1, record->prizesWon[0].count);
  EXPECT_EQ(0, m_table.GetHistoryRecord(1)->tier);
  EXPECT_EQ(nullptr, m_table.GetHistoryRecord(2));
  EXPECT_TRUE(m_table.ApplyServerMessage(ParseJson(R"({"boards": []})"), "getbingopromohistory"));
  EXPECT_EQ(0, m_table.GetHistoryCount());
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED).size());
  EXPECT_EQ(1, record->tier) << "a reader keeps its record";

  m_table.Clear();
  EXPECT_EQ(0, m_table.GetTierCount());
  EXPECT_EQ(0u, m_table.GetEndTime());
  EXPECT_EQ("bingopromo", m_table.GetKind());
}

}  // namespace
}  // namespace tndpokerlib
