#include "tndpokerlib/data/poker_db_jpsng_auxiliary_data_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/tndpokerlib/data/http_store_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::HttpCall;
using testing::WaitUntil;

// The store downloading the jackpot data from the loopback server; the test
// drives the main juggler, so each next download happens when it advances.
class JPSNGAuxiliaryDataTest : public testing::CHttpStoreTest {
 protected:
  void SetUp() override {
    CHttpStoreTest::SetUp();
    if (HasFatalFailure()) return;
    m_config = Table<CTndCommonDBAppConfigTable, ITndCommonDBAppConfigTable>(kAppConfigTableGuid);
    m_table =
        Table<CTndPokerDBJPSNGAuxiliaryDataTable, ITndPokerDBJPSNGAuxiliaryDataTable>(kJPSNGAuxiliaryDataTableGuid);
  }

  void Configure(const std::string& address) {
    ASSERT_TRUE(m_config->Update(R"({"jpsngleaderboard": ")" + address + R"("})"));
  }

  void SetReply(const std::string& body, const std::string& hold = "") {
    SetCannedReply("jpsng" + (hold.empty() ? "" : "?hold=" + hold), body);
  }

  // Waits until the download in flight has been answered.
  void WaitForReply() {
    ASSERT_TRUE(WaitUntil([this] { return !m_table->IsTransferPendingForTests(); }));
  }

  size_t Updates() { return m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_JPSNG_AUX_DATA_UPDATED).size(); }

  CTndCommonDBAppConfigTable* m_config = nullptr;
  CTndPokerDBJPSNGAuxiliaryDataTable* m_table = nullptr;
};

TEST_F(JPSNGAuxiliaryDataTest, RepliesStoreEntriesAndScheduleTheNextDownloadAtTheirInterval) {
  Configure(m_server.Url("/canned/jpsng"));
  SetReply(R"({"jpsngs": {"17": {"promotags": ["hot", 3], "leaderboard": [[1, "ann", 500, 0], [2, "bob"], 7]},
               "18": 5}, "interval": 1})");
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  WaitForReply();
  auto entry = m_table->GetAuxiliaryData(17);
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ((std::vector<TTndString<char>>{"hot", ""}), entry->promotionTags);
  ASSERT_EQ(3u, entry->leaderboard.size());
  EXPECT_EQ("ann", entry->leaderboard[0].name);
  EXPECT_EQ(500, entry->leaderboard[0].amount);
  EXPECT_EQ(0, entry->leaderboard[1].amount) << "a short row leaves the missing fields at 0";
  ASSERT_NE(nullptr, m_table->GetAuxiliaryData(18)) << "a member that is no object gives an empty entry";
  EXPECT_TRUE(m_table->GetAuxiliaryData(18)->leaderboard.empty());
  EXPECT_EQ(1u, Updates());

  SetReply(R"({"jpsngs": {"19": {}}, "interval": "60"})");
  m_harness.Advance(900);
  EXPECT_FALSE(m_table->IsTransferPendingForTests()) << "not before the interval";
  m_harness.Advance(100);
  WaitForReply();
  EXPECT_EQ(entry, m_table->GetAuxiliaryData(17)) << "an entry the reply does not mention stays";
  EXPECT_NE(nullptr, m_table->GetAuxiliaryData(19));
  EXPECT_EQ(2u, Updates());

  SetReply(R"({"jpsngs": {"17": {"promotags": ["cold"]}}})");
  m_harness.Advance(60000);
  WaitForReply();
  EXPECT_EQ((std::vector<TTndString<char>>{"cold"}), m_table->GetAuxiliaryData(17)->promotionTags);
  EXPECT_TRUE(m_table->GetAuxiliaryData(17)->leaderboard.empty()) << "a listed queue is replaced whole";
  EXPECT_EQ("hot", entry->promotionTags[0]) << "a reader's entry never changes";
}

TEST_F(JPSNGAuxiliaryDataTest, ZeroIntervalAndBadBodiesWaitTheDefaultInterval) {
  Configure(m_server.Url("/canned/jpsng"));
  SetReply(R"({"interval": 0})");
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  WaitForReply();
  EXPECT_TRUE(m_table->IsDownloadScheduledForTests());
  SetReply("this is not json");
  m_harness.Advance(1000);
  EXPECT_FALSE(m_table->IsTransferPendingForTests()) << "a zero interval does not download again at once";
  m_harness.Advance(299000);
  WaitForReply();
  EXPECT_EQ(0u, Updates()) << "neither reply changed an entry";
  EXPECT_TRUE(m_table->IsDownloadScheduledForTests());
  m_harness.Advance(300000);
  WaitForReply();
  EXPECT_EQ(3u, testing::ParseJson(HttpCall(m_server.Url("/canned-requests/jpsng?count=3"))).Count());
}

TEST_F(JPSNGAuxiliaryDataTest, TransportFailureStopsTheCycle) {
  Configure("http://127.0.0.1:1/jpsng");
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  WaitForReply();
  EXPECT_FALSE(m_table->IsDownloadScheduledForTests());
  m_config->Update(R"({"other": 1})");
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  EXPECT_FALSE(m_table->IsTransferPendingForTests()) << "no address, no download";
}

TEST_F(JPSNGAuxiliaryDataTest, ClearAbortsASlowTransfer) {
  Configure(m_server.Url("/canned/jpsng"));
  SetReply(R"({"jpsngs": {"17": {}}})", "jpsng-release");
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  ASSERT_NE("[]", HttpCall(m_server.Url("/canned-requests/jpsng?count=1")));
  EXPECT_TRUE(m_table->IsTransferPendingForTests());
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(m_table->IsTransferPendingForTests());
  EXPECT_FALSE(m_table->IsDownloadScheduledForTests());
  ASSERT_EQ("marked\n", HttpCall(m_server.Url("/mark/jpsng-release")));
  m_harness.Advance(400000);
  EXPECT_EQ(nullptr, m_table->GetAuxiliaryData(17));
  EXPECT_EQ(0u, Updates());
}

}  // namespace
}  // namespace tndpokerlib
