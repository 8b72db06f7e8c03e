#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/tndpokerlib/popups/buyin/cash_buy_in_fixture.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace buyintest {
namespace {

using tndpokerlib::CSlider;

struct SLimitsCase {
  const char* name;
  int64_t balance;
  int64_t stack;
  bool topUp;
  const char* realRange;
  int64_t min;
  int64_t max;
  bool buyInEnabled;
  bool depositShown;
};

// Range 20.00-100.00 unless the server's "realbuyrange" replaces it for a
// first buy-in in cash.
const SLimitsCase kLimitsCases[] = {
    {"stack 30.00 tops up to the range", 50000, 3000, true, "", 0, 7000, true, false},
    {"funds cap the maximum", 5000, 3000, true, "", 0, 5000, true, false},
    {"first buy-in within the range", 50000, 0, false, "", 2000, 10000, true, false},
    {"the server's real range", 50000, 0, false, "[4000, 8000]", 4000, 8000, true, false},
    {"a malformed real range is ignored", 50000, 0, false, "[8000, 4000]", 2000, 10000, true, false},
    {"a real range of three values is ignored", 50000, 0, false, "[1, 2, 3]", 2000, 10000, true, false},
    {"funds below the minimum", 1000, 0, false, "", 2000, 1000, false, true},
    {"no money at all", 0, 0, false, "", 2000, 0, false, true},
};

TEST_F(CCashBuyInTest, LimitsFollowTheStackTheRangeAndTheFunds) {
  MakePopup();
  for (const SLimitsCase& c : kLimitsCases) {
    SCOPED_TRACE(c.name);
    Balance(c.balance);
    m_popup.reset();
    m_stage->RemoveChildren(0, -1);
    MakePopup();
    m_table.Deliver(ParseJson("{}"));
    if (c.topUp) {
      m_popup->SetTableStack(c.stack);
      Deliver(R"({"tags": ["lowstack"], "payLoad": {}})");
    } else {
      OfferBuyIn(std::string(c.realRange).empty() ? "" : std::string(R"(, "realbuyrange": )") + c.realRange);
    }
    ASSERT_TRUE(m_popup->IsShown());
    EXPECT_EQ(m_popup->GetMinToBuy(), c.min);
    EXPECT_EQ(m_popup->GetMaxAmount(), c.max);
    EXPECT_EQ(m_popup->IsBuyInEnabled(), c.buyInEnabled);
    EXPECT_EQ(Shows("ButtonDeposit"), c.depositShown);
    EXPECT_EQ(Shows("ValueContainer"), !c.depositShown);
    auto* slider = Named<CSlider>("cashGameBuyInPopupSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMaximum(), c.max);
  }
}

TEST_F(CCashBuyInTest, ShowsTheStakesTheGameAndTheLimits) {
  Balance(50000);
  MakePopup();
  OfferBuyIn(R"(, "realbuyrange": [2000, 10000])");
  EXPECT_EQ(Part("TextStakesValue"),
            "\xE2\x82\xAC"
            "0.10/\xE2\x82\xAC"
            "0.20");
  EXPECT_EQ(Part("TextGameTypeValue"), "Hold'em NL");
  EXPECT_EQ(Part("TextMinBuyInValue"),
            "\xE2\x82\xAC"
            "20.00");
  EXPECT_EQ(Part("TextMaxBuyInValue"),
            "\xE2\x82\xAC"
            "100.00");
  EXPECT_EQ(Part("TextCashBalanceValue"),
            "\xE2\x82\xAC"
            "500");
  EXPECT_FALSE(Shows("PaymentMethodSubLayout"));
  EXPECT_TRUE(m_popup->PaysWithCash());
}

TEST_F(CCashBuyInTest, DefaultAmountFollowsTheRememberedFraction) {
  Balance(50000);
  struct SFraction {
    const char* name;
    CTndVariant stored;
    int64_t expected;
  };
  CTndVariant half;
  half.SetFloat(0.5f);
  CTndVariant above;
  above.SetFloat(2.5f);
  CTndVariant nan;
  nan.SetDouble(std::nan(""));
  const SFraction cases[] = {
      {"half", half, 6000},
      {"above 1 is clamped", above, 10000},
      {"NaN counts as 0", nan, 2000},
      {"text counts as its number", CTndVariant("abc"), 2000},
      {"absent", CTndVariant(), 2000},
  };
  for (const SFraction& c : cases) {
    SCOPED_TRACE(c.name);
    SetSetting("buyChipsDefault", c.stored);
    m_popup.reset();
    m_stage->RemoveChildren(0, -1);
    MakePopup();
    OfferBuyIn();
    EXPECT_EQ(m_popup->GetSliderValue(), c.expected);
  }
}

TEST_F(CCashBuyInTest, TopUpProposesTheStackOfTheLastBuyIn) {
  Balance(50000);
  MakePopup();
  OfferBuyIn();
  Named<CSlider>("cashGameBuyInPopupSlider")->SetValue(5000);
  // Not connected: the buy-in cannot be sent and the button comes back.
  Click("ButtonBuyIn");
  EXPECT_TRUE(m_popup->IsBuyInEnabled());
  EXPECT_EQ(m_popup->GetRequestedBuyIn(), 0);
  // The fraction of the confirmed amount is remembered: (50 - 20) / 80.
  EXPECT_FLOAT_EQ(Setting("buyChipsDefault").ToFloat(), 0.375f);
}

struct STicketCase {
  const char* name;
  const char* tickets;
  uint64_t openTicket;
  uint64_t selected;
  bool payment;
  bool comboEnabled;
};

const STicketCase kTicketCases[] = {
    {"no tickets: cash only", "[]", 0, 0, false, false},
    {"one ticket: the drop-down stays shut", R"([{"ticketid": 5, "currentvalue": 3000}])", 0, 5, true, false},
    {"two tickets, no id: the first",
     R"([{"ticketid": 5, "currentvalue": 3000}, {"ticketid": 6, "currentvalue": 4000}])", 0, 5, true, true},
    {"the id of the table's opening",
     R"([{"ticketid": 5, "currentvalue": 3000}, {"ticketid": 6, "currentvalue": 4000}])", 6, 6, true, true},
    // An id that is not offered takes the first ticket, as id 0 does.
    {"an unknown id: the first", R"([{"ticketid": 5, "currentvalue": 3000}, {"ticketid": 6, "currentvalue": 4000}])", 9,
     5, true, true},
};

TEST_F(CCashBuyInTest, TicketsChooseThePaymentAndTheSelectedTicket) {
  Balance(50000);
  for (const STicketCase& c : kTicketCases) {
    SCOPED_TRACE(c.name);
    m_popup.reset();
    m_stage->RemoveChildren(0, -1);
    MakePopup();
    CTndVariant specific;
    specific.SetKey("ticket", c.openTicket);
    m_table.Parameters().specific = specific;
    OfferBuyIn(std::string(R"(, "tickets": )") + c.tickets);
    EXPECT_EQ(m_popup->GetSelectedTicketId(), c.selected);
    EXPECT_EQ(Shows("PaymentMethodSubLayout"), c.payment);
    EXPECT_EQ(m_popup->PaysWithCash(), !c.payment);
    ASSERT_NE(m_popup->GetTicketCombo(), nullptr);
    EXPECT_EQ(m_popup->GetTicketCombo()->IsEnabled(), c.comboEnabled);
    if (c.payment) {
      EXPECT_EQ(m_popup->GetAvailableFunds(), c.selected == 6 ? 4000 : 3000);
    }
  }
}

TEST_F(CCashBuyInTest, ClosingTheFirstBuyInLeavesTheTableAndATopUpOnlyHides) {
  Balance(50000);
  MakePopup();
  OfferBuyIn();
  PostedIds();
  EXPECT_EQ(Click("ButtonClose"), 0);
  EXPECT_TRUE(m_popup->IsShown());
  std::vector<uint32_t> ids = PostedIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST), ids.end());
  m_popup->OnBuyInAccepted(ParseJson(R"({"result": {}})"));
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_FALSE(m_popup->IsFirstBuyIn());
  Deliver(R"({"tags": ["lowstack"], "payLoad": {}})");
  ASSERT_TRUE(m_popup->IsShown());
  PostedIds();
  EXPECT_EQ(Click("ButtonClose"), 0);
  EXPECT_FALSE(m_popup->IsShown());
  ids = PostedIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), tndpokerlib::VRM_TNDPOKERLIB_CASH_TOPUP_CLOSED), ids.end());
  EXPECT_EQ(std::find(ids.begin(), ids.end(), tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST), ids.end());
}

TEST_F(CCashBuyInTest, AcceptedTicketBuyInPaysByTheReportedTicket) {
  Balance(50000);
  MakePopup();
  OfferBuyIn();
  m_popup->OnBuyInAccepted(ParseJson(R"({"result": {"cgticket": [12, 1500, 2000]}})"));
  EXPECT_EQ(m_popup->GetSelectedTicketId(), 12u);
  EXPECT_FALSE(m_popup->PaysWithCash());
  EXPECT_EQ(m_popup->GetAvailableFunds(), 1500);
  ASSERT_EQ(m_popup->GetTicketRecords().size(), 1u);
  // A short "cgticket" is not taken on trust: the seat is paid in cash.
  m_popup->OnBuyInAccepted(ParseJson(R"({"result": {"cgticket": [13, 1500]}})"));
  EXPECT_TRUE(m_popup->PaysWithCash());
}

struct SGateCase {
  const char* name;
  int32_t state;
  int64_t nextRequestId;
  bool enabledAtOnce;
  int32_t requests;
};

const SGateCase kGateCases[] = {
    {"no check required: enabled at once", 0, 0, true, 0},
    {"the check failed before", -1, 0, false, 0},
    {"required: one request, disabled", 1, 41, false, 1},
};

TEST_F(CCashBuyInTest, RealityCheckGatesTheFirstBuyIn) {
  Balance(50000);
  RegisterJurisdiction();
  for (const SGateCase& c : kGateCases) {
    SCOPED_TRACE(c.name);
    m_jurisdiction->state = c.state;
    m_jurisdiction->nextRequestId = c.nextRequestId;
    m_jurisdiction->requests = 0;
    m_jurisdiction->answeredId = 0;
    m_popup.reset();
    m_stage->RemoveChildren(0, -1);
    MakePopup();
    OfferBuyIn();
    EXPECT_EQ(m_popup->IsBuyInEnabled(), c.enabledAtOnce);
    EXPECT_EQ(m_jurisdiction->requests, c.requests);
  }
  // The reply came (109100): the service answers 0, but the player has not
  // acknowledged it yet, so a balance update must not enable the buy-in.
  m_jurisdiction->answeredId = 41;
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY, CTndVariant("41"));
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED, CTndVariant());
  EXPECT_FALSE(m_popup->IsBuyInEnabled());
  // Another request's acknowledgement changes nothing.
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED, CTndVariant(40));
  EXPECT_FALSE(m_popup->IsBuyInEnabled());
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED, CTndVariant(41));
  EXPECT_TRUE(m_popup->IsBuyInEnabled());
  EXPECT_EQ(m_jurisdiction->requests, 1);
}

TEST_F(CCashBuyInTest, RealityCheckFailureHidesWithTheGenericError) {
  Balance(50000);
  RegisterJurisdiction();
  m_jurisdiction->state = 1;
  MakePopup();
  OfferBuyIn();
  ASSERT_EQ(m_popup->GetRealityCheckRequestId(), 41);
  PostedMessages();
  // Another request's failure hides it too, but shows nothing.
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR, CTndVariant(41));
  EXPECT_FALSE(m_popup->IsShown());
  bool shown = false;
  for (const auto& message : PostedMessages()) {
    if (message.id != tndpokerlib::VRM_TNDPOKERLIB_SHOW_MESSAGE_BOX) continue;
    shown = true;
    CTndVariant* text = nullptr;
    ASSERT_TRUE(message.data.TryGet("text", &text));
    EXPECT_EQ(text->ToString(), "Your playing information could not be checked. Please try again later.");
  }
  EXPECT_TRUE(shown);
}

TEST_F(CCashBuyInTest, DrawsTheOfferWithTickets) {
  Balance(50000);
  MakePopup();
  OfferBuyIn(R"(, "realbuyrange": [2000, 10000], "tickets": [{"ticketid": 5, "currentvalue": 3000, "startvalue": 3000,
             "campaigndesc": "Welcome ticket"}, {"ticketid": 6, "currentvalue": 4000, "name": "Cash ticket"}])");
  Lay();
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "cash_buy_in_popup.png");
  // The panel's gold edge around the middle of the stage, the confirm
  // button's green, the dimmed table around it.
  const libvint::SRect drawn = Drawn(frame);
  EXPECT_LE(drawn.left, 140);
  EXPECT_GE(drawn.right, 660);
  bool gold = false;
  bool green = false;
  for (int32_t y = 60; y < 540; ++y) {
    for (int32_t x = 130; x < 670; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      gold = gold || (p.r > 190 && p.g > 150 && p.g < 200 && p.b < 90);
      green = green || (p.g > 110 && p.r < 90 && p.b < 90);
    }
  }
  EXPECT_TRUE(gold);
  EXPECT_TRUE(green);
  // Paid by the first ticket (30.00): the maximum is its value.
  EXPECT_EQ(Part("TextMaxBuyInValue"),
            "\xE2\x82\xAC"
            "30.00");
}

TEST_F(CCashBuyInTest, AutoTopUpExclusionIsReadAtEveryOpening) {
  void* found = nullptr;
  ASSERT_TRUE(m_store->QueryTable(tndpokerlib::kAppConfigTableGuid, &found));
  auto* config = static_cast<tndpokerlib::CTndCommonDBAppConfigTable*>(
      static_cast<tndpokerlib::ITndCommonDBAppConfigTable*>(found));
  ASSERT_TRUE(config->Update(R"({"cashGamesAutoTopUpExcludedJurisdictions": ["NL"]})"));
  m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                     ParseJson(R"({"jurisdiction": "MT"})"));
  Balance(50000);
  MakePopup();
  OfferBuyIn();
  EXPECT_TRUE(Shows("AutoTopUpContainer"));
  EXPECT_NE(Part("BottomInfoText").find("Auto top-up"), std::string::npos);
  // The same table after a login in an excluded jurisdiction.
  m_popup->Show(false);
  m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                     ParseJson(R"({"jurisdiction": "NL"})"));
  OfferBuyIn();
  EXPECT_FALSE(Shows("AutoTopUpContainer"));
  EXPECT_EQ(Part("BottomInfoText"), "Chips are paid from your account");
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED, CTndVariant());
  EXPECT_FALSE(Shows("AutoTopUpContainer")) << "also after a balance update";
}

}  // namespace
}  // namespace buyintest
