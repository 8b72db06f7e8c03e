#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/popups/compliance/compliance_fixture.h"
#include "tndpokerlib/controls/circle_progress_bar.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/reality_check_popup.h"

namespace compliancetest {
namespace {

constexpr const char* kPopupDefinition = R"({
  type: "framelayout", name: "realityCheckPopupContainer", layout_width: 800, layout_height: 600
  children: [
    { type: "framelayout", name: "realityCheckPopupButtonOk", layout_width: 80, layout_height: 40 },
    { type: "framelayout", name: "realityCheckPopupButtonFinish", layout_width: 80, layout_height: 40 },
    { type: "text", name: "realityCheckPopupTextDuration", font: "DejaVuSans", font_size: 16, text: "" },
    { type: "text", name: "realityCheckPopupTextWinAmount", font: "DejaVuSans", font_size: 16, text: "" },
    { type: "framelayout", name: "realityCheckPopupContainerSessionLimit", layout_width: 400, layout_height: 200
      children: [
        { type: "framelayout", name: "realityCheckPopupContainerDailySessionLimit", layout_width: 100,
          layout_height: 40
          children: [
            { type: "text", name: "realityCheckPopupTextDailySessionLimit", font: "DejaVuSans", font_size: 16 },
            { type: "circleprogressbar", name: "realityCheckPopupProgressCtrlDaily", layout_width: 20,
              layout_height: 20 } ] },
        { type: "framelayout", name: "realityCheckPopupContainerWeeklySessionLimit", layout_width: 100,
          layout_height: 40
          children: [
            { type: "text", name: "realityCheckPopupTextWeeklySessionLimit", font: "DejaVuSans", font_size: 16 },
            { type: "circleprogressbar", name: "realityCheckPopupProgressCtrlWeekly", layout_width: 20,
              layout_height: 20 } ] },
        { type: "framelayout", name: "realityCheckPopupContainerMonthlySessionLimit", layout_width: 100,
          layout_height: 40
          children: [
            { type: "text", name: "realityCheckPopupTextMonthlySessionLimit", font: "DejaVuSans", font_size: 16 },
            { type: "circleprogressbar", name: "realityCheckPopupProgressCtrlMonthly", layout_width: 20,
              layout_height: 20 } ] },
        { type: "text", name: "realityCheckPopupTextTimeRemainingValue", font: "DejaVuSans", font_size: 16 },
      ] },
  ]
})";

class RealityCheckPopupTest : public CComplianceTest {
 protected:
  std::shared_ptr<tndpokerlib::CRealityCheckPopup> Make() {
    m_root = AddHidden(kPopupDefinition);
    auto popup = std::make_shared<tndpokerlib::CRealityCheckPopup>();
    EXPECT_TRUE(popup->Create(m_root, m_definitions));
    return popup;
  }
  tndpokerlib::CCircleProgressBar* Ring(const char* period) const {
    return Named<tndpokerlib::CCircleProgressBar>(std::string("realityCheckPopupProgressCtrl") + period);
  }

  std::shared_ptr<libvint::CDisplayObject> m_root;
};

// The asset set's "circleRanges": red up to 0.25, amber 0.26 to 0.6, green
// from 0.61 of the limit remaining.
constexpr uint32_t kRed = 0xFFE53935;
constexpr uint32_t kGreen = 0xFF43A047;

TEST_F(RealityCheckPopupTest, TriggersShowTheTimeTheAmountsAndTheLimits) {
  struct SCase {
    const char* name;
    const char* payload;
    const char* duration;
    const char* money;
    bool limitsShown;
    const char* dailyText;
    float dailyProgress;
    uint32_t dailyColor;
    const char* remaining;
  };
  const SCase cases[] = {
      {"session length in whole minutes", R"({"sessionlength": 3599})", "You have played for 59 minutes",
       "Won: €0  Lost: €0", false, "", 0.0f, 0, ""},
      {"the operator's duration wins", R"({"operator": {"duration": 120}, "sessionlength": 3599})",
       "You have played for 2 minutes", "Won: €0  Lost: €0", false, "", 0.0f, 0, ""},
      {"the same amount in euro only", R"({"win": 1050, "eurwin": 1050, "loss": "200", "eurloss": "200"})", "",
       "Won: €10.50  Lost: €2", false, "", 0.0f, 0, ""},
      {"another currency beside the euro",
       R"({"currency": "SEK", "win": 1200, "eurwin": 1050, "loss": 0, "eurloss": 0})", "",
       "Won: €10.50 (12.00 SEK)  Lost: €0", false, "", 0.0f, 0, ""},
      {"the operator's win, loss and wager",
       R"({"operator": {"duration": 600, "winloss": {"currencycode": "DKK", "amount": -5000, "euramount": -670},
                        "wagered": {"currencycode": "DKK", "amount": 20000, "euramount": 2680}}})",
       "You have played for 10 minutes", "Won or lost: -€6.70 (-50.00 DKK)  Wagered: €26.80 (200.00 DKK)", false, "",
       0.0f, 0, ""},
      {"a daily limit with a quarter left", R"({"limits": {"session": {"daily": {"limit": 7200, "remaining": 1800}}}})",
       "", "Won: €0  Lost: €0", true, "2.0h", 0.75f, kRed, "30min"},
      {"a limit of 0 is used up", R"({"limits": {"session": {"daily": {"limit": 0, "remaining": 0}}}})", "",
       "Won: €0  Lost: €0", true, "0.0h", 1.0f, kRed, "0min"},
      {"the smallest remaining of the periods",
       R"({"limits": {"session": {"daily": {"limit": "7200", "remaining": "5400"},
                                  "monthly": {"limit": 360000, "remaining": 600}}}})",
       "", "Won: €0  Lost: €0", true, "2.0h", 0.25f, kGreen, "10min"},
      {"malformed and negative figures count as absent",
       R"({"sessionlength": "12x", "limits": {"session": {"daily": {"limit": -5}, "weekly": {"limit": "abc"}}}})", "",
       "Won: €0  Lost: €0", false, "", 0.0f, 0, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto popup = Make();
    EXPECT_EQ(popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER, ParseJson(c.payload)), 0);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_TRUE(m_root->IsVisible());
    EXPECT_EQ(Visible("realityCheckPopupTextDuration"), *c.duration != '\0');
    if (*c.duration != '\0') {
      EXPECT_EQ(TextOf("realityCheckPopupTextDuration"), c.duration);
    }
    EXPECT_EQ(TextOf("realityCheckPopupTextWinAmount"), c.money);
    EXPECT_EQ(Visible("realityCheckPopupContainerSessionLimit"), c.limitsShown);
    if (c.limitsShown) {
      EXPECT_TRUE(Visible("realityCheckPopupContainerDailySessionLimit"));
      EXPECT_EQ(TextOf("realityCheckPopupTextDailySessionLimit"), c.dailyText);
      EXPECT_FLOAT_EQ(Ring("Daily")->GetRatio(), c.dailyProgress);
      EXPECT_EQ(Ring("Daily")->GetColor(), c.dailyColor);
      EXPECT_EQ(TextOf("realityCheckPopupTextTimeRemainingValue"), c.remaining);
    }
    m_stage->RemoveChild(m_root.get());
  }
}

TEST_F(RealityCheckPopupTest, LimitsAccumulateWhileShownAndHidingClearsThem) {
  const auto popup = Make();
  popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER,
                   ParseJson(R"({"limits": {"session": {"daily": {"limit": 3600}}}})"));
  popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER,
                   ParseJson(R"({"limits": {"session": {"weekly": {"limit": 36000}}}})"));
  EXPECT_TRUE(Visible("realityCheckPopupContainerDailySessionLimit")) << "kept from the first trigger";
  EXPECT_TRUE(Visible("realityCheckPopupContainerWeeklySessionLimit"));
  EXPECT_FALSE(Visible("realityCheckPopupContainerMonthlySessionLimit"));
  popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(popup->IsShown());
  EXPECT_TRUE(popup->GetTimePlayedText().empty());
  popup->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER, ParseJson(R"({"sessionlength": 60})"));
  EXPECT_FALSE(Visible("realityCheckPopupContainerSessionLimit")) << "the first trigger after hiding has no limits";
}

TEST_F(RealityCheckPopupTest, ContinueInOneWindowClosesTheOthers) {
  // Three tables' popups: the continue of one goes to every window, where
  // the window hands it to the others.
  std::vector<std::shared_ptr<tndpokerlib::CRealityCheckPopup>> popups;
  std::vector<std::shared_ptr<libvint::CDisplayObject>> roots;
  for (int i = 0; i < 3; ++i) {
    popups.push_back(Make());
    roots.push_back(m_root);
    popups.back()->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER,
                             ParseJson(R"({"sessionlength": 600})"));
  }
  PostedIds();
  // Each popup finds the buttons of the stage; the first tree's button stands for the click.
  EXPECT_EQ(popups[0]->OnMessage(Named("realityCheckPopupButtonOk"), 514, CTndVariant()), 0);
  EXPECT_FALSE(popups[0]->IsShown());
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_CONTINUE}));
  for (size_t i = 1; i < popups.size(); ++i) {
    EXPECT_TRUE(popups[i]->IsShown());
    EXPECT_EQ(popups[i]->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_CONTINUE, CTndVariant()), -1);
    EXPECT_FALSE(popups[i]->IsShown());
    EXPECT_FALSE(roots[i]->IsVisible());
  }
  // Finish says so to every window too.
  popups[1]->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER,
                       ParseJson(R"({"sessionlength": 600})"));
  EXPECT_EQ(popups[1]->OnMessage(Named("realityCheckPopupButtonFinish"), 514, CTndVariant()), 0);
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_QUIT}));
}

TEST_F(RealityCheckPopupTest, TheAssetSetsPopupDrawsTheTriggerOverTheScreen) {
  AddScreen("realityCheckScreen");
  tndpokerlib::CRealityCheckPopup popup;
  ASSERT_TRUE(popup.Create(m_stage->FindObjectByNameShared("realityCheckPopupContainer"), m_definitions));
  popup.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_REALITY_CHECK_TRIGGER,
                  ParseJson(R"({"sessionlength": 5400, "currency": "EUR", "win": 2500,
      "eurwin": 2500, "loss": 1200, "eurloss": 1200, "limits": {"session": {
      "daily": {"limit": 7200, "remaining": 1800}, "weekly": {"limit": 36000, "remaining": 18000},
      "monthly": {"limit": 144000, "remaining": 129600}}}})"));
  Lay();
  EXPECT_EQ(TextOf("realityCheckPopupTextDuration"), "You have played for 90 minutes");
  EXPECT_EQ(TextOf("realityCheckPopupTextTimeRemainingValue"), "30min");
  const platform::gpu::SRgbaImage frame = Frame();
  Keep(frame, "reality_check_popup.png");
  EXPECT_EQ(PixelAt(frame, 400, 100).g, 121) << "the header band";
  // The panel's rings from y 210: the daily one (x 173 to 237, a quarter
  // left) in red on its left side, the monthly one (x 533 to 597, a tenth
  // used) in green just right of 12 o'clock.
  const SPixel daily = PixelAt(frame, 176, 242);
  const SPixel monthly = PixelAt(frame, 572, 214);
  EXPECT_GT(daily.r, 200);
  EXPECT_LT(daily.g, 100);
  EXPECT_GT(monthly.g, 120);
  EXPECT_LT(monthly.r, 100);
}

}  // namespace
}  // namespace compliancetest
