#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/popups/buyin/buyin_double_fixture.h"
#include "tests/tndpokerlib/popups/compliance/compliance_fixture.h"
#include "tndpokerlib/data/poker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/balance/poker_lobby_balance_popup.h"
#include "tndpokerlib/popups/balance/poker_lobby_balance_widget.h"

namespace compliancetest {
namespace {

constexpr const char* kWidget = "lobbyBalanceWidget";
constexpr const char* kBalancePopup = "lobbyBalanceWidgetPopup";

// The lobby's balance widget and popup on the asset set's balance screen;
// the popup slides on the test's juggler.
class CBalanceBase : public CComplianceTest {
 protected:
  void SetUp() override {
    CComplianceTest::SetUp();
    if (HasFatalFailure()) return;
    Feed(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 123450, "currency": "EUR",
             "odamount": 2500}}})");
  }
  void TearDown() override {
    m_widget.reset();
    m_popup.reset();
    CComplianceTest::TearDown();
  }
  void MakeViews() {
    AddScreen("balanceScreen");
    m_widget = std::make_shared<tndpokerlib::CTndPokerLobbyBalanceWidget>();
    ASSERT_TRUE(m_widget->Create(m_stage->FindObjectByNameShared(kWidget), m_definitions));
    m_popup = std::make_shared<tndpokerlib::CTndPokerLobbyBalancePopup>();
    ASSERT_TRUE(m_popup->Create(m_stage->FindObjectByNameShared(kBalancePopup), m_definitions));
    m_popup->SetJuggler(&m_juggler);
  }
  std::string Part(const std::string& name) const { return TextOf(std::string(kBalancePopup) + name); }
  bool Shows(const std::string& name) const { return Visible(std::string(kBalancePopup) + name); }
  // Both views get a message the lobby window delivers.
  void Deliver(uint32_t id, const CTndVariant& data = CTndVariant(), libvint::IDisplayObject* sender = nullptr) {
    m_widget->OnMessage(sender, id, data);
    m_popup->OnMessage(sender, id, data);
  }
  void Slide() {
    m_juggler.AdvanceTime(150);
    m_juggler.AdvanceTime(150);
    Lay();
  }

  libvint::CJuggler m_juggler;
  std::shared_ptr<tndpokerlib::CTndPokerLobbyBalanceWidget> m_widget;
  std::shared_ptr<tndpokerlib::CTndPokerLobbyBalancePopup> m_popup;
};

using BalanceViewsTest = CBalanceBase;

TEST_F(BalanceViewsTest, TheWidgetShowsTheBalanceWhileConnectedAndAsksForThePopup) {
  MakeViews();
  EXPECT_FALSE(Visible(kWidget)) << "hidden until the connection is up";
  Deliver(tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED);
  EXPECT_TRUE(Visible(kWidget));
  EXPECT_EQ(TextOf("lobbyBalanceWidgetBalanceText"), "€1234.50");
  EXPECT_FALSE(Visible("lobbyBalanceWidgetHiddenIndicator"));
  // The player hides the amount; the indicator replaces it, and comes back without reopening.
  SetSetting("showBalance", CTndVariant(false));
  Deliver(108694, ParseJson(R"({"showBalance": false})"));
  EXPECT_TRUE(Visible("lobbyBalanceWidgetHiddenIndicator"));
  EXPECT_FALSE(Visible("lobbyBalanceWidgetBalanceText"));
  SetSetting("showBalance", CTndVariant(true));
  Deliver(108694, ParseJson(R"({"showBalance": true})"));
  EXPECT_TRUE(Visible("lobbyBalanceWidgetBalanceText"));
  // Two quick clicks before the slide ends both ask to open.
  PostedIds();
  EXPECT_EQ(m_widget->OnMessage(Named(kWidget), 514, CTndVariant()), 0);
  EXPECT_EQ(m_widget->OnMessage(Named(kWidget), 514, CTndVariant()), 0);
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_SHOW_BALANCE_POPUP,
                                                tndpokerlib::VRM_TNDPOKERLIB_SHOW_BALANCE_POPUP}));
  EXPECT_FLOAT_EQ(Named("lobbyBalanceWidgetOpenedIndicator")->GetAlpha(), 1.0f);
  m_widget->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_BALANCE_POPUP_SHOWN, CTndVariant());
  EXPECT_FLOAT_EQ(Named("lobbyBalanceWidgetOpenedIndicator")->GetAlpha(), 0.0f) << "transparent while open";
  m_widget->OnMessage(Named(kWidget), 514, CTndVariant());
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_HIDE_BALANCE_POPUP}));
  // Disconnected while the popup is open: hidden, and the popup is asked to close.
  Deliver(tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED);
  EXPECT_FALSE(Visible(kWidget));
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_HIDE_BALANCE_POPUP}));
}

// However long the amount, it stays inside the plate, clear of the opened
// indicator: at the designed size while it fits, in a smaller font down to
// half of it, then in the compact form.
TEST_F(BalanceViewsTest, TheAmountFitsThePlateWhateverItsLength) {
  MakeViews();
  Deliver(tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED);
  Lay();
  auto* field = dynamic_cast<libvint::CTextField*>(Named("lobbyBalanceWidgetBalanceText"));
  ASSERT_NE(field, nullptr);
  const uint16_t designed = field->GetFontSize();
  const int32_t plateRight = Named(kWidget)->GetWidth();
  const int32_t indicatorLeft = Named("lobbyBalanceWidgetOpenedIndicator")->GetX();
  ASSERT_GT(indicatorLeft, 0);
  const struct {
    int64_t eur;
    const char* text;
    bool smaller;
  } cases[] = {
      {123450, "€1234.50", false},
      {-1, "-€0.01", false},
      {123456789012, "€1234567890.12", true},
      {-123456789012, "-€1234567890.12", true},
      {9223372036854775807, "€92233720368547758.07", true},
      {123450, "€1234.50", false},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.text);
    Feed(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": )" + std::to_string(entry.eur) +
         R"(, "currency": "EUR"}}})");
    Deliver(tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED);
    Lay();
    EXPECT_EQ(TextOf("lobbyBalanceWidgetBalanceText"), entry.text);
    EXPECT_EQ(field->GetFontSize() < designed, entry.smaller) << field->GetFontSize();
    EXPECT_GE(field->GetFontSize(), designed / 2);
    const libvint::SRect text = field->GetTextBounds();
    EXPECT_GE(field->GetX() + text.left, 0);
    EXPECT_LE(field->GetX() + text.right, indicatorLeft) << "clear of the opened indicator";
    EXPECT_LE(field->GetX() + text.right, plateRight);
  }
  // A plate too narrow for the smallest font takes the compact form.
  libvint::CLayoutParams* plate = Named(kWidget)->GetLayoutParams();
  ASSERT_NE(plate, nullptr);
  plate->m_layoutWidth = 200;
  plate->m_changed = true;
  Named(kWidget)->RequestLayout();
  Feed(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 123456789012, "currency": "EUR"}}})");
  Deliver(tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED);
  Lay();
  EXPECT_EQ(TextOf("lobbyBalanceWidgetBalanceText"), "€1234.57M");
  EXPECT_LE(field->GetX() + field->GetTextBounds().right, Named("lobbyBalanceWidgetOpenedIndicator")->GetX());
}

TEST_F(BalanceViewsTest, AWidgetWithoutHiddenIndicatorShowsTheAmountOrNothing) {
  MakeViews();
  Named("lobbyBalanceWidgetHiddenIndicator")->SetName("renamed");
  tndpokerlib::CTndPokerLobbyBalanceWidget bare;
  ASSERT_TRUE(bare.Create(m_stage->FindObjectByNameShared(kWidget), m_definitions));
  ASSERT_TRUE(bare.Show(true));
  EXPECT_EQ(TextOf("lobbyBalanceWidgetBalanceText"), "€1234.50");
  SetSetting("showBalance", CTndVariant(false));
  bare.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                 ParseJson(R"({"showBalance": false})"));
  EXPECT_EQ(TextOf("lobbyBalanceWidgetBalanceText"), "") << "hidden by the player, never a placeholder";
  SetSetting("showBalance", CTndVariant(true));
  bare.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED, CTndVariant());
  EXPECT_EQ(TextOf("lobbyBalanceWidgetBalanceText"), "€1234.50");
}

TEST_F(BalanceViewsTest, ThePopupSlidesAndReportsOnlyAtTheEndsOfItsSlides) {
  MakeViews();
  PostedIds();
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_TRUE(Visible(kBalancePopup)) << "visible while it slides in";
  EXPECT_FALSE(m_popup->IsShown());
  m_juggler.AdvanceTime(150);
  EXPECT_TRUE(m_popup->IsSliding());
  EXPECT_TRUE(PostedIds().empty());
  m_juggler.AdvanceTime(150);
  EXPECT_TRUE(m_popup->IsShown());
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_BALANCE_POPUP_SHOWN}));
  // A click on the header closes it; a click on the root is the popup's own.
  EXPECT_EQ(m_popup->OnMessage(Named(kBalancePopup), 514, CTndVariant()), 0);
  EXPECT_TRUE(PostedIds().empty());
  EXPECT_EQ(m_popup->OnMessage(Named("lobbyBalanceWidgetPopupHeaderContainer"), 514, CTndVariant()), 0);
  m_juggler.AdvanceTime(299);
  EXPECT_TRUE(Visible(kBalancePopup)) << "visible while it slides out";
  EXPECT_TRUE(PostedIds().empty());
  m_juggler.AdvanceTime(1);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_FALSE(Visible(kBalancePopup));
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_BALANCE_POPUP_HIDDEN}));
  // An orientation change ends a running slide where it was going.
  m_popup->Show(true);
  m_juggler.AdvanceTime(100);
  m_popup->SetOrientation(2);
  EXPECT_TRUE(m_popup->IsShown());
  EXPECT_FALSE(m_popup->IsSliding());
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_BALANCE_POPUP_SHOWN}));
  // A disconnection hides it at once, without a slide or a report.
  m_popup->Resize(2, m_stage.get());
  EXPECT_TRUE(Visible(kBalancePopup));
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_FALSE(Visible(kBalancePopup));
  EXPECT_TRUE(PostedIds().empty());
}

// The lobby's window destroys the stage while the popup slides out: the
// slide's end and the broadcasts that come later leave the popup as it was
// and report nothing.
TEST_F(BalanceViewsTest, ASlideEndAfterTheStageIsDestroyedLeavesItAlone) {
  auto lobby = std::make_shared<libvint::CStage>(Window(0).Get());
  lobby->SetSize(800, 600);
  lobby->AddChild(Creator().CreateFromDefinition(*m_definitions.GetOrAdd("balanceScreen")));
  auto popup = std::make_shared<tndpokerlib::CTndPokerLobbyBalancePopup>();
  ASSERT_TRUE(popup->Create(lobby->FindObjectByNameShared(kBalancePopup), m_definitions));
  popup->SetJuggler(&m_juggler);
  ASSERT_TRUE(popup->Show(true));
  m_juggler.AdvanceTime(150);
  m_juggler.AdvanceTime(150);
  ASSERT_TRUE(popup->IsShown());
  ASSERT_TRUE(popup->Show(false));
  PostedIds();
  lobby.reset();
  m_juggler.AdvanceTime(150);
  m_juggler.AdvanceTime(150);
  for (const uint32_t id : {108692u, 108708u, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED}) {
    popup->OnMessage(nullptr, id, CTndVariant());
  }
  EXPECT_TRUE(popup->IsShown()) << "neither the slide's end nor the disconnection applied";
  EXPECT_FALSE(popup->Show(false));
  EXPECT_EQ(popup->GetRootObject(), nullptr);
  EXPECT_TRUE(PostedIds().empty());
  popup.reset();
}

TEST_F(BalanceViewsTest, TheRestrictedAmountIsHiddenDimmedOrHighlighted) {
  struct SCase {
    const char* balance;
    bool shown;
    uint32_t color;
  };
  const SCase cases[] = {
      {R"({"eur": 1000})", false, 0},
      {R"({"eur": 1000, "odamount": 0})", true, 0xFF999999},
      {R"({"eur": 1000, "odamount": 750})", true, 0xFFFFC107},
  };
  MakeViews();
  m_popup->Show(true);
  Slide();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.balance);
    Feed(std::string(R"({"tags": ["notify", "balance"], "payLoad": {"balance": )") + c.balance + "}}");
    m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED, CTndVariant());
    EXPECT_EQ(Shows("RestrictedBalanceContainer"), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(Named("lobbyBalanceWidgetPopupRestrictedBalanceValueText")->GetColor(), c.color);
    EXPECT_EQ(Named("lobbyBalanceWidgetPopupRestrictedBalanceLabel")->GetColor(), c.color);
  }
}

TEST_F(BalanceViewsTest, TheShowBalanceButtonTogglesTheSettingThatTheTextsFollow) {
  MakeViews();
  m_popup->Show(true);
  Slide();
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED, CTndVariant().SetInt64(4200));
  EXPECT_EQ(Part("BalanceText"), "€1234.50");
  EXPECT_TRUE(Shows("RestrictedBalanceValueText"));
  EXPECT_EQ(m_popup->OnMessage(Named("lobbyBalanceWidgetPopupShowBalanceButton"), 514, CTndVariant()), 0);
  EXPECT_FALSE(Setting("showBalance").ToBool());
  Deliver(108694, ParseJson(R"({"showBalance": false})"));
  EXPECT_FALSE(Shows("BalanceText"));
  EXPECT_FALSE(Shows("RestrictedBalanceValueText"));
  EXPECT_TRUE(Shows("BalanceHiddenIndicator"));
  EXPECT_FALSE(Shows("BalanceVisibleIndicator"));
  EXPECT_TRUE(Shows("MoneyInPlayContainer")) << "the money in play stays";
  EXPECT_EQ(Part("MoneyInPlayText"), "€42");
  m_popup->OnMessage(Named("lobbyBalanceWidgetPopupBalanceVisibilityContainer"), 514, CTndVariant());
  EXPECT_TRUE(Setting("showBalance").ToBool()) << "twice returns to the first value";
  Deliver(108694, ParseJson(R"({"showBalance": true})"));
  EXPECT_TRUE(Shows("BalanceText"));
}

TEST_F(BalanceViewsTest, ExcludedCashGamesHideTheirParts) {
  auto* exclusion = dynamic_cast<tndpokerlib::CTndPokerGamesExclusionByJurisdictionHelperTable*>(
      tndpokerlib::FindTable<tndpokerlib::ITndPokerGamesExclusionByJurisdictionHelperTable>(
          m_store.get(), tndpokerlib::kGamesExclusionTableGuid));
  ASSERT_NE(exclusion, nullptr);
  MakeViews();
  m_popup->Show(true);
  Slide();
  EXPECT_TRUE(Shows("MoneyInPlayContainer"));
  EXPECT_TRUE(Shows("CashTicketsContainer"));
  EXPECT_EQ(Part("CashTicketsBalanceLabel"), "Cash game tickets (0)");
  exclusion->SetConfiguration(ParseJson(R"({"ALL": {"0": {"all": true}}})"));
  m_popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED, CTndVariant());
  EXPECT_FALSE(Shows("MoneyInPlayContainer"));
  EXPECT_FALSE(Shows("CashTicketsContainer"));
  EXPECT_TRUE(Shows("TournamentTicketsContainer"));
}

TEST_F(BalanceViewsTest, TheDepositButtonOpensItsLinkAndClosesThePopup) {
  MakeViews();
  m_popup->Show(true);
  Slide();
  auto* deposit = Named("lobbyBalanceWidgetPopupButtonDeposit");
  // The button's own touch-end event opens the link; its click closes the popup.
  deposit->DispatchEventWith("button_touch_ended", false, nullptr);
  EXPECT_EQ(m_container->Links(), (std::vector<std::string>{"cashier"}));
  EXPECT_EQ(m_popup->OnMessage(deposit, 514, CTndVariant()), 0);
  Slide();
  EXPECT_FALSE(m_popup->IsShown());
}

TEST_F(BalanceViewsTest, TheWidgetAndThePopupDrawnInTheLobbyHeader) {
  MakeViews();
  Feed(R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": []}})");
  Deliver(tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED);
  m_popup->Show(true);
  Slide();
  Deliver(111249);
  Lay();
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "balance_widget_and_popup.png");
  // The header's right part: the widget at x 140 to 460 on the top bar,
  // the popup below it from y 120.
  EXPECT_EQ(PixelAt(frame, 152, 80).r, 38) << "the widget's plate";
  bool gold = false;
  for (int32_t x = 160; x < 330 && !gold; ++x) {
    const SPixel p = PixelAt(frame, x, 48);
    gold = p.r > 200 && p.g > 150 && p.b < 80;
  }
  EXPECT_TRUE(gold) << "the balance in gold";
  EXPECT_EQ(PixelAt(frame, 300, 190).g, 121) << "the popup's header band";
  EXPECT_TRUE(IsBlack(PixelAt(frame, 600, 300))) << "nothing beside the popup";
  EXPECT_FLOAT_EQ(Named("lobbyBalanceWidgetOpenedIndicator")->GetAlpha(), 0.0f);
}

// The popup's every opening asks the double for fresh figures.
using BalanceAtTheDoubleTest = buyintest::TBuyInDoubleTest<CBalanceBase>;

TEST_F(BalanceAtTheDoubleTest, EveryOpeningSendsTheFourBalanceRequests) {
  Connect("MT");
  MakeViews();
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    ASSERT_TRUE(m_popup->Show(true));
    Slide();
    for (const char* action : {"getbalance", "getmoneyinplay", "getcgtickets", "gettourtickets"}) {
      EXPECT_EQ(Commands(action, opening).Count(), static_cast<size_t>(opening)) << action;
    }
    ASSERT_TRUE(m_popup->Show(false));
    Slide();
  }
}

}  // namespace
}  // namespace compliancetest
