#include "libvint/animation/reel_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/animation_creators.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/quad.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "tests/libvint/display/recording_window.h"
#include "tests/libvint/display/render_fixture.h"

namespace libvint {
namespace {

std::shared_ptr<CDisplayObject> Symbol(int32_t size, uint32_t argb = 0xFFFFFFFF) {
  std::shared_ptr<CQuad> symbol = CQuad::Create();
  symbol->SetSize(size, size);
  symbol->SetPivot(size / 2, size / 2);
  symbol->SetColor(argb);
  return symbol;
}

std::vector<int32_t> Range(int32_t count) {
  std::vector<int32_t> ids;
  for (int32_t id = 0; id < count; ++id) ids.push_back(id);
  return ids;
}

// A reel on a stage of a recording window: ten 10-pixel symbols, ids 0-9,
// on a strip in id order, three slots high.
class CReelAnimationTest : public testing::Test {
 protected:
  void SetUp() override {
    m_stage->Lock();
    m_stage->AddChild(m_reel);
    m_reel->SetName("reel1");
    m_reel->SetSize(10, 30);
    ASSERT_TRUE(m_reel->SetStrip(Range(10)));
    for (int32_t id = 0; id < 10; ++id) m_reel->SetSymbol(id, Symbol(10));
    m_reel->SetRevolutionDuration(1000);
    m_onStop = CEventListener::Create("animation_stop", [this](IEvent*) { ++m_stops; });
    m_reel->AddEventListener(m_onStop);
  }
  void TearDown() override { m_stage->Unlock(); }

  std::vector<int32_t> PlacedIds() {
    std::vector<int32_t> ids;
    for (const auto& placed : m_reel->GetPlacedSymbols()) ids.push_back(placed.id);
    return ids;
  }
  std::vector<int32_t> PlacedYs() {
    std::vector<int32_t> ys;
    for (const auto& placed : m_reel->GetPlacedSymbols()) ys.push_back(placed.y);
    return ys;
  }

  CRecordingWindow m_window;
  std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(&m_window);
  std::shared_ptr<CReelAnimation> m_reel = CReelAnimation::Create();
  std::shared_ptr<CEventListener> m_onStop;
  int m_stops = 0;
};

TEST_F(CReelAnimationTest, LookupsNameTheStripIndexInTheThirdSlot) {
  EXPECT_EQ(m_reel->GetSymbolAtFrame(0), 2);
  EXPECT_EQ(m_reel->GetSymbolAtFrame(10), 1);
  EXPECT_EQ(m_reel->GetSymbolAtFrame(30), 9);
  EXPECT_EQ(m_reel->GetSymbolAtFrame(99), 3);
  EXPECT_EQ(m_reel->GetFrameOfSymbol(5), 70);
  EXPECT_EQ(m_reel->GetFrameOfSymbol(2), 0);
  EXPECT_EQ(m_reel->GetFrameOfSymbol(3), 90);
  for (int32_t index = 0; index < 10; ++index) {
    EXPECT_EQ(m_reel->GetSymbolAtFrame(m_reel->GetFrameOfSymbol(index)), index) << index;
    ASSERT_TRUE(m_reel->ShowSymbol(index));
    const std::vector<int32_t> ids = PlacedIds();
    ASSERT_GE(ids.size(), 3u) << index;
    EXPECT_EQ(ids[2], index) << index;
  }
  ASSERT_TRUE(m_reel->SetFramesPerRevolution(0));
  EXPECT_EQ(m_reel->GetSymbolAtFrame(5), 0);
  EXPECT_EQ(m_reel->GetFrameOfSymbol(5), 0);
  ASSERT_TRUE(m_reel->SetFramesPerRevolution(100));
  ASSERT_TRUE(m_reel->SetStrip({}));
  EXPECT_EQ(m_reel->GetSymbolAtFrame(5), 0);
  EXPECT_EQ(m_reel->GetFrameOfSymbol(5), 0);
  EXPECT_FALSE(m_reel->ShowSymbol(0));
}

TEST_F(CReelAnimationTest, StepsWholeFramesAtTheRevolutionsRate) {
  struct SCase {
    const char* what;
    int32_t framesPerRevolution;
    int64_t durationMs;
    float speed;
    std::vector<int64_t> ticks;
    int32_t frame;
  };
  const SCase cases[] = {
      {"10 ms a frame", 100, 1000, 1.0f, {35}, 3},       {"short ticks add up", 100, 1000, 1.0f, {4, 4, 4, 4, 4}, 2},
      {"double speed", 100, 1000, 2.0f, {35}, 7},        {"wraps the revolution", 100, 1000, 1.0f, {1000, 55}, 5},
      {"no duration", 100, 0, 1.0f, {5000}, 0},          {"a step under a millisecond", 100, 50, 1.0f, {5000}, 0},
      {"speed 0", 100, 1000, 0.0f, {5000}, 0},           {"speed NaN", 100, 1000, std::nanf(""), {5000}, 0},
      {"negative speed", 100, 1000, -1.0f, {5000}, 0},   {"no frames", 0, 1000, 1.0f, {5000}, 0},
      {"negative frames", -5, 1000, 1.0f, {5000}, 0},    {"negative duration", 100, -1000, 1.0f, {5000}, 0},
      {"negative tick", 100, 1000, 1.0f, {-500, 10}, 1},
  };
  for (const SCase& c : cases) {
    m_reel->SetPlaying(false);
    m_reel->SetCurrentFrame(0);
    ASSERT_TRUE(m_reel->SetFramesPerRevolution(c.framesPerRevolution)) << c.what;
    ASSERT_TRUE(m_reel->SetRevolutionDuration(c.durationMs)) << c.what;
    m_reel->SetSpeed(c.speed);
    ASSERT_TRUE(m_reel->SetPlaying(true)) << c.what;
    for (const int64_t tick : c.ticks) m_reel->AdvanceTime(tick);
    EXPECT_EQ(m_reel->GetCurrentFrame(), c.frame) << c.what;
    EXPECT_TRUE(m_reel->IsPlaying()) << c.what;
  }
}

TEST_F(CReelAnimationTest, StopsOnTheStopFrameAndSaysSo) {
  ASSERT_TRUE(m_reel->SetPlaying(true));
  EXPECT_EQ(m_reel->SetStopFrame(m_reel->GetFrameOfSymbol(5)), 0);
  m_reel->AdvanceTime(690);
  EXPECT_TRUE(m_reel->IsPlaying());
  EXPECT_EQ(m_reel->GetCurrentFrame(), 69);
  EXPECT_TRUE(m_window.m_posted.empty());
  // Frame 70 shows at 700 ms; the reel stops when its next step is due.
  m_stage->AdvanceTime(16);
  EXPECT_TRUE(m_reel->IsPlaying());
  EXPECT_EQ(m_reel->GetCurrentFrame(), 70);
  EXPECT_TRUE(m_window.m_posted.empty());
  m_stage->AdvanceTime(4);
  EXPECT_FALSE(m_reel->IsPlaying());
  EXPECT_EQ(m_reel->GetCurrentFrame(), 70);
  EXPECT_EQ(PlacedIds()[2], 5);
  ASSERT_EQ(m_window.m_posted.size(), 1u);
  const CRecordingWindow::SPosted& posted = m_window.m_posted[0];
  EXPECT_EQ(posted.id, VRM_LIBVINT_ANIMATION_COMPLETE);
  EXPECT_EQ(posted.sender.lock().get(), static_cast<IDisplayObject*>(m_reel.get()));
  CTndVariant* value = nullptr;
  ASSERT_TRUE(posted.data.TryGet("id", &value));
  EXPECT_EQ(value->ToString(), "reel1");
  ASSERT_TRUE(posted.data.TryGet("object", &value));
  EXPECT_EQ(value->GetType(), CTndVariant::TYPE_OPAQUE);
  EXPECT_EQ(value->GetOpaque(), reinterpret_cast<std::uintptr_t>(static_cast<CDisplayObject*>(m_reel.get())));
  EXPECT_EQ(m_stops, 1);
  m_stage->AdvanceTime(1000);
  EXPECT_EQ(m_reel->GetCurrentFrame(), 70);
  EXPECT_EQ(m_stops, 1);
}

TEST_F(CReelAnimationTest, WithoutAStopFrameItRunsOn) {
  ASSERT_TRUE(m_reel->SetPlaying(true));
  for (int i = 0; i < 100; ++i) m_stage->AdvanceTime(33);
  EXPECT_TRUE(m_reel->IsPlaying());
  EXPECT_EQ(m_reel->GetCurrentFrame(), 30);
  // A stop frame outside the revolution is never reached, and a long tick ends.
  m_reel->SetStopFrame(100);
  m_reel->AdvanceTime(10'000'000);
  EXPECT_TRUE(m_reel->IsPlaying());
  EXPECT_EQ(m_reel->GetCurrentFrame(), 30);
  EXPECT_TRUE(m_window.m_posted.empty());
  EXPECT_TRUE(m_reel->SetPlaying(false));
  EXPECT_EQ(m_window.m_posted.size(), 1u);
  EXPECT_TRUE(m_reel->SetPlaying(false));
  EXPECT_EQ(m_window.m_posted.size(), 1u);
  EXPECT_EQ(m_stops, 1);
}

TEST_F(CReelAnimationTest, PlayingRefusesChangesOfTimingAndStrip) {
  ASSERT_TRUE(m_reel->SetPlaying(true));
  EXPECT_FALSE(m_reel->SetStrip({1, 1, 1}));
  EXPECT_EQ(m_reel->GetStripLength(), 10);
  EXPECT_FALSE(m_reel->SetFramesPerRevolution(50));
  EXPECT_FALSE(m_reel->SetRevolutionDuration(50));
  EXPECT_FALSE(m_reel->SetStripOffset(0.5f));
  EXPECT_FALSE(m_reel->ResetStripAndShow(0));
  m_reel->SetReverse(true);
  EXPECT_FALSE(m_reel->IsReverse());
  EXPECT_EQ(m_reel->GetFrameCount(), 100);
  EXPECT_EQ(m_reel->GetDuration(), 1000);
  EXPECT_TRUE(m_reel->SetStripEntry(0, 7));
  EXPECT_TRUE(m_reel->ShowSymbol(0));
  EXPECT_EQ(PlacedIds()[2], 7);
  EXPECT_TRUE(m_reel->SetCurrentStrip({3, 3, 3, 3}));
  EXPECT_EQ(m_reel->GetStripLength(), 4);
  EXPECT_EQ(m_reel->SetCurrentFrame(12), 0);
  EXPECT_EQ(m_reel->GetCurrentFrame(), 12);
  m_reel->SetRepeatCount(4);
  EXPECT_EQ(m_reel->GetRepeatCount(), 0);
  m_reel->SetPlaying(false);
  // The base strip comes back.
  EXPECT_TRUE(m_reel->ResetStripAndShow(4));
  EXPECT_EQ(m_reel->GetStripLength(), 10);
  EXPECT_EQ(PlacedIds(), (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(CReelAnimationTest, IndexesOutsideTheStripAreRefused) {
  EXPECT_FALSE(m_reel->SetStripEntry(10, 1));
  EXPECT_FALSE(m_reel->SetStripEntry(-1, 1));
  EXPECT_FALSE(m_reel->ResetStripAndShow(10));
  EXPECT_FALSE(m_reel->ResetStripAndShow(-1));
  EXPECT_TRUE(m_reel->SetStripEntry(9, 4));
  EXPECT_EQ(m_reel->GetStripLength(), 10);
}

TEST_F(CReelAnimationTest, LaysTheStripDownFromTheFrame) {
  struct SCase {
    const char* what;
    int32_t frame;
    float offset;
    int32_t symbolHeight;
    std::vector<int32_t> ids;
    std::vector<int32_t> ys;
  };
  const SCase cases[] = {
      {"frame 0", 0, 0.0f, -1, {0, 1, 2}, {5, 15, 25}},
      {"frame 10", 10, 0.0f, -1, {9, 0, 1}, {5, 15, 25}},
      {"half a symbol down", 5, 0.0f, -1, {9, 0, 1, 2}, {0, 10, 20, 30}},
      {"the offset turns the strip", 0, 0.1f, -1, {9, 0, 1}, {5, 15, 25}},
      {"a whole revolution less", 0, -1.0f, -1, {0, 1, 2}, {5, 15, 25}},
      // Symbols sit on the bottom of slots taller than they are.
      {"taller slots", 0, 0.0f, 15, {0, 1}, {10, 25}},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(m_reel->SetStripOffset(c.offset));
    m_reel->SetSymbolSize(-1, c.symbolHeight);
    m_reel->SetCurrentFrame(c.frame);
    EXPECT_EQ(PlacedIds(), c.ids) << c.what;
    EXPECT_EQ(PlacedYs(), c.ys) << c.what;
    for (const auto& placed : m_reel->GetPlacedSymbols()) EXPECT_EQ(placed.x, 5) << c.what;
  }
}

TEST_F(CReelAnimationTest, DegenerateStripsStillFillTheArea) {
  // Ids without a symbol, and a symbol of no size, take a pixel each.
  m_reel->SetSymbol(3, Symbol(0));
  ASSERT_TRUE(m_reel->SetStrip({42, 43, 3, 44}));
  EXPECT_TRUE(PlacedIds().empty());
  ASSERT_TRUE(m_reel->SetStrip({42, 1, 43}));
  EXPECT_EQ(PlacedIds(), (std::vector<int32_t>{1, 1, 1}));
  // No symbols at all draws none.
  auto bare = CReelAnimation::Create();
  bare->SetSize(10, 30);
  ASSERT_TRUE(bare->SetStrip({1, 2}));
  EXPECT_TRUE(bare->GetPlacedSymbols().empty());
  bare->SetSymbol(1, Symbol(10));
  ASSERT_TRUE(bare->SetStrip({}));
  EXPECT_TRUE(bare->GetPlacedSymbols().empty());
  // A reel of no size places nothing below its top.
  auto flat = CReelAnimation::Create();
  flat->SetSymbol(1, Symbol(10));
  ASSERT_TRUE(flat->SetStrip({1}));
  EXPECT_EQ(flat->GetPlacedSymbols().size(), 1u);
}

TEST_F(CReelAnimationTest, DefinitionsSetOnlyBoolPlayAndReverse) {
  CDisplayObjectsCreator::AddBuiltInTypesRegistrar(RegisterAnimationCreators);
  CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  CTndVariant record;
  record.SetKey("type", "reelanimation");
  record.SetKey("play", "true");
  record.SetKey("reverse", 1);
  record.SetKey("name", "spinner");
  auto reel = std::dynamic_pointer_cast<CReelAnimation>(creator.CreateFromDefinition(record));
  ASSERT_TRUE(reel);
  EXPECT_FALSE(reel->IsPlaying());
  EXPECT_FALSE(reel->IsReverse());
  EXPECT_EQ(reel->GetName(), "spinner");
  record.SetKey("play", true);
  record.SetKey("reverse", true);
  reel = std::dynamic_pointer_cast<CReelAnimation>(creator.CreateFromDefinition(record));
  ASSERT_TRUE(reel);
  EXPECT_TRUE(reel->IsPlaying());
  EXPECT_TRUE(reel->IsReverse());
  EXPECT_TRUE(reel->SetProperty("frame", CTndVariant("42")));
  CTndVariant frame;
  EXPECT_TRUE(reel->GetProperty("frame", frame));
  EXPECT_EQ(frame.ToInt32(), 42);
  EXPECT_EQ(static_cast<IReelAnimation*>(reel->QueryKind(kQueryKindReelAnimation)),
            static_cast<IReelAnimation*>(reel.get()));
  EXPECT_EQ(static_cast<IAnimation*>(reel->QueryKind(kQueryKindAnimation)), static_cast<IAnimation*>(reel.get()));
  EXPECT_EQ(reel->QueryKind(kQueryKindDisplayObject), static_cast<CDisplayObject*>(reel.get()));
  EXPECT_EQ(reel->QueryKind(kQueryKindQuad), nullptr);
}

TEST_F(CReelAnimationTest, TheAreaIsTheBoxNarrowedByTheClip) {
  EXPECT_EQ(m_reel->GetReelArea(), (SRect{0, 0, 10, 30}));
  m_reel->SetClipRect({-5, 4, 8, 50});
  m_reel->GetPlacedSymbols();
  EXPECT_EQ(m_reel->GetReelArea(), (SRect{0, 4, 8, 30}));
  m_reel->SetSize(0, 0);
  EXPECT_EQ(m_reel->GetReelArea(), (SRect{-5, 4, 8, 50}));
}

// Pixels read back: a reel of red, green and blue symbols 10 pixels high in a
// 10 x 30 area, 5 pixels below the top of a 10 x 40 stage.
class CReelAnimationRenderTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(10, 40, 10, 40);
    m_reel->SetPosition(0, 5);
    m_reel->SetSize(10, 30);
    m_reel->SetSymbol(0, Symbol(10, 0xFFFF0000));
    m_reel->SetSymbol(1, Symbol(10, 0xFF00FF00));
    m_reel->SetSymbol(2, Symbol(10, 0xFF0000FF));
    m_reel->SetFramesPerRevolution(30);
    m_stage->AddChild(m_reel);
  }

  std::shared_ptr<CReelAnimation> m_reel = CReelAnimation::Create();
  const SPixel kRed{255, 0, 0, 255};
  const SPixel kGreen{0, 255, 0, 255};
  const SPixel kBlue{0, 0, 255, 255};
  const SPixel kBlack{0, 0, 0, 255};
};

TEST_F(CReelAnimationRenderTest, DrawsTheSlotsAndNothingOutsideTheArea) {
  ASSERT_TRUE(m_reel->SetStrip({0, 1, 2}));
  platform::gpu::SRgbaImage image = Frame();
  EXPECT_TRUE(AreaIs(image, 0, 0, 10, 5, kBlack));
  EXPECT_TRUE(AreaIs(image, 0, 5, 10, 15, kRed));
  EXPECT_TRUE(AreaIs(image, 0, 15, 10, 25, kGreen));
  EXPECT_TRUE(AreaIs(image, 0, 25, 10, 35, kBlue));
  EXPECT_TRUE(AreaIs(image, 0, 35, 10, 40, kBlack));
  // A sixth of a revolution moves the strip half a symbol down; the cut
  // symbols stay inside the area.
  m_reel->SetCurrentFrame(5);
  image = Frame();
  EXPECT_TRUE(AreaIs(image, 0, 0, 10, 5, kBlack));
  EXPECT_TRUE(AreaIs(image, 0, 5, 10, 10, kBlue));
  EXPECT_TRUE(AreaIs(image, 0, 10, 10, 20, kRed));
  EXPECT_TRUE(AreaIs(image, 0, 20, 10, 30, kGreen));
  EXPECT_TRUE(AreaIs(image, 0, 30, 10, 35, kBlue));
  EXPECT_TRUE(AreaIs(image, 0, 35, 10, 40, kBlack));
}

TEST_F(CReelAnimationRenderTest, ChildrenAreDrawnWithoutAStrip) {
  std::shared_ptr<CQuad> child = CQuad::Create();
  child->SetSize(10, 4);
  child->SetColor(0xFF00FF00);
  m_reel->AddChild(child);
  const platform::gpu::SRgbaImage image = Frame();
  EXPECT_TRUE(AreaIs(image, 0, 5, 10, 9, kGreen));
  EXPECT_TRUE(AreaIs(image, 0, 9, 10, 40, kBlack));
  m_reel->SetAlpha(0.0f);
  EXPECT_TRUE(AreaIs(Frame(), 0, 0, 10, 40, kBlack));
}

}  // namespace
}  // namespace libvint
