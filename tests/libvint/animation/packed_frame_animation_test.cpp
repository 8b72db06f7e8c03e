#include "libvint/animation/packed_frame_animation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "libvint/animation/animation_creators.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tests/libvint/animation/fake_clock.h"
#include "tests/libvint/animation/packed_file_fixture.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/libvint/display/recording_window.h"
#include "tests/libvint/display/render_fixture.h"
#include "tools/kpafpack/packed_frames_writer.h"

namespace libvint {
namespace {

// Packed animations made from definitions on a stage of a recording window,
// stepped as the render thread steps them, on the fake clock.
class CPackedFrameAnimationTest : public testing::Test {
 protected:
  void SetUp() override {
    CDisplayObjectsCreator::AddBuiltInTypesRegistrar(RegisterAnimationCreators);
    m_creator.RegisterBuiltInTypes();
    m_stage->Lock();
  }
  void TearDown() override { m_stage->Unlock(); }

  // count_10.kpaf: ten 2x2 frames at 30 fps, frame k of red 25k.
  std::shared_ptr<CPackedFrameAnimation> Make(CTndVariant record) {
    record.SetKey("type", "packedanimation");
    auto animation = std::dynamic_pointer_cast<CPackedFrameAnimation>(m_creator.CreateFromDefinition(record));
    EXPECT_TRUE(animation);
    if (!animation) return nullptr;
    m_stage->AddChild(animation);
    m_onStop = CEventListener::Create("animation_stop", [this](IEvent*) { ++m_stops; });
    animation->AddEventListener(m_onStop);
    m_startMs = m_clock.NowMs();
    return animation;
  }
  std::shared_ptr<CPackedFrameAnimation> MakeLoaded(CTndVariant record = {}) {
    auto animation = Make(record);
    if (!animation) return nullptr;
    std::vector<uint8_t> file = ReadAnimationData("count_10.kpaf");
    EXPECT_TRUE(animation->LoadFromBuffer(file));
    return animation;
  }
  static CTndVariant Record(int32_t repeat, bool reverse) {
    CTndVariant record;
    record.SetKey("repeat", repeat);
    record.SetKey("reverse", reverse);
    return record;
  }
  void StepTo(int64_t atMs) {
    m_clock.AdvanceMs(m_startMs + atMs - m_clock.NowMs());
    m_stage->AdvanceTime(16);
  }
  size_t Completions() const {
    size_t count = 0;
    for (const auto& posted : m_window.m_posted) count += posted.id == VRM_LIBVINT_ANIMATION_COMPLETE;
    return count;
  }

  CFakeClock m_clock;
  CDisplayObjectsCreator m_creator;
  CRecordingWindow m_window;
  std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(&m_window);
  std::shared_ptr<CEventListener> m_onStop;
  int m_stops = 0;
  int64_t m_startMs = 0;
};

TEST_F(CPackedFrameAnimationTest, PlaysOnTheClockAndStopsAsConfigured) {
  struct SStep {
    int64_t atMs;
    int32_t frame;
    bool playing;
  };
  struct SCase {
    const char* what;
    int32_t repeat;
    bool reverse;
    int32_t stopFrame;
    std::vector<SStep> steps;
  };
  const SCase cases[] = {
      {"once",
       1,
       false,
       -1,
       {{0, 0, true}, {32, 0, true}, {33, 1, true}, {297, 9, true}, {329, 9, true}, {330, 9, false}, {2000, 9, false}}},
      {"twice", 2, false, -1, {{329, 9, true}, {330, 0, true}, {627, 9, true}, {659, 9, true}, {660, 9, false}}},
      {"endless", 0, false, -1, {{3299, 9, true}, {3300, 0, true}, {3333, 1, true}}},
      {"late tick catches up", 0, false, -1, {{200, 6, true}, {201, 6, true}, {231, 7, true}}},
      {"ping-pong twice",
       2,
       true,
       -1,
       {{593, 1, true}, {594, 0, true}, {627, 1, true}, {1187, 1, true}, {1188, 0, false}}},
      {"stop frame", 0, false, 5, {{164, 4, true}, {165, 5, false}, {999, 5, false}}},
  };
  for (const SCase& c : cases) {
    m_window.m_posted.clear();
    m_stops = 0;
    auto animation = MakeLoaded(Record(c.repeat, c.reverse));
    ASSERT_TRUE(animation) << c.what;
    EXPECT_EQ(animation->GetDuration(), 330) << c.what;
    EXPECT_EQ(animation->SetStopFrame(c.stopFrame), 0) << c.what;
    ASSERT_TRUE(animation->SetPlaying(true)) << c.what;
    for (const SStep& step : c.steps) {
      StepTo(step.atMs);
      EXPECT_EQ(animation->GetCurrentFrame(), step.frame) << c.what << " at " << step.atMs;
      EXPECT_EQ(animation->IsPlaying(), step.playing) << c.what << " at " << step.atMs;
    }
    const size_t stopped = c.steps.back().playing ? 0 : 1;
    EXPECT_EQ(Completions(), stopped) << c.what;
    EXPECT_EQ(m_stops, static_cast<int>(stopped)) << c.what;
    animation->RemoveFromParent();
  }
}

TEST_F(CPackedFrameAnimationTest, PingPongShowsEachEndOnce) {
  auto animation = MakeLoaded(Record(1, true));
  ASSERT_TRUE(animation->SetPlaying(true));
  std::vector<int32_t> frames;
  for (int64_t k = 0; k <= 18; ++k) {
    StepTo(33 * k);
    frames.push_back(animation->GetCurrentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_FALSE(animation->IsPlaying());
  ASSERT_EQ(Completions(), 1u);
  EXPECT_EQ(m_window.m_posted.back().data.GetType(), CTndVariant::TYPE_EMPTY);
  EXPECT_EQ(m_window.m_posted.back().sender.lock().get(), static_cast<IDisplayObject*>(animation.get()));
}

TEST_F(CPackedFrameAnimationTest, TheFpsKeyOverridesTheFilesRate) {
  struct SCase {
    const char* file;
    int32_t fps;
    int64_t frameMs;
  };
  const SCase cases[] = {
      {"count_10.kpaf", 12, 83}, {"count_10.kpaf", 0, 33},     {"count_10.kpaf", 60, 17},      {"count_10.kpaf", -5, 0},
      {"gradient.kpaf", 0, 42},  {"gradient_fast.kpaf", 0, 0}, {"gradient_fast.kpaf", 24, 42},
  };
  for (const SCase& c : cases) {
    CTndVariant record;
    if (c.fps != 0) record.SetKey("fps", c.fps);
    auto animation = Make(record);
    std::vector<uint8_t> file = ReadAnimationData(c.file);
    ASSERT_TRUE(animation->LoadFromBuffer(file)) << c.file;
    EXPECT_EQ(animation->GetFrameDuration(), c.frameMs) << c.file << " " << c.fps;
    EXPECT_EQ(animation->GetDuration(), c.frameMs * animation->GetFrameCount()) << c.file;
    animation->RemoveFromParent();
  }
  auto animation = MakeLoaded([] {
    CTndVariant record;
    record.SetKey("fps", 12);
    return record;
  }());
  ASSERT_TRUE(animation->SetPlaying(true));
  StepTo(82);
  EXPECT_EQ(animation->GetCurrentFrame(), 0);
  StepTo(83);
  EXPECT_EQ(animation->GetCurrentFrame(), 1);
}

TEST_F(CPackedFrameAnimationTest, ARateOfNothingStillEndsEveryStep) {
  for (const bool reverse : {false, true}) {
    CTndVariant record = Record(0, reverse);
    record.SetKey("fps", -1);
    auto animation = Make(record);
    std::vector<uint8_t> file = ReadAnimationData("gradient_fast.kpaf");
    ASSERT_TRUE(animation->LoadFromBuffer(file));
    ASSERT_EQ(animation->GetFrameDuration(), 0);
    ASSERT_TRUE(animation->SetPlaying(true));
    StepTo(100000);
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_GE(animation->GetCurrentFrame(), 0);
    EXPECT_LT(animation->GetCurrentFrame(), 2);
    animation->RemoveFromParent();
  }
  // One frame played back and forth stays on it.
  auto single = Make(Record(0, true));
  std::vector<uint8_t> file = ReadAnimationData("gradient.kpaf");
  ASSERT_TRUE(single->LoadFromBuffer(file));
  ASSERT_TRUE(single->SetPlaying(true));
  StepTo(5000);
  EXPECT_EQ(single->GetCurrentFrame(), 0);
}

TEST_F(CPackedFrameAnimationTest, PlayingNeedsAFileAndStateChanges) {
  auto animation = Make({});
  EXPECT_FALSE(animation->SetPlaying(true));
  EXPECT_FALSE(animation->SetPlaying(false));
  EXPECT_EQ(animation->SetCurrentFrame(0), -1);
  EXPECT_EQ(animation->SetStopFrame(0), -1);
  EXPECT_EQ(animation->GetFrameCount(), 0);
  std::vector<uint8_t> file = ReadAnimationData("count_10.kpaf");
  ASSERT_TRUE(animation->LoadFromBuffer(file));
  EXPECT_EQ(animation->SetCurrentFrame(10), -1);
  EXPECT_EQ(animation->SetStopFrame(10), -1);
  EXPECT_EQ(animation->SetStopFrame(-7), 0);
  EXPECT_EQ(animation->GetStopFrame(), -1);
  EXPECT_TRUE(animation->SetPlaying(true));
  EXPECT_FALSE(animation->SetPlaying(true));
  animation->SetRepeatCount(5);
  animation->SetReverse(true);
  EXPECT_EQ(animation->GetRepeatCount(), 1);
  EXPECT_FALSE(animation->IsReverse());
  std::vector<uint8_t> other = ReadAnimationData("quadrants.kpaf");
  EXPECT_FALSE(animation->LoadFromBuffer(other));
  EXPECT_FALSE(animation->LoadFromMemory(other.data(), other.size(), true));
  EXPECT_FALSE(animation->LoadFile(AnimationDataPath("quadrants.kpaf")));
  EXPECT_EQ(animation->GetFrameCount(), 10);
  EXPECT_EQ(animation->SetCurrentFrame(7), 0);
  EXPECT_TRUE(animation->SetPlaying(false));
  EXPECT_FALSE(animation->SetPlaying(false));
  EXPECT_EQ(Completions(), 1u);
  EXPECT_EQ(m_stops, 1);
  animation->SetRepeatCount(-3);
  EXPECT_EQ(animation->GetRepeatCount(), 0);
  EXPECT_EQ(static_cast<IAnimation*>(animation->QueryKind(kQueryKindAnimation)),
            static_cast<IAnimation*>(animation.get()));
  EXPECT_EQ(animation->QueryKind(kQueryKindQuad), static_cast<CDisplayObject*>(animation.get()));
  EXPECT_EQ(animation->QueryKind(kQueryKindReelAnimation), nullptr);
}

TEST_F(CPackedFrameAnimationTest, DefinitionKeysFollowTheirTypesAndOrder) {
  CTndVariant record;
  record.SetKey("rotateTextureCW", true);
  record.SetKey("rotateTextureCCW", true);
  record.SetKey("flipTextureU", "1");
  record.SetKey("flipTextureV", 0);
  record.SetKey("scaletype", "fitxy");
  record.SetKey("adjustViewBounds", true);
  record.SetKey("repeat", 3);
  record.SetKey("reverse", "true");
  record.SetKey("play", "true");
  auto animation = Make(record);
  EXPECT_TRUE(animation->GetRotateCCW());
  EXPECT_FALSE(animation->GetRotateCW());
  EXPECT_TRUE(animation->GetFlipU());
  EXPECT_FALSE(animation->GetFlipV());
  EXPECT_EQ(animation->GetScaleType(), kScaleFitCenter);
  EXPECT_EQ(animation->GetRepeatCount(), 3);
  EXPECT_FALSE(animation->IsReverse());
  EXPECT_FALSE(animation->IsPlaying());
  CTndVariant frame;
  EXPECT_TRUE(animation->GetProperty("frame", frame));
  EXPECT_EQ(frame.ToInt32(), 0);
}

TEST_F(CPackedFrameAnimationTest, EveryLoaderAcceptsAFileAndShowsTheCurrentFrame) {
  const std::vector<uint8_t> bytes = ReadAnimationData("count_10.kpaf");
  struct SCase {
    const char* what;
    bool (*load)(CPackedFrameAnimation&, const std::vector<uint8_t>&);
  };
  const SCase cases[] = {
      {"file", [](CPackedFrameAnimation& a,
                  const std::vector<uint8_t>&) { return a.LoadFile(AnimationDataPath("count_10.kpaf")); }},
      {"memory copied", [](CPackedFrameAnimation& a,
                           const std::vector<uint8_t>& b) { return a.LoadFromMemory(b.data(), b.size(), true); }},
      {"memory in place", [](CPackedFrameAnimation& a,
                             const std::vector<uint8_t>& b) { return a.LoadFromMemory(b.data(), b.size(), false); }},
      {"buffer",
       [](CPackedFrameAnimation& a, const std::vector<uint8_t>& b) {
         std::vector<uint8_t> copy = b;
         const bool loaded = a.LoadFromBuffer(copy);
         return loaded && copy.empty();
       }},
  };
  for (const SCase& c : cases) {
    auto animation = Make({});
    ASSERT_TRUE(c.load(*animation, bytes)) << c.what;
    EXPECT_TRUE(animation->IsLoaded()) << c.what;
    EXPECT_EQ(animation->GetCurrentFrame(), 0) << c.what;
    // An object without a size takes the frame's.
    EXPECT_EQ(animation->GetWidth(), 2) << c.what;
    EXPECT_EQ(animation->GetHeight(), 2) << c.what;
    EXPECT_TRUE(animation->SetProperty("frame", CTndVariant("9"))) << c.what;
    EXPECT_EQ(animation->GetCurrentFrame(), 9) << c.what;
    // Loading again keeps the frame shown.
    ASSERT_TRUE(c.load(*animation, bytes)) << c.what;
    EXPECT_EQ(animation->GetCurrentFrame(), 9) << c.what;
    EXPECT_EQ(animation->GetFrameCount(), 10) << c.what;
    animation->RemoveFromParent();
  }
}

TEST_F(CPackedFrameAnimationTest, FailedLoadsLeaveTheRightState) {
  auto animation = Make({});
  animation->SetSize(30, 20);
  std::vector<uint8_t> good = ReadAnimationData("count_10.kpaf");
  ASSERT_TRUE(animation->LoadFromMemory(good.data(), good.size(), true));
  EXPECT_EQ(animation->GetWidth(), 30);
  // Nothing found: the file stays.
  EXPECT_FALSE(animation->LoadFile(AnimationDataPath("missing.kpaf")));
  EXPECT_FALSE(animation->LoadResource("missing"));
  EXPECT_TRUE(animation->IsLoaded());
  // An empty path unloads.
  EXPECT_FALSE(animation->LoadFile(""));
  EXPECT_FALSE(animation->IsLoaded());
  EXPECT_EQ(animation->GetFrameCount(), 0);
  // A refused file leaves no file.
  ASSERT_TRUE(animation->LoadFromMemory(good.data(), good.size(), false));
  std::vector<uint8_t> bad = good;
  bad.push_back(0);
  EXPECT_FALSE(animation->LoadFromBuffer(bad));
  EXPECT_FALSE(animation->IsLoaded());
  EXPECT_FALSE(animation->LoadFile(AnimationDataPath("gradient.png")));
  EXPECT_FALSE(animation->IsLoaded());
  std::vector<uint8_t> empty;
  EXPECT_FALSE(animation->LoadFromBuffer(empty));
  EXPECT_FALSE(animation->LoadFromMemory(good.data(), 0, true));
}

// Pixels read back from the software renderer: one packed animation over
// the whole stage.
class CPackedFrameAnimationRenderTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    m_reference = ReadAnimationData("quadrants_0.png.rgba");
    ASSERT_EQ(m_reference.size(), 32u);
  }

  std::shared_ptr<CPackedFrameAnimation> Show(const std::vector<uint8_t>& file, int32_t width, int32_t height) {
    // A window per case: the old stage, and the animation on it, go before
    // the driver they drew with.
    m_stage.reset();
    m_support.reset();
    m_driver.reset();
    MakeWindow(width, height, width, height);
    auto animation = CPackedFrameAnimation::Create();
    animation->SetSize(width, height);
    animation->SetScaleType(kScaleFitXY);
    EXPECT_TRUE(animation->LoadFromMemory(file.data(), file.size(), true));
    m_stage->AddChild(animation);
    return animation;
  }
  // The quadrant picture's texel at (u, v) in 0-1.
  SPixel Texel(float u, float v) const {
    const auto x = static_cast<size_t>(std::floor(u * 4.0f));
    const auto y = static_cast<size_t>(std::floor(v * 2.0f));
    const size_t at = (y * 4 + x) * 4;
    return {m_reference[at], m_reference[at + 1], m_reference[at + 2], m_reference[at + 3]};
  }

  std::vector<uint8_t> m_reference;
};

TEST_F(CPackedFrameAnimationRenderTest, FlipsAndTurnsShowTheFrameAsAsked) {
  struct SCase {
    const char* what;
    bool flipU;
    bool flipV;
    bool cw;
    bool ccw;
  };
  const SCase cases[] = {
      {"plain", false, false, false, false},
      {"flip u", true, false, false, false},
      {"flip v", false, true, false, false},
      {"clockwise", false, false, true, false},
      {"counter-clockwise", false, false, false, true},
      {"clockwise flipped", true, true, true, false},
  };
  const std::vector<uint8_t> file = ReadAnimationData("quadrants.kpaf");
  for (const SCase& c : cases) {
    const bool turned = c.cw || c.ccw;
    const int32_t width = turned ? 4 : 8;
    const int32_t height = turned ? 8 : 4;
    auto animation = Show(file, width, height);
    animation->SetFlipU(c.flipU);
    animation->SetFlipV(c.flipV);
    animation->SetRotateCW(c.cw);
    animation->SetRotateCCW(c.ccw);
    const platform::gpu::SRgbaImage image = Frame();
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const float a = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
        const float b = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        float u = c.cw ? b : c.ccw ? 1.0f - b : a;
        float v = c.cw ? 1.0f - a : c.ccw ? a : b;
        if (c.flipU) u = 1.0f - u;
        if (c.flipV) v = 1.0f - v;
        EXPECT_EQ(PixelAt(image, x, y), Texel(u, v)) << c.what << " at " << x << ", " << y;
      }
    }
  }
}

TEST_F(CPackedFrameAnimationRenderTest, TheTextureFollowsTheShownFrame) {
  auto animation = Show(ReadAnimationData("quadrants.kpaf"), 4, 2);
  const SPixel red{255, 0, 0, 255};
  const SPixel green{0, 255, 0, 255};
  EXPECT_EQ(PixelAt(Frame(), 0, 0), red);
  EXPECT_EQ(animation->SetCurrentFrame(1), 0);
  EXPECT_EQ(PixelAt(Frame(), 0, 0), green);
  EXPECT_EQ(animation->SetCurrentFrame(0), 0);
  EXPECT_EQ(PixelAt(Frame(), 0, 0), red);
}

TEST_F(CPackedFrameAnimationRenderTest, ADamagedFrameIsNotDrawn) {
  const std::vector<uint8_t> good = kpafpack::CompressBlock(ReadAnimationData("quadrants_0.png.rgba"), true);
  // A block that ends inside its literals.
  const std::vector<uint8_t> damaged = {0x50, 'a', 'b'};
  const std::vector<uint8_t> file = kpafpack::WritePackedBlocks(4, 2, 30, {good, damaged, good});
  auto animation = Show(file, 4, 2);
  const SPixel red{255, 0, 0, 255};
  const SPixel black{0, 0, 0, 255};
  EXPECT_TRUE(AreaIs(Frame(), 0, 0, 2, 1, red));
  EXPECT_FALSE(animation->DecodeFrame(1));
  EXPECT_EQ(animation->SetCurrentFrame(1), 0);
  EXPECT_TRUE(AreaIs(Frame(), 0, 0, 4, 2, black));
  EXPECT_EQ(animation->SetCurrentFrame(2), 0);
  EXPECT_TRUE(AreaIs(Frame(), 0, 0, 2, 1, red));
}

TEST(CPackedFrameAnimationQuadTest, ScaleTypesPlaceTheFrameInTheBox) {
  struct SCase {
    int32_t scaleType;
    int32_t width;
    int32_t height;
    float x0, y0, x1, y1, u0, v0, u1, v1;
  };
  // The frame is 4 x 2.
  const SCase cases[] = {
      {kScaleFitXY, 8, 8, 0, 0, 8, 8, 0, 0, 1, 1},
      {kScaleFitStart, 8, 8, 0, 0, 8, 4, 0, 0, 1, 1},
      {kScaleFitCenter, 8, 8, 0, 2, 8, 6, 0, 0, 1, 1},
      {kScaleFitEnd, 8, 8, 0, 4, 8, 8, 0, 0, 1, 1},
      {kScaleCenter, 8, 8, 2, 3, 6, 5, 0, 0, 1, 1},
      {kScaleCenter, 2, 1, 0, 0, 2, 1, 0.25f, 0.25f, 0.75f, 0.75f},
      {kScaleCenterCrop, 8, 8, 0, 0, 8, 8, 0.25f, 0, 0.75f, 1},
      {kScaleStartCrop, 8, 8, 0, 0, 8, 8, 0, 0, 0.5f, 1},
      {kScaleEndCrop, 8, 8, 0, 0, 8, 8, 0.5f, 0, 1, 1},
      {kScaleCenterInside, 8, 8, 0, 0, 8, 8, 0, 0, 1, 1},
      {kScaleFitStart, 16, 4, 0, 0, 8, 4, 0, 0, 1, 1},
      {kScaleFitCenter, 16, 4, 4, 0, 12, 4, 0, 0, 1, 1},
      {kScaleFitEnd, 16, 4, 8, 0, 16, 4, 0, 0, 1, 1},
      {kScaleCenterCrop, 16, 4, 0, 0, 16, 4, 0, 0.25f, 1, 0.75f},
      {kScaleStartCrop, 16, 4, 0, 0, 16, 4, 0, 0, 1, 0.5f},
      {kScaleEndCrop, 16, 4, 0, 0, 16, 4, 0, 0.5f, 1, 1},
      {kScaleFitCenter, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
  };
  const std::vector<uint8_t> file = ReadAnimationData("quadrants.kpaf");
  for (const SCase& c : cases) {
    auto animation = CPackedFrameAnimation::Create();
    animation->SetSize(c.width, c.height);
    animation->SetScaleType(c.scaleType);
    ASSERT_TRUE(animation->LoadFromMemory(file.data(), file.size(), false));
    if (c.width == 0) animation->SetSize(0, 0);
    animation->UpdateQuad();
    TRenderQuad quad;
    ASSERT_TRUE(animation->GetVertexData().GetQuad(0, quad));
    const std::string what =
        std::to_string(c.scaleType) + " in " + std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_FLOAT_EQ(quad[0].x, c.x0) << what;
    EXPECT_FLOAT_EQ(quad[0].y, c.y0) << what;
    EXPECT_FLOAT_EQ(quad[3].x, c.x1) << what;
    EXPECT_FLOAT_EQ(quad[3].y, c.y1) << what;
    EXPECT_FLOAT_EQ(quad[0].u, c.u0) << what;
    EXPECT_FLOAT_EQ(quad[0].v, c.v0) << what;
    EXPECT_FLOAT_EQ(quad[3].u, c.u1) << what;
    EXPECT_FLOAT_EQ(quad[3].v, c.v1) << what;
  }
}

TEST(CPackedFrameAnimationMeasureTest, MeasuresLikeAnImageOfTheFrame) {
  using MS = MeasureSpec;
  struct SCase {
    const char* what;
    bool adjust;
    bool rotate;
    int32_t widthSpec;
    int32_t heightSpec;
    int32_t width;
    int32_t height;
  };
  const SCase cases[] = {
      {"wrapped", false, false, MS::MakeMeasureSpec(0, MS::UNSPECIFIED), MS::MakeMeasureSpec(0, MS::UNSPECIFIED), 4 + 3,
       2 + 1},
      {"turned", false, true, MS::MakeMeasureSpec(0, MS::UNSPECIFIED), MS::MakeMeasureSpec(0, MS::UNSPECIFIED), 2 + 3,
       4 + 1},
      {"too small", false, false, MS::MakeMeasureSpec(5, MS::AT_MOST), MS::MakeMeasureSpec(20, MS::EXACTLY),
       5 | MEASURED_STATE_TOO_SMALL, 20},
      {"aspect from a fixed width", true, false, MS::MakeMeasureSpec(11, MS::EXACTLY),
       MS::MakeMeasureSpec(0, MS::UNSPECIFIED), 11, 4 + 1},
      {"aspect from a fixed height", true, false, MS::MakeMeasureSpec(100, MS::AT_MOST),
       MS::MakeMeasureSpec(9, MS::EXACTLY), 16 + 3, 9},
      {"aspect held back by the limit", true, false, MS::MakeMeasureSpec(11, MS::EXACTLY),
       MS::MakeMeasureSpec(3, MS::AT_MOST), 11, 3},
  };
  const std::vector<uint8_t> file = ReadAnimationData("quadrants.kpaf");
  for (const SCase& c : cases) {
    auto animation = CPackedFrameAnimation::Create();
    ASSERT_TRUE(animation->LoadFromMemory(file.data(), file.size(), false));
    animation->SetPadding(1, 0, 2, 1);
    animation->SetAdjustViewBounds(c.adjust);
    animation->SetRotateCW(c.rotate);
    animation->Measure(c.widthSpec, c.heightSpec);
    EXPECT_EQ(animation->GetMeasuredWidthAndState(), c.width) << c.what;
    EXPECT_EQ(animation->GetMeasuredHeightAndState(), c.height) << c.what;
  }
  auto empty = CPackedFrameAnimation::Create();
  empty->Measure(MS::MakeMeasureSpec(0, MS::UNSPECIFIED), MS::MakeMeasureSpec(0, MS::UNSPECIFIED));
  EXPECT_EQ(empty->GetMeasuredWidth(), 0);
  EXPECT_EQ(empty->GetMeasuredHeight(), 0);
}

// The engine's assets manager holding count_10.kpaf as the memory file "intro".
class CPackedFrameAnimationResourceTest : public enginetest::CEngineTest {
 protected:
  void SetUp() override {
    CEngineTest::SetUp();
    ASSERT_TRUE(m_driver.Init(&m_driverWindow, nullptr));
    CBoss* const boss = StartEngine(1);
    ASSERT_NE(boss, nullptr);
    CAssetsManager* const assets = TndFindAssetsManager();
    ASSERT_NE(assets, nullptr);
    int64_t request = 0;
    ASSERT_EQ(assets->BeginRequest(request), CAssetsManager::kRequestOpened);
    CTndVariant record;
    record.SetKey("id", "intro");
    record.SetKey("file", AnimationDataPath("count_10.kpaf").c_str());
    ASSERT_TRUE(assets->QueueAssetRecord(request, EAssetKind::kMemoryFile, record));
    ASSERT_TRUE(assets->StartLoading());
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    while (assets->IsLoading() && std::chrono::steady_clock::now() < deadline) {
      boss->DispatchEventWith(CBoss::kEventNextFrame, false, nullptr);
      std::this_thread::yield();
    }
    ASSERT_NE(assets->GetMemoryFile("intro"), nullptr);
    m_assets = assets;
  }

  libvint_test::CTestWindow m_driverWindow{nullptr};
  CAssetsManager* m_assets = nullptr;
};

TEST_F(CPackedFrameAnimationResourceTest, PlaysAMemoryFileOfTheAssetsManager) {
  CTndVariant record;
  record.SetKey("fps", 12);
  record.SetKey("resourceId", "intro");
  auto animation =
      std::dynamic_pointer_cast<CPackedFrameAnimation>(CPackedFrameAnimation::CreateFromDefinition(record));
  ASSERT_TRUE(animation);
  ASSERT_TRUE(animation->IsLoaded());
  EXPECT_EQ(animation->GetFrameCount(), 10);
  EXPECT_EQ(animation->GetFrameDuration(), 83);
  EXPECT_TRUE(animation->LoadResource("intro"));
  // Unknown ids leave the file in place; the file outlives its release.
  EXPECT_FALSE(animation->LoadResource("outro"));
  EXPECT_FALSE(animation->LoadResource(""));
  EXPECT_TRUE(m_assets->ReleaseMemoryFile("intro"));
  EXPECT_TRUE(animation->IsLoaded());
  EXPECT_EQ(animation->SetCurrentFrame(9), 0);
  EXPECT_TRUE(animation->DecodeFrame(9));
  EXPECT_FALSE(animation->LoadResource("intro"));
  EXPECT_TRUE(animation->IsLoaded());
}

TEST_F(CPackedFrameAnimationResourceTest, ADamagedFrameIsLogged) {
  struct SSink : ILibVintaroExternalLog {
    void Log(const char* line) override { lines.emplace_back(line ? line : ""); }
    std::vector<std::string> lines;
  } sink;
  CBoss::FindInstance()->SetExternalLog(&sink);
  const std::vector<uint8_t> good = kpafpack::CompressBlock(ReadAnimationData("quadrants_0.png.rgba"), true);
  const std::vector<uint8_t> file = kpafpack::WritePackedBlocks(4, 2, 30, {good, {0x50, 'a', 'b'}});
  auto animation = CPackedFrameAnimation::Create();
  animation->SetName("intro");
  ASSERT_TRUE(animation->LoadFromMemory(file.data(), file.size(), true));
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(animation->SetCurrentFrame(1), 0);
  EXPECT_EQ(animation->SetCurrentFrame(1), 0);
  CBoss::FindInstance()->SetExternalLog(nullptr);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0], "[CPackedFrameAnimation::DecodeFrame] Frame 1 of 'intro' is damaged");
}

}  // namespace
}  // namespace libvint
