#include "tndpokerlib/data/poker_db_bonus_shop_bundles_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ServerMessage;
using testing::ToJson;

// Bundle ids name what their first item has: type, tags and variant.
constexpr const char* kBundles = R"({"bundles": [
    {"bundleid": 1, "name": "tags a", "items": [
        {"itemtype": "ticket", "filters": {"tags": ["a"], "variant": "holdem"}}]},
    {"bundleid": 2, "items": [
        {"itemtype": "ticket", "filters": {"tags": ["a", "b"], "variant": "omaha"}}]},
    {"bundleid": 3, "items": [
        {"itemtype": "ticket", "filters": {"tags": [], "variant": "holdem"}}]},
    {"bundleid": 4, "items": [
        {"itemtype": "ticket", "filters": {"tags": ["a", "c"], "variant": "tridora"}}]},
    {"bundleid": 5, "items": [{"itemtype": "ticket"}]},
    {"bundleid": 6, "items": [
        {"itemtype": "avatar", "filters": {"tags": ["a"], "variant": "holdem"}},
        {"itemtype": "ticket", "filters": {"tags": ["z"], "variant": "z"}}]},
    {"bundleid": 7, "items": []},
    {"bundleid": 8, "items": [{"filters": {"tags": ["a"]}}]},
    {"bundleid": 9, "items": [
        {"itemtype": "ticket", "filters": {"tags": [5], "variant": 5}}]},
    "not an object",
    {"bundleid": "x", "items": [{"itemtype": "ticket", "filters": {"tags": ["a"]}}]},
    {"bundleid": 1, "name": "second with id 1", "items": [{"itemtype": "ticket"}]}]})";

class BonusShopBundlesTableTest : public ::testing::Test {
 protected:
  void SetUp() override { m_table.ApplyBundles(ParseJson(kBundles)); }

  // The ids of the selected bundles, "x" for one without a numeric id.
  std::string Select(const std::string& itemType, const std::string& filter) {
    TndVariantVector bundles;
    const bool found = m_table.GetBundles(itemType, ParseJson(filter), bundles);
    std::string ids;
    for (const TndVariantPtr& bundle : bundles) {
      CTndVariant* id = nullptr;
      bundle->TryGet("bundleid", &id);
      ids += (ids.empty() ? "" : ",") + id->ToString();
    }
    EXPECT_EQ(found, !ids.empty());
    return ids;
  }

  CRecordingPoster m_poster;
  CTndPokerDBBonusShopBundlesTable m_table{&m_poster};
};

TEST_F(BonusShopBundlesTableTest, BundlesAreSelectedByTheirFirstItem) {
  struct SCase {
    const char* name;
    const char* itemType;
    const char* filter;
    const char* ids;
  };
  const SCase cases[] = {
      {"no filter: every bundle whose first item has a type", "", "{}", "1,2,3,4,5,6,9,x,1"},
      {"item type argument", "avatar", "{}", "6"},
      {"item type from the filter", "", R"({"itemtype": "avatar"})", "6"},
      {"the argument wins over the filter", "ticket", R"({"itemtype": "avatar"})", "1,2,3,4,5,9,x,1"},
      {"tags: a subset of the list, an empty tag list passes, no tags fail", "ticket", R"({"tags": ["a", "b"]})",
       "1,2,3,x"},
      {"an empty tag list lets only untagged items pass", "ticket", R"({"tags": []})", "3"},
      {"tags that are not texts are empty texts", "ticket", R"({"tags": [""]})", "3,9"},
      {"exclusive tags skip items without tags", "ticket", R"({"tagsExclusive": ["b"]})", "1,3,4,9,x"},
      {"variants", "ticket", R"({"variants": ["holdem", "tridora"]})", "1,3,4"},
      {"excluded variants skip items without a variant", "ticket", R"({"variantsExcluded": ["holdem"]})", "2,4,9"},
      {"both variant lists", "ticket", R"({"variants": ["holdem", "omaha"], "variantsExcluded": ["holdem"]})", "2"},
      {"only the first item decides", "", R"({"variants": ["z"]})", ""},
      {"all rules together", "ticket", R"({"tags": ["a", "b"], "tagsExclusive": ["b"], "variants": ["holdem"]})",
       "1,3"},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.ids, Select(c.itemType, c.filter)) << c.name;
}

TEST_F(BonusShopBundlesTableTest, GetBundleFindsTheFirstBundleOfANumericId) {
  CTndVariant bundle("untouched");
  ASSERT_TRUE(m_table.GetBundle(1, bundle));
  CTndVariant* name = nullptr;
  ASSERT_TRUE(bundle.TryGet("name", &name));
  EXPECT_EQ("tags a", name->GetStringRef());

  for (int32_t missing : {0, 10, -1}) {
    CTndVariant out("untouched");
    EXPECT_FALSE(m_table.GetBundle(missing, out)) << missing << ": the text id \"x\" is skipped";
    EXPECT_EQ("untouched", out.ToString());
  }
}

TEST_F(BonusShopBundlesTableTest, AReplyReplacesTheListWithoutTouchingTheMessage) {
  EXPECT_TRUE(m_table.HasBundles());
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED).size());
  TndVariantVector held;
  ASSERT_TRUE(m_table.GetBundles("avatar", CTndVariant(), held));

  const CTndVariant reply = ParseJson(R"({"bundles": [{"bundleid": 20, "items": [{"itemtype": "chips"}]}]})");
  const std::string sent = ToJson(reply);
  m_table.ApplyBundles(reply);
  EXPECT_EQ(sent, ToJson(reply)) << "the shared message keeps its bundles";
  EXPECT_EQ("20", Select("", "{}"));
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED).size());
  CTndVariant* id = nullptr;
  ASSERT_TRUE(held[0]->TryGet("bundleid", &id));
  EXPECT_EQ(6, id->ToInt32()) << "a bundle handed out stays valid after the list was replaced";

  for (const char* ignored : {R"({"bundles": {}})", R"({"items": []})", R"("bundles")"})
    m_table.ApplyBundles(ParseJson(ignored));
  EXPECT_EQ("20", Select("", "{}"));
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED).size());

  m_table.ApplyBundles(ParseJson(R"({"bundles": []})"));
  EXPECT_FALSE(m_table.HasBundles());
  EXPECT_EQ(3u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED).size());
}

TEST(BonusShopBundlesTableInStoreTest, EveryGetBundlesReplyReachesTheTableAndDisconnectionEmptiesIt) {
  CDataStoreHarness harness;
  CTalmirDB store(harness.Context());
  void* found = nullptr;
  ASSERT_TRUE(store.QueryTable(kBonusShopBundlesTableGuid, &found));
  auto* bundles = static_cast<ITndPokerDBBonusShopBundlesTable*>(found);
  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                  ServerMessage(R"({"tags": ["getbundles", "error"], "payLoad":
      {"bundles": [{"bundleid": 3, "items": [{"itemtype": "ticket"}]}]}})"));
  ASSERT_TRUE(testing::WaitUntil(
      [&] { return !harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED).empty(); }));
  CTndVariant bundle;
  EXPECT_TRUE(bundles->GetBundle(3, bundle)) << "whatever the second tag";

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(bundles->HasBundles());
  EXPECT_EQ(1u, harness.poster.PostedWithId(VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED).size())
      << "clearing posts nothing";
}

}  // namespace
}  // namespace tndpokerlib
