#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/null_promotions_hub.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {
namespace {

// Answers with values only the named operation gives, and records it.
class CItem : public IPromotionProviderItem {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool QueryInterface(const char*, void**) override { return false; }
  bool IsAvailable(const SPromotionTableFilter*) override { return true; }
  bool IsMonetary() override { return true; }
  int32_t GetPriority() override { return Ran("GetPriority"), 17; }
  int64_t GetEndTime() override { return 0; }
  bool GetId(TTndString<char>&) override { return false; }
  bool GetServerId(TTndString<char>& out) override { return Ran("GetServerId"), out = "42", true; }
  bool GetIcon(TTndString<char>&) override { return false; }
  bool GetTitle(TTndString<char>&) override { return false; }
  bool GetSubTitle(TTndString<char>&) override { return false; }
  bool GetReadMoreLinkId(TTndString<char>&) override { return false; }
  SPromotionProgress GetProgress() override { return Ran("GetProgress"), SPromotionProgress{3, 9}; }
  const CTndVariant& GetCustomDefData() override { return TndEmptyVariant(); }
  bool IsActivated() override { return Ran("IsActivated"), true; }
  void Deactivate() override { Ran("Deactivate"); }
  bool IsOptInAllowed() override { return true; }
  bool CanOptIn(const TTndString<char>&, bool) override { return false; }
  bool OptIn(const TTndString<char>&) override { return false; }
  bool UsesOptIn() override { return Ran("UsesOptIn"), false; }
  bool IsMission() override { return Ran("IsMission"), true; }

  std::string last;

 private:
  void Ran(const char* name) { last = name; }
};

class CHub : public tndtest::CNullPromotionsHub {
 public:
  using IPromotionsHelperService::CollectItems;
  bool HasAvailableItems(const SPromotionTableFilter* filter) override {
    last = "HasAvailableItems";
    return filter != nullptr && filter->gameType == 0;
  }
  std::vector<IPromotionProviderItem*> CollectItems(const SPromotionTableFilter* filter, bool optInOnly) override {
    last = std::string("CollectItems ") + (optInOnly ? "1" : "0");
    if (filter == nullptr) return {};
    return {&item, &item};
  }

  CItem item;
  std::string last;
};

TEST(PromotionModelTest, ItemAliasesReachTheirTargets) {
  CItem item;
  struct SCase {
    const char* alias;
    std::string result;
    std::string ran;
    const char* target;
    const char* expected;
  };
  std::vector<SCase> cases;
  cases.push_back({"GetSortOrder", std::to_string(item.GetSortOrder()), item.last, "GetPriority", "17"});
  const SPromotionProgress counter = item.GetCounter();
  cases.push_back({"GetCounter", std::to_string(counter.done) + "/" + std::to_string(counter.total), item.last,
                   "GetProgress", "3/9"});
  cases.push_back({"NeedsAttention", std::to_string(item.NeedsAttention()), item.last, "IsActivated", "1"});
  item.ClearAttention();
  cases.push_back({"ClearAttention", "", item.last, "Deactivate", ""});
  cases.push_back({"IsMissionItem", std::to_string(item.IsMissionItem()), item.last, "IsMission", "1"});
  TTndString<char> key;
  const bool gotKey = item.GetDataKey(key);
  cases.push_back({"GetDataKey", std::to_string(gotKey) + key, item.last, "GetServerId", "142"});
  cases.push_back({"RequiresOptIn", std::to_string(item.RequiresOptIn()), item.last, "UsesOptIn", "0"});
  cases.push_back({"IsOptInCandidate", std::to_string(item.IsOptInCandidate()), item.last, "UsesOptIn", "0"});
  for (const SCase& c : cases) {
    EXPECT_EQ(c.target, c.ran) << c.alias;
    EXPECT_EQ(c.expected, c.result) << c.alias;
  }
}

TEST(PromotionModelTest, HubAliasesReachTheirTargets) {
  CHub hub;
  const SPromotionTableFilter cash{0, 12};
  EXPECT_TRUE(hub.HasItems(&cash));
  EXPECT_EQ("HasAvailableItems", hub.last);
  EXPECT_FALSE(hub.HasItems(nullptr));

  std::vector<IPromotionProviderItem*> out = {nullptr};
  EXPECT_TRUE(hub.CollectItems(out, &cash, true));
  EXPECT_EQ("CollectItems 1", hub.last);
  EXPECT_EQ(3u, out.size()) << "appended after what the caller had";
  EXPECT_FALSE(hub.CollectItems(out, nullptr, false));
  EXPECT_EQ(3u, out.size());
}

TEST(PromotionModelTest, ValueTypesDefaultToNoFilterAndNoProgress) {
  const SPromotionProgress none;
  EXPECT_EQ(-1, none.done);
  EXPECT_EQ(-1, none.total);
  EXPECT_EQ(-1, SPromotionTableFilter{}.gameType);
  EXPECT_STREQ("TND_00000000-0000-0000-0000-000000000000_VRK", kPromotionItemBaseInterfaceId);
}

TEST(PromotionModelTest, KindTable) {
  struct SCase {
    const char* id;
    bool entryIsVirtual;
    const char* providerClass;
    const char* itemInterfaceId;
  };
  const SCase cases[] = {
      {"missions", false, "CPromotionProviderMissions", ""},
      {"tridorapromo", true, "CPromotionProviderTridoraPromo", "1abd6a11-2ec3-474e-9b69-379105123380"},
      {"daysOfChristmasFr", false, "CPromotionProviderDaysOfChristmas", ""},
      {"dailyspecials", false, "CDailySpecialsPromotionProvider", "72626326-c1fa-44d6-8dec-d2de417600ee"},
      {"bonustime", false, "CPromotionProviderBonusTime", "19ac617c-ebd5-4577-b570-6dc7a738fde7"},
      {"summerRace", true, "CVirtualPromoPromotionProviderBase", "990762fd-6aa1-4497-b9f4-360b116dbe4d"},
      {"summerRace", false, nullptr, nullptr},
      {"Missions", false, nullptr, nullptr},
      {"virtual", false, nullptr, nullptr},
  };
  for (const SCase& c : cases) {
    const SPromotionKind* kind = TndFindPromotionKind(c.id, c.entryIsVirtual);
    if (c.providerClass == nullptr) {
      EXPECT_EQ(nullptr, kind) << c.id;
      continue;
    }
    ASSERT_NE(nullptr, kind) << c.id;
    EXPECT_STREQ(c.providerClass, kind->providerClass) << c.id;
    EXPECT_STREQ(c.itemInterfaceId, kind->itemInterfaceId) << c.id;
  }
}

}  // namespace
}  // namespace tndpokerlib
