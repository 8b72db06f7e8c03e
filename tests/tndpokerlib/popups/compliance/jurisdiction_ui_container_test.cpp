#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/popups/compliance/compliance_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_container.h"
#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_base.h"

namespace compliancetest {
namespace {

// Every market's controls in one layout, as the lobby's and the tables'
// layouts hold them; the Danish buttons are numbered 0, 1 and 3.
constexpr const char* kBar = R"({
  type: "framelayout", name: "bar", layout_width: 800, layout_height: 600
  children: [
    { type: "framelayout", name: "login_duration_container", layout_width: 200, layout_height: 40
      children: [ { type: "text", name: "login_duration_text", font: "DejaVuSans", font_size: 16, text: "" } ] },
    { type: "framelayout", name: "DKJurisdictionSpecialButtonsContainer", layout_width: 200, layout_height: 40
      children: [
        { type: "framelayout", name: "DKJurisdictionSpecialActionButton0", layout_width: 20, layout_height: 20 },
        { type: "framelayout", name: "DKJurisdictionSpecialActionButton1", layout_width: 20, layout_height: 20 },
        { type: "framelayout", name: "DKJurisdictionSpecialActionButton3", layout_width: 20, layout_height: 20 },
      ] },
    { type: "framelayout", name: "DKJurisdictionExtendedTopBarContainer", layout_width: 20, layout_height: 20 },
    { type: "framelayout", name: "SEJurisdictionSpecialButtonsContainer", layout_width: 200, layout_height: 40
      children: [ { type: "framelayout", name: "SEJurisdictionSpecialActionButton0", layout_width: 20,
                    layout_height: 20 } ] },
    { type: "framelayout", name: "DEJurisdictionSpecialButtonsContainer", layout_width: 200, layout_height: 40
      children: [ { type: "framelayout", name: "DEJurisdictionSpecialActionButton0", layout_width: 20,
                    layout_height: 20 } ] },
    { type: "framelayout", name: "tableBalanceNLContainer", layout_width: 200, layout_height: 40
      children: [ { type: "text", name: "tableBalanceNLBalanceText", font: "DejaVuSans", font_size: 16, text: "" } ] },
    { type: "framelayout", name: "NLJurisdictionSpecialButtonsContainer", layout_width: 200, layout_height: 40 },
    { type: "framelayout", name: "FRJurisdictionSpecialButtonsContainer", layout_width: 200, layout_height: 40
      children: [ { type: "framelayout", name: "FRJurisdictionSpecialActionButton0", layout_width: 20,
                    layout_height: 20 } ] },
    { type: "framelayout", name: "timeLImitCounterFRContainer", layout_width: 200, layout_height: 40
      tag: { timeLimitColors: [[600, 0xFFFF0000], [1800, "4294934528"]] }
      children: [
        { type: "image", name: "timeLImitCounterFRWidget", layout_width: 20, layout_height: 20 },
        { type: "text", name: "timeLImitCounterFRText", font: "DejaVuSans", font_size: 16, text: "" },
      ] },
    { type: "framelayout", name: "FRJurisdictionExtendedTopBarContainer", layout_width: 20, layout_height: 20 },
    { type: "framelayout", name: "FRJurisdictionInterdictionContainer", layout_width: 20, layout_height: 20 },
  ]
})";

const std::vector<std::string> kControls = {"login_duration_container",
                                            "login_duration_text",
                                            "DKJurisdictionSpecialButtonsContainer",
                                            "DKJurisdictionExtendedTopBarContainer",
                                            "SEJurisdictionSpecialButtonsContainer",
                                            "DEJurisdictionSpecialButtonsContainer",
                                            "tableBalanceNLContainer",
                                            "NLJurisdictionSpecialButtonsContainer",
                                            "FRJurisdictionSpecialButtonsContainer",
                                            "timeLImitCounterFRContainer",
                                            "timeLImitCounterFRText",
                                            "FRJurisdictionExtendedTopBarContainer",
                                            "FRJurisdictionInterdictionContainer"};

class JurisdictionUIContainerTest : public CComplianceTest {
 protected:
  // A container on the bar, for a session of `jurisdiction`.
  std::shared_ptr<tndpokerlib::CTndPokerJurisdictionUIContainer> Make(const std::string& jurisdiction) {
    Login(jurisdiction);
    m_bar = AddHidden(kBar);
    auto container = std::make_shared<tndpokerlib::CTndPokerJurisdictionUIContainer>();
    EXPECT_TRUE(container->Create(m_bar, CTndVariant())) << "succeeds with or without an item";
    return container;
  }
  std::string LoginText() const { return TextOf("login_duration_text"); }
  // A tick of the login text's timer, as the window delivers it.
  int32_t Tick(tndpokerlib::CTndPokerJurisdictionUIContainer& container) {
    return container.OnMessage(Named("login_duration_text"), 275, CTndVariant());
  }

  std::shared_ptr<libvint::CDisplayObject> m_bar;
};

TEST_F(JurisdictionUIContainerTest, TheSessionJurisdictionChoosesTheControlsThatShow) {
  struct SCase {
    const char* code;
    std::vector<std::string> shown;
    int32_t loginTimerMs;
  };
  const SCase cases[] = {
      {"DK",
       {"login_duration_container", "login_duration_text", "DKJurisdictionSpecialButtonsContainer",
        "DKJurisdictionExtendedTopBarContainer"},
       1000},
      {"SE", {"login_duration_container", "login_duration_text", "SEJurisdictionSpecialButtonsContainer"}, 1000},
      {"EE", {"login_duration_container", "login_duration_text"}, 1000},
      {"NL",
       {"login_duration_container", "login_duration_text", "tableBalanceNLContainer",
        "NLJurisdictionSpecialButtonsContainer"},
       500},
      // No limit set yet: only the buttons.
      {"FR", {"FRJurisdictionSpecialButtonsContainer"}, 0},
      {"DE", {"DEJurisdictionSpecialButtonsContainer"}, 0},
      {"dk", {}, 0},
      {"", {}, 0},
      {"FRA", {}, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.code);
    const auto container = Make(c.code);
    EXPECT_EQ(container->IsShown(), !c.shown.empty());
    EXPECT_EQ(VisibleAmong(kControls), c.shown);
    EXPECT_EQ(Named("login_duration_text")->GetTimerInterval(), c.loginTimerMs);
    m_stage->RemoveChild(m_bar.get());
  }
}

TEST_F(JurisdictionUIContainerTest, TheLoginClockCountsOnTheServerClockAndTicksWithoutActionButtons) {
  for (const char* code : {"DK", "SE", "EE", "NL"}) {
    SCOPED_TRACE(code);
    const int64_t login = m_now;
    const auto container = Make(code);
    EXPECT_EQ(LoginText(), "00:00");
    m_now = login + 3599;
    EXPECT_EQ(Tick(*container), 0);
    EXPECT_EQ(LoginText(), "59:59");
    m_now = login + 3600;
    Tick(*container);
    EXPECT_EQ(LoginText(), "1:00:00");
    m_now = login + 25 * 3600;
    Tick(*container);
    EXPECT_EQ(LoginText(), "25:00:00");
    // A clock set back before the login shows 0, not a huge duration.
    m_now = login - 100;
    Tick(*container);
    EXPECT_EQ(LoginText(), "00:00");
    EXPECT_EQ(container->OnMessage(Named("bar"), 275, CTndVariant()), -1) << "another object's timer";
    m_stage->RemoveChild(m_bar.get());
    m_now = login + 100000;
  }
  // A Danish layout without any action button: the clock still ticks.
  Login("DK");
  m_bar = AddHidden(R"({ type: "framelayout", name: "bar", layout_width: 800, layout_height: 600
    children: [ { type: "framelayout", name: "login_duration_container", layout_width: 200, layout_height: 40
      children: [ { type: "text", name: "login_duration_text", font: "DejaVuSans", font_size: 16, text: "" } ] } ] })");
  tndpokerlib::CTndPokerJurisdictionUIContainer container;
  ASSERT_TRUE(container.Create(m_bar, CTndVariant()));
  m_now += 61;
  EXPECT_EQ(Tick(container), 0);
  EXPECT_EQ(LoginText(), "01:01");
}

TEST_F(JurisdictionUIContainerTest, OnlyTheFirstUnbrokenRunOfButtonsGetsTheLinkListener) {
  const auto container = Make("DK");
  const tndpokerlib::CTndPokerJurisdictionUIItemBase* item = container->GetItem();
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->Current(), nullptr);
  ASSERT_EQ(item->Current()->buttons.size(), 2u) << "button 3 follows a gap";
  EXPECT_EQ(item->Current()->buttons[0]->GetName(), "DKJurisdictionSpecialActionButton0");
  EXPECT_EQ(item->Current()->buttons[1]->GetName(), "DKJurisdictionSpecialActionButton1");
}

TEST_F(JurisdictionUIContainerTest, TheFrenchCounterFollowsTheLimitAndItsColours) {
  const auto container = Make("FR");
  EXPECT_FALSE(Visible("timeLImitCounterFRContainer")) << "no limit yet";
  struct SCase {
    int32_t timeLeft;
    uint32_t color;
  };
  // [[600, c1], [1800, c2]]: the first threshold at least the time left.
  const SCase cases[] = {{300, 0xFFFF0000}, {600, 0xFFFF0000}, {601, 0xFFFF8000}, {1801, 0xFFCCCCCC}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.timeLeft);
    Feed(R"({"tags": ["notify", "frtimelimit"], "payLoad": {"timelimit": 60, "timeleft": )" +
         std::to_string(c.timeLeft) + R"(, "timeelapsed": 3725}})");
    // The store posts 108727 to every window; the window hands it on.
    EXPECT_EQ(container->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED, CTndVariant()), -1);
    EXPECT_EQ(VisibleAmong(kControls),
              (std::vector<std::string>{"FRJurisdictionSpecialButtonsContainer", "timeLImitCounterFRContainer",
                                        "timeLImitCounterFRText", "FRJurisdictionExtendedTopBarContainer",
                                        "FRJurisdictionInterdictionContainer"}));
    EXPECT_EQ(TextOf("timeLImitCounterFRText"), "1:02:05");
    EXPECT_EQ(Named("timeLImitCounterFRText")->GetColor(), c.color);
    EXPECT_EQ(Named("timeLImitCounterFRWidget")->GetColor(), c.color);
  }
  // Clicks on the counter and on the notice ask for their popups.
  PostedIds();
  EXPECT_EQ(container->OnMessage(Named("timeLImitCounterFRContainer"), 514, CTndVariant()), 0);
  EXPECT_EQ(container->OnMessage(Named("FRJurisdictionInterdictionContainer"), 514, CTndVariant()), 0);
  EXPECT_EQ(container->OnMessage(Named("FRJurisdictionExtendedTopBarContainer"), 514, CTndVariant()), -1);
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_SHOW_TIME_LIMIT_FR_INFO,
                                                tndpokerlib::VRM_TNDPOKERLIB_SHOW_INTERDICTION_FR_INFO}));
}

TEST_F(JurisdictionUIContainerTest, TheDutchTableBalanceFollowsTheBalancePushes) {
  const auto container = Make("NL");
  EXPECT_EQ(TextOf("tableBalanceNLBalanceText"), "€0");
  Feed(R"({"tags": ["notify", "balance"], "payLoad": {"balance": {"eur": 123456, "currency": "EUR"}}})");
  EXPECT_EQ(container->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_BALANCE_UPDATED, CTndVariant()), -1);
  EXPECT_EQ(TextOf("tableBalanceNLBalanceText"), "€1234.56");
}

TEST_F(JurisdictionUIContainerTest, ADisconnectionRemovesTheControlsAndTheNextConnectionRebuildsThem) {
  const auto container = Make("SE");
  m_now += 500;
  Tick(*container);
  EXPECT_EQ(LoginText(), "08:20");
  container->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(container->IsShown());
  EXPECT_TRUE(VisibleAmong(kControls).empty());
  EXPECT_EQ(Named("login_duration_text")->GetTimerInterval(), 0);
  // The next session is Danish; its clock starts at the new login.
  m_now += 1000;
  Login("DK");
  container->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  EXPECT_TRUE(container->IsShown());
  EXPECT_TRUE(Visible("DKJurisdictionSpecialButtonsContainer"));
  EXPECT_FALSE(Visible("SEJurisdictionSpecialButtonsContainer"));
  EXPECT_EQ(LoginText(), "00:00");
}

TEST_F(JurisdictionUIContainerTest, AnOrientationChangeHidesTheControlsUntilTheResize) {
  const auto container = Make("EE");
  container->SetOrientation(2);
  EXPECT_TRUE(VisibleAmong(kControls).empty());
  container->Resize(2, m_stage.get());
  EXPECT_EQ(VisibleAmong(kControls), (std::vector<std::string>{"login_duration_container", "login_duration_text"}));
}

}  // namespace
}  // namespace compliancetest
