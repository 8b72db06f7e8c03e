#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/popups/compliance/compliance_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/popups/compliance/interdiction_fr_info_popup.h"
#include "tndpokerlib/popups/compliance/priority_error_kind.h"
#include "tndpokerlib/popups/compliance/priority_errors_fr_message_box.h"
#include "tndpokerlib/popups/compliance/time_limit_fr_info_popup.h"
#include "tndpokerlib/popups/compliance/time_limit_fr_warning_message_popup.h"

namespace compliancetest {
namespace {

constexpr const char* kBox = R"({
  type: "framelayout", name: "priorityErrorsFrMsgBox", layout_width: 800, layout_height: 600
  children: [
    { type: "framelayout", name: "priorityErrorsFrMsgBoxButtonOK", layout_width: 80, layout_height: 40 },
    { type: "text", name: "priorityErrorsFrMsgBoxInfoText", font: "DejaVuSans", font_size: 16, text: "layout" },
  ]
})";

class FrenchPopupsTest : public CComplianceTest {
 protected:
  void TimeLimit(const std::string& payload) {
    Feed(R"({"tags": ["notify", "frtimelimit"], "payLoad": )" + payload + "}");
  }
  std::shared_ptr<tndpokerlib::CPriorityErrorsFrMessageBox> MakeBox() {
    const auto root = AddHidden(kBox);
    auto box = std::make_shared<tndpokerlib::CPriorityErrorsFrMessageBox>();
    EXPECT_TRUE(box->Create(root, m_definitions));
    return box;
  }
  // The box shown for a server error code, as the owners show it.
  bool Raise(tndpokerlib::CPriorityErrorsFrMessageBox& box, const char* code) {
    const auto kind = static_cast<int32_t>(tndpokerlib::TndPriorityErrorKind(code));
    if (kind == 0 || !box.SetErrorKind(kind)) return false;
    box.Show(true);
    return true;
  }
};

TEST_F(FrenchPopupsTest, APlayingTimeErrorOutranksTheOthersUntilTheBoxHides) {
  const auto box = MakeBox();
  struct SStep {
    const char* code;
    bool taken;
    int32_t kind;
    const char* text;
  };
  const SStep steps[] = {
      {"BETLIMIT_NOT_SET", true, 2, "Set a betting limit before you play."},
      {"betlimit_not_set", false, 2, "Set a betting limit before you play."},
      {"BETLIMIT_NOT_SET", false, 2, "Set a betting limit before you play."},
      {"FR_TIMELIMIT_NOT_SET", true, 1, "Set a playing time limit before you play."},
      {"BETLIMIT_NOT_SET", false, 1, "Set a playing time limit before you play."},
      {"PLAYER_SELF_EXCLUDED", false, 1, "Set a playing time limit before you play."},
      {"TIMELIMIT_NOT_SET", false, 1, "Set a playing time limit before you play."},
  };
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.code);
    EXPECT_EQ(Raise(*box, step.code), step.taken);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->GetErrorKind(), step.kind);
    EXPECT_EQ(TextOf("priorityErrorsFrMsgBoxInfoText"), step.text);
  }
  // A time-limit update with a limit closes it; one with 0 or a malformed one does not.
  EXPECT_EQ(
      box->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED, ParseJson(R"({"timelimit": 0})")),
      -1);
  EXPECT_EQ(box->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED,
                           ParseJson(R"({"timelimit": "soon"})")),
            -1);
  EXPECT_TRUE(box->IsShown());
  box->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED, ParseJson(R"({"timelimit": 90})"));
  EXPECT_FALSE(box->IsShown());
  EXPECT_EQ(box->GetErrorKind(), 0) << "hiding resets the kind";
  // Once the player has a limit, a playing-time error is refused.
  TimeLimit(R"({"timelimit": 90, "timeleft": 3000, "timeelapsed": 2400})");
  EXPECT_FALSE(Raise(*box, "FR_TIMELIMIT_NOT_SET"));
  EXPECT_FALSE(box->Show(true)) << "kind 0 shows nothing";
  EXPECT_TRUE(Raise(*box, "PLAYER_SELF_EXCLUDED"));
}

TEST_F(FrenchPopupsTest, OkOpensTheConfiguredDeepLinkAndEveryBoxClosesTogether) {
  const auto box = MakeBox();
  const auto other = MakeBox();
  ASSERT_TRUE(Raise(*box, "PLAYER_SELF_EXCLUDED"));
  ASSERT_TRUE(Raise(*other, "BETLIMIT_NOT_SET"));
  PostedIds();
  EXPECT_EQ(box->OnMessage(Named("priorityErrorsFrMsgBoxButtonOK"), 514, CTndVariant()), 0);
  EXPECT_EQ(m_container->Links(), (std::vector<std::string>{"frexclusion"}));
  EXPECT_FALSE(box->IsShown());
  // The hidden message goes to every window; the other window's box follows it.
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN}));
  EXPECT_TRUE(other->IsShown());
  other->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN, CTndVariant());
  EXPECT_FALSE(other->IsShown());
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN}));
  box->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN, CTndVariant());
  EXPECT_TRUE(PostedIds().empty()) << "a hidden box stays quiet";
}

constexpr const char* kWarning = R"({
  type: "framelayout", name: "timelimitFRWarningMessagePopup", layout_width: 800, layout_height: 600
  children: [
    { type: "framelayout", name: "timelimitFRWarningMessagePopupContainerWarning", layout_width: 400,
      layout_height: 100 },
    { type: "text", name: "timelimitFRWarningMessagePopupTextCountdown", font: "DejaVuSans", font_size: 16 },
  ]
})";

TEST_F(FrenchPopupsTest, TheWarningCountsDownAndResumesAfterAnOrientationChange) {
  const auto root = AddHidden(kWarning);
  tndpokerlib::CTimeLimitFrWarningMessagePopup popup;
  ASSERT_TRUE(popup.Create(root, m_definitions));
  PostedIds();
  ASSERT_TRUE(popup.Show(true));
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TIME_LIMIT_FR_WARNING_SHOWN}));
  auto* countdown = Named("timelimitFRWarningMessagePopupTextCountdown");
  EXPECT_EQ(countdown->GetTimerInterval(), 1000);
  std::vector<std::string> seen = {TextOf("timelimitFRWarningMessagePopupTextCountdown")};
  for (int tick = 0; tick < 2; ++tick) {
    EXPECT_EQ(popup.OnMessage(countdown, 275, CTndVariant()), 0);
    seen.push_back(TextOf("timelimitFRWarningMessagePopupTextCountdown"));
  }
  // The device turns: hidden and stopped, then the resize goes on from 2.
  popup.SetOrientation(2);
  EXPECT_FALSE(root->IsVisible());
  EXPECT_EQ(countdown->GetTimerInterval(), 0);
  popup.Resize(2, m_stage.get());
  EXPECT_TRUE(root->IsVisible());
  seen.push_back(TextOf("timelimitFRWarningMessagePopupTextCountdown"));
  popup.OnMessage(countdown, 275, CTndVariant());
  seen.push_back(TextOf("timelimitFRWarningMessagePopupTextCountdown"));
  EXPECT_EQ(seen, (std::vector<std::string>{"Your playing time ends soon (5)", "Your playing time ends soon (4)",
                                            "Your playing time ends soon (3)", "Your playing time ends soon (2)",
                                            "Your playing time ends soon (1)"}));
  EXPECT_TRUE(popup.IsShown());
  popup.OnMessage(countdown, 275, CTndVariant());
  EXPECT_FALSE(popup.IsShown()) << "hidden on the tick after 1";
  EXPECT_FALSE(root->IsVisible());
  EXPECT_EQ(countdown->GetTimerInterval(), 0);
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_TIME_LIMIT_FR_WARNING_HIDDEN}));
}

// The warning by the device's orientation: each stage's placeholder is
// replaced by the definition of the orientation it is first shown in.
TEST_F(FrenchPopupsTest, TheWarningTakesTheLayoutOfTheDeviceOrientationAndGoesOnAfterTurning) {
  const auto layout = [](const char* text) {
    return widgettest::Def(std::string(R"({ type: "framelayout", name: "timelimitFRWarningMessagePopup",
      layout_width: 400, layout_height: 100, children: [
        { type: "framelayout", name: "timelimitFRWarningMessagePopupContainerWarning", layout_width: 400,
          layout_height: 100 },
        { type: "text", name: "timelimitFRWarningMessagePopupTextCountdown", font: "DejaVuSans", font_size: 16,
          tag: { layout: ")") +
                           text + R"(" } } ] })");
  };
  CTndVariant definitions = m_definitions;
  definitions.SetKey("defWarningLandscape", layout("landscape"));
  definitions.SetKey("defWarningPortrait", layout("portrait"));
  const char* placeholder = R"({ type: "framelayout", name: "holder", layout_width: 800, layout_height: 600,
    children: [ { type: "framelayout", name: "timelimitFRWarningMessagePopup", layout_width: 10, layout_height: 10,
                  tag: { viewLayoutCreateDefIdPrefix: "defWarning" } } ] })";
  AddHidden(placeholder);
  tndpokerlib::CTimeLimitFrWarningMessagePopup popup;
  ASSERT_TRUE(popup.Create(m_stage->FindObjectByNameShared("timelimitFRWarningMessagePopup"), definitions));
  ASSERT_TRUE(popup.Show(true));
  auto* countdown = Named("timelimitFRWarningMessagePopupTextCountdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(TndRecord::MemberPointer(countdown->GetTag(), "layout")->ToString(), "landscape");
  popup.OnMessage(countdown, 275, CTndVariant());
  EXPECT_EQ(TextOf("timelimitFRWarningMessagePopupTextCountdown"), "Your playing time ends soon (4)");
  // The device turns to portrait; the portrait stage has its own placeholder.
  libvint::CDevice::GetInstance()->SetOrientationForTests(1);
  popup.SetOrientation(2);
  auto portrait = std::make_shared<libvint::CStage>(Window(0).Get());
  portrait->SetSize(600, 800);
  portrait->AddChild(Creator().CreateFromDefinition(widgettest::Def(placeholder)));
  popup.Resize(1, portrait.get());
  libvint::CDevice::GetInstance()->SetOrientationForTests(2);
  auto* turned =
      dynamic_cast<libvint::CTextField*>(portrait->FindObjectByName("timelimitFRWarningMessagePopupTextCountdown"));
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(TndRecord::MemberPointer(turned->GetTag(), "layout")->ToString(), "portrait");
  EXPECT_EQ(std::string(turned->GetText().c_str()), "Your playing time ends soon (3)") << "from the seconds left";
  EXPECT_EQ(turned->GetTimerInterval(), 1000);
  EXPECT_EQ(countdown->GetTimerInterval(), 0) << "the landscape stage's timer stopped";
}

constexpr const char* kInfo = R"({
  type: "framelayout", name: "timelimitFRInfoPopup", layout_width: 800, layout_height: 600
  tag: { timeLimitColors: [[0, 4294901760], [15, 4294934528], [60, 4278255360]] }
  children: [
    { type: "framelayout", name: "timelimitFRInfoPopupButtonClose", layout_width: 40, layout_height: 40 },
    { type: "text", name: "timelimitFRInfoPopupTextTimeLimitValue", font: "DejaVuSans", font_size: 16 },
    { type: "text", name: "timelimitFRInfoPopupTextDescription", font: "DejaVuSans", font_size: 16,
      tag: { linkId: "frtimelimit" } },
  ]
})";

TEST_F(FrenchPopupsTest, TheInfoPopupColoursItsDescriptionByTheTimeLeft) {
  const auto root = AddHidden(kInfo);
  tndpokerlib::CTimeLimitFrInfoPopup popup;
  ASSERT_TRUE(popup.Create(root, CTndVariant()));
  struct SCase {
    int32_t timeLeft;
    uint32_t color;
    const char* text;
    bool touchable;
  };
  const SCase cases[] = {
      {0, 0xFFFF0000, "You have reached your playing time limit.", false},
      {10, 0xFFFF8000, "Only 10 seconds of playing time are left.", false},
      {45, 0xFF00FF00, "You can change your limit on your account page", true},
      {61, 0xFFCCCCCC, "You can change your limit on your account page", true},
  };
  TimeLimit(R"({"timelimit": 150, "timeleft": 0, "timeelapsed": 0})");
  ASSERT_TRUE(popup.Show(true));
  EXPECT_EQ(TextOf("timelimitFRInfoPopupTextTimeLimitValue"), "Your playing time limit: 2 h 30 min");
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.timeLeft);
    TimeLimit(R"({"timelimit": 150, "timeleft": )" + std::to_string(c.timeLeft) + "}");
    EXPECT_EQ(popup.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED, CTndVariant()), -1);
    auto* description = Named("timelimitFRInfoPopupTextDescription");
    EXPECT_EQ(description->GetColor(), c.color);
    EXPECT_EQ(TextOf("timelimitFRInfoPopupTextDescription"), c.text);
    EXPECT_EQ(description->IsTouchable(), c.touchable);
  }
  // The close button closes; then a click on the root (without a link) does nothing.
  EXPECT_EQ(popup.OnMessage(Named("timelimitFRInfoPopupButtonClose"), 514, CTndVariant()), 1);
  EXPECT_FALSE(popup.IsShown());
  EXPECT_EQ(popup.OnMessage(root.get(), 514, CTndVariant()), -1);
}

constexpr const char* kInterdiction = R"({
  type: "framelayout", name: "interdictionFrInfoPopup", layout_width: 800, layout_height: 600
  children: [
    { type: "framelayout", name: "interdictionFrInfoPopupButtonClose", layout_width: 40, layout_height: 40 },
    { type: "framelayout", name: "interdictionFrInfoPopupTextTitleContainer", layout_width: 400, layout_height: 40,
      tag: { linkId: "frinterdiction" } },
    { type: "framelayout", name: "interdictionFrInfoPopupTextDescriptionContainer", layout_width: 400,
      layout_height: 200, tag: { link: "frinterdictioninfo" } },
    { type: "framelayout", name: "outside", layout_width: 40, layout_height: 40 },
  ]
})";

TEST_F(FrenchPopupsTest, TheInterdictionNoticeClosesOnATouchOutsideButNotOnItsLinks) {
  const auto root = AddHidden(kInterdiction);
  const auto popup = std::make_shared<tndpokerlib::CInterdictionFrInfoPopup>();
  ASSERT_TRUE(popup->Create(root, CTndVariant()));
  PostedIds();
  ASSERT_TRUE(popup->Show(true));
  EXPECT_TRUE(root->IsVisible());
  // The close-on-outside-touch layer asks whether a touched object belongs to the popup.
  EXPECT_TRUE(popup->ContainsObject(Named("interdictionFrInfoPopupTextTitleContainer")));
  EXPECT_TRUE(popup->ContainsObject(Named("interdictionFrInfoPopupTextDescriptionContainer")));
  EXPECT_FALSE(popup->ContainsObject(Named("outside")));
  popup->CloseByOutsideTouch();
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(PostedIds(), (std::vector<uint32_t>{tndpokerlib::VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOWN,
                                                tndpokerlib::VRM_TNDPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN}));
}

// The lobby hands a view whose object its layout lacks the stage's own root:
// these views cannot build themselves, and showing or hiding them would show
// or hide the whole stage.
TEST_F(FrenchPopupsTest, TheViewsRefuseTheStageRootInPlaceOfTheirObject) {
  const std::shared_ptr<libvint::IDisplayObject> stageRoot = m_stage;
  EXPECT_FALSE(tndpokerlib::CTimeLimitFrInfoPopup().Create(stageRoot, m_definitions));
  EXPECT_FALSE(tndpokerlib::CInterdictionFrInfoPopup().Create(stageRoot, m_definitions));
  EXPECT_FALSE(tndpokerlib::CPriorityErrorsFrMessageBox().Create(stageRoot, m_definitions));
  EXPECT_FALSE(tndpokerlib::CTimeLimitFrWarningMessagePopup().Create(stageRoot, m_definitions));
  EXPECT_TRUE(m_stage->IsVisible());
}

}  // namespace
}  // namespace compliancetest
