#include <gtest/gtest.h>

#include <string>

#include "libvint/widgets/edit_box.h"
#include "tests/tndpokerlib/popups/buyin/buyin_double_fixture.h"
#include "tests/tndpokerlib/popups/buyin/cash_buy_in_fixture.h"
#include "tndpokerlib/controls/slider.h"

namespace buyintest {
namespace {

using CashBuyInEndToEndTest = TBuyInDoubleTest<CCashBuyInTest>;

constexpr const char* kTable = "table-4711@poker.localhost";
constexpr const char* kStatus = "status@poker.localhost";

CTndVariant Key(int32_t key, int32_t unit) {
  CTndVariant record;
  record.SetKey("message", 256);
  record.SetKey("key", key);
  record.SetKey("char", unit);
  record.SetKey("shift", false);
  record.SetKey("ctrl", false);
  return record;
}

CTndVariant Params(const CTndVariant& commands, size_t index) {
  if (commands.Count() <= index) return CTndVariant();
  CTndVariant* params = nullptr;
  commands.GetVector()[index]->TryGet("params", &params);
  return params != nullptr ? *params : CTndVariant();
}

TEST_F(CashBuyInEndToEndTest, FirstBuyInThenTopUpThroughTheDouble) {
  Connect();
  Push(kStatus, R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 50000, "currency": "EUR"}}})");
  MakePopup();
  // The table's one-step offer: two tickets and the server's real range.
  ASSERT_TRUE(m_double.SendToClient(kTable, R"({"tags": ["onestep", "buyin"], "payLoad": {"instance": "c1001",
      "tickets": [{"ticketid": 5, "currentvalue": 3000, "startvalue": 3000, "campaigndesc": "Welcome ticket"},
                  {"ticketid": 6, "currentvalue": 4000, "startvalue": 5000, "name": "Cash ticket"}],
      "realbuyrange": [1000, 10000]}})"));
  m_table.Deliver(TableMessage("onestep", 1));
  Lay();
  ASSERT_TRUE(m_popup->IsShown());
  EXPECT_FALSE(m_popup->PaysWithCash());
  EXPECT_EQ(Part("TextStakesValue"),
            "\xE2\x82\xAC"
            "0.10/\xE2\x82\xAC"
            "0.20");
  const platform::gpu::SRgbaImage offer = Frame();
  Keep(offer, "cash_buy_in_end_to_end_offer.png");
  EXPECT_GE(Drawn(offer).right, 650);
  // Cash chosen: the server's range and the balance decide the limits.
  EXPECT_EQ(Click("PaymentMethodCashButton"), 0);
  EXPECT_TRUE(m_popup->PaysWithCash());
  EXPECT_EQ(Part("TextMinBuyInValue"),
            "\xE2\x82\xAC"
            "10.00");
  EXPECT_EQ(Part("TextMaxBuyInValue"),
            "\xE2\x82\xAC"
            "100.00");
  // "12,5" and Enter at the amount box, as the stage hands it the keys.
  auto* box = Named<libvint::CEditBox>("cashGameBuyInPopupInputValue");
  ASSERT_NE(box, nullptr);
  box->SetFocused(true);
  box->SetText("");
  PostedMessages();
  for (const char c : std::string("12,5")) box->OnKeyDown(Key(c >= '0' && c <= '9' ? c : 188, c));
  EXPECT_EQ(box->GetText(), "12,5");
  box->OnKeyDown(Key(13, 13));
  bool entered = false;
  for (const auto& message : PostedMessages()) {
    if (message.id != 2307) continue;
    entered = true;
    EXPECT_EQ(m_popup->OnMessage(box, 2307, message.data), 0);
  }
  ASSERT_TRUE(entered);
  const CTndVariant onestep = Commands("onestep", 1);
  ASSERT_EQ(onestep.Count(), 1u) << tndpokerlib::testing::ToJson(onestep);
  const CTndVariant params = Params(onestep, 0);
  EXPECT_EQ(params.GetMap().at("option")->ToString(), "real");
  EXPECT_EQ(params.GetMap().at("amount")->ToInt64(), 1250);
  EXPECT_FALSE(m_popup->IsBuyInEnabled());
  // The double's "buyin" "ok" hides the popup and turns it to top-ups.
  m_table.Deliver(TableMessage("buyin", 1));
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_FALSE(m_popup->IsFirstBuyIn());
  EXPECT_EQ(m_table.firstBuyIns, 1);
}

TEST_F(CashBuyInEndToEndTest, TopUpProposesTheStackOfTheLastBuyInAndPostsItsAmount) {
  Connect();
  Push(kStatus, R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 50000, "currency": "EUR"}}})");
  MakePopup();
  ASSERT_TRUE(m_double.SendToClient(kTable, R"({"tags": ["onestep", "buyin"], "payLoad": {"instance": "c1001"}})"));
  m_table.Deliver(TableMessage("onestep", 1));
  Named<tndpokerlib::CSlider>("cashGameBuyInPopupSlider")->SetValue(5000);
  EXPECT_EQ(Click("ButtonBuyIn"), 0);
  ASSERT_EQ(Commands("onestep", 1).Count(), 1u);
  m_table.Deliver(TableMessage("buyin", 1));
  ASSERT_FALSE(m_popup->IsShown());
  // 50.00 bought, 30.00 left: the top-up proposes 20.00.
  m_popup->SetTableStack(3000);
  ASSERT_TRUE(m_double.SendToClient(kTable, R"({"tags": ["lowstack"], "payLoad": {"instance": "c1001"}})"));
  m_table.Deliver(TableMessage("lowstack", 1));
  ASSERT_TRUE(m_popup->IsShown());
  EXPECT_EQ(m_popup->GetSliderValue(), 2000);
  PostedMessages();
  EXPECT_EQ(Click("ButtonBuyIn"), 0);
  const CTndVariant buyin = Commands("buyin", 1);
  ASSERT_EQ(buyin.Count(), 1u);
  EXPECT_EQ(Params(buyin, 0).GetMap().at("amount")->ToInt64(), 2000);
  EXPECT_FALSE(m_popup->IsShown());
  bool posted = false;
  for (const auto& message : PostedMessages()) {
    if (message.id != tndpokerlib::VRM_TNDPOKERLIB_CASH_TOPUP_SENT) continue;
    posted = true;
    EXPECT_EQ(message.data.ToInt64(), 2000);
  }
  EXPECT_TRUE(posted);
}

}  // namespace
}  // namespace buyintest
