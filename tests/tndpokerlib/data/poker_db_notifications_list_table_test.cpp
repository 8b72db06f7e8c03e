#include <gtest/gtest.h>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/poker_db_notifications_list_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

class NotificationsListTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_table.SetChangeMessageIds(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED,
                                VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED);
  }

  CRecordingPoster m_poster;
  int m_countRequests = 0;
  CTndPokerDBNotificationsListTable m_table{&m_poster, [this] { return ++m_countRequests, true; }};
};

TEST_F(NotificationsListTableTest, ListReplyReplacesTheRecordsKeepingOrder) {
  m_table.ApplyNotifications(ParseJson(R"({"notis": [
      ["promo", 11, [101, 201, 301], 0, {"ph": ["a", 5]}, 1700000000],
      ["short", 12, [1, 2, 3], 0, {}],
      "not an entry",
      ["", "13", [102, 202, 302], 1, {"ph": "x"}, "1700000100"],
      [7, 14, [], 0, 5, 0]]})"));
  ASSERT_EQ(3, m_table.GetCount());
  auto first = m_table.GetNotification(0);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ("promo", first->tag);
  EXPECT_EQ(11, first->id);
  EXPECT_EQ(101, first->subjectTextId);
  EXPECT_EQ(201, first->bodyTextId);
  EXPECT_EQ(301, first->thirdId);
  EXPECT_EQ(2u, first->placeholders.size());
  EXPECT_EQ(1700000000u, first->time);
  EXPECT_EQ(13, m_table.GetNotificationId(1));
  EXPECT_TRUE(m_table.GetNotification(1)->placeholders.empty());
  EXPECT_EQ("", m_table.GetNotification(2)->tag);
  EXPECT_EQ(0, m_table.GetNotification(2)->subjectTextId);
  EXPECT_EQ(0, m_table.GetNotificationId(-1));
  EXPECT_EQ(0, m_table.GetNotificationId(3));
  EXPECT_EQ(nullptr, m_table.GetNotification(3));
  const CTndVariant unread = m_table.GetUnreadNotificationIds();
  ASSERT_EQ(CTndVariant::TYPE_VECTOR, unread.GetType());
  std::vector<std::pair<int32_t, int32_t>> ids;
  for (const TndVariantPtr& id : unread.GetVector()) ids.emplace_back(id->GetType(), id->ToInt32());
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{CTndVariant::TYPE_INT32, 11}, {CTndVariant::TYPE_INT32, 14}}),
            ids);
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED).size());

  m_table.ApplyNotifications(ParseJson(R"({"other": []})"));
  EXPECT_EQ(3, m_table.GetCount());
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED).size())
      << "a reply without notis posts nothing";
  m_table.ApplyNotifications(ParseJson(R"({"notis": []})"));
  EXPECT_EQ(0, m_table.GetCount());
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_LIST_UPDATED).size());
}

TEST_F(NotificationsListTableTest, CountReplyAlwaysPostsTheCounts) {
  m_table.ApplyNotificationsCount(ParseJson(R"({"notiscount": 9, "unreadnotiscount": "4"})"));
  EXPECT_EQ(4, m_table.GetUnreadCount());
  m_table.ApplyNotificationsCount(ParseJson(R"({})"));
  const auto posts = m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_NOTIFICATIONS_UNREAD_COUNT_UPDATED);
  ASSERT_EQ(2u, posts.size());
  EXPECT_EQ(R"({"totalMessages":9,"unreadMessages":4})", ToJson(posts[1].data));
  m_table.Clear();
  EXPECT_EQ(0, m_table.GetUnreadCount());
}

TEST_F(NotificationsListTableTest, OnlyNotificationKindsAskForTheCount) {
  for (const char* kind : {"ticket", "admin", "system", "Ticket", "balanceinfo", ""})
    m_table.ApplyNotify(CTndVariant(), kind);
  EXPECT_EQ(3, m_countRequests);
}

}  // namespace
}  // namespace tndpokerlib
