#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/talmir_db.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::ServerMessage;

struct SRouteCase {
  const char* tag;
  const char* subTag;
  bool promoGame;
  const char* applied;  // the handlers that ran, in order; "" for none
};

class DataStoreRoutesTest : public ::testing::TestWithParam<SRouteCase> {};

// An exact sub-tag wins over the tag's catch-all, a promo game message takes
// only the promo game route, and handlers of one route run in declaration order.
TEST_P(DataStoreRoutesTest, TakesTheRouteOfTheTagPair) {
  std::string applied;
  auto mark = [&applied](const char* name) { return [&applied, name](const STndServerMessage&) { applied += name; }; };
  CTndDataStoreRoutes routes;
  routes.OnServerMessage("notify", "balance", mark("B"));
  routes.OnServerMessage("notify", nullptr, mark("N"));
  routes.OnServerMessage("getmissions", "ok", mark("M"));
  routes.OnServerMessage("getmissions", "ok", mark("C"));
  routes.OnPromoGameMessage(mark("P"));

  const SRouteCase& route = GetParam();
  const TTndString<char> tag(route.tag);
  const TTndString<char> subTag(route.subTag);
  const CTndVariant payload;
  const bool taken = routes.ApplyServerMessage(STndServerMessage{payload, tag, subTag}, route.promoGame);

  EXPECT_EQ(applied, route.applied);
  EXPECT_EQ(taken, !applied.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataStoreRoutesTest,
    ::testing::Values(SRouteCase{"notify", "balance", false, "B"}, SRouteCase{"notify", "tour", false, "N"},
                      SRouteCase{"notify", "", false, "N"}, SRouteCase{"getmissions", "ok", false, "MC"},
                      SRouteCase{"getmissions", "failed", false, ""}, SRouteCase{"Notify", "balance", false, ""},
                      SRouteCase{"unknown", "ok", false, ""}, SRouteCase{"notify", "balance", true, "P"}));

// What the store registers with the container's registry: a tag with a
// route of every sub-tag once, the sub-tags of the others each, so that no
// message is handed to the store twice.
TEST(DataStoreRoutesListingTest, ListsEachTagOrItsSubTagsOnce) {
  const auto none = [](const STndServerMessage&) {};
  CTndDataStoreRoutes routes;
  routes.OnServerMessage("notify", "balance", none);
  routes.OnServerMessage("notify", nullptr, none);
  routes.OnServerMessage("notify", "bonus", none);
  routes.OnServerMessage("getmissions", "ok", none);
  routes.OnServerMessage("getmissions", "failed", none);
  routes.OnServerMessage("getmissions", "ok", none);
  EXPECT_FALSE(routes.HasPromoGameRoute());
  routes.OnPromoGameMessage(none);

  std::vector<std::string> listed;
  routes.ForEachServerRoute([&listed](const char* tag, const char* subTag) {
    listed.push_back(std::string(tag) + "/" + (subTag == nullptr ? "*" : subTag));
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"getmissions/failed", "getmissions/ok", "notify/*"}));
  EXPECT_TRUE(routes.HasPromoGameRoute());
}

TEST(DataStoreRoutesNumberedTest, RunsTheHandlersOfTheIdInOrderAndNoOthers) {
  std::vector<std::string> applied;
  CTndDataStoreRoutes routes;
  routes.OnNumberedMessage(1, [&](const CTndVariant& data) { applied.push_back("a" + data.ToString()); });
  routes.OnNumberedMessage(2, [&](const CTndVariant&) { applied.push_back("other"); });
  routes.OnNumberedMessage(1, [&](const CTndVariant& data) { applied.push_back("b" + data.ToString()); });

  routes.ApplyNumberedMessage(1, CTndVariant("x"));
  routes.ApplyNumberedMessage(3, CTndVariant("y"));

  EXPECT_EQ(applied, (std::vector<std::string>{"ax", "bx"}));
}

// A table that exists only in this test: interface, GUID, routes and Clear in
// this one file, and one Add line where the store is made.
inline constexpr const char* kTallyTableGuid = "5c2e9a41-7d3b-4f0e-9a61-2b8c4d7e1f03";

class ITallyTable {
 public:
  virtual ~ITallyTable() = default;
  virtual int32_t Total() = 0;
  virtual int32_t Logins() = 0;
  virtual bool FoundTheBalanceTable() = 0;
};

// Applied on the store's worker thread (server messages) and message thread
// (logins); read from any thread.
class CTallyTable : public ITallyTable {
 public:
  explicit CTallyTable(ITndPokerAppDB& store)
      : m_balance(FindTable<ITndPokerDBBalanceTable>(&store, kBalanceTableGuid)) {}

  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
    routes.OnServerMessage(
        "tally", "ok", [this](const STndServerMessage& m) { m_total += TndRecord::Member(m.payload, "n").ToInt32(); });
    routes.OnNumberedMessage(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, [this](const CTndVariant&) { ++m_logins; });
  }
  void Clear() { m_total = 0; }

  int32_t Total() override { return m_total; }
  int32_t Logins() override { return m_logins; }
  bool FoundTheBalanceTable() override { return m_balance != nullptr; }

 private:
  ITndPokerDBBalanceTable* m_balance;
  std::atomic<int32_t> m_total{0};
  std::atomic<int32_t> m_logins{0};
};

TEST(DataStoreTablesTest, ATableAddedWithOneLineIsFoundRoutedAndCleared) {
  CDataStoreHarness harness;
  CTalmirDB store(harness.Context(), [](CTndDataStoreTables& tables, ITndPokerAppDB& owner) {
    tables.Add<ITallyTable>(kTallyTableGuid, std::make_unique<CTallyTable>(owner));
  });
  ITallyTable* tally = FindTable<ITallyTable>(&store, kTallyTableGuid);
  ASSERT_NE(tally, nullptr);
  EXPECT_TRUE(tally->FoundTheBalanceTable());

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                  ServerMessage(R"({"tags": ["tally", "ok"], "payLoad": {"n": 3}})"));
  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                  ServerMessage(R"({"tags": ["tally", "failed"], "payLoad": {"n": 100}})"));
  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                  ServerMessage(R"({"tags": ["tally", "ok"], "payLoad": {"n": 4}})"));
  ASSERT_TRUE(testing::DrainStore(store, harness.poster, "tallied"));
  EXPECT_EQ(tally->Total(), 7);

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  EXPECT_EQ(tally->Logins(), 1);

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_EQ(tally->Total(), 0);
}

TEST(DataStoreTablesTest, FindTableIsNullForAnUnknownGuidOrNoStore) {
  CDataStoreHarness harness;
  CTalmirDB store(harness.Context());
  EXPECT_EQ(FindTable<ITallyTable>(&store, kTallyTableGuid), nullptr);
  EXPECT_EQ(FindTable<ITndPokerDBBalanceTable>(nullptr, kBalanceTableGuid), nullptr);
  EXPECT_NE(FindTable<ITndPokerDBBalanceTable>(&store, kBalanceTableGuid), nullptr);
}

}  // namespace
}  // namespace tndpokerlib
