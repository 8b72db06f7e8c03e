#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/display/stage.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/controls/steps_bet_slider2.h"

namespace {

using buttontest::Pointer;
using tndpokerlib::CStepsBetSlider2;

// A horizontal stepped slider 440 x 40 at (100, 100): 40 x 40 buttons at
// both ends (centres 20 and 420, a track of 400 px), a 20 x 20 thumb along
// the top and five 40 px wide labels across the whole height.
const std::string kHorizontal = R"({
  type: "stepsbetslider2", orientation: "horizontal"
  back: { type: "quad", layout_width: "match_parent", layout_height: 10, layout_gravity: "left|top" }
  fill: { type: "quad", layout_width: "match_parent", layout_height: 10, layout_gravity: "left|top" }
  thumb: { type: "quad", layout_width: 20, layout_height: 20, layout_gravity: "left|top" }
  button_decrease: { type: "framelayout", layout_background: 0xFFE53935, layout_width: 40, layout_height: 40,
                     layout_gravity: "left|top" }
  button_increase: { type: "framelayout", layout_background: 0xFF1E88E5, layout_width: 40, layout_height: 40,
                     layout_gravity: "right|top" }
  text_step: { type: "framelayout", layout_width: 40, layout_height: "match_parent" }
})";

// The same standing: 40 x 440, the increase button on top.
const std::string kVertical = R"({
  type: "stepsbetslider2"
  back: { type: "quad", layout_width: 10, layout_height: "match_parent", layout_gravity: "left|top" }
  fill: { type: "quad", layout_width: 10, layout_height: "match_parent", layout_gravity: "left|top" }
  thumb: { type: "quad", layout_width: 20, layout_height: 20, layout_gravity: "left|top" }
  button_decrease: { type: "framelayout", layout_width: 40, layout_height: 40, layout_gravity: "left|bottom" }
  button_increase: { type: "framelayout", layout_width: 40, layout_height: 40, layout_gravity: "left|top" }
  text_step: { type: "framelayout", layout_width: "match_parent", layout_height: 20 }
})";

class CStepsBetSlider2Test : public controlstest::CControlsTest {
 protected:
  std::shared_ptr<CStepsBetSlider2> Make(const std::string& definition, bool presets = true) {
    const bool vertical = definition == kVertical;
    auto slider = Place<CStepsBetSlider2>(definition, 100, 100, vertical ? 40 : 440, vertical ? 440 : 40);
    return slider ? Prepare(slider, presets) : nullptr;
  }
  std::shared_ptr<CStepsBetSlider2> Prepare(const std::shared_ptr<CStepsBetSlider2>& slider, bool presets) {
    m_listener = libvint::CEventListener::Create("event_slider_change", [this](libvint::IEvent* event) {
      m_announced.push_back(*static_cast<const int64_t*>(event->GetData()));
    });
    slider->AddEventListener(m_listener);
    slider->SetRange(100, 1000, 4);
    if (presets) {
      EXPECT_TRUE(slider->SetStepValue(0, 250, "quarter"));
      EXPECT_TRUE(slider->SetStepValue(1, 500, "half"));
      EXPECT_TRUE(slider->SetStep(2, 750, "threeQuarters"));
    }
    // Presets show from the next layout on.
    Relayout(*slider);
    m_announced.clear();
    return slider;
  }
  // A layout pass over the slider, as the stage runs one.
  static void Relayout(CStepsBetSlider2& slider) {
    slider.RequestLayout();
    slider.Measure(widgettest::Exactly(slider.GetWidth()), widgettest::Exactly(slider.GetHeight()));
    slider.Layout(slider.GetX(), slider.GetY(), slider.GetX() + slider.GetWidth(), slider.GetY() + slider.GetHeight());
  }
  static int32_t CentreX(const libvint::CDisplayObject* object) { return object->GetX() + object->GetWidth() / 2; }
  static int32_t CentreY(const libvint::CDisplayObject* object) { return object->GetY() + object->GetHeight() / 2; }
  static CTndVariant At(int32_t x, int32_t y) { return Pointer(100 + x, 100 + y); }
  std::vector<int32_t> LabelCentres(const CStepsBetSlider2& slider) const {
    std::vector<int32_t> centres;
    for (int32_t i = 0; i < CStepsBetSlider2::kStepCount; ++i) {
      const libvint::CDisplayObject* label = slider.GetLabel(i);
      if (label && label->IsVisible()) centres.push_back(slider.IsVertical() ? CentreY(label) : CentreX(label));
    }
    return centres;
  }

  std::shared_ptr<libvint::CEventListener> m_listener;
  std::vector<int64_t> m_announced;
};

TEST_F(CStepsBetSlider2Test, PresetsSitAtTheQuarterPointsAndTheThumbFollowsPiecewise) {
  struct SCase {
    int64_t value;
    int32_t thumbCentre;
  } cases[] = {{100, 20}, {250, 120}, {375, 170}, {500, 220}, {875, 370}, {1000, 420}, {175, 70}};
  auto slider = Make(kHorizontal);
  ASSERT_TRUE(slider);
  EXPECT_EQ(LabelCentres(*slider), (std::vector<int32_t>{20, 120, 220, 320, 420}));
  for (const SCase& c : cases) {
    slider->SetValue(c.value);
    EXPECT_EQ(CentreX(slider->GetThumb()), c.thumbCentre) << c.value;
  }

  auto standing = Make(kVertical);
  ASSERT_TRUE(standing);
  EXPECT_EQ(LabelCentres(*standing), (std::vector<int32_t>{420, 320, 220, 120, 20})) << "the value grows upward";
  standing->SetValue(375);
  EXPECT_EQ(CentreY(standing->GetThumb()), 270);
  EXPECT_EQ(standing->GetFill()->GetY() + standing->GetFill()->GetHeight(), 400) << "the fill grows from the bottom";
}

TEST_F(CStepsBetSlider2Test, ADragPreviewsAndTheReleaseCommits) {
  auto slider = Make(kHorizontal);
  ASSERT_TRUE(slider);
  ASSERT_EQ(CentreX(slider->GetThumb()), 20);
  ASSERT_TRUE(slider->OnTouchBegin(At(20, 10)));
  slider->OnTouchMove(At(28, 10));
  EXPECT_EQ(CentreX(slider->GetThumb()), 20) << "8 px stay within the slop";
  slider->OnTouchMove(At(170, 10));
  EXPECT_EQ(CentreX(slider->GetThumb()), 170);
  EXPECT_EQ(slider->GetValue(), 375) << "halfway between the 250 and the 500 labels";
  Relayout(*slider);
  EXPECT_EQ(CentreX(slider->GetThumb()), 170) << "layouts do not move a dragged thumb";
  slider->OnTouchMove(At(900, 10));
  EXPECT_EQ(CentreX(slider->GetThumb()), 420) << "held at the last label";
  EXPECT_EQ(slider->GetValue(), 1000);
  slider->OnTouchMove(At(170, 10));
  slider->OnTouchEnd(At(170, 10));
  EXPECT_EQ(slider->GetValue(), 375);
  EXPECT_EQ(m_announced, (std::vector<int64_t>{375, 1000, 375, 375})) << "previews, then the commit";
}

TEST_F(CStepsBetSlider2Test, TapsCommitALabelOrTheAmountUnderTheTouch) {
  auto slider = Make(kHorizontal);
  ASSERT_TRUE(slider);
  slider->OnTouchBegin(At(330, 35));
  slider->OnTouchMove(At(322, 35));
  slider->OnTouchEnd(At(322, 35));
  EXPECT_EQ(slider->GetValue(), 750) << "the 750 label";
  slider->OnTouchBegin(At(270, 35));
  slider->OnTouchMove(At(276, 35));
  slider->OnTouchEnd(At(276, 35));
  EXPECT_EQ(slider->GetValue(), 625) << "the track halfway between the 500 and the 750 labels";
  EXPECT_EQ(CentreX(slider->GetThumb()), 270);
}

TEST_F(CStepsBetSlider2Test, PresetsOutsideTheRangeOrOutOfOrderAreHidden) {
  struct SCase {
    int64_t presets[3];
    std::vector<int32_t> centres;
  } cases[] = {
      {{500, 400, 750}, {20, 154, 287, 420}},
      {{100, 500, 750}, {20, 154, 287, 420}},
      {{250, 500, 1000}, {20, 154, 287, 420}},
      {{1200, 1300, 1400}, {20, 420}},
  };
  for (const SCase& c : cases) {
    auto slider = Make(kHorizontal, false);
    ASSERT_TRUE(slider);
    for (uint32_t i = 0; i < 3; ++i) slider->SetStepValue(i, c.presets[i], "");
    Relayout(*slider);
    EXPECT_EQ(LabelCentres(*slider), c.centres) << c.presets[0] << "," << c.presets[1] << "," << c.presets[2];
    m_stage->RemoveChildren(0, -1);
  }
  auto slider = Make(kHorizontal);
  ASSERT_TRUE(slider);
  EXPECT_TRUE(slider->SetStepValue(3, 900, "")) << "the last label is the maximum's";
  EXPECT_EQ(slider->GetStepAmount(4), 1000);
  EXPECT_FALSE(slider->SetStepValue(4, 900, ""));
  auto bare = Place<CStepsBetSlider2>(R"({ type: "stepsbetslider2", back: { type: "quad" } })", 0, 0, 100, 100);
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->SetStepValue(0, 5, "")) << "no labels";
}

TEST_F(CStepsBetSlider2Test, AOnePointRangeKeepsTheThumbAtTheIncreaseEnd) {
  auto slider = Make(kHorizontal);
  ASSERT_TRUE(slider);
  slider->SetRange(500, 500, 4);
  Relayout(*slider);
  EXPECT_EQ(slider->GetValue(), 500);
  EXPECT_EQ(CentreX(slider->GetThumb()), 420);
  EXPECT_EQ(LabelCentres(*slider), (std::vector<int32_t>{20, 420}));
  slider->OnTouchBegin(At(420, 10));
  slider->OnTouchMove(At(100, 10));
  EXPECT_EQ(CentreX(slider->GetThumb()), 420) << "drags keep it there";
  slider->OnTouchEnd(At(100, 10));
  EXPECT_EQ(slider->GetValue(), 500);
}

TEST_F(CStepsBetSlider2Test, RangeAndValueAnnouncements) {
  auto slider = Make(kHorizontal);
  ASSERT_TRUE(slider);
  EXPECT_FALSE(slider->SetRange(100, 1000, 4));
  EXPECT_TRUE(slider->SetRange(900, 100, 4));
  EXPECT_TRUE(slider->SetValue(5000));
  EXPECT_FALSE(slider->SetValue(1000));
  EXPECT_EQ(m_announced, (std::vector<int64_t>{100, 1000}));
  slider->StepBy(3);
  EXPECT_EQ(slider->GetValue(), 1000) << "StepBy does nothing here";
}

// The repeat on a hidden window whose frames run on the fake clock.
TEST_F(CStepsBetSlider2Test, AButtonAtTheMaximumStopsRepeatingAtTheFirstTick) {
  libvint_test::CTestWindow window(nullptr);
  ASSERT_TRUE(window.Create());
  window.Show(false);
  auto stage = std::make_shared<libvint::CStage>(&window);
  stage->SetSize(800, 600);
  stage->SetViewportRect({0, 0, 800, 600});
  auto slider =
      std::dynamic_pointer_cast<CStepsBetSlider2>(Creator().CreateFromDefinition(widgettest::Def(kHorizontal)));
  ASSERT_TRUE(slider);
  stage->AddChild(slider);
  slider->Measure(widgettest::Exactly(440), widgettest::Exactly(40));
  slider->Layout(100, 100, 540, 140);
  Prepare(slider, true);
  slider->SetValue(992);
  slider->OnTouchBegin(At(430, 30));
  EXPECT_EQ(slider->GetValue(), 996) << "one step at the press";
  const auto frames = [&](int64_t ms) {
    for (int64_t t = 0; t < ms; t += 10) {
      m_nowNs += 10 * 1000000;
      window.RenderFrame();
    }
  };
  frames(3000);
  EXPECT_EQ(slider->GetValue(), 1000);
  EXPECT_FALSE(slider->IsRepeating()) << "the maximum ends the repeat";
  slider->OnTouchEnd(At(430, 30));
  slider->OnTouchBegin(At(430, 30));
  EXPECT_TRUE(slider->IsRepeating());
  frames(3000);
  EXPECT_EQ(slider->GetValue(), 1000);
  EXPECT_FALSE(slider->IsRepeating()) << "at the maximum already: stops at the first tick";
  slider->OnTouchEnd(At(430, 30));
  stage->RemoveChildren(0, -1);
  window.Destroy();
}

}  // namespace

namespace {

TEST_F(CStepsBetSlider2Test, WithoutAnIncreaseButtonOnlyTheFirstLabelIsPlaced) {
  std::string definition = kHorizontal;
  const size_t from = definition.find("  button_increase");
  definition.erase(from, definition.find("text_step") - from);
  auto slider = Make(definition);
  ASSERT_TRUE(slider);
  EXPECT_EQ(LabelCentres(*slider), (std::vector<int32_t>{20})) << "no track length: no presets, no last label";
  const int32_t thumbX = slider->GetThumb()->GetX();
  EXPECT_TRUE(slider->SetValue(500));
  EXPECT_EQ(slider->GetThumb()->GetX(), thumbX) << "the thumb stays where it is";
  slider->OnTouchBegin(At(200, 30));
  slider->OnTouchMove(At(300, 30));
  slider->OnTouchEnd(At(300, 30));
  EXPECT_EQ(slider->GetMin(), 100);
}

}  // namespace

namespace {

TEST_F(CStepsBetSlider2Test, EachButtonStepPlaysTheEnginesClick) {
  int64_t request = 0;
  ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
  CTndVariant sound;
  sound.SetKey("id", "click");
  sound.SetKey("file", (std::string(TND_TEST_DATA_DIR) + "/media/tone_mono_22050.ogg").c_str());
  ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kSound, sound));
  ASSERT_TRUE(m_assets->StartLoading());
  ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1);
  m_baseline += 1;
  auto slider = Make(kHorizontal);
  ASSERT_TRUE(slider);
  EXPECT_TRUE(IsSilent(Mix(50)));
  slider->OnTouchBegin(At(430, 30));
  EXPECT_EQ(slider->GetValue(), 104);
  EXPECT_TRUE(MixIsSound(Mix(50), "click")) << "whatever the poker sound settings";
  slider->OnTouchEnd(At(430, 30));
}

}  // namespace
