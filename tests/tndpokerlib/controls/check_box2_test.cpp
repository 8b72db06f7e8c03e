#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/controls/check_box2.h"
#include "tndpokerlib/controls/check_box2_frame.h"

namespace {

using tndpokerlib::CCheckBox2;
using tndpokerlib::CCheckBox2Frame;

constexpr uint32_t kNormal = 0xFF808080;
constexpr uint32_t kOver = 0xFFA0A0A0;
constexpr uint32_t kDown = 0xFF404040;
constexpr uint32_t kSelected = 0xFF00C000;
constexpr uint32_t kDisabled = 0xFF202020;

// A click is a press and a release on the control.
template <class T>
void Click(T& control) {
  control.OnTouchBegin(buttontest::Pointer(control.GetX() + 2, control.GetY() + 2));
  control.OnTouchEnd(buttontest::Pointer(control.GetX() + 2, control.GetY() + 2));
}

class CCheckBoxesTest : public controlstest::CControlsTest {
 protected:
  void Listen(libvint::CDisplayObject& control, const char* event) {
    m_listener = libvint::CEventListener::Create(
        event, [this](libvint::IEvent* raised) { m_events.push_back(*static_cast<bool*>(raised->GetData())); });
    control.AddEventListener(m_listener);
  }
  static constexpr const char* kIcon =
      "iconObj: { type: \"image\", texture: \"ui/check\", color: 0xFF808080, color_selected: 0xFF00C000 }";
  static constexpr const char* kText =
      "textObj: { font: \"mono\", font_size: 12, text: \"Check\", langid_text: \"box.off\","
      " color: [128, 128, 128], color_over: [160, 160, 160], color_down: [64, 64, 64], color_disabled: [32, 32, 32],"
      " color_selected: [0, 192, 0] }";
  std::shared_ptr<CCheckBox2> MakeCheckBox(const std::string& keys, const char* icon = kIcon,
                                           const char* text = kText) {
    auto box =
        Place<CCheckBox2>("{ type: \"checkbox2\", " + std::string(icon) + ", " + text + keys + " }", 10, 10, 120, 24);
    if (box) Listen(*box, "checkbox2.event_manual_selection_changed");
    return box;
  }
  std::shared_ptr<CCheckBox2Frame> MakeFrame(const std::string& keys) {
    auto frame = Place<CCheckBox2Frame>(
        "{ type: \"checkbox2frame\", layout_width: 100, layout_height: 30, children: [ { type: \"quad\","
        " layout_width: \"match_parent\", layout_height: \"match_parent\" }, { type: \"linearlayout\", children: ["
        " { type: \"image\", texture: \"ui/check\" }, { type: \"text\", font: \"mono\", font_size: 12 } ] } ],"
        " backgroundData: { indexPattern: \"0\", color: 0xFF808080, color_disabled: 0xFF202020,"
        " color_selected: 0xFF00C000, color_selected_down: 0xFF404040, color_undefined: 0xFF0000C0 },"
        " iconData: { indexPattern: \"1/0\", color: 0xFF808080 },"
        " textData: { indexPattern: \"1/1\", color: 0xFF808080, color_over: 0xFFA0A0A0,"
        " langid_text: \"frame.off\", langid_text_selected: \"frame.on\" }" +
            keys + " }",
        10, 50, 100, 30);
    if (frame) Listen(*frame, "checkbox2frame.event_manual_selection_changed");
    return frame;
  }
  libvint::CDisplayObject* Background(CCheckBox2Frame& frame) { return frame.GetChildObjectAt(0); }
  libvint::CTextField* FrameText(CCheckBox2Frame& frame) {
    return dynamic_cast<libvint::CTextField*>(frame.GetChildObjectAt(1)->GetChildObjectAt(1));
  }

  std::shared_ptr<libvint::CEventListener> m_listener;
  std::vector<bool> m_events;
};

TEST_F(CCheckBoxesTest, ClicksToggleTheCheckBoxAndColourItsParts) {
  auto box = MakeCheckBox("");
  ASSERT_NE(box, nullptr);
  Click(*box);
  EXPECT_TRUE(box->IsSelected());
  EXPECT_EQ(box->GetIcon()->GetColor(), kSelected);
  EXPECT_EQ(box->GetTextField()->GetColor(), kSelected) << "[0, 192, 0] reads as opaque";
  Click(*box);
  EXPECT_FALSE(box->IsSelected());
  EXPECT_EQ(box->GetTextField()->GetColor(), kNormal);
  EXPECT_EQ(m_events, (std::vector<bool>{true, false}));
  EXPECT_EQ(box->GetTextField()->GetLangIdText(), "box.off") << "no selected id: the text id never changes";
  // Hover, press, then leave without releasing: over, down, normal.
  box->OnMouseEnter(buttontest::Pointer(12, 12));
  EXPECT_EQ(box->GetTextField()->GetColor(), kOver);
  box->OnTouchBegin(buttontest::Pointer(12, 12));
  EXPECT_EQ(box->GetTextField()->GetColor(), kDown);
  box->OnMouseLeave(buttontest::Pointer(300, 300));
  EXPECT_EQ(box->GetTextField()->GetColor(), kNormal);
  EXPECT_EQ(m_events.size(), 2u);
}

TEST_F(CCheckBoxesTest, RadioButtonsOnlyTurnOnAndDisablingClearsSilently) {
  auto radio = MakeCheckBox(", radiobutton: true");
  ASSERT_NE(radio, nullptr);
  Click(*radio);
  Click(*radio);
  EXPECT_TRUE(radio->IsSelected());
  EXPECT_EQ(m_events, std::vector<bool>{true}) << "a click on a selected radio button changes nothing";
  radio->SetEnabled(false);
  EXPECT_FALSE(radio->IsSelected());
  EXPECT_EQ(radio->GetTextField()->GetColor(), kDisabled);
  Click(*radio);
  radio->OnMouseEnter(buttontest::Pointer(12, 12));
  EXPECT_FALSE(radio->IsSelected());
  EXPECT_EQ(radio->GetTextField()->GetColor(), kDisabled);
  EXPECT_EQ(m_events.size(), 1u);
}

TEST_F(CCheckBoxesTest, SwitchesTheLanguageIdAndReadsIconColoursAsNumbers) {
  auto box = MakeCheckBox("", "iconObj: { color: \"red\", color_selected: [255, 0, 0] }",
                          "textObj: { font: \"mono\", font_size: 12, langid_text: \"box.off\","
                          " langid_text_selected: \"box.on\" }");
  ASSERT_NE(box, nullptr);
  box->SetSelected(true);
  EXPECT_EQ(box->GetTextField()->GetLangIdText(), "box.on");
  EXPECT_EQ(box->GetIcon()->GetColor(), 0u) << "an array is no number: transparent";
  box->SetSelected(false);
  EXPECT_EQ(box->GetTextField()->GetLangIdText(), "box.off");
  EXPECT_EQ(box->GetIcon()->GetColor(), 0u) << "a text without digits reads 0 instead of failing the load";
}

TEST_F(CCheckBoxesTest, AuxiliaryTextSitsWithTheLabelInItsOwnContainer) {
  auto box = MakeCheckBox(
      ", aux_text_orientation: \"vertical\", auxTextObj: { font: \"mono\", font_size: 10,"
      " text: \"more\", color: [255, 255, 0] }");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->GetAuxContainer(), nullptr);
  EXPECT_EQ(box->GetAuxContainer()->GetOrientation(), libvint::CLinearLayout::kVertical);
  EXPECT_EQ(box->GetAuxContainer()->GetNumChildren(), 2);
  EXPECT_EQ(box->GetAuxTextField()->GetParent(), box->GetAuxContainer().get());
  box->SetEnabled(false);
  box->SetEnabled(true);
  EXPECT_EQ(box->GetAuxTextField()->GetColor(), 0xFFFFFF00);
}

TEST_F(CCheckBoxesTest, ThreeStateFrameCyclesOnClicks) {
  auto frame = MakeFrame(", enable3State: true");
  ASSERT_NE(frame, nullptr);
  std::vector<int32_t> values;
  for (int32_t i = 0; i < 3; ++i) {
    Click(*frame);
    values.push_back(frame->Get3State());
  }
  EXPECT_EQ(values, (std::vector<int32_t>{1, -1, 0}));
  EXPECT_EQ(m_events, (std::vector<bool>{true, false, false}));
  frame->Set3State(5);
  EXPECT_EQ(frame->Get3State(), 1);
  EXPECT_EQ(Background(*frame)->GetColor(), kSelected);
  EXPECT_EQ(FrameText(*frame)->GetLangIdText(), "frame.on");
  frame->Set3State(-7);
  EXPECT_EQ(frame->Get3State(), -1);
  EXPECT_EQ(Background(*frame)->GetColor(), 0xFF0000C0u);
  EXPECT_EQ(FrameText(*frame)->GetLangIdText(), "frame.off") << "no undefined id: the text id";
  frame->SetSelected(true);
  EXPECT_EQ(frame->Get3State(), 1);
  frame->SetSelected(false);
  EXPECT_EQ(frame->Get3State(), 0) << "never -1";
}

TEST_F(CCheckBoxesTest, FrameColoursFollowStateAndIgnoreClicksWhenToldTo) {
  auto frame = MakeFrame("");
  ASSERT_NE(frame, nullptr);
  Click(*frame);
  EXPECT_TRUE(frame->IsSelected());
  frame->OnTouchBegin(buttontest::Pointer(12, 52));
  EXPECT_EQ(Background(*frame)->GetColor(), kDown) << "the selected set's down colour";
  frame->OnTouchEnd(buttontest::Pointer(12, 52));
  frame->OnMouseEnter(buttontest::Pointer(12, 52));
  EXPECT_EQ(FrameText(*frame)->GetColor(), kOver) << "hovered and unchecked: the text's over colour";
  frame->SetEnabled(false);
  EXPECT_FALSE(frame->IsSelected());
  EXPECT_EQ(Background(*frame)->GetColor(), kDisabled);
  Click(*frame);
  EXPECT_FALSE(frame->IsSelected());
  EXPECT_EQ(m_events, (std::vector<bool>{true, false}));

  auto manual = MakeFrame(", manualStateHandling: true");
  ASSERT_NE(manual, nullptr);
  m_events.clear();
  Click(*manual);
  EXPECT_FALSE(manual->IsSelected());
  EXPECT_TRUE(m_events.empty());
}

TEST_F(CCheckBoxesTest, SelectedFilterShowsExactlyWhileSelectedAndOverlaysAddChildren) {
  auto frame = MakeFrame(
      ", filter_selected: { type: \"glow\", color: 0xFFFF00 },"
      " overlay: [ { type: \"quad\", name: \"frameOverlay\" } ]");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetNumChildren(), 3);
  EXPECT_EQ(frame->GetFilter(), nullptr);
  frame->SetSelected(true);
  EXPECT_NE(frame->GetFilter(), nullptr);
  frame->SetSelected(false);
  EXPECT_EQ(frame->GetFilter(), nullptr);
  auto plain = MakeFrame(", overlay: []");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetNumChildren(), 2);
  plain->SetSelected(true);
  EXPECT_EQ(plain->GetFilter(), nullptr);
}

}  // namespace
