#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/window.h"
#include "libvint/display/stage.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using buttontest::Pointer;
using tndpokerlib::CSlider;

// A 400 x 60 slider at (100, 100) of quads: a 20 px track along the top, a
// 20 x 20 thumb on it, and the two 20 x 20 buttons under its two ends.
// Range 0 to 380 with step 5 makes one pixel of thumb travel one unit.
constexpr const char* kSlider = R"({
  type: "slider"
  background_color: 0xFF303030, fill_color: 0xFF2E7D32, thumb_color: 0xFFFFFFFF,
  thumb_overstate_color: 0xFFFFEB3B
  track: { type: "quad", layout_width: "match_parent", layout_height: 20, layout_gravity: "left|top" }
  thumb: { type: "quad", layout_width: 20, layout_height: 20, layout_gravity: "left|top" }
  button_decrease: { type: "framelayout", layout_background: 0xFFE53935, layout_width: 20, layout_height: 20,
                     layout_gravity: "left|bottom" }
  button_increase: { type: "framelayout", layout_background: 0xFF1E88E5, layout_width: 20, layout_height: 20,
                     layout_gravity: "right|bottom" }
})";

class CSliderTest : public controlstest::CControlsTest {
 protected:
  std::shared_ptr<CSlider> MakeSlider(const std::string& definition = kSlider) {
    auto slider = Place<CSlider>(definition, 100, 100, 400, 60);
    if (!slider) return nullptr;
    m_listener = libvint::CEventListener::Create("event_slider_change", [this](libvint::IEvent* event) {
      m_announced.push_back(*static_cast<const int64_t*>(event->GetData()));
    });
    slider->AddEventListener(m_listener);
    return slider;
  }
  // The slider on a stage of a hidden window whose frames the test runs on
  // the fake clock: its juggler advances, nothing is drawn.
  std::shared_ptr<CSlider> MakeSliderOnFramedWindow() {
    m_framed = std::make_unique<libvint_test::CTestWindow>(nullptr);
    EXPECT_TRUE(m_framed->Create());
    m_framed->Show(false);
    EXPECT_NE(m_framed->GetJuggler(), nullptr);
    m_framedStage = std::make_shared<libvint::CStage>(m_framed.get());
    m_framedStage->SetSize(800, 600);
    m_framedStage->SetViewportRect({0, 0, 800, 600});
    auto slider = std::dynamic_pointer_cast<CSlider>(Creator().CreateFromDefinition(widgettest::Def(kSlider)));
    if (!slider) return nullptr;
    m_framedStage->AddChild(slider);
    slider->Measure(widgettest::Exactly(400), widgettest::Exactly(60));
    slider->Layout(100, 100, 500, 160);
    m_listener = libvint::CEventListener::Create("event_slider_change", [this](libvint::IEvent* event) {
      m_announced.push_back(*static_cast<const int64_t*>(event->GetData()));
    });
    slider->AddEventListener(m_listener);
    return slider;
  }
  void TearDown() override {
    if (m_framedStage) m_framedStage->RemoveChildren(0, -1);
    m_framedStage.reset();
    if (m_framed) m_framed->Destroy();
    m_framed.reset();
    controlstest::CControlsTest::TearDown();
  }
  // Frames of 10 ms on the fake clock; the times (ms from now) of the frames
  // after which the value had changed.
  std::vector<int64_t> Advance(CSlider& slider, int64_t ms) {
    std::vector<int64_t> changes;
    for (int64_t t = 10; t <= ms; t += 10) {
      const int64_t before = slider.GetValue();
      m_nowNs += 10 * 1000000;
      m_framed->RenderFrame();
      if (slider.GetValue() != before) changes.push_back(t);
    }
    return changes;
  }
  // Slider point to stage point.
  static CTndVariant At(int32_t x, int32_t y) { return Pointer(100 + x, 100 + y); }

  std::unique_ptr<libvint_test::CTestWindow> m_framed;
  std::shared_ptr<libvint::CStage> m_framedStage;
  std::shared_ptr<libvint::CEventListener> m_listener;
  std::vector<int64_t> m_announced;
};

TEST_F(CSliderTest, StepBySnapsToTheStepGridInTheDirectionOfTravel) {
  struct SCase {
    int64_t from;
    int32_t steps;
    int64_t expected;
  } cases[] = {
      {10, 1, 16}, {10, 2, 20}, {10, -1, 4}, {10, -2, 0}, {12, 1, 16}, {12, -1, 8}, {12, 0, 12}, {998, 1, 1000},
  };
  auto slider = MakeSlider();
  ASSERT_TRUE(slider);
  for (const SCase& c : cases) {
    slider->SetRange(0, 1000, 1);
    slider->SetValue(c.from);
    slider->SetRange(0, 1000, 4);
    slider->StepBy(c.steps);
    EXPECT_EQ(slider->GetValue(), c.expected) << c.from << " by " << c.steps;
  }
  slider->SetRange(0, 1000, 4);
  slider->SetValue(500);
  slider->Step(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(slider->GetValue(), 1000) << "a huge step count saturates and clamps";
  slider->SetRange(std::numeric_limits<int64_t>::min() / 2, 0, std::numeric_limits<int64_t>::max() / 2);
  slider->StepBy(-3);
  EXPECT_EQ(slider->GetValue(), slider->GetMinimum()) << "n x step saturates downward too";
}

TEST_F(CSliderTest, RangeAndValueChangesAreAnnounced) {
  auto slider = MakeSlider();
  ASSERT_TRUE(slider);
  EXPECT_TRUE(slider->SetRange(0, 1000, 50));
  EXPECT_TRUE(slider->SetValue(1234));
  EXPECT_EQ(slider->GetValue(), 1000);
  EXPECT_FALSE(slider->SetValue(1000));
  EXPECT_EQ(m_announced, (std::vector<int64_t>{1000}));
  EXPECT_FALSE(slider->SetRange(0, 1000, 50)) << "the same range";
  EXPECT_EQ(m_announced, (std::vector<int64_t>{1000, 1000})) << "is announced all the same";
  EXPECT_TRUE(slider->SetRange(100, 50, 10));
  EXPECT_TRUE(slider->SetRange(0, 10, 0));
  EXPECT_EQ(slider->GetMax(), 1000) << "an inverted range or a zero step is ignored";
  EXPECT_EQ(slider->GetStep(), 50);
  EXPECT_TRUE(slider->SetRange(0, 600, 50));
  EXPECT_EQ(slider->GetValue(), 600) << "narrowing moves the value into the range";
  EXPECT_EQ(m_announced.back(), 600);
  slider->SetToMinimum();
  EXPECT_EQ(slider->GetValue(), 0);
  slider->SetToMaximum();
  EXPECT_EQ(slider->GetValue(), 600);
  EXPECT_EQ(slider->GetThumbX(), 380);
}

TEST_F(CSliderTest, AmountsAboveTwoToTheTwentyFourStayExactWhenDragged) {
  auto slider = MakeSlider();
  ASSERT_TRUE(slider);
  const int64_t large = (int64_t{1} << 40) + 3;
  slider->SetRange(large, large + 380, 1);
  slider->SetValue(large);
  slider->OnTouchBegin(At(10, 10));
  slider->OnTouchMove(At(47, 10));
  EXPECT_EQ(slider->GetValue(), large + 37);
  slider->OnTouchEnd(At(47, 10));
}

TEST_F(CSliderTest, ThumbPlacementAndDragSnapping) {
  auto slider = MakeSlider();
  ASSERT_TRUE(slider);
  slider->SetRange(0, 380, 5);
  EXPECT_EQ(slider->GetThumbX(), 0);
  ASSERT_TRUE(slider->OnTouchBegin(At(10, 10)));
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_TRUE(slider->CanScroll(1));
  struct SMove {
    int32_t x;
    int64_t expected;
  } moves[] = {{47, 40}, {46, 40}, {45, 35}, {395, 380}, {389, 380}, {388, 380}, {0, 0}, {-20, 0}, {12, 5}};
  for (const SMove& move : moves) {
    slider->OnTouchMove(At(move.x, 10));
    EXPECT_EQ(slider->GetValue(), move.expected) << "drag to " << move.x;
  }
  slider->OnTouchEnd(At(12, 10));
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_FALSE(slider->CanScroll(1));
  slider->OnTouchMove(At(300, 10));
  EXPECT_EQ(slider->GetValue(), 5) << "no drag after the release";
  EXPECT_EQ(slider->GetThumbX(), 5);
}

TEST_F(CSliderTest, ThumbSitsAtAnEndWhenMinimumEqualsMaximum) {
  struct SCase {
    int64_t bound;
    int32_t thumbX;
  } cases[] = {{250, 380}, {0, 0}, {-40, 0}};
  for (const SCase& c : cases) {
    auto slider = MakeSlider();
    ASSERT_TRUE(slider);
    slider->SetRange(c.bound, c.bound, 5);
    slider->SetValue(c.bound);
    slider->Layout(100, 100, 500, 160);
    EXPECT_EQ(slider->GetThumbX(), c.thumbX) << c.bound;
    slider->OnTouchBegin(At(slider->GetThumbX() + 5, 10));
    slider->OnTouchMove(At(200, 10));
    EXPECT_EQ(slider->GetValue(), c.bound) << "a drag cannot leave a one-point range";
    slider->OnTouchEnd(At(200, 10));
    m_stage->RemoveChildren(0, -1);
  }
}

TEST_F(CSliderTest, TrackTouchesStepByTwoOrSetTheValueAtTheTouch) {
  auto slider = MakeSlider();
  ASSERT_TRUE(slider);
  slider->SetRange(0, 380, 5);
  slider->SetValue(203);
  ASSERT_EQ(slider->GetThumbX(), 203);
  slider->OnTouchBegin(At(100, 10));
  EXPECT_EQ(slider->GetValue(), 190) << "203 - 2 x 5 snapped down, never a page";
  slider->OnTouchEnd(At(100, 10));
  slider->OnTouchBegin(At(300, 10));
  EXPECT_EQ(slider->GetValue(), 200);
  slider->OnTouchEnd(At(300, 10));

  auto direct =
      MakeSlider(std::string(kSlider).insert(std::string(kSlider).size() - 1, "setValueByThumbClickArea: true\n"));
  ASSERT_TRUE(direct);
  direct->SetRange(0, 400, 5);
  direct->OnTouchBegin(At(195, 10));
  EXPECT_EQ(direct->GetValue(), 200) << "0 + trunc((195 + 20 / 4) / 400 x 400)";
}

TEST_F(CSliderTest, HeldButtonRepeatsOnTheJugglerClock) {
  auto slider = MakeSliderOnFramedWindow();
  ASSERT_TRUE(slider);
  slider->SetRange(0, 100, 5);
  slider->SetValue(50);
  slider->OnTouchBegin(At(390, 50));
  EXPECT_EQ(slider->GetValue(), 55) << "one step at the press";
  EXPECT_TRUE(slider->CanScroll(0));
  EXPECT_EQ(Advance(*slider, 5000), (std::vector<int64_t>{3000, 4000, 5000}));
  EXPECT_EQ(slider->GetValue(), 70);
  slider->OnTouchEnd(At(390, 50));
  EXPECT_FALSE(slider->IsRepeating());
  EXPECT_TRUE(Advance(*slider, 3000).empty()) << "released";

  slider->OnTouchBegin(At(10, 50));
  EXPECT_EQ(slider->GetValue(), 65);
  EXPECT_EQ(Advance(*slider, 3000), (std::vector<int64_t>{3000}));
  slider->OnTouchMove(At(10, 10));
  EXPECT_FALSE(slider->IsRepeating()) << "leaving the hold area stops at once";
  slider->OnTouchMove(At(10, 50));
  EXPECT_TRUE(Advance(*slider, 3000).empty()) << "coming back does not restart";
  slider->OnTouchEnd(At(10, 50));
}

TEST_F(CSliderTest, RepeatStopsAtABound) {
  auto slider = MakeSliderOnFramedWindow();
  ASSERT_TRUE(slider);
  slider->SetRange(0, 100, 5);
  slider->SetValue(85);
  slider->OnTouchBegin(At(390, 50));
  EXPECT_EQ(Advance(*slider, 8000), (std::vector<int64_t>{3000, 4000}));
  EXPECT_EQ(slider->GetValue(), 100);
  EXPECT_FALSE(slider->IsRepeating());
  slider->OnTouchEnd(At(390, 50));
}

TEST_F(CSliderTest, DrawsTrackFillButtonsAndThumb) {
  auto slider = MakeSlider();
  ASSERT_TRUE(slider);
  slider->SetRange(0, 380, 5);
  slider->SetValue(190);
  const auto frame = Frame();
  const SPixel fill = PixelAt(frame, 100 + 100, 110);
  EXPECT_TRUE(fill.g > 100 && fill.r < 80) << "the filled part left of the thumb";
  const SPixel track = PixelAt(frame, 100 + 300, 110);
  EXPECT_TRUE(track.r == track.g && track.r > 30 && track.r < 70) << "the track right of the thumb";
  EXPECT_GT(PixelAt(frame, 100 + 200, 110).r, 240) << "the thumb";
  const SPixel decrease = PixelAt(frame, 110, 150);
  EXPECT_TRUE(decrease.r > 200 && decrease.b < 100) << "the red decrease button";
  const SPixel increase = PixelAt(frame, 490, 150);
  EXPECT_TRUE(increase.b > 200 && increase.r < 100) << "the blue increase button";
  slider->SetValue(0);
  const SPixel start = PixelAt(Frame(), 100 + 100, 110);
  EXPECT_TRUE(start.r == start.g) << "no fill at the left end";
  slider->OnTouchMove(At(5, 5));
  EXPECT_GT(PixelAt(Frame(), 105, 105).b, 0) << "hovered: 0xFFFFEB3B has little blue";
  EXPECT_LT(PixelAt(Frame(), 105, 105).b, 100);
}

}  // namespace

namespace {

// A slider with no room: zero width, and a thumb as wide as the slider.
TEST_F(CSliderTest, NoTrackToMapLeavesTheValue) {
  const std::string direct =
      std::string(kSlider).insert(std::string(kSlider).size() - 1, "setValueByThumbClickArea: true\n");
  auto slider = std::dynamic_pointer_cast<CSlider>(Creator().CreateFromDefinition(widgettest::Def(direct)));
  ASSERT_TRUE(slider);
  m_stage->AddChild(slider);
  slider->Measure(widgettest::Exactly(0), widgettest::Exactly(60));
  slider->Layout(100, 100, 100, 160);
  slider->SetRange(0, 380, 5);
  slider->SetValue(100);
  slider->OnTouchBegin(At(0, 10));
  slider->OnTouchMove(At(0, 30));
  slider->OnTouchEnd(At(0, 30));
  EXPECT_EQ(slider->GetValue(), 100) << "a zero width maps no touch";

  std::string wide = kSlider;
  const std::string thumb = "thumb: { type: \"quad\", layout_width: 20";
  wide.replace(wide.find(thumb), thumb.size(), "thumb: { type: \"quad\", layout_width: 400");
  auto full = MakeSlider(wide);
  ASSERT_TRUE(full);
  full->SetRange(0, 380, 5);
  full->SetValue(100);
  full->OnTouchBegin(At(200, 10));
  ASSERT_TRUE(full->IsDragging());
  full->OnTouchMove(At(150, 10));
  full->OnTouchMove(At(250, 10));
  EXPECT_EQ(full->GetValue(), 100) << "a thumb as wide as the slider has no travel to map";
}

TEST_F(CSliderTest, AButtonStepPlaysThePokerClickUnlessSoundsAreMuted) {
  // The poker sounds on the asset set's media definition, as the shell starts them.
  tndpokerlib::CTndCommonDBUserLocalSettingsTable settings{tndpokerlib::STndDataStoreContext{}};
  auto sounds = std::make_shared<tndpokerlib::CTndPokerSoundsManager>();
  CTndVariant section;
  section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin").c_str());
  section.SetKey("assetPath", AssetFile("media/").c_str());
  CTndVariant configuration;
  configuration.SetKey(tndpokerlib::CTndPokerSoundsManager::kConfigSection, section);
  sounds->SetUserSettings(&settings);
  ASSERT_TRUE(sounds->Init(configuration));
  ASSERT_EQ(Window(0).WaitFor(m_baseline + 1).size(), m_baseline + 1) << "the sounds loaded";
  m_baseline += 1;
  ASSERT_NE(m_assets->GetSound("click"), nullptr);
  ASSERT_TRUE(
      tndpokerlib::TndGetPokerServiceContainer()->RegisterService(tndpokerlib::kTndPokerSoundsManagerGuid, sounds));
  auto slider = MakeSlider();
  ASSERT_TRUE(slider);
  slider->SetRange(0, 100, 5);
  slider->SetValue(50);
  EXPECT_TRUE(IsSilent(Mix(50)));
  slider->OnTouchBegin(At(390, 50));
  EXPECT_EQ(slider->GetValue(), 55);
  EXPECT_TRUE(MixIsSound(Mix(50), "click")) << "the press's step clicks";
  slider->OnTouchEnd(At(390, 50));
  Mix(1000);

  settings.SetValue("soundsMuted", CTndVariant(true));
  sounds->Start();
  slider->OnTouchBegin(At(390, 50));
  EXPECT_EQ(slider->GetValue(), 60);
  EXPECT_TRUE(IsSilent(Mix(50))) << "muted";
  slider->OnTouchEnd(At(390, 50));
  settings.SetValue("soundsMuted", CTndVariant(false));
  sounds->Start();
  slider->OnTouchBegin(At(10, 50));
  EXPECT_EQ(slider->GetValue(), 55);
  EXPECT_TRUE(MixIsSound(Mix(50), "click")) << "unmuted again, the decrease clicks too";
  slider->OnTouchEnd(At(10, 50));
  sounds->Shutdown();
  tndpokerlib::TndReleasePokerServiceContainer();
}

}  // namespace
