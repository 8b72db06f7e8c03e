#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/ivirtual_promo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;

class VirtualPromoProviderTest : public ::testing::Test {
 protected:
  // The hub with one virtual promotion "vp" whose eligibility entry is `rule`.
  IVirtualPromoPromotionProviderItem* Started(const std::string& rule, const std::string& entryExtra = "",
                                              const std::string& player = R"("jurisdiction": "DK")") {
    m_h.store.Login("{" + player + R"(, "tokendata": {"bonusoptout": false}, "promoeligibility": {"vp": )" + rule +
                    "}}");
    auto* hub = m_h.MakeHub();
    if (!hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "vp", "icon": "icon", "virtual": true)" +
                                                        entryExtra + "}]")))
      return nullptr;
    m_started = hub->Start();
    void* item = nullptr;
    if (!hub->QueryItemInterface(kVirtualPromoItemInterfaceId, false, &item)) return nullptr;
    return static_cast<IVirtualPromoPromotionProviderItem*>(item);
  }

  CPromotionsHubHarness m_h;
  bool m_started = false;
};

TEST_F(VirtualPromoProviderTest, AFutureWindowOpensAndClosesOnItsTimers) {
  auto* item = Started(R"({"start": 1100, "stop": 1200})");
  ASSERT_NE(nullptr, item);
  ASSERT_TRUE(m_started) << "a start still to come is allowed";
  EXPECT_FALSE(item->IsAvailable(nullptr));
  m_h.Mark();
  m_h.Pass(99);
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty());
  m_h.Pass(1);
  EXPECT_EQ(std::vector<std::string>{R"({"active":true,"id":"vp"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  EXPECT_TRUE(item->IsAvailable(nullptr));
  int64_t start = 0;
  int64_t end = 0;
  EXPECT_TRUE(item->GetTimeWindow(start, end));
  EXPECT_EQ(1100, start);
  EXPECT_EQ(1200, end);
  EXPECT_EQ(1200, item->GetEndTime());
  m_h.Mark();
  m_h.Pass(100);
  EXPECT_EQ(std::vector<std::string>{R"({"active":false,"id":"vp"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  EXPECT_FALSE(item->IsAvailable(nullptr));
  EXPECT_FALSE(item->GetTimeWindow(start, end)) << "the end stopped the provider";
  EXPECT_EQ(0, item->GetEndTime());
}

TEST_F(VirtualPromoProviderTest, AWindowThatIsNoWindowNeverStarts) {
  const char* const rules[] = {
      R"({"start": 900, "stop": 1000})",   // ended
      R"({"start": 1100, "stop": 1100})",  // empty
      R"({"start": 1200, "stop": 1100})",  // reversed
      R"({"stop": 2000})",                 // no start
      R"({"jurisdictions": ["SE"], "start": 900, "stop": 2000})",
  };
  for (const char* rule : rules) {
    CPromotionsHubHarness h;
    h.store.Login(std::string(R"({"jurisdiction": "DK", "promoeligibility": {"vp": )") + rule + "}}");
    auto* hub = h.MakeHub();
    ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "vp", "icon": "i", "virtual": true}])")));
    EXPECT_FALSE(hub->Start()) << rule;
    h.Mark();
    h.Pass(2000);
    EXPECT_TRUE(h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty()) << "no timer was set: " << rule;
  }
}

TEST_F(VirtualPromoProviderTest, TheMarketDecidesWhetherItStartsAndWhichTitlesItShows) {
  struct SCase {
    const char* rule;
    const char* player;
    const char* nonMonetary;  // the client configuration's list
    bool starts;
    bool monetary;
    const char* title;
  };
  const SCase cases[] = {
      {R"({"start": 900, "stop": 2000})", "DK", "[]", true, true, "Win"},
      {R"({"start": 900, "stop": 2000, "nonMonetaryMarketsList": ["DK"]})", "DK", "[]", true, false, "Play"},
      {R"({"start": 900, "stop": 2000, "nonMonetaryMarketsList": ["SE"]})", "DK", "[]", true, true, "Win"},
      {R"({"start": 900, "stop": 2000})", "DK", R"(["DK"])", true, false, "Play"},
      {R"({"start": 900, "stop": 2000, "nonMonetaryMarketsOnly": true})", "DK", "[]", false, true, ""},
      {R"({"start": 900, "stop": 2000, "nonMonetaryMarketsOnly": true})", "DK", R"(["DK"])", true, false, "Play"},
      {R"({"start": 900, "stop": 2000, "monetaryMarketsOnly": true})", "DK", R"(["DK"])", false, true, ""},
      {R"({"start": 900, "stop": 2000, "monetaryMarketsOnly": true, "nonMonetaryMarketsList": ["DK"]})", "DK", "[]",
       true, true, "Win"},
  };
  for (const SCase& c : cases) {
    CPromotionsHubHarness h;
    ASSERT_TRUE(h.config.Update(std::string(R"({"promotionsNonMonetaryJurisdictions": )") + c.nonMonetary + "}"));
    h.store.Login(std::string(R"({"jurisdiction": ")") + c.player + R"(", "promoeligibility": {"vp": )" + c.rule +
                  "}}");
    auto* hub = h.MakeHub();
    ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(
        R"([{"id": "vp", "icon": "i", "virtual": true, "promoTitle": "Win", "promoTitleNonMonetary": "Play"}])")));
    EXPECT_EQ(c.starts, hub->Start()) << c.rule << " " << c.nonMonetary;
    auto* item = hub->FindItem("vp", false);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(c.monetary, item->IsMonetary()) << c.rule << " " << c.nonMonetary;
    TTndString<char> title;
    if (c.starts) {
      EXPECT_TRUE(item->GetTitle(title));
      EXPECT_EQ(c.title, std::string(title.c_str())) << c.rule << " " << c.nonMonetary;
    }
  }
}

TEST_F(VirtualPromoProviderTest, NonMonetaryPlayersFallBackToTheNormalTitlesWhenNoneAreConfigured) {
  auto* item = Started(R"({"start": 900, "stop": 2000, "nonMonetaryMarketsList": ["DK"]})",
                       R"(, "promoTitle": "Win", "promoSubTitle": "More")");
  ASSERT_NE(nullptr, item);
  EXPECT_FALSE(item->IsMonetary());
  TTndString<char> text;
  EXPECT_TRUE(item->GetTitle(text));
  EXPECT_EQ("Win", std::string(text.c_str()));
  EXPECT_TRUE(item->GetSubTitle(text));
  EXPECT_EQ("More", std::string(text.c_str()));
}

TEST_F(VirtualPromoProviderTest, OptInsFollowTheDynamicActivationValue) {
  for (const auto& [value, allowed] : {std::pair{0, true}, {2, false}, {3, false}}) {
    CPromotionsHubHarness h;
    h.store.Login(R"({"tokendata": {"bonusoptout": false}, "promoeligibility": {"vp": {"start": 900, "stop": 2000,
        "dynamicActivationValue": )" +
                  std::to_string(value) + "}}}");
    auto* hub = h.MakeHub();
    ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "vp", "icon": "i", "virtual": true}])")));
    ASSERT_TRUE(hub->Start());
    auto* item = hub->FindItem("vp", true);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(allowed, item->IsOptInAllowed()) << value;
    EXPECT_FALSE(item->UsesOptIn());
    EXPECT_FALSE(item->CanOptIn("vp", true));
    EXPECT_EQ(allowed, !hub->CollectItems(nullptr, true).empty()) << value;
  }
}

TEST_F(VirtualPromoProviderTest, TheItemAnswersItsInterfaceLinkPriorityAndEntry) {
  auto* item = Started(R"({"start": 900, "stop": 2000, "priority": 7, "themeid": "gold", "cg": {"gameids": [5]}})");
  ASSERT_NE(nullptr, item);
  void* out = nullptr;
  EXPECT_TRUE(item->QueryInterface(kPromotionItemBaseInterfaceId, &out));
  EXPECT_EQ(static_cast<IPromotionProviderItem*>(item), out);
  out = nullptr;
  EXPECT_FALSE(item->QueryInterface(kBingoItemInterfaceId, &out));
  EXPECT_EQ(nullptr, out);
  TTndString<char> link;
  EXPECT_TRUE(item->GetReadMoreLinkId(link));
  EXPECT_EQ("vp", std::string(link.c_str())) << "without \"readMoreLinkId\" the link is the id";
  EXPECT_EQ(7, item->GetPriority());
  const CTndVariant* theme = nullptr;
  ASSERT_TRUE(item->GetEntryValue("themeid", theme));
  EXPECT_EQ("gold", std::string(theme->GetStringRef().c_str()));
  EXPECT_FALSE(item->GetEntryValue("missing", theme));
  const SPromotionTableFilter listed{0, 5};
  const SPromotionTableFilter other{0, 6};
  const SPromotionTableFilter anyTable{-1, 6};
  EXPECT_TRUE(item->IsAvailable(&listed));
  EXPECT_FALSE(item->IsAvailable(&other));
  EXPECT_TRUE(item->IsAvailable(&anyTable));
  EXPECT_TRUE(item->IsAvailable(nullptr));
  m_h.hub->Stop();
  EXPECT_EQ(kPromotionNoPriority, item->GetPriority());
  EXPECT_FALSE(item->GetEntryValue("themeid", theme));
}

TEST_F(VirtualPromoProviderTest, StartingTwiceChangesNothing) {
  auto* item = Started(R"({"start": 1100, "stop": 1200})");
  ASSERT_NE(nullptr, item);
  auto* provider = m_h.hub->GetProvider("vp", false);
  EXPECT_FALSE(provider->Start());
  m_h.Mark();
  m_h.Pass(100);
  EXPECT_EQ(1u, m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).size()) << "one timer only";
}

}  // namespace
}  // namespace tndpokerlib
