#include "tndpokerlib/popups/buyin/poker_bonus_shop_buy_bundle_popup.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tests/tndpokerlib/popups/buyin/buyin_double_fixture.h"
#include "tests/tndpokerlib/popups/buyin/buyin_popup_fixture.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/poker_message_ids.h"

namespace buyintest {
namespace {

using tndpokerlib::CTndPokerBonusShopBuyBundlePopup;

class CBonusShopTest : public CBuyInPopupTest {
 protected:
  void SetUp() override {
    CBuyInPopupTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPopupAssets("popups/bonusShopBuyBundlePopup.rdf.bin");
    if (HasFatalFailure()) return;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    Feed(R"({"tags": ["getbundles", "ok"], "payLoad": {"bundles": [
      {"bundleid": 1, "price": 300, "items": [{"itemtype": "tourticket", "expirytime": 259200,
       "absoluteexpirytime": )" +
         std::to_string(now + 86400 + 3600) + R"(}]},
      {"bundleid": 2, "price": 10, "items": [{"itemtype": "cgticket", "reqturnover": 50, "expirytime": 604800}]},
      {"bundleid": 3, "price": 0, "items": [{"itemtype": "tourticket"}]},
      {"bundleid": 4, "price": 10, "items": [{"itemtype": "cgticket", "reqturnover": 0}]}]}})");
  }
  void TearDown() override {
    m_popup.reset();
    CBuyInPopupTest::TearDown();
  }
  void Points(int64_t points) {
    Feed(R"({"tags": ["notify", "bonuspoints"], "payLoad": {"balance": )" + std::to_string(points) + "}}");
  }
  void MakePopup() {
    AddScreen();
    m_popup = std::make_shared<CTndPokerBonusShopBuyBundlePopup>();
    ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameShared("bonusShopBuyBundlePopup"), CTndVariant()));
  }
  tndpokerlib::CSlider* Slider() { return Named<tndpokerlib::CSlider>("bonusShopBuyBundlePopupSlider"); }
  std::string Part(const std::string& suffix) const { return TextOf("bonusShopBuyBundlePopup" + suffix); }
  bool Submittable() { return Named("bonusShopBuyBundlePopupButtonSubmit")->IsEnabled(); }

  std::shared_ptr<CTndPokerBonusShopBuyBundlePopup> m_popup;
};

TEST_F(CBonusShopTest, PointsAndPriceBoundTheQuantity) {
  struct SCase {
    const char* name;
    int64_t points;
    uint32_t bundle;
    int64_t most;
    bool submittable;
  };
  const SCase cases[] = {
      {"1000 at 300: 1 to 3", 1000, 1, 3, true},
      {"100000 at 10: at most 10", 100000, 2, 10, true},
      {"too few points: still 1, no submit", 200, 1, 1, false},
      {"price 0: nothing to buy", 1000, 3, 1, false},
  };
  MakePopup();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Points(c.points);
    m_popup->Show(false);
    m_popup->Open(c.bundle);
    ASSERT_TRUE(m_popup->IsShown());
    EXPECT_EQ(Slider()->GetMaximum(), c.most);
    EXPECT_EQ(Part("TextMaxCounterValue"), "x" + std::to_string(c.most));
    EXPECT_EQ(Part("TextMinCounterValue"), "x1");
    EXPECT_EQ(Submittable(), c.submittable);
  }
}

TEST_F(CBonusShopTest, ItemTextsTellTheDaysLeftOrTheFlopsToUnlock) {
  Points(1000);
  MakePopup();
  m_popup->Open(1);
  // Three days of validity, but the absolute end comes in a day and an hour.
  EXPECT_EQ(Part("TextDescription"), "Expires in 1 days");
  EXPECT_FALSE(Visible("bonusShopBuyBundlePopupTextCashGameStaticDesc"));
  m_popup->Show(false);
  m_popup->Open(2);
  EXPECT_EQ(Part("TextDescription"), "See 50 flops to unlock the money");
  EXPECT_TRUE(Visible("bonusShopBuyBundlePopupTextCashGameStaticDesc"));
  EXPECT_EQ(Part("TextCashGameStaticDesc"), "Stays active for 7 days once used");
  m_popup->Show(false);
  m_popup->Open(4);
  EXPECT_FALSE(Visible("bonusShopBuyBundlePopupTextDescription"));
  EXPECT_TRUE(Visible("bonusShopBuyBundlePopupTextCashGameStaticDesc"));
}

TEST_F(CBonusShopTest, FallingPointsShrinkTheRangeAndTakeTheSubmitAway) {
  Points(1000);
  MakePopup();
  m_popup->Open(1);
  EXPECT_EQ(m_popup->OnMessage(Named("bonusShopBuyBundlePopupTextMaxCounterValue"), 514, CTndVariant()), 0);
  EXPECT_EQ(m_popup->GetQuantity(), 3);
  EXPECT_EQ(Part("TextPurchaseValue").find("900") != std::string::npos, true) << Part("TextPurchaseValue");
  Points(500);
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED, CTndVariant());
  EXPECT_EQ(Slider()->GetMaximum(), 1);
  EXPECT_EQ(m_popup->GetQuantity(), 1);
  EXPECT_TRUE(Submittable());
  Points(100);
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_DETAILS_UPDATED, CTndVariant());
  EXPECT_FALSE(Submittable());
  // Cancel hides and tells the lobby.
  PostedMessages();
  EXPECT_EQ(m_popup->OnMessage(Named("bonusShopBuyBundlePopupButtonCancel"), 514, CTndVariant()), 0);
  EXPECT_FALSE(m_popup->IsShown());
  bool done = false;
  for (const auto& message : PostedMessages())
    done = done || message.id == tndpokerlib::VRM_TNDPOKERLIB_BONUS_SHOP_BUY_DONE;
  EXPECT_TRUE(done);
}

TEST_F(CBonusShopTest, DrawsTheBundleOnSale) {
  Points(1000);
  MakePopup();
  m_popup->Open(1);
  Lay();
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "bonus_shop_buy_bundle_popup.png");
  bool amber = false;
  bool gold = false;
  for (int32_t y = 140; y < 460; ++y)
    for (int32_t x = 190; x < 610; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      amber = amber || (p.r > 240 && p.g > 180 && p.g < 200 && p.b < 30);
      gold = gold || (p.r > 190 && p.g > 150 && p.g < 200 && p.b > 30 && p.b < 90);
    }
  EXPECT_TRUE(amber);
  EXPECT_TRUE(gold);
}

using BonusShopAtTheDoubleTest = TBuyInDoubleTest<CBonusShopTest>;

TEST_F(BonusShopAtTheDoubleTest, BuyingThreeSendsThreeBuyBundle) {
  Connect();
  Points(1000);
  MakePopup();
  m_popup->Open(1);
  Slider()->SetValue(3);
  EXPECT_EQ(m_popup->OnMessage(Named("bonusShopBuyBundlePopupButtonSubmit"), 514, CTndVariant()), 0);
  EXPECT_FALSE(m_popup->IsShown());
  const CTndVariant commands = Commands("buybundle", 3);
  ASSERT_EQ(commands.Count(), 3u);
  for (const TndVariantPtr& command : commands.GetVector())
    EXPECT_EQ(command->GetMap().at("params")->GetMap().at("bundleid")->ToInt32(), 1);
}

}  // namespace
}  // namespace buyintest
