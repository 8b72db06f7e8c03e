#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/external_log.h"
#include "libvint/core/boss.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/data/recording_log.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/data/empty_object_map.h"
#include "tndpokerlib/data/poker_content_validation_helper_table.h"
#include "tndpokerlib/data/poker_db_balance_table.h"
#include "tndpokerlib/data/poker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/poker_db_challenges_table.h"
#include "tndpokerlib/data/poker_db_game_lab_data_table.h"
#include "tndpokerlib/data/poker_db_hand_history_table.h"
#include "tndpokerlib/data/poker_db_loyalty_fr_table.h"
#include "tndpokerlib/data/poker_db_notifications_list_table.h"
#include "tndpokerlib/data/poker_db_playthrough_bonus_table.h"
#include "tndpokerlib/data/poker_db_time_limit_fr.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/data/talmir_db_user_settings_table.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::CRecordingLog;
using testing::ParseJson;
using testing::ServerMessage;
using testing::SPosted;
using testing::ToJson;

class TalmirDBAccountTablesTest : public ::testing::Test {
 protected:
  // The pointer QueryTable gives must be the table's interface part itself:
  // a pointer to another base of the right object fails the round trip.
  template <class TInterface, class TTable>
  void ExpectTable(const char* guid) {
    SCOPED_TRACE(guid);
    void* found = nullptr;
    ASSERT_TRUE(m_store.QueryTable(guid, &found));
    ASSERT_NE(nullptr, found);
    auto* table = static_cast<TInterface*>(found);
    EXPECT_EQ(typeid(TTable), typeid(*table));
    TTable* concrete = dynamic_cast<TTable*>(table);
    ASSERT_NE(nullptr, concrete);
    EXPECT_EQ(found, static_cast<void*>(static_cast<TInterface*>(concrete)));
    void* again = nullptr;
    ASSERT_TRUE(m_store.QueryTable(guid, &again));
    EXPECT_EQ(found, again);
  }

  // Sends the message, then a marker, and gives the posts in between.
  std::vector<std::string> PostsOf(const char* body) {
    const size_t before = m_harness.poster.Posted().size();
    m_store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(body));
    const std::string marker = "marker-" + std::to_string(++m_markers);
    EXPECT_TRUE(testing::DrainStore(m_store, m_harness.poster, marker));
    std::vector<std::string> posts;
    const std::vector<SPosted> all = m_harness.poster.Posted();
    for (size_t i = before; i < all.size() && all[i].id != VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED; ++i)
      posts.push_back(std::to_string(all[i].id) + "=" + ToJson(all[i].data));
    return posts;
  }

  CDataStoreHarness m_harness;
  CTalmirDB m_store{m_harness.Context()};
  int m_markers = 0;
};

TEST_F(TalmirDBAccountTablesTest, QueryTableAnswersEveryAccountTableWithItsInterface) {
  ExpectTable<ITndPokerDBBalanceTable, CTndPokerDBBalanceTable>("013fdd21-c0e2-440b-9abc-e71e8443fbc8");
  ExpectTable<ITndPokerDBHandHistoryTable, CTndPokerDBHandHistoryTable>("2f53c2bb-4f7d-455f-8a94-e4c4d8357b77");
  ExpectTable<ITndPokerContentValidationHelperTable, CTndPokerContentValidationHelperTable>(
      "aea238d3-5b3a-4df9-83cf-8b49d5511f65");
  ExpectTable<ITndPokerDBNotificationsListTable, CTndPokerDBNotificationsListTable>(
      "beae6d3a-d25c-41de-9756-d5b25cdf3e5f");
  ExpectTable<ITndPokerDBBonusShopBundlesTable, CTndPokerDBBonusShopBundlesTable>(
      "f3084603-d3f6-4029-a919-8d6ed713991f");
  ExpectTable<ITndPokerDBPlaythroughBonusTable, CTndPokerDBPlaythroughBonusTable>(
      "351e8365-2f1c-4514-ac32-35438b84eddc");
  ExpectTable<ITndPokerDBChallengesTable, CTndPokerDBChallengesTable>("0ceb74e4-c801-4bc4-930e-de25c604504b");
  ExpectTable<ITndPokerDBLoyaltyFrTable, CTndPokerDBLoyaltyFrTable>("28ac2dc4-7eb9-4692-911b-274995f8d29f");
  ExpectTable<ITndPokerDBTimeLimitFr, CTndPokerDBTimeLimitFr>("d64fd25f-25e9-4199-802d-b75e536b7482");
  ExpectTable<ITndPokerDBGameLabDataTable, CTndPokerDBGameLabDataTable>("db477d59-8cb9-44f8-b5ee-11239d678eef");
  ExpectTable<ITndCommonDBUserSettingsTable, CTalmirDBUserSettingsTable>("b3a08b0f-6a21-42c8-8af7-af15d49d644a");
  ExpectTable<ITndCommonDBUserLocalSettingsTable, CTndCommonDBUserLocalSettingsTable>(
      "58a8bf87-8525-4ab8-9a1c-0919d1b3afae");
  ExpectTable<ITndCommonDBAppConfigTable, CTndCommonDBAppConfigTable>("dc21a8cd-8ec5-465e-9a6c-5bebb4cfee4e");
  ExpectTable<ITndPokerTokenData, CTndPokerTokenData>("ce8d62ae-f579-4adf-94a9-5b252234ac3c");

  int marker = 0;
  void* untouched = &marker;
  for (const char* unknown : {"", "2F53C2BB-4F7D-455F-8A94-E4C4D8357B77", "2f53c2bb-4f7d-455f-8a94-e4c4d8357b7",
                              "2f53c2bb-4f7d-455f-8a94-e4c4d8357b77 "}) {
    EXPECT_FALSE(m_store.QueryTable(unknown, &untouched)) << '"' << unknown << '"';
    EXPECT_EQ(static_cast<void*>(&marker), untouched);
  }
}

TEST_F(TalmirDBAccountTablesTest, AccountTableRowsOfTheDispatchReachTheirTables) {
  // The loyalty table only listens under its programme.
  m_store.OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, ParseJson(R"({"loyalty": "newloyalty"})"));
  struct SCase {
    const char* name;
    const char* body;
    std::vector<std::string> posts;
  };
  const SCase cases[] = {
      {"bundles, whatever the second tag",
       R"({"tags": ["getbundles", "failed"], "payLoad": {"bundles": [{"bundleid": 1}]}})",
       {"108723="}},
      {"bundles without a list", R"({"tags": ["getbundles", "ok"], "payLoad": {"bundle": []}})", {}},
      {"bonus list", R"({"tags": ["getbonuses", "error"], "payLoad": {"bonuses": []}})", {"108724="}},
      {"bonus update push", R"({"tags": ["notify", "bonusupdate"], "payLoad": {"bonuses": []}})", {"108724="}},
      {"loyalty, whatever the second tag",
       R"({"tags": ["getnewloyalty", "error"], "payLoad": {"loyaltyLevel": 3}})",
       {"108726="}},
      {"lab data needs ok", R"({"tags": ["labgetavailabledata", "error"], "payLoad": {"loyaltyLevel": 4}})", {}},
      {"available lab data",
       R"({"tags": ["labgetavailabledata", "ok"], "payLoad": {"loyaltyLevel": 4}})",
       {"108732=4"}},
      {"lab data",
       R"({"tags": ["labgetdata", "ok"], "payLoad": {"dataCategory": "hallOfFame", "level": 1, "data": [1]}})",
       {"108733="}},
      {"challenges need ok", R"({"tags": ["getchallenges", "error"], "payLoad": {"challenges": []}})", {}},
      {"challenges", R"({"tags": ["getchallenges", "ok"], "payLoad": {"challenges": []}})", {"108725="}},
      {"discarded challenge needs ok", R"({"tags": ["discardchallenge", "no"], "payLoad": {"challenges": []}})", {}},
      {"discarded challenge", R"({"tags": ["discardchallenge", "ok"], "payLoad": {"challenges": []}})", {"108725="}},
      {"tags compare case-sensitively", R"({"tags": ["GetBundles"], "payLoad": {"bundles": []}})", {}},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.posts, PostsOf(c.body)) << c.name;
}

TEST(ContentValidationInStoreTest, AFailureReachesTheApplicationLog) {
  CRecordingLog log;
  libvint::CBoss::GetInstance()->SetExternalLog(&log);
  {
    CDataStoreHarness harness;
    CTalmirDB store(harness.Context());
    void* found = nullptr;
    ASSERT_TRUE(store.QueryTable(kContentValidationTableGuid, &found));
    auto* validation = static_cast<ITndPokerContentValidationHelperTable*>(found);
    const std::string package = std::string(TND_TEST_DATA_DIR) + "/datastore/package";
    ASSERT_TRUE(validation->Initialize(
        R"({"assets": {"src": ")" + package +
        R"(", "files": [{"file": "images/dot.png", "csum": "0123456789abcdef0123456789abcdef"}]}})"));
    EXPECT_FALSE(validation->Validate("", false));
  }
  libvint::CBoss::GetInstance()->SetExternalLog(nullptr);
  EXPECT_EQ(std::vector<std::string>{"Broken file in the package " + std::string(TND_TEST_DATA_DIR) +
                                     "/datastore/package/images/dot.png"},
            log.lines);
}

TEST(EmptyObjectMapTest, IsOneSharedEmptyMap) {
  EXPECT_TRUE(TndEmptyObjectMap().empty());
  EXPECT_EQ(&TndEmptyObjectMap(), &TndEmptyObjectMap());
}

}  // namespace
}  // namespace tndpokerlib
