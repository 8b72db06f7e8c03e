#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/poker_db_high_hand_promo_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/providers/promotion_provider_high_hand_promo.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;

// The configuration part every single-item kind shares, on the best-hands
// provider over a running best-hands table.
class PromotionProviderBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_h.store.tables[kHighHandPromoTableGuid] = static_cast<ITndPokerDBHighHandPromoTable*>(&m_table);
    const int64_t now = platform::clock::WallUnixSeconds();
    m_h.store.Login(R"({"promoeligibility": {"besthand": {"start": )" + std::to_string(now - 100) + R"(, "stop": )" +
                    std::to_string(now + 1000) + "}}}");
    m_h.MakeHub();
  }

  CPromotionsHubHarness m_h;
  CTndPokerDBHighHandPromoTable m_table{&m_h.store, &m_h.data.poster};
};

TEST_F(PromotionProviderBaseTest, TheEntryNeedsAnIdAndAnIconAndIsReadOnce) {
  struct SCase {
    const char* entry;
    bool made;
    bool hasIcon;
  };
  const SCase cases[] = {
      {R"({"id": "besthands"})", false, false},
      {R"({"id": "besthands", "icon": ""})", true, false},
      {R"({"id": "besthands", "icon": "bh"})", true, true},
      {R"({"icon": "bh"})", false, false},
      {R"("besthands")", false, false},
  };
  for (const SCase& c : cases) {
    CPromotionProviderHighHandPromo provider(m_h.Context());
    EXPECT_EQ(c.made, provider.Init(ParseJson(c.entry))) << c.entry;
    TTndString<char> icon;
    EXPECT_EQ(c.hasIcon, provider.GetIcon(icon)) << c.entry;
  }
  CPromotionProviderHighHandPromo provider(m_h.Context());
  ASSERT_TRUE(provider.Init(ParseJson(R"({"id": "besthands", "icon": "bh"})")));
  EXPECT_FALSE(provider.Init(ParseJson(R"({"id": "other", "icon": "x"})"))) << "configured once";
  provider.Shutdown();
  TTndString<char> id;
  EXPECT_FALSE(provider.GetId(id));
  EXPECT_TRUE(provider.Init(ParseJson(R"({"id": "again", "icon": "x"})"))) << "Shutdown allows another Init";
  EXPECT_TRUE(provider.GetId(id));
  EXPECT_EQ("again", std::string(id.c_str()));
}

TEST_F(PromotionProviderBaseTest, OnlyAValidFirstStatusMessageStartsTheStatusCheck) {
  struct SCase {
    const char* statusMessages;
    uint32_t delivered;
    bool checked;
  };
  // An id outside the poker-library and application ranges is never waited for.
  const SCase cases[] = {
      {"[]", 0, false},  {"[108711]", 108711, true},   {R"(["108711"])", 108711, true}, {"[108711, 1]", 1, false},
      {"[5]", 5, false}, {"[108711.0]", 108711, true}, {"[4099]", 4099, false},         {R"([{}])", 0, false},
  };
  for (const SCase& c : cases) {
    CPromotionProviderHighHandPromo provider(m_h.Context());
    ASSERT_TRUE(provider.Init(
        ParseJson(std::string(R"({"id": "besthands", "icon": "bh", "statusMessages": )") + c.statusMessages + "}")));
    m_h.Mark();
    provider.OnMessage(nullptr, c.delivered, CTndVariant());
    EXPECT_EQ(c.checked ? 1u : 0u, m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).size()) << c.statusMessages;
  }
}

TEST_F(PromotionProviderBaseTest, StopOfAnInactiveProviderKeepsTheLastReport) {
  CPromotionProviderHighHandPromo provider(m_h.Context());
  ASSERT_TRUE(provider.Init(ParseJson(R"({"id": "besthands", "icon": "bh", "statusMessages": [108711]})")));
  provider.OnMessage(nullptr, VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED, CTndVariant());
  EXPECT_FALSE(provider.Stop());
  m_h.Mark();
  provider.OnMessage(nullptr, VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED, CTndVariant());
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty()) << "still reported running";
  auto sender = reinterpret_cast<libvint::IDisplayObject*>(&provider);
  provider.OnMessage(sender, VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED, CTndVariant());
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED).empty()) << "a message with a sender is no status";
}

TEST_F(PromotionProviderBaseTest, TitlesAndTheItemDefaults) {
  CPromotionProviderHighHandPromo plain(m_h.Context());
  ASSERT_TRUE(plain.Init(ParseJson(R"({"id": "besthands", "icon": "bh", "customDefData": "no object"})")));
  TTndString<char> text = "untouched";
  EXPECT_FALSE(plain.GetTitle(text));
  EXPECT_EQ("untouched", std::string(text.c_str()));
  EXPECT_FALSE(plain.GetSubTitle(text));
  EXPECT_FALSE(plain.GetReadMoreLinkId(text));
  EXPECT_EQ(CTndVariant::TYPE_EMPTY, plain.GetCustomDefData().GetType());
  EXPECT_FALSE(plain.IsAvailable(nullptr)) << "inactive";
  EXPECT_EQ(kPromotionNoPriority, plain.GetPriority());
  EXPECT_FALSE(plain.IsOptInAllowed());
  EXPECT_FALSE(plain.CanOptIn("", true));
  EXPECT_FALSE(plain.IsMission());
  EXPECT_FALSE(plain.IsActivated());

  CPromotionProviderHighHandPromo titled(m_h.Context());
  ASSERT_TRUE(titled.Init(ParseJson(R"({"id": "besthands", "icon": "bh", "promoTitle": "Best hands",
      "customDefData": {"layout": {"rows": 2}}})")));
  EXPECT_TRUE(titled.GetTitle(text));
  EXPECT_EQ("Best hands", std::string(text.c_str()));
  EXPECT_EQ(CTndVariant::TYPE_MAP, titled.GetCustomDefData().GetType());
  ASSERT_TRUE(titled.Start());
  EXPECT_TRUE(titled.IsAvailable(nullptr));
  EXPECT_TRUE(titled.IsOptInAllowed()) << "opt-in handling is off without the hub's login";
  EXPECT_FALSE(titled.CanOptIn("", true)) << "and nothing can be opted into then";
  std::vector<IPromotionProviderItem*> items;
  EXPECT_TRUE(titled.GetItems(nullptr, true, items));
  EXPECT_EQ(&titled, titled.FindItem("besthands"));
  EXPECT_EQ(nullptr, titled.FindItem("BestHands"));
}

}  // namespace
}  // namespace tndpokerlib
