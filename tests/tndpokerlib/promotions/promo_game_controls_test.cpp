#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/frame_animation.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/window_messages.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/promotions/named_object.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/promo_game_info_popup.h"
#include "tndpokerlib/promotions/views/promo_game_tier_button_ctrl.h"

namespace tndpokerlib::testing {
namespace {

// Posted through the stage after the actions under test: once it arrives,
// every earlier post of that stage has arrived too.
constexpr uint32_t kMarker = 4242;

// Promotion-game controls on the stages of a headless engine's main window:
// the main stage and a second one standing for the other layout.
class PromoGameControlsTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_window = Manager()->GetMainWindow();
    m_stage = m_window->GetMainStage();
    m_other = m_window->CreateStage();
    ASSERT_NE(m_stage, nullptr);
    ASSERT_NE(m_other, nullptr);
    m_window->AddMessageCallback(m_messages);
  }
  void TearDown() override {
    m_button.reset();
    m_popup.reset();
    nativetest::CNativeEngineTest::TearDown();
  }
  static libvint::CDisplayObject& Root(libvint::IStage* stage) {
    return dynamic_cast<libvint::CDisplayObject&>(stage->GetStageObject());
  }
  void AddToStage(libvint::IStage* stage, const std::shared_ptr<libvint::CDisplayObject>& object) {
    Root(stage).Lock();
    Root(stage).AddChild(object);
    Root(stage).Unlock();
  }
  // The ids posted through the main stage so far.
  std::vector<uint32_t> Posted() {
    Root(m_stage).PostMessage(kMarker, CTndVariant());
    const size_t markers = ++m_markers;
    EXPECT_TRUE(m_messages->WaitFor(0));
    std::vector<uint32_t> ids;
    for (;;) {
      ids = m_messages->Ids();
      if (static_cast<size_t>(std::count(ids.begin(), ids.end(), kMarker)) >= markers) break;
      if (!m_messages->WaitFor(ids.size() + 1)) break;
    }
    std::vector<uint32_t> shown;
    for (uint32_t id : ids)
      if (id == VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_SHOWN || id == VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN ||
          id == 701 || id == 702)
        shown.push_back(id);
    return shown;
  }

  struct STierParts {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CFrameAnimation> animation;
    std::shared_ptr<libvint::CDisplayObject> indicator;
    std::shared_ptr<libvint::CTextField> tokens;
    std::shared_ptr<libvint::CDisplayObject> touch;
  };
  // A tier button "tierButton0": animation (3 frames), indicator, tokens
  // text and touch object at child paths 0, 1, 2/0 and 3, or without the
  // tokens text.
  STierParts BuildTier(libvint::IStage* stage, bool withTexts = true) {
    STierParts parts;
    parts.root = Named("tierButton0");
    parts.animation = libvint::CFrameAnimation::Create();
    for (int i = 0; i < 3; ++i) parts.animation->AddChild(Named("frame" + std::to_string(i)));
    parts.animation->LoadDefinition(ParseJson(R"({"delays": [100, 100, 100], "repeat": 0})"));
    parts.root->AddChild(parts.animation);
    parts.indicator = Named("indicator");
    parts.root->AddChild(withTexts ? parts.indicator : Named("plain"));
    auto holder = Named("holder");
    parts.tokens = std::make_shared<libvint::CTextField>();
    if (withTexts) holder->AddChild(parts.tokens);
    parts.root->AddChild(holder);
    parts.touch = Named("touch");
    parts.root->AddChild(parts.touch);
    AddToStage(stage, parts.root);
    return parts;
  }
  // Root "promogameInfoPopup" with its close button and check box.
  std::vector<std::shared_ptr<libvint::CDisplayObject>> BuildPopup(libvint::IStage* stage) {
    std::vector<std::shared_ptr<libvint::CDisplayObject>> parts = {
        Named("promogameInfoPopup"), Named("promogameInfoPopupButtonClose"), Named("promogameInfoPopupCheckBox")};
    parts[0]->SetVisible(false);
    parts[0]->AddChild(parts[1]);
    parts[0]->AddChild(parts[2]);
    AddToStage(stage, parts[0]);
    return parts;
  }

  libvint::IWindow* m_window = nullptr;
  libvint::IStage* m_stage = nullptr;
  libvint::IStage* m_other = nullptr;
  std::shared_ptr<libvint_test::CMessageRecorder> m_messages = std::make_shared<libvint_test::CMessageRecorder>();
  size_t m_markers = 0;
  CTndVariant m_definition = ParseJson(R"({"childrenPatterns": {"buttonAnimation": "0", "currentIndicator": "1",
      "textTokensCount": "2/0", "touchableObject": "3"}})");
  std::shared_ptr<CTndPromoGameTierButtonCtrl> m_button;
  std::shared_ptr<CTndPromoGameInfoPopup> m_popup;
};

TEST_F(PromoGameControlsTest, TierButtonFadesWhenDisabledWithTheConfiguredOrDefaultAlpha) {
  struct SCase {
    const char* extra;
    float alpha;
  };
  for (const SCase& c : {SCase{"", 0.5f}, SCase{R"(, "alpha_disabled": 0.25)", 0.25f}}) {
    SCOPED_TRACE(c.extra);
    STierParts parts = BuildTier(m_stage);
    CTndVariant definition = ParseJson(std::string(R"({"childrenPatterns": {"touchableObject": "3"})") + c.extra + "}");
    m_button = std::make_shared<CTndPromoGameTierButtonCtrl>();
    m_button->SetDefinition(&definition);
    m_button->SetEnabled(true);
    EXPECT_FALSE(m_button->IsEnabled()) << "nothing is stored before the first bind";
    ASSERT_TRUE(m_button->Create(m_stage->FindObjectByNameShared("tierButton0"), CTndVariant()));
    EXPECT_FALSE(m_button->Create(m_stage->FindObjectByNameShared("tierButton0"), CTndVariant()))
        << "a second Create fails";
    m_button->SetEnabled(false);
    EXPECT_FLOAT_EQ(parts.touch->GetAlpha(), c.alpha);
    EXPECT_FALSE(parts.touch->IsEnabled());
    m_button->SetEnabled(true);
    EXPECT_FLOAT_EQ(parts.touch->GetAlpha(), 1.0f);
    EXPECT_TRUE(parts.touch->IsEnabled());
    EXPECT_EQ(m_button->GetTouchableObject(), parts.touch.get());
    Root(m_stage).Lock();
    parts.root->RemoveFromParent();
    Root(m_stage).Unlock();
  }
}

TEST_F(PromoGameControlsTest, TierButtonReappliesItsValuesOnTheNewLayoutAndStopsOnFrameZero) {
  STierParts first = BuildTier(m_stage);
  STierParts second = BuildTier(m_other);
  m_button = std::make_shared<CTndPromoGameTierButtonCtrl>();
  m_button->SetDefinition(&m_definition);
  ASSERT_TRUE(m_button->Create(first.root, CTndVariant()));
  ASSERT_TRUE(m_button->Show(true));
  EXPECT_FALSE(m_button->Show(true)) << "no change";
  m_button->SetTokensCount(3);
  m_button->SetCurrent(true);
  m_button->SetEnabled(false);
  EXPECT_EQ(first.tokens->GetText(), "3");
  EXPECT_TRUE(first.indicator->IsVisible());

  first.animation->SetCurrentFrame(2);
  first.animation->SetPlaying(true);
  m_button->SetOrientation(2);
  EXPECT_FALSE(first.animation->IsPlaying());
  EXPECT_EQ(first.animation->GetCurrentFrame(), 0);
  EXPECT_FALSE(first.root->IsVisible());
  EXPECT_TRUE(m_button->IsShown()) << "a layout change keeps the shown state";

  second.indicator->SetVisible(false);
  m_button->Resize(2, m_other);
  EXPECT_TRUE(second.root->IsVisible());
  EXPECT_EQ(second.tokens->GetText(), "3");
  EXPECT_TRUE(second.indicator->IsVisible());
  EXPECT_FLOAT_EQ(second.touch->GetAlpha(), 0.5f);
  EXPECT_EQ(m_button->GetTouchableObject(), second.touch.get());

  second.animation->SetCurrentFrame(1);
  m_button->PlayButtonAnimation();
  EXPECT_TRUE(second.animation->IsPlaying());
  EXPECT_EQ(second.animation->GetCurrentFrame(), 0);
}

TEST_F(PromoGameControlsTest, TierButtonWithoutATokensTextKeepsNoCount) {
  STierParts first = BuildTier(m_stage, false);
  STierParts second = BuildTier(m_other);
  m_button = std::make_shared<CTndPromoGameTierButtonCtrl>();
  m_button->SetDefinition(&m_definition);
  ASSERT_TRUE(m_button->Create(first.root, CTndVariant()));
  ASSERT_TRUE(m_button->Show(true));
  second.tokens->SetText("old");
  m_button->SetTokensCount(7);
  EXPECT_EQ(m_button->GetTokensCount(), 0u) << "no tokens text: nothing stored";
  m_button->SetEnabled(false);
  m_button->SetOrientation(2);
  m_button->Resize(2, m_other);
  EXPECT_EQ(second.tokens->GetText(), "0") << "Resize applies the stored count, not the refused one";
  EXPECT_FLOAT_EQ(second.touch->GetAlpha(), 0.5f) << "enabled was stored after the bind";
}

TEST_F(PromoGameControlsTest, InfoPopupAnnouncesEachShowingAndHidingOnceAndCloses) {
  auto parts = BuildPopup(m_stage);
  m_popup = std::make_shared<CTndPromoGameInfoPopup>();
  ASSERT_TRUE(m_popup->Create(parts[0], CTndVariant()));
  EXPECT_FALSE(m_popup->Create(parts[0], CTndVariant()));
  EXPECT_FALSE(m_popup->Show(false)) << "already hidden";
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_TRUE(parts[0]->IsVisible());
  EXPECT_FALSE(m_popup->Show(true));
  EXPECT_EQ(m_popup->OnMessage(parts[2].get(), platform::kMsgLeftButtonUp, CTndVariant()), -1)
      << "a click elsewhere is not consumed";
  EXPECT_EQ(m_popup->OnMessage(parts[1].get(), platform::kMsgLeftButtonDown, CTndVariant()), -1);
  EXPECT_EQ(m_popup->OnMessage(parts[1].get(), platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_FALSE(parts[0]->IsVisible());
  EXPECT_FALSE(m_popup->IsShown());
  EXPECT_FALSE(m_popup->Show(false));
  EXPECT_EQ(m_popup->OnMessage(parts[1].get(), platform::kMsgLeftButtonUp, CTndVariant()), -1) << "hidden";
  EXPECT_EQ(Posted(), (std::vector<uint32_t>{VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_SHOWN,
                                             VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN}));
}

TEST_F(PromoGameControlsTest, InfoPopupPostsTheIdsItWasMadeWith) {
  auto parts = BuildPopup(m_stage);
  m_popup = std::make_shared<CTndPromoGameInfoPopup>(701, 702);
  ASSERT_TRUE(m_popup->Create(parts[0], CTndVariant()));
  ASSERT_TRUE(m_popup->Show(true));
  ASSERT_TRUE(m_popup->Show(false));
  EXPECT_EQ(Posted(), (std::vector<uint32_t>{701, 702}));
}

TEST_F(PromoGameControlsTest, InfoPopupCheckBoxStartsDeselectedAndKeepsItsStateAcrossALayoutChange) {
  auto parts = BuildPopup(m_stage);
  auto other = BuildPopup(m_other);
  m_popup = std::make_shared<CTndPromoGameInfoPopup>();
  ASSERT_TRUE(m_popup->Create(parts[0], CTndVariant()));
  parts[2]->SetSelected(true);
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_FALSE(parts[2]->IsSelected()) << "every showing starts deselected";
  EXPECT_FALSE(parts[2]->IsVisible()) << "not offered";
  m_popup->SetCheckBoxOffered(true);
  EXPECT_TRUE(parts[2]->IsVisible());
  parts[2]->SetSelected(true);
  EXPECT_TRUE(m_popup->IsCheckBoxChecked());

  m_popup->SetOrientation(2);
  EXPECT_FALSE(parts[0]->IsVisible());
  m_popup->Resize(2, m_other);
  EXPECT_TRUE(other[0]->IsVisible());
  EXPECT_TRUE(other[2]->IsVisible());
  EXPECT_TRUE(other[2]->IsSelected()) << "the state crosses the layout change";
  EXPECT_TRUE(m_popup->IsCheckBoxSelected());
  EXPECT_EQ(Posted(), (std::vector<uint32_t>{VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_SHOWN})) << "Resize posts nothing";

  ASSERT_TRUE(m_popup->Show(false));
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_FALSE(other[2]->IsSelected());
}

// The check box's label is offered with the box: a showing without the box
// hides it, as it names a box that is not there.
TEST_F(PromoGameControlsTest, InfoPopupCheckBoxLabelFollowsTheBox) {
  auto parts = BuildPopup(m_stage);
  auto label = Named("promogameInfoPopupCheckBoxLabel");
  parts[0]->AddChild(label);
  m_popup = std::make_shared<CTndPromoGameInfoPopup>();
  ASSERT_TRUE(m_popup->Create(parts[0], CTndVariant()));
  m_popup->SetCheckBoxOffered(true);
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_TRUE(parts[2]->IsVisible() && label->IsVisible()) << "the first showing offers both";
  ASSERT_TRUE(m_popup->Show(false));
  m_popup->SetCheckBoxOffered(false);
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_FALSE(parts[2]->IsVisible());
  EXPECT_FALSE(label->IsVisible()) << "no label beside a box that is not shown";
  m_popup->SetCheckBoxOffered(true);
  EXPECT_TRUE(label->IsVisible()) << "offered while shown";
}

}  // namespace
}  // namespace tndpokerlib::testing
