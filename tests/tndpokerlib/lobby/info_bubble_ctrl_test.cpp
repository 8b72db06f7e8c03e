#include "tndpokerlib/lobby/info_bubble_ctrl.h"

#include <gtest/gtest.h>

#include "libvint/animation/juggler.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

// A page with three anchors and the bubble, whose base hot point is
// left|vcenter: it normally sits right of its anchor, pointing left.
const char* const kBubblePage = R"({
  "type": "framelayout", "name": "playPage", "layout_width": "match_parent", "layout_height": "match_parent",
  "children": [
    {"type": "quad", "name": "anchorLeft", "layout_width": 100, "layout_height": 40,
     "layout_gravity": "left|top", "layout_marginLeft": 200, "layout_marginTop": 300},
    {"type": "quad", "name": "anchorTip", "layout_width": 60, "layout_height": 20,
     "layout_gravity": "left|top", "layout_marginLeft": 500, "layout_marginTop": 100},
    {"type": "quad", "name": "anchorPlain", "layout_width": 10, "layout_height": 10},
    {"type": "framelayout", "name": "InfoBubbleView", "visible": false, "layout_width": 120, "layout_height": 60,
     "layout_gravity": "left|top", "tag": {"bubbleConfig": {"alignmentHotPoint": "left|vcenter",
                                                            "closeOnClick": true}},
     "children": [
       {"type": "image", "name": "InfoBubbleViewImageBackground", "layout_width": "match_parent",
        "layout_height": "match_parent"},
       {"type": "text", "name": "InfoBubbleViewTextField", "layout_width": "match_parent",
        "layout_height": "wrap_content", "layout_marginLeft": 12, "layout_marginRight": 4}]}]})";

class InfoBubbleTest : public testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    m_page = Add(kBubblePage);
    ASSERT_NE(m_page, nullptr);
    m_stage->UpdateLayout();
    // Anchors are the page's buttons, which take touches; "anchorPlain" does not.
    Named("anchorLeft")->SetTouchable(true);
    Named("anchorTip")->SetTouchable(true);
    ASSERT_TRUE(m_bubble->Create(m_stage->FindObjectByNameShared("InfoBubbleView"), CTndVariant()));
    m_bubble->SetJuggler(&m_juggler);
    m_bubble->SetContainer(m_page.get());
    TndSetupInfoBubble(m_bubble.get(), m_page.get(), ParseJson(R"({
      "all": [{"id": "anchorLeft", "params": {"alignmentHotPoint": "right|vcenter", "text": "Blinds 1/2"}},
              {"id": "missing", "params": {}}, {"id": "anchorPlain", "params": {}}],
      "landscape": [{"id": "anchorTip", "params": {"tooltip": true, "userDefinedTextId": 1,
                                                    "userDefinedTextParams": "tip"}}],
      "portrait": [{"id": "anchorPlain", "params": {}}]})"));
  }

  int32_t Send(const char* sender, uint32_t id) { return m_bubble->OnMessage(Named(sender), id, CTndVariant()); }
  libvint::CDisplayObject* Bubble() const { return Named("InfoBubbleView"); }
  // Three layout passes, as three frames would run them.
  void LayOut(int passes = 3) {
    for (int i = 0; i < passes; ++i) {
      m_stage->RequestLayout();
      m_stage->UpdateLayout();
    }
  }

  libvint::CJuggler m_juggler;
  std::shared_ptr<libvint::CDisplayObject> m_page;
  std::shared_ptr<CTndInfoBubbleCtrl> m_bubble = std::make_shared<CTndInfoBubbleCtrl>();
};

TEST_F(InfoBubbleTest, IgnoresEverythingUntilEnabled) {
  EXPECT_EQ(Send("anchorLeft", 514), -1);
  EXPECT_FALSE(m_bubble->IsShown());
  m_bubble->SetEnabled(true, true);
  EXPECT_EQ(Send("anchorLeft", 514), 1);
  EXPECT_TRUE(m_bubble->IsShown());
}

TEST_F(InfoBubbleTest, MirrorsToTheLeftOfTheAnchorAndShowsOnTheThirdPass) {
  m_bubble->SetEnabled(true, true);
  ASSERT_EQ(Send("anchorLeft", 514), 1);
  auto* background = dynamic_cast<libvint::CImage*>(Named("InfoBubbleViewImageBackground"));
  EXPECT_TRUE(background->IsFlipTextureU()) << "mirrored";
  EXPECT_EQ(Bubble()->GetLayoutParams()->m_gravity & 0x07, 0x05) << "right gravity";
  auto* text = Named("InfoBubbleViewTextField");
  EXPECT_EQ(text->GetLayoutParams()->m_leftMargin, 4) << "the text's margins swap";
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(text)->GetText(), "Blinds 1/2");
  LayOut(2);
  EXPECT_FLOAT_EQ(Bubble()->GetAlpha(), 0.0f) << "hidden during the first two passes";
  // Right gravity: the right margin reaches 30 into the anchor from its left.
  EXPECT_EQ(Bubble()->GetLayoutParams()->m_rightMargin, 800 - (200 + 30));
  EXPECT_EQ(Bubble()->GetLayoutParams()->m_topMargin, 300 + 20 - 30) << "centred on the anchor";
  LayOut(1);
  EXPECT_FLOAT_EQ(Bubble()->GetAlpha(), 1.0f);
  EXPECT_TRUE(Bubble()->IsVisible());

  EXPECT_EQ(Send("InfoBubbleViewTextField", 514), 3) << "closed by a click on the bubble";
  EXPECT_FALSE(m_bubble->IsShown());
  EXPECT_FALSE(background->IsFlipTextureU()) << "the built layout is back";
  EXPECT_EQ(text->GetLayoutParams()->m_leftMargin, 12);
}

TEST_F(InfoBubbleTest, LeftGravityPlacesTheBubble270FromTheLeft) {
  // An anchor asking the base side: no mirror, left gravity.
  auto* anchor = Named("anchorLeft");
  ASSERT_TRUE(m_bubble->AddAnchor(anchor, ParseJson(R"({"text": "x"})")));
  m_bubble->SetEnabled(true, true);
  ASSERT_EQ(Send("anchorLeft", 514), 1);
  LayOut();
  EXPECT_EQ(Bubble()->GetLayoutParams()->m_leftMargin, 270) << "floor(300 - 30 + 0.5)";
  EXPECT_EQ(Send("playPage", 513), -1) << "a press elsewhere goes on to the host";
  EXPECT_FALSE(m_bubble->IsShown());
}

TEST_F(InfoBubbleTest, AnAnchorAskingTopTurnsTheBubbleAQuarterBelowIt) {
  ASSERT_TRUE(m_bubble->AddAnchor(Named("anchorTip"), ParseJson(R"({"alignmentHotPoint": "hcenter|top"})")));
  m_bubble->SetEnabled(true, false);
  EXPECT_EQ(Send("anchorTip", 2304), -1) << "hover mode is off";
  ASSERT_EQ(Send("anchorTip", 514), 1);
  auto* background = dynamic_cast<libvint::CImage*>(Named("InfoBubbleViewImageBackground"));
  EXPECT_TRUE(background->IsRotateClockwise());
  EXPECT_FALSE(background->IsFlipTextureU()) << "hcenter is no horizontal mirror";
  EXPECT_EQ(Bubble()->GetLayoutParams()->m_gravity, 0x33) << "left and top";
  LayOut();
  EXPECT_EQ(Bubble()->GetLayoutParams()->m_topMargin, 114) << "floor(120 - 20 x 0.3 + 0.5)";
  EXPECT_EQ(Bubble()->GetLayoutParams()->m_leftMargin, 470) << "centred under the anchor";
}

TEST_F(InfoBubbleTest, ATooltipWaitsTwoSecondsAndLeavingCancelsIt) {
  m_bubble->SetEnabled(true, true);
  int requests = 0;
  // Dispatchers hold their listeners weakly: the host keeps its own.
  const auto host =
      libvint::CEventListener::Create(CTndInfoBubbleCtrl::kEventRequestUserDefinedText, [&](libvint::IEvent* event) {
        auto* request = static_cast<STndInfoBubbleUserTextRequest*>(event->GetData());
        ++requests;
        request->text = "Asked for " + request->params->ToString();
      });
  m_bubble->AddEventListener(host);
  EXPECT_EQ(Send("anchorTip", 2304), 0);
  m_juggler.AdvanceTime(1999);
  EXPECT_EQ(Send("anchorTip", 675), 0);
  m_juggler.AdvanceTime(10);
  EXPECT_FALSE(m_bubble->IsShown()) << "left before the delay";
  EXPECT_EQ(Send("anchorTip", 2304), 0);
  m_juggler.AdvanceTime(2000);
  EXPECT_TRUE(m_bubble->IsShown());
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(Named("InfoBubbleViewTextField"))->GetText(), "Asked for tip");
  EXPECT_EQ(Send("anchorTip", 675), 0);
  EXPECT_FALSE(m_bubble->IsShown());
}

// The window destroys the stage while a tooltip waits: the delayed show
// comes later and leaves the bubble alone (no text asked for, nothing shown).
TEST_F(InfoBubbleTest, ATooltipDueAfterTheStageIsDestroyedLeavesItAlone) {
  m_bubble->SetEnabled(true, true);
  int requests = 0;
  const auto host = libvint::CEventListener::Create(CTndInfoBubbleCtrl::kEventRequestUserDefinedText,
                                                    [&](libvint::IEvent*) { ++requests; });
  m_bubble->AddEventListener(host);
  const auto bubble =
      std::dynamic_pointer_cast<libvint::CDisplayObject>(m_stage->FindObjectByNameShared("InfoBubbleView"));
  ASSERT_TRUE(bubble);
  ASSERT_EQ(Send("anchorTip", 2304), 0);
  const std::weak_ptr<libvint::CDisplayObject> alive = m_stage->weak_from_this();
  m_window.RemoveStage(m_stage);
  m_stage = nullptr;
  ASSERT_TRUE(testing::WaitUntil([&] { return alive.expired(); }));
  m_juggler.AdvanceTime(2000);
  EXPECT_FALSE(m_bubble->IsShown());
  EXPECT_FLOAT_EQ(bubble->GetAlpha(), 1.0f) << "no placement started";
  EXPECT_EQ(requests, 0) << "no text asked for a destroyed stage";
  EXPECT_FALSE(m_bubble->Show(true));
}

TEST_F(InfoBubbleTest, AnchorsThatTakeNoTouchesAreRefused) {
  EXPECT_FALSE(m_bubble->AddAnchor(Named("anchorPlain"), CTndVariant()));
  EXPECT_FALSE(m_bubble->AddAnchor(nullptr, CTndVariant()));
  m_bubble->SetEnabled(true, true);
  EXPECT_EQ(Send("anchorPlain", 514), -1);
  m_bubble->Resize(2, m_stage);
  EXPECT_EQ(Send("anchorLeft", 514), 1) << "handled, though without a container nothing shows";
  EXPECT_FALSE(m_bubble->IsShown());
}

}  // namespace
}  // namespace tndpokerlib
