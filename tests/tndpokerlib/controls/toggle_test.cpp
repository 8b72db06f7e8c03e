#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/window.h"
#include "libvint/display/stage.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/controls/toggle.h"

namespace {

using tndpokerlib::CToggle;

// An off image at x 4, a thumb 40 wide, in a toggle 100 x 48.
constexpr const char* kParts =
    "toggle_off: { type: \"quad\", color: 0xFF424242, layout_width: 92, layout_height: 40, layout_gravity: "
    "\"left|top\","
    " layout_marginLeft: 4, layout_marginTop: 4 },"
    " toggle_on: { type: \"quad\", color: 0xFF43A047, layout_width: 92, layout_height: 40,"
    " layout_gravity: \"left|top\", layout_marginLeft: 4, layout_marginTop: 4 },"
    " thumb: { type: \"quad\", color: 0xFFFFFFFF, layout_width: 40, layout_height: 40, layout_gravity: \"left|top\","
    " layout_marginTop: 4 },"
    " toggle_disabled: { type: \"quad\", color: 0xFF202020, layout_width: \"match_parent\","
    " layout_height: \"match_parent\" }";

class CToggleTest : public controlstest::CControlsTest {
 protected:
  std::shared_ptr<CToggle> Make(const std::string& keys) {
    auto toggle = Place<CToggle>("{ type: \"toggle\", " + std::string(kParts) + keys + " }", 100, 100, 100, 48);
    if (!toggle) return nullptr;
    m_listener = libvint::CEventListener::Create("event_toggle_changed", [this](libvint::IEvent* event) {
      m_events.push_back(*static_cast<bool*>(event->GetData()));
    });
    toggle->AddEventListener(m_listener);
    return toggle;
  }
  std::vector<bool> ChangedMessages() {
    std::vector<bool> states;
    for (const auto& message : PostedMessages()) {
      if (message.id == tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED) states.push_back(message.data.ToBool());
    }
    return states;
  }
  // The toggle on a stage of a hidden window whose juggler the test advances.
  std::shared_ptr<CToggle> MakeOnFramedWindow(const std::string& keys) {
    m_framed = std::make_unique<libvint_test::CTestWindow>(nullptr);
    EXPECT_TRUE(m_framed->Create());
    m_framed->Show(false);
    m_framedStage = std::make_shared<libvint::CStage>(m_framed.get());
    m_framedStage->SetSize(800, 600);
    auto toggle = std::dynamic_pointer_cast<CToggle>(
        Creator().CreateFromDefinition(widgettest::Def("{ type: \"toggle\", " + std::string(kParts) + keys + " }")));
    if (!toggle) return nullptr;
    m_framedStage->AddChild(toggle);
    toggle->Measure(widgettest::Exactly(100), widgettest::Exactly(48));
    toggle->Layout(100, 100, 200, 148);
    m_listener = libvint::CEventListener::Create("event_toggle_changed", [this](libvint::IEvent* event) {
      m_events.push_back(*static_cast<bool*>(event->GetData()));
    });
    toggle->AddEventListener(m_listener);
    return toggle;
  }
  void TearDown() override {
    if (m_framedStage) m_framedStage->RemoveChildren(0, -1);
    m_framedStage.reset();
    if (m_framed) m_framed->Destroy();
    m_framed.reset();
    controlstest::CControlsTest::TearDown();
  }
  libvint::IJuggler& Juggler() { return *m_framed->GetJuggler(); }

  std::unique_ptr<libvint_test::CTestWindow> m_framed;
  std::shared_ptr<libvint::CStage> m_framedStage;

  std::shared_ptr<libvint::CEventListener> m_listener;
  std::vector<bool> m_events;
};

TEST_F(CToggleTest, RestsTheThumbFromTheOffImageAndReportsItsFirstLayoutOnce) {
  auto toggle = Make("");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->GetThumb()->GetX(), 14) << "4 + 40 / 4";
  toggle->SetSelected(true);
  EXPECT_EQ(toggle->GetThumb()->GetX(), 46) << "100 - 40 - 10 - 4";
  EXPECT_EQ(toggle->GetOnImage()->GetAlpha(), 1.0f);
  EXPECT_EQ(toggle->GetOffImage()->GetAlpha(), 0.0f);
  toggle->SetSelected(true);
  toggle->Measure(widgettest::Exactly(100), widgettest::Exactly(50));
  toggle->Layout(100, 100, 200, 150);
  int32_t laidOut = 0;
  for (const auto& message : PostedMessages()) {
    EXPECT_NE(message.id, tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED) << "code's changes post nothing";
    if (message.id == tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_LAID_OUT) ++laidOut;
  }
  EXPECT_EQ(laidOut, 1);
  EXPECT_TRUE(m_events.empty());
}

TEST_F(CToggleTest, ATouchSlidesTheThumbAndSwitchesWhenItArrives) {
  auto toggle = MakeOnFramedWindow("");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->GetTweenTimeMs(), 200);
  toggle->OnTouchBegin(buttontest::Pointer(150, 120));
  EXPECT_FALSE(toggle->IsSelected()) << "not before the thumb arrives";
  Juggler().AdvanceTime(100);
  EXPECT_FALSE(toggle->IsSelected());
  EXPECT_GT(toggle->GetThumb()->GetX(), 14);
  EXPECT_LT(toggle->GetOffImage()->GetAlpha(), 1.0f);
  Juggler().AdvanceTime(150);
  EXPECT_TRUE(toggle->IsSelected());
  EXPECT_EQ(toggle->GetThumb()->GetX(), 46);
  EXPECT_EQ(m_events, std::vector<bool>{true});
}

TEST_F(CToggleTest, TweenTimeZeroEndsAtTheNextStepAndNoStageSwitchesAtOnce) {
  auto toggle = MakeOnFramedWindow(", tweentime: 0");
  ASSERT_NE(toggle, nullptr);
  toggle->OnTouchBegin(buttontest::Pointer(150, 120));
  EXPECT_FALSE(toggle->IsSelected());
  Juggler().AdvanceTime(1);
  EXPECT_TRUE(toggle->IsSelected());
  auto loose = std::dynamic_pointer_cast<CToggle>(
      Creator().CreateFromDefinition(widgettest::Def("{ type: \"toggle\", " + std::string(kParts) + " }")));
  ASSERT_NE(loose, nullptr);
  loose->OnTouchBegin(buttontest::Pointer(0, 0));
  EXPECT_TRUE(loose->IsSelected()) << "without a stage no tween runs";
  // Without "animate" the switch is at once too, and so is it on a window
  // without a juggler; both post the new state.
  auto still = Make(", animate: false");
  ASSERT_NE(still, nullptr);
  still->OnTouchBegin(buttontest::Pointer(150, 120));
  EXPECT_TRUE(still->IsSelected());
  auto animated = Make("");
  ASSERT_NE(animated, nullptr);
  animated->OnTouchBegin(buttontest::Pointer(150, 120));
  animated->OnTouchBegin(buttontest::Pointer(150, 120));
  EXPECT_EQ(ChangedMessages(), (std::vector<bool>{true, true, false}));
}

TEST_F(CToggleTest, IgnoresTouchesWhileDisabledOrNotTouchable) {
  auto toggle = MakeOnFramedWindow(", tweentime: 0");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->GetDisabledLook()->IsVisible());
  toggle->SetEnabled(false);
  EXPECT_TRUE(toggle->GetDisabledLook()->IsVisible());
  EXPECT_FALSE(toggle->GetThumb()->IsVisible());
  toggle->OnTouchBegin(buttontest::Pointer(150, 120));
  Juggler().AdvanceTime(10);
  EXPECT_FALSE(toggle->IsSelected());
  toggle->SetEnabled(true);
  toggle->SetTouchable(false);
  toggle->OnTouchBegin(buttontest::Pointer(150, 120));
  Juggler().AdvanceTime(10);
  EXPECT_FALSE(toggle->IsSelected());
  EXPECT_TRUE(m_events.empty());
}

}  // namespace
