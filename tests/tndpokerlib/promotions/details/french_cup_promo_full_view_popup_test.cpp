#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/device.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/lobby/info_bubble_ctrl.h"
#include "tests/tndpokerlib/promotions/details/details_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/french_cup_promo_full_view_popup.h"

namespace tndpokerlib {
namespace {

// The frame on the stage, which the configured layout replaces: two arrow
// pictures and a third arrow that is a group, two wild cards, the final's
// logo and the close button.
constexpr const char* kCupFrame = R"({ type: "framelayout", name: "cupView", visible: false,
  tag: { configurationDefId: "cupViewConfiguration" } })";
constexpr const char* kDefinitions = R"({
  cupViewConfiguration: { viewLayoutCreateDefIdPrefix: "cupViewLayout",
                          glowFilterDataSelectedItem: { type: "glow", color: 16776960, alpha: 1, blur: 3 } },
  cupViewLayoutLandscape: { type: "framelayout", name: "cupView", touchable: true, visible: false, children: [
    { type: "image", name: "cupViewBigArrow0", touchable: true, layout_width: 20, layout_height: 20 },
    { type: "image", name: "cupViewBigArrow1", touchable: true, layout_width: 20, layout_height: 20 },
    { type: "framelayout", name: "cupViewBigArrow2", touchable: true },
    { type: "quad", name: "cupViewSecondChanceWildCardsItem0", touchable: true, layout_width: 20, layout_height: 20 },
    { type: "quad", name: "cupViewSecondChanceWildCardsItem1", touchable: true, layout_width: 20, layout_height: 20 },
    { type: "image", name: "cupViewFinalLogo", touchable: true, layout_width: 20, layout_height: 20 },
    { type: "quad", name: "cupViewButtonClose", touchable: true, layout_width: 20, layout_height: 20 } ] } })";

// The same layout with the info bubble: the arrows and the logo explain
// themselves, the wild cards have nothing to say.
constexpr const char* kBubbleLayout = R"({ type: "framelayout", name: "cupView", touchable: true, visible: false,
  children: [
    { type: "image", name: "cupViewBigArrow0", touchable: true, layout_width: 20, layout_height: 20,
      tag: { infoBubbleParams: { text: "first arrow" } } },
    { type: "image", name: "cupViewBigArrow1", touchable: true, layout_width: 20, layout_height: 20,
      tag: { infoBubbleParams: { text: "second arrow" } } },
    { type: "quad", name: "cupViewSecondChanceWildCardsItem0", touchable: true, layout_width: 20, layout_height: 20 },
    { type: "image", name: "cupViewFinalLogo", touchable: true, layout_width: 20, layout_height: 20,
      tag: { infoBubbleParams: { text: "the logo" } } },
    { type: "quad", name: "cupViewButtonClose", touchable: true, layout_width: 20, layout_height: 20 },
    { type: "framelayout", name: "cupViewInfoBubblePopup", visible: false, touchable: true, layout_width: 100,
      layout_height: 30, tag: { bubbleConfig: { closeOnClick: true, closeOnTargetNextClick: true } }, children: [
      { type: "text", name: "cupViewInfoBubblePopupTextField", font: "DejaVuSans", font_size: 12, text: "",
        layout_width: "wrap_content", layout_height: "wrap_content" } ] } ] })";

class CFrenchCupFullViewTest : public detailstest::CDetailsTest {
 protected:
  void SetUp() override {
    detailstest::CDetailsTest::SetUp();
    if (HasFatalFailure()) return;
    m_frame = Creator().CreateFromDefinition(widgettest::Def(kCupFrame));
    m_stage->AddChild(m_frame);
    m_definitions = widgettest::Def(kDefinitions);
  }
  void TearDown() override {
    m_popup.reset();
    detailstest::CDetailsTest::TearDown();
  }
  void ShowPopup() {
    m_popup = std::make_shared<CFrenchCupPromoFullViewPopup>();
    ASSERT_TRUE(m_popup->Create(m_frame, &m_definitions));
    m_popup->Show(true);
    ASSERT_NE(m_popup->GetParts(), nullptr);
  }
  libvint::CDisplayObject* Named(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  int32_t Click(const char* name) { return m_popup->OnMessage(Named(name), 514, CTndVariant()); }
  // A click as the window delivers it: the button's press, then its release.
  int32_t PressAndRelease(const char* name) {
    m_popup->OnMessage(Named(name), 513, CTndVariant());
    return Click(name);
  }
  void ShowPopupWithBubble() {
    m_definitions.GetMap()
        .at("cupViewConfiguration")
        ->SetKey("viewLayoutCreateDefIdPrefix", CTndVariant("cupBubbleLayout"));
    m_definitions.SetKey("cupBubbleLayoutLandscape", widgettest::Def(kBubbleLayout));
    ShowPopup();
    ASSERT_NE(m_popup->GetInfoBubble(), nullptr);
  }
  // The bubble's text while it shows; "-" while hidden.
  std::string BubbleText() {
    auto* bubble = Named("cupViewInfoBubblePopup");
    auto* text = dynamic_cast<libvint::CTextField*>(Named("cupViewInfoBubblePopupTextField"));
    if (bubble == nullptr || text == nullptr || !bubble->IsVisible()) return "-";
    return text->GetText().c_str();
  }
  // The items that carry a filter, by index.
  std::vector<size_t> Lit() {
    std::vector<size_t> lit;
    const auto& items = m_popup->GetParts()->items;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i]->GetFilter()) lit.push_back(i);
    }
    return lit;
  }
  std::vector<uint32_t> PostedIds() {
    std::vector<uint32_t> ids;
    for (const auto& message : PostedMessages()) ids.push_back(message.id);
    return ids;
  }

  std::shared_ptr<libvint::CDisplayObject> m_frame;
  CTndVariant m_definitions;
  std::shared_ptr<CFrenchCupPromoFullViewPopup> m_popup;
};

TEST_F(CFrenchCupFullViewTest, CreateNeedsTheFramesConfigurationAndAStage) {
  CFrenchCupPromoFullViewPopup popup;
  EXPECT_FALSE(popup.Create(m_frame, nullptr));
  auto untagged = Creator().CreateFromDefinition(widgettest::Def(R"({ type: "framelayout", name: "other" })"));
  m_stage->AddChild(untagged);
  EXPECT_FALSE(popup.Create(untagged, &m_definitions)) << "no configuration id";
  auto unknown = Creator().CreateFromDefinition(
      widgettest::Def(R"({ type: "framelayout", name: "x", tag: { configurationDefId: "missing" } })"));
  m_stage->AddChild(unknown);
  EXPECT_FALSE(popup.Create(unknown, &m_definitions)) << "no entry of that id";
  auto offStage = Creator().CreateFromDefinition(widgettest::Def(kCupFrame));
  EXPECT_FALSE(popup.Create(offStage, &m_definitions)) << "no stage";
  EXPECT_TRUE(popup.Create(m_frame, &m_definitions));
  EXPECT_FALSE(popup.Create(m_frame, &m_definitions)) << "a second Create";
}

TEST_F(CFrenchCupFullViewTest, TheLayoutTakesTheFramesPlaceAndListsArrowPicturesWildCardsAndTheLogo) {
  ShowPopup();
  const CFrenchCupPromoFullViewPopup::SParts& parts = *m_popup->GetParts();
  EXPECT_NE(parts.root, m_frame.get()) << "the layout replaced the frame";
  EXPECT_EQ(m_frame->GetParent(), nullptr);
  EXPECT_TRUE(parts.root->IsVisible());
  const std::vector<libvint::CDisplayObject*> expected = {
      Named("cupViewBigArrow0"), Named("cupViewBigArrow1"), Named("cupViewSecondChanceWildCardsItem0"),
      Named("cupViewSecondChanceWildCardsItem1"), Named("cupViewFinalLogo")};
  EXPECT_EQ(parts.items, expected) << "the group arrow ends the arrows";
  EXPECT_EQ(parts.closeButton, Named("cupViewButtonClose"));
}

TEST_F(CFrenchCupFullViewTest, AClickLightsItsItemAloneAndTheBackgroundPutsTheLightOut) {
  ShowPopup();
  EXPECT_EQ(Click("cupViewBigArrow1"), 0);
  EXPECT_EQ(Lit(), std::vector<size_t>{1});
  EXPECT_EQ(Click("cupViewSecondChanceWildCardsItem0"), 0);
  EXPECT_EQ(Lit(), std::vector<size_t>{2});
  EXPECT_EQ(Click("cupView"), 0);
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(m_popup->GetSelectedItem(), -1);
}

TEST_F(CFrenchCupFullViewTest, AGlowListOfOneGivesPortraitAGlowAndLandscapeNone) {
  ASSERT_EQ(libvint::CDevice::GetInstance()->GetOrientation(), 2);
  m_definitions.GetMap()
      .at("cupViewConfiguration")
      ->SetKey("glowFilterDataSelectedItem", widgettest::Def(R"([{ type: "glow", color: 255, alpha: 1, blur: 2 }])"));
  ShowPopup();
  EXPECT_EQ(Click("cupViewFinalLogo"), 0);
  EXPECT_TRUE(Lit().empty()) << "nothing lights in landscape";
  EXPECT_EQ(m_popup->GetSelectedItem(), 4) << "the selection is kept all the same";
}

TEST_F(CFrenchCupFullViewTest, ShowingPostsOnceTheCloseButtonHidesAndTheLightGoesWithIt) {
  m_popup = std::make_shared<CFrenchCupPromoFullViewPopup>();
  ASSERT_TRUE(m_popup->Create(m_frame, &m_definitions));
  PostedIds();
  m_popup->Show(true);
  m_popup->Show(true);
  EXPECT_EQ(PostedIds(), std::vector<uint32_t>{VRM_TNDPOKERLIB_CUP_PROMO_FULL_VIEW_POPUP_SHOWN});
  Click("cupViewBigArrow0");
  EXPECT_EQ(Click("cupViewButtonClose"), 0);
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_FALSE(m_popup->GetParts()->root->IsVisible());
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(PostedIds(), std::vector<uint32_t>{VRM_TNDPOKERLIB_CUP_PROMO_FULL_VIEW_POPUP_HIDDEN});
  EXPECT_EQ(Click("cupViewBigArrow0"), -1) << "a hidden view takes no clicks";
}

// Each click as the window delivers it, with the bubble's text and the lit
// items after it: the bubble explains the clicked item beside its glow; an
// item without explanation lights alone; the bubble's own click and a second
// click on its item close it, take the light off and are consumed.
TEST_F(CFrenchCupFullViewTest, TheBubbleExplainsTheLitItemAndClosingItPutsTheLightOut) {
  ASSERT_NO_FATAL_FAILURE(ShowPopupWithBubble());
  struct SStep {
    const char* click;
    const char* bubble;
    std::vector<size_t> lit;
  };
  const SStep steps[] = {
      {"cupViewBigArrow1", "second arrow", {1}},
      {"cupViewFinalLogo", "the logo", {3}},
      {"cupViewInfoBubblePopup", "-", {}},
      {"cupViewBigArrow0", "first arrow", {0}},
      {"cupViewSecondChanceWildCardsItem0", "-", {2}},
      {"cupViewBigArrow0", "first arrow", {0}},
      {"cupViewBigArrow0", "-", {}},
      {"cupViewBigArrow1", "second arrow", {1}},
      {"cupView", "-", {}},
  };
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.click);
    EXPECT_EQ(PressAndRelease(step.click), 0) << "consumed";
    EXPECT_EQ(BubbleText(), step.bubble);
    EXPECT_EQ(Lit(), step.lit);
  }
}

// Hidden with its bubble open, the view takes the bubble down and leaves it
// disabled until it shows again, when a click opens it once more.
TEST_F(CFrenchCupFullViewTest, HidingTakesTheBubbleDownAndShowingAgainEnablesIt) {
  ASSERT_NO_FATAL_FAILURE(ShowPopupWithBubble());
  PressAndRelease("cupViewBigArrow0");
  ASSERT_EQ(BubbleText(), "first arrow");
  // The release alone: the press elsewhere would close the bubble itself.
  EXPECT_EQ(Click("cupViewButtonClose"), 0);
  EXPECT_FALSE(m_popup->GetInfoBubble()->IsShown());
  EXPECT_EQ(m_popup->GetInfoBubble()->OnMessage(Named("cupViewBigArrow0"), 514, CTndVariant()), -1) << "disabled";
  m_popup->Show(true);
  EXPECT_EQ(BubbleText(), "-");
  EXPECT_EQ(PressAndRelease("cupViewBigArrow1"), 0);
  EXPECT_EQ(BubbleText(), "second arrow");
  EXPECT_EQ(Lit(), std::vector<size_t>{1});
}

}  // namespace
}  // namespace tndpokerlib
