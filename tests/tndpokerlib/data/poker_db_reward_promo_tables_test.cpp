#include <gtest/gtest.h>

#include <string>

#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/data/poker_db_daily_specials_promo.h"
#include "tndpokerlib/data/poker_db_high_hand_promo_table.h"
#include "tndpokerlib/data/poker_db_prize_drop_promo_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::AtServerTime;
using testing::CPromotionStore;
using testing::CRecordingPoster;
using testing::ParseJson;

class HighHandPromoTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_table.SetChangeMessageId(VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED);
    m_store.Login(R"({"tokendata": {"promopriority": {"besthand": 3}},
                      "promoeligibility": {"besthand": {"start": 100, "stop": 900}}})");
  }

  CPromotionStore m_store;
  CRecordingPoster m_poster;
  CTndPokerDBHighHandPromoTable m_table{&m_store, &m_poster};
};

TEST_F(HighHandPromoTableTest, OneCampaignPerTypeWithItsLead) {
  m_table.ApplyPromotion(ParseJson(R"({"campaignType": "texasHighHand", "lead": {"handName": "Flush"}})"));
  m_table.ApplyPromotion(ParseJson(R"({"campaignType": "texasHighHand", "lead": {"handName": "Quads",
      "winningHand": ["As", 4, "Ac"], "leaders": ["ann", "bob"]}})"));
  m_table.ApplyPromotion(ParseJson(R"({"campaignType": "omahaHighHand", "lead": {"leaders": []}})"));
  m_table.ApplyPromotion(ParseJson(R"({"lead": {}})"));
  EXPECT_EQ(3u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED).size())
      << "a payload without a type posts nothing";
  EXPECT_EQ(3, m_table.GetPriority());
  EXPECT_EQ(900u, m_table.GetEndTime()) << "the period comes from the rule";

  TTndString<char> hand;
  TTndString<char> leader;
  std::vector<TTndString<char>> cards;
  ASSERT_TRUE(m_table.GetTexasHighHandLead(hand, leader, cards));
  EXPECT_EQ("Quads", hand) << "the second payload replaced the first";
  EXPECT_EQ("ann", leader);
  EXPECT_EQ((std::vector<TTndString<char>>{"As", "", "Ac"}), cards);
  leader = "kept";
  ASSERT_TRUE(m_table.GetOmahaHighHandLead(hand, leader, cards));
  EXPECT_EQ("kept", leader) << "no leaders leaves the out as it was";
  EXPECT_TRUE(cards.empty());
  m_table.Clear();
  EXPECT_FALSE(m_table.GetTexasHighHandLead(hand, leader, cards));
}

TEST_F(HighHandPromoTableTest, PeriodTimesAreTheFirstStillAhead) {
  m_table.ApplyPromotion(ParseJson(R"({"campaignType": "texasHighHand", "periodStart": 100, "periodEnd": 400})"));
  m_table.ApplyPromotion(ParseJson(R"({"campaignType": "omahaHighHand", "periodStart": 500, "periodEnd": 350})"));
  AtServerTime(300, [&] {
    EXPECT_EQ(500u, m_table.GetNextPeriodStart());
    EXPECT_EQ(400u, m_table.GetCurrentPeriodEnd());
  });
  AtServerTime(600, [&] {
    EXPECT_EQ(0u, m_table.GetNextPeriodStart());
    EXPECT_EQ(0u, m_table.GetCurrentPeriodEnd());
  });
}

class PrizeDropPromoTableTest : public ::testing::Test {
 protected:
  void SetUp() override { m_table.SetChangeMessageId(VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED); }

  CPromotionStore m_store;
  CRecordingPoster m_poster;
  CTndPokerDBPrizeDropPromoTable m_table{&m_store, &m_poster};
};

TEST_F(PrizeDropPromoTableTest, AwardsAreSummedPerTierAndPerGame) {
  m_table.ApplyButtonUpdate(ParseJson(R"({"date": "2024-03-10", "tiers": {
      "1": {"awards": [2, 5], "games": [77, 78]}, "2": {"awards": ["1", 3], "games": [77]},
      "3": {"awards": [4], "games": [77]}, "4": {"games": "77"}}})"));
  EXPECT_EQ(3, m_table.GetProgress().done);
  EXPECT_EQ(8, m_table.GetProgress().total);
  EXPECT_EQ(1, m_table.GetTierAwards(2).done);
  EXPECT_EQ(3, m_table.GetTierAwards(2).total);
  EXPECT_EQ(0, m_table.GetTierAwards(3).total) << "fewer than two awards";
  EXPECT_EQ(0, m_table.GetTierAwards(9).total);
  EXPECT_EQ(3, m_table.GetGameAwards(77).done);
  EXPECT_EQ(8, m_table.GetGameAwards(77).total);
  EXPECT_EQ(5, m_table.GetGameAwards(78).total);
  EXPECT_EQ(0, m_table.GetGameAwards(79).total);
  ASSERT_NE(nullptr, m_table.GetTier(1));
  EXPECT_TRUE(m_table.GetTier(1)->HasKey("awards"));
  EXPECT_EQ(1710115199u, m_table.GetEndTime()) << "2024-03-10 23:59:59 UTC";
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED).size());

  m_table.ApplyButtonUpdate(ParseJson(R"({"date": "2024-03-11"})"));
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED).size())
      << "a push without tiers is ignored";
  m_table.ApplyButtonUpdate(ParseJson(R"({"tiers": {"1": {"awards": [1, 1]}}})"));
  EXPECT_EQ(0u, m_table.GetEndTime()) << "the whole object was replaced";
  EXPECT_EQ(nullptr, m_table.GetTier(2));

  m_table.Clear();
  EXPECT_EQ(1, m_table.GetProgress().total) << "the sums stay until the next push";
  EXPECT_EQ(nullptr, m_table.GetTier(1));
}

TEST_F(PrizeDropPromoTableTest, AnUnreadableDateEndsNothing) {
  m_table.ApplyButtonUpdate(ParseJson(R"({"date": 20240310, "tiers": {}})"));
  EXPECT_EQ(0u, m_table.GetEndTime());
  EXPECT_EQ(0, m_table.GetProgress().total);
}

class DailySpecialsPromoTest : public ::testing::Test {
 protected:
  static std::string Event(int id, const char* extra = "") { return R"({"id": )" + std::to_string(id) + extra + "}"; }

  CRecordingPoster m_poster;
  CTndPokerDBDailySpecialsPromo m_table{&m_poster};
};

TEST_F(DailySpecialsPromoTest, EventsAreReadWithTheirDaysInUtc) {
  // 2024-03-10 13:45:00 and 2024-03-11 00:30:00 UTC.
  m_table.ApplyDailySpecials(ParseJson(R"({"events": [[{"id": "5", "start": 1710078300, "end": "1710117000",
      "tableType": 2, "games": [1, "2", [3]], "gameTags": ["hot", 4], "backgrounds": {"10": 1, "2": "7", "x": 3}},
      5, {"tableType": 1}]]})"));
  std::vector<STndPokerDBDailySpecialsPromoEventRecord> week;
  ASSERT_TRUE(m_table.GetWeekEvents(0, week));
  ASSERT_EQ(3u, week.size());
  EXPECT_EQ(5, week[0].id);
  EXPECT_EQ(1710028800, week[0].dayStart) << "00:00:00 of the day of start";
  EXPECT_EQ(1710201599, week[0].dayEnd) << "23:59:59 of the day of end";
  EXPECT_EQ(2, week[0].tableType);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 0}), week[0].games);
  EXPECT_EQ((std::vector<TTndString<char>>{"hot", ""}), week[0].gameTags);
  ASSERT_EQ(3u, week[0].backgrounds.size());
  EXPECT_EQ(0, week[0].backgrounds.begin()->first) << "keys compare as numbers";
  EXPECT_EQ(2, std::next(week[0].backgrounds.begin())->first);
  EXPECT_EQ(7, week[0].backgrounds[2]);
  EXPECT_EQ(0, week[1].id);
  EXPECT_EQ(-1, week[2].tableType) << "an element without an id keeps every default";
  EXPECT_FALSE(m_table.GetWeekEvents(1, week));
  EXPECT_FALSE(m_table.GetWeekEvents(-1, week));
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_DAILY_SPECIALS_UPDATED).size());

  m_table.ApplyDailySpecials(ParseJson(R"({"other": 1})"));
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_DAILY_SPECIALS_UPDATED).size());
  m_table.ApplyDailySpecials(ParseJson(R"({"events": 3})"));
  EXPECT_FALSE(m_table.GetWeekEvents(0, week)) << "a non-array empties the calendar";
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_DAILY_SPECIALS_UPDATED).size());
}

TEST_F(DailySpecialsPromoTest, TodayAndTomorrowFollowTheServerWeekday) {
  constexpr int64_t kSunday = 1710078300;  // 2024-03-10, a Sunday
  constexpr int64_t kSaturday = kSunday - 86400;
  const std::string week0 = "[" + Event(1) + "," + Event(2) + "," + Event(3) + "," + Event(4) + "," + Event(5) + "," +
                            Event(6) + "," + Event(7) + "]";
  m_table.ApplyDailySpecials(ParseJson(R"({"events": [)" + week0 + "]}"));
  STndPokerDBDailySpecialsPromoEventRecord event;
  AtServerTime(kSunday, [&] {
    ASSERT_TRUE(m_table.GetTodayEvent(event));
    EXPECT_EQ(7, event.id) << "Sunday is index 6";
    EXPECT_FALSE(m_table.GetTomorrowEvent(event)) << "Monday is in the second week";
  });
  AtServerTime(kSaturday, [&] {
    ASSERT_TRUE(m_table.GetTodayEvent(event));
    EXPECT_EQ(6, event.id);
    ASSERT_TRUE(m_table.GetTomorrowEvent(event));
    EXPECT_EQ(7, event.id);
  });
  m_table.ApplyDailySpecials(ParseJson(R"({"events": [)" + week0 + ", [" + Event(8) + "]]}"));
  AtServerTime(kSunday, [&] {
    ASSERT_TRUE(m_table.GetTomorrowEvent(event));
    EXPECT_EQ(8, event.id);
  });
  m_table.ApplyDailySpecials(ParseJson(R"({"events": [[)" + Event(1) + "," + Event(0) + "]]}"));
  AtServerTime(kSunday + 86400 * 2, [&] {  // a Tuesday
    EXPECT_FALSE(m_table.GetTodayEvent(event)) << "id 0 is a day without a special";
    EXPECT_FALSE(m_table.GetTomorrowEvent(event)) << "the week is shorter";
  });
  m_table.Clear();
  std::vector<STndPokerDBDailySpecialsPromoEventRecord> week;
  EXPECT_FALSE(m_table.GetWeekEvents(0, week));
}

}  // namespace
}  // namespace tndpokerlib
