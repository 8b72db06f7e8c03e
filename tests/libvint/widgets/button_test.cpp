#include "libvint/widgets/button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/iimage.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tests/libvint/widgets/button_test_support.h"

namespace {

using buttontest::Def;
using buttontest::Exactly;
using libvint::CButton;

constexpr uint32_t kClick = 514;

const char* const kAllLooks =
    "{type: button, texture: \"button/normal\", texture_down: \"button/down\", texture_disabled: \"button/disabled\","
    " texture_over: \"button/over\", texture_selected: \"button/selected\","
    " texture_selected_over: \"button/selected_over\"}";

class CButtonStateTest : public buttontest::CButtonTest {
 protected:
  std::shared_ptr<libvint::ITexture> Shown(const CButton& button) const { return button.GetImagePart()->GetTexture(); }
};

TEST_F(CButtonStateTest, EachLookShowsItsTextureByPriority) {
  struct SCase {
    bool enabled;
    bool selected;
    bool hovered;
    bool pressed;
    const char* texture;
  };
  const SCase cases[] = {
      {true, false, false, false, "button/normal"},   {true, false, true, false, "button/over"},
      {true, false, true, true, "button/down"},       {true, false, false, true, "button/down"},
      {true, true, false, false, "button/selected"},  {true, true, true, false, "button/selected_over"},
      {true, true, true, true, "button/down"},        {false, false, false, false, "button/disabled"},
      {false, true, false, false, "button/disabled"},
  };
  for (const SCase& c : cases) {
    auto button = Make(kAllLooks);
    button->SetSelected(c.selected);
    if (c.hovered) button->OnMouseEnter(buttontest::Pointer(110, 110));
    if (c.pressed) button->OnTouchBegin(buttontest::Pointer(110, 110));
    button->SetEnabled(c.enabled);
    EXPECT_EQ(Shown(*button), Texture(c.texture))
        << c.texture << " enabled " << c.enabled << " selected " << c.selected << " hovered " << c.hovered;
    if (!c.enabled) {
      EXPECT_FALSE(button->IsDown() || button->IsHovered() || button->IsTracking());
    }
  }
}

TEST_F(CButtonStateTest, MissingTexturesFallBackToThePlainOrSelectedOne) {
  auto button = Make("{type: button, texture: \"button/normal\", texture_selected: \"button/selected\"}");
  button->OnMouseEnter(buttontest::Pointer(110, 110));
  EXPECT_EQ(Shown(*button), Texture("button/normal"));
  button->OnTouchBegin(buttontest::Pointer(110, 110));
  EXPECT_EQ(Shown(*button), Texture("button/normal"));
  button->OnTouchCancel(buttontest::Pointer(110, 110));
  button->SetSelected(true);
  EXPECT_EQ(Shown(*button), Texture("button/selected"));
  button->SetEnabled(false);
  EXPECT_EQ(Shown(*button), Texture("button/selected"));

  auto unknown = Make("{type: button, texture: \"button/nothing\"}");
  EXPECT_EQ(Shown(*unknown), nullptr);
  unknown->SetTexture(Texture("button/over"));
  EXPECT_EQ(Shown(*unknown), Texture("button/over"));
  unknown->SetTextureByName("");
  EXPECT_EQ(Shown(*unknown), nullptr);
}

TEST_F(CButtonStateTest, APressShrinksTheContainerAboutItsCentreAndAReleaseInsideClicks) {
  auto button = Make("{type: button, texture: \"button/normal\", up_soundid: release}");
  Listen(*button);
  ASSERT_EQ(button->GetImagePart()->GetWidth(), 40);
  ASSERT_EQ(button->GetImagePart()->GetHeight(), 20);
  EXPECT_TRUE(button->OnTouchBegin(buttontest::Pointer(120, 110)));
  const auto& container = *button->GetContainer();
  EXPECT_FLOAT_EQ(container.GetScaleX(), 0.9f);
  EXPECT_FLOAT_EQ(container.GetScaleY(), 0.9f);
  // floor(0.05 x 40 + 0.5) and floor(0.05 x 20 + 0.5).
  EXPECT_EQ(container.GetX(), 2);
  EXPECT_EQ(container.GetY(), 1);
  EXPECT_FALSE(button->OnTouchBegin(buttontest::Pointer(120, 110))) << "one press at a time";
  button->OnTouchEnd(buttontest::Pointer(120, 110));
  EXPECT_FLOAT_EQ(container.GetScaleX(), 1.0f);
  EXPECT_EQ(container.GetX(), 0);
  EXPECT_EQ(container.GetY(), 0);
  EXPECT_EQ(m_events, (std::vector<std::string>{"button_touch_began", "button_touch_ended"}));
  EXPECT_EQ(m_eventData.back().GetMap().size(), 4u) << "the input record is the data";
  const std::vector<uint32_t> ids = PostedIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kClick), 1);
  EXPECT_TRUE(MixIsSound(Mix(50), "release"));
}

TEST_F(CButtonStateTest, AReleaseCountsWithinTwentyFivePixelsOfTheEdges) {
  struct SCase {
    int32_t x;
    int32_t y;
    bool click;
  };
  // The button covers (100, 100) to (140, 120).
  const SCase cases[] = {
      {165, 110, true}, {166, 110, false}, {75, 110, true}, {74, 110, false},
      {120, 145, true}, {120, 146, false}, {120, 75, true}, {120, 74, false},
  };
  auto button = Make("{type: button, texture: \"button/normal\", up_soundid: release}");
  Listen(*button);
  for (const SCase& c : cases) {
    m_events.clear();
    button->OnTouchBegin(buttontest::Pointer(120, 110));
    Mix(300);
    button->OnTouchEnd(buttontest::Pointer(c.x, c.y));
    const std::vector<uint32_t> ids = PostedIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kClick), c.click ? 1 : 0) << c.x << ", " << c.y;
    EXPECT_EQ(m_events.back() == "button_touch_ended", c.click) << c.x << ", " << c.y;
    const std::vector<int16_t> mix = Mix(50);
    EXPECT_EQ(c.click ? MixIsSound(mix, "release") : IsSilent(mix), true) << c.x << ", " << c.y;
    EXPECT_FALSE(button->IsDown());
  }
}

TEST_F(CButtonStateTest, ReleasePointsAreMappedFromTheWindowThroughTheViewport) {
  // The stage is shown at half size: window (83, 60) is stage (166, 120).
  m_stage->SetViewportRect({0, 0, 400, 300});
  auto button = Make("{type: button, texture: \"button/normal\"}");
  button->OnTouchBegin(buttontest::Pointer(120, 110));
  EXPECT_FALSE(button->OnTouchEnd(buttontest::Pointer(83, 60)));
  button->OnTouchBegin(buttontest::Pointer(120, 110));
  EXPECT_TRUE(button->OnTouchEnd(buttontest::Pointer(82, 60)));
  // No viewport maps nothing onto the stage: no release counts.
  m_stage->SetViewportRect({0, 0, 0, 0});
  button->OnTouchBegin(buttontest::Pointer(120, 110));
  EXPECT_FALSE(button->OnTouchEnd(buttontest::Pointer(60, 55)));
  const std::vector<uint32_t> ids = PostedIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kClick), 1);
}

TEST_F(CButtonStateTest, MovingOutOfTheTouchAreaLiftsThePressAndMovingBackRestoresIt) {
  auto button = Make("{type: button, texture: \"button/normal\", texture_down: \"button/down\"}");
  Listen(*button);
  button->OnTouchBegin(buttontest::Pointer(120, 110));
  button->OnTouchMove(buttontest::Pointer(200, 110));
  EXPECT_FALSE(button->IsDown());
  EXPECT_FALSE(button->IsHovered());
  EXPECT_EQ(Shown(*button), Texture("button/normal"));
  button->OnTouchMove(buttontest::Pointer(150, 110));
  EXPECT_TRUE(button->IsDown());
  EXPECT_TRUE(button->IsHovered());
  EXPECT_EQ(Shown(*button), Texture("button/down"));
  EXPECT_EQ(std::count(m_events.begin(), m_events.end(), "button_touch_moved"), 2);
  // Leaving the button cancels the press even within the touch area.
  button->OnMouseLeave(buttontest::Pointer(150, 110));
  EXPECT_FALSE(button->IsTracking());
  EXPECT_FALSE(button->OnTouchEnd(buttontest::Pointer(120, 110)));
}

TEST_F(CButtonStateTest, ADisabledButtonFadesTintsAndTakesNoTouch) {
  auto button = Make("{type: button, texture: \"button/normal\", color_disabled: 0xFF404040}");
  EXPECT_EQ(button->GetCursor(), 3);
  button->SetEnabled(false);
  EXPECT_EQ(Shown(*button), Texture("button/normal"));
  EXPECT_FLOAT_EQ(button->GetContainer()->GetAlpha(), 0.5f);
  EXPECT_EQ(button->GetImagePart()->GetColor(), 0xFF404040u);
  EXPECT_FALSE(button->OnTouchBegin(buttontest::Pointer(120, 110)));
  EXPECT_FALSE(button->OnMouseEnter(buttontest::Pointer(120, 110)));
  EXPECT_FALSE(button->IsTracking());
  EXPECT_EQ(button->GetCursor(), 1);
  button->SetEnabled(true);
  button->SetTouchable(false);
  EXPECT_EQ(button->GetCursor(), 1);
}

TEST_F(CButtonStateTest, SelectedAndHoveredWithoutItsTextureKeepsTheSelectedOneScaled) {
  auto button = Make(
      "{type: button, texture: \"button/normal\", texture_selected: \"button/selected\", overstate_scale: 1.1,"
      " color_selected_over: 0xFF00FF00}");
  button->SetSelected(true);
  button->Measure(buttontest::Unspecified(), buttontest::Unspecified());
  button->Layout(100, 100, 100 + button->GetMeasuredWidth(), 100 + button->GetMeasuredHeight());
  ASSERT_EQ(button->GetImagePart()->GetWidth(), 48);
  button->OnMouseEnter(buttontest::Pointer(110, 110));
  EXPECT_EQ(Shown(*button), Texture("button/selected"));
  EXPECT_EQ(button->GetImagePart()->GetColor(), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(button->GetContainer()->GetScaleX(), 1.1f);
  // (1 - 1.1) x 0.5 x 48 and x 24, truncated toward zero.
  EXPECT_EQ(button->GetContainer()->GetX(), -2);
  EXPECT_EQ(button->GetContainer()->GetY(), -1);
}

TEST_F(CButtonStateTest, StateTintsFollowTheirKeys) {
  struct SCase {
    const char* keys;
    bool selected;
    bool hovered;
    bool pressed;
    uint32_t tint;
  };
  const SCase cases[] = {
      {"color_selected: 0xFF0000FF", true, false, false, 0xFF0000FFu},
      {"color_selected: 0xFF0000FF", true, false, true, 0xFF0000FFu},
      {"color_selected: 0xFF0000FF", true, true, false, 0xFF0000FFu},
      {"color_over: 0xFF00FF00", false, true, false, 0xFF00FF00u},
      {"color_over: 0xFF00FF00", true, true, false, 0xFF00FF00u},
      {"color_over: 0xFF00FF00, color_selected: 0xFF0000FF", true, true, false, 0xFF0000FFu},
      {"color_down: 0xFF111111, downstate_color: 0xFF222222", false, false, true, 0xFF222222u},
      {"color_selected: 0xFF0000FF, color_selected_down: 0xFF333333", true, false, true, 0xFF333333u},
      {"color: 0xFF808080", true, true, true, 0xFF808080u},
      {"color: 0xFF808080", false, false, false, 0xFF808080u},
  };
  for (const SCase& c : cases) {
    auto button = Make(std::string("{type: button, texture: \"button/normal\", ") + c.keys + "}");
    button->SetSelected(c.selected);
    if (c.hovered) button->OnMouseEnter(buttontest::Pointer(110, 110));
    if (c.pressed) button->OnTouchBegin(buttontest::Pointer(110, 110));
    EXPECT_EQ(button->GetImagePart()->GetColor(), c.tint)
        << c.keys << " selected " << c.selected << " hovered " << c.hovered << " pressed " << c.pressed;
  }
  auto code = CButton::Create();
  code->SetSelected(true);
  code->SetDownColor(libvint::SRgbColor{0x123456});
  code->OnTouchBegin(buttontest::Pointer(0, 0));
  EXPECT_EQ(code->GetImagePart()->GetColor(), 0u) << "a button made in code has no selected-down tint";
}

TEST_F(CButtonStateTest, TheTextColourRule) {
  struct SCase {
    const char* keys;
    bool enabled;
    bool hovered;
    uint32_t color;
  };
  const SCase cases[] = {
      {"", true, false, 0u},
      {"text_color: 0xFFFFFFFF", true, false, 0xFFFFFFFFu},
      {"text_color: 0xFFFFFFFF, text_color_selected: 0xFF0000FF", true, false, 0xFF0000FFu},
      {"text_color: 0xFFFFFFFF, text_color_over: 0xFF00FF00", true, true, 0xFF00FF00u},
      {"text_color: 0xFFFFFFFF, text_color_selected: 0xFF0000FF", true, true, 0xFF0000FFu},
      {"text_color: 0xFFFFFFFF, text_color_disabled: 0xFF777777", false, true, 0xFF777777u},
      {"text_color: 0xFFFFFFFF, text_color_selected: 0xFF0000FF", false, false, 0xFFFFFFFFu},
  };
  for (const SCase& c : cases) {
    const std::string keys = *c.keys ? std::string(", ") + c.keys : "";
    auto button = Make("{type: button, texture: \"button/normal\", text: OK" + keys + "}");
    if (c.hovered) button->OnMouseEnter(buttontest::Pointer(110, 110));
    button->SetEnabled(c.enabled);
    EXPECT_EQ(button->GetTextPart()->GetColor(), c.color) << c.keys << " enabled " << c.enabled;
  }
}

TEST_F(CButtonStateTest, TheImageMeasuresTheButtonAndTheOtherPartsTakeItsSize) {
  auto button = Make(
      "{type: button, texture: \"button/selected\", text: OK, font: mono, font_size: 12,"
      " overlay: [{type: group, name: badge}]}");
  EXPECT_EQ(button->GetMeasuredWidth(), 48);
  EXPECT_EQ(button->GetMeasuredHeight(), 24);
  const auto& container = *button->GetContainer();
  ASSERT_EQ(container.GetNumChildren(), 3);
  const libvint::CDisplayObject& badge = *container.GetChildObjectAt(2);
  EXPECT_EQ(badge.GetName(), "badge");
  EXPECT_EQ(badge.GetWidth(), 48);
  EXPECT_EQ(button->GetTextPart()->GetWidth(), 48);
  EXPECT_EQ(button->GetTextPart()->GetHeight(), 24);
  button->Measure(Exactly(100), Exactly(30));
  EXPECT_EQ(button->GetMeasuredWidth(), 100);
  EXPECT_EQ(button->GetMeasuredHeight(), 30);
}

TEST_F(CButtonStateTest, TheTextMeasuresTheButtonWithinItsMaximum) {
  const std::string keys =
      "{type: button, texture: \"button/normal\", textFieldMasterOnMeasure: true, font: mono, font_size: 16,"
      " text: \"Take a seat\", propsTextObj: {layout_marginLeft: 4, layout_marginRight: 6}";
  auto wide = Make(keys + "}");
  libvint::STextMeasureRequest request;
  ASSERT_TRUE(wide->GetTextPart()->MeasureText("Take a seat", request));
  const int32_t textWidth = wide->GetTextPart()->GetMeasuredWidth();
  EXPECT_GT(textWidth, 60);
  EXPECT_EQ(wide->GetMeasuredWidth(), textWidth + 10);
  EXPECT_EQ(wide->GetImagePart()->GetMeasuredWidth(), textWidth + 10);

  auto narrow = Make(keys + ", size_max: [60, 100]}");
  EXPECT_EQ(narrow->GetMeasuredWidth(), 60);
  const libvint::CTextField& text = *narrow->GetTextPart();
  EXPECT_EQ(text.GetMeasuredWidth(), 50) << "measured again at the maximum less its margins";
  EXPECT_EQ(text.GetLastWidthMeasureSpec(), Exactly(50));
  EXPECT_EQ(narrow->GetImagePart()->GetMeasuredWidth(), 60);
}

TEST_F(CButtonStateTest, ThePressAndReleaseSoundsPlayThroughTheEnginesSounds) {
  auto button = Make("{type: button, texture: \"button/normal\", down_soundid: press, up_soundid: 7}");
  EXPECT_EQ(button->GetDownSoundId(), "press");
  EXPECT_EQ(button->GetUpSoundId(), "") << "a sound id that is not a string is ignored";
  EXPECT_TRUE(IsSilent(Mix(50)));
  button->OnTouchBegin(buttontest::Pointer(120, 110));
  EXPECT_TRUE(MixIsSound(Mix(50), "press"));
  Mix(300);
  button->OnTouchEnd(buttontest::Pointer(120, 110));
  EXPECT_TRUE(IsSilent(Mix(50)));
}

TEST_F(CButtonStateTest, TheButtonAnswersForItsParts) {
  auto button = Make("{type: button, texture: \"button/normal\"}");
  EXPECT_EQ(button->QueryKind(libvint::kQueryKindDisplayObject), static_cast<libvint::CDisplayObject*>(button.get()));
  EXPECT_EQ(button->QueryKind(libvint::kQueryKindQuad), static_cast<libvint::CDisplayObject*>(button.get()));
  EXPECT_EQ(button->QueryKind(libvint::kQueryKindImage), static_cast<libvint::IImage*>(button->GetImagePart().get()));
  EXPECT_EQ(button->QueryKind(libvint::kQueryKindButton), static_cast<libvint::IButtonObject*>(button.get()));
  EXPECT_EQ(button->QueryKind(libvint::kQueryKindTextField),
            static_cast<libvint::ITextField*>(button->GetTextPart().get()));
  EXPECT_EQ(button->QueryKind(libvint::kQueryKindFrameLayout), nullptr);

  button->SetMinWidth(30);
  button->SetMaxSize(90, 50);
  for (const libvint::CDisplayObject* part :
       {static_cast<const libvint::CDisplayObject*>(button->GetImagePart().get()),
        static_cast<const libvint::CDisplayObject*>(button->GetTextPart().get())}) {
    EXPECT_EQ(part->GetMinWidth(), 30);
    EXPECT_EQ(part->GetMaxWidth(), 90);
    EXPECT_EQ(part->GetMaxHeight(), 50);
  }
}

TEST_F(CButtonStateTest, LayoutSizesGoToThePartThatMeasures) {
  struct SCase {
    const char* keys;
    int32_t imageWidth;
    int32_t textWidth;
  };
  constexpr int32_t kMatch = libvint::kLayoutMatchParent;
  const SCase cases[] = {
      {"texture: \"button/normal\", layout_width: 30", 30, kMatch},
      {"layout_width: 30", kMatch, kMatch},
      {"texture: \"button/normal\", layout_width: 30, propsImgObj: {layout_width: 20}", 30, kMatch},
      {"texture: \"button/normal\", propsImgObj: {layout_width: 20}", 20, kMatch},
      {"textFieldMasterOnMeasure: true, layout_width: 30", kMatch, 30},
      {"textFieldMasterOnMeasure: true, layout_width: 30, propsTextObj: {layout_width: 25}", kMatch, 25},
  };
  for (const SCase& c : cases) {
    auto button = std::dynamic_pointer_cast<CButton>(
        Creator().CreateFromDefinition(Def(std::string("{type: button, ") + c.keys + "}")));
    ASSERT_TRUE(button) << c.keys;
    EXPECT_EQ(button->GetImagePart()->GetLayoutParams()->m_layoutWidth, c.imageWidth) << c.keys;
    EXPECT_EQ(button->GetTextPart()->GetLayoutParams()->m_layoutWidth, c.textWidth) << c.keys;
  }
}

TEST_F(CButtonStateTest, AnotherTextureAsksForALayout) {
  auto button = Make(kAllLooks);
  ASSERT_FALSE(button->IsLayoutRequested());
  button->OnMouseEnter(buttontest::Pointer(110, 110));
  EXPECT_TRUE(button->IsLayoutRequested());
  button->Measure(buttontest::Unspecified(), buttontest::Unspecified());
  button->Layout(100, 100, 140, 120);
  button->SetDownScale(0.8f);
  EXPECT_FALSE(button->IsLayoutRequested()) << "the same texture again";
}

TEST_F(CButtonStateTest, AButtonOffTheStageTakesItsTexturesSize) {
  auto button = CButton::Create();
  button->SetTexture(Texture("button/selected"));
  EXPECT_EQ(button->GetWidth(), 48);
  EXPECT_EQ(button->GetHeight(), 24);
  EXPECT_EQ(button->GetTextPart()->GetWidth(), 48);
  button->SetUserValue(7);
  EXPECT_EQ(button->GetUserValue(), 7);
}

}  // namespace
