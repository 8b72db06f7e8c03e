#include "libvint/animation/frame_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/libvint/animation/fake_clock.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/animation/tween.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "tests/libvint/core/engine_fixture.h"

namespace {

using libvint::CDisplayObjectsCreator;
using libvint::CFrameAnimation;
using libvint::CStage;
using libvint::IAnimation;

struct SAnimationSetup {
  std::vector<int32_t> delays = {100, 200, 300};
  int32_t repeat = 1;
  bool reverse = false;
  size_t frames = 3;
};

CTndVariant Definition(const SAnimationSetup& setup) {
  CTndVariant record;
  record.SetKey("type", "animation");
  CTndVariant delays;
  delays.SetType(CTndVariant::TYPE_VECTOR);
  for (int32_t delay : setup.delays) delays.PushBack(delay);
  record.SetKey("delays", delays);
  CTndVariant children;
  children.SetType(CTndVariant::TYPE_VECTOR);
  for (size_t i = 0; i < setup.frames; ++i) {
    CTndVariant frame;
    frame.SetKey("type", "group");
    children.PushBack(frame);
  }
  record.SetKey("children", children);
  record.SetKey("repeat", setup.repeat);
  record.SetKey("reverse", setup.reverse);
  return record;
}

// A frame animation made from its definition on a stage, stepped as the
// render thread steps it, on the fake clock.
class CFrameAnimationTest : public testing::Test {
 protected:
  void SetUp() override {
    CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterAnimationCreators);
    m_creator.RegisterBuiltInTypes();
  }
  void TearDown() override { m_stage->Unlock(); }

  std::shared_ptr<CFrameAnimation> Make(const SAnimationSetup& setup) {
    auto animation = std::dynamic_pointer_cast<CFrameAnimation>(m_creator.CreateFromDefinition(Definition(setup)));
    EXPECT_TRUE(animation);
    if (!animation) return nullptr;
    m_stage->AddChild(animation);
    m_stops = 0;
    m_onStop = libvint::CEventListener::Create("animation_stop", [this](libvint::IEvent*) { ++m_stops; });
    animation->AddEventListener(m_onStop);
    m_startMs = m_clock.NowMs();
    return animation;
  }
  // Moves the clock to startMs + atMs and runs the stage's frame step.
  void StepTo(int64_t atMs) {
    m_clock.AdvanceMs(m_startMs + atMs - m_clock.NowMs());
    m_stage->AdvanceTime(16);
  }

  CFakeClock m_clock;
  CDisplayObjectsCreator m_creator;
  std::shared_ptr<CStage> m_stage = [] {
    auto stage = std::make_shared<CStage>(nullptr);
    stage->Lock();
    return stage;
  }();
  std::shared_ptr<libvint::CEventListener> m_onStop;
  int m_stops = 0;
  int64_t m_startMs = 0;
};

TEST_F(CFrameAnimationTest, PlaysItsFramesOnTimeAndStopsAsConfigured) {
  struct SStep {
    int64_t atMs;
    int32_t frame;
    bool playing;
  };
  struct SCase {
    const char* what;
    SAnimationSetup setup;
    int32_t stopFrame;
    std::vector<SStep> steps;
  };
  const SCase cases[] = {
      {"once",
       {},
       -1,
       {{0, 0, true},
        {99, 0, true},
        {100, 1, true},
        {299, 1, true},
        {300, 2, true},
        {599, 2, true},
        {600, 2, false},
        {2000, 2, false}}},
      {"twice",
       {{100, 200, 300}, 2},
       -1,
       {{300, 2, true}, {600, 0, true}, {700, 1, true}, {900, 2, true}, {1199, 2, true}, {1200, 2, false}}},
      {"ping-pong", {{100, 200, 300}, 1, true}, -1, {{300, 2, true}, {600, 1, true}, {799, 1, true}, {800, 0, false}}},
      {"late step skips frames",
       {{100, 200, 300}, 0},
       -1,
       {{650, 0, true}, {1000, 2, true}, {1250, 0, true}, {1350, 1, true}}},
      {"stop frame", {}, 1, {{50, 0, true}, {100, 1, false}, {600, 1, false}}},
  };
  for (const SCase& c : cases) {
    auto animation = Make(c.setup);
    ASSERT_TRUE(animation) << c.what;
    EXPECT_EQ(animation->GetDuration(), 600) << c.what;
    if (c.stopFrame >= 0) {
      EXPECT_EQ(animation->SetStopFrame(c.stopFrame), 0);
    }
    ASSERT_TRUE(animation->SetPlaying(true)) << c.what;
    for (const SStep& step : c.steps) {
      StepTo(step.atMs);
      EXPECT_EQ(animation->GetCurrentFrame(), step.frame) << c.what << " at " << step.atMs;
      EXPECT_EQ(animation->IsPlaying(), step.playing) << c.what << " at " << step.atMs;
    }
    EXPECT_EQ(m_stops, c.steps.back().playing ? 0 : 1) << c.what;
    animation->RemoveFromParent();
  }
}

TEST_F(CFrameAnimationTest, OnlyTheCurrentFrameIsVisible) {
  auto animation = Make({});
  animation->SetPlaying(true);
  StepTo(350);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(animation->GetChildAt(i)->IsVisible(), i == 2) << i;
  EXPECT_EQ(animation->SetCurrentFrame(7), 0);
  EXPECT_EQ(animation->GetCurrentFrame(), -1);
}

TEST_F(CFrameAnimationTest, StartingTwiceChangesNothingTheSecondTime) {
  auto animation = Make({});
  EXPECT_TRUE(animation->SetPlaying(true));
  EXPECT_FALSE(animation->SetPlaying(true));
  EXPECT_TRUE(animation->SetPlaying(false));
  EXPECT_FALSE(animation->SetPlaying(false));
  // Stopped by the caller after playing: notified once.
  EXPECT_EQ(m_stops, 1);
}

TEST_F(CFrameAnimationTest, SettingsFollowTheControlContract) {
  auto animation = Make({{100, 200, 300}, -3});
  EXPECT_EQ(animation->GetRepeatCount(), 0);
  EXPECT_EQ(animation->SetStopFrame(3), -1);
  EXPECT_EQ(animation->SetStopFrame(-5), 0);
  EXPECT_EQ(animation->GetStopFrame(), -1);
  animation->SetPlaying(true);
  animation->SetRepeatCount(4);
  animation->SetReverse(true);
  EXPECT_EQ(animation->GetRepeatCount(), 0);
  EXPECT_FALSE(animation->IsReverse());
  StepTo(50000);
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_EQ(static_cast<IAnimation*>(animation->QueryKind(libvint::kQueryKindAnimation)),
            static_cast<IAnimation*>(animation.get()));
  EXPECT_NE(animation->QueryKind(libvint::kQueryKindFrameLayout), nullptr);
  EXPECT_EQ(animation->QueryKind(libvint::kQueryKindLinearLayout), nullptr);
}

TEST_F(CFrameAnimationTest, TweenRunsItThroughItsFrames) {
  auto animation = Make({});
  libvint::CTween tween(animation, 1000, "linear");
  tween.Animate("frame", 2);
  std::vector<int32_t> frames;
  for (int i = 0; i < 4; ++i) {
    tween.AdvanceTime(250);
    CTndVariant frame;
    animation->GetProperty("frame", frame);
    frames.push_back(frame.ToInt32());
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 1, 2}));
}

TEST_F(CFrameAnimationTest, DelaysThatTakeNoTimeNeverHang) {
  struct SCase {
    const char* what;
    SAnimationSetup setup;
  };
  const SCase cases[] = {
      {"all zero, endless", {{0, 0, 0}, 0}},
      {"negative, endless ping-pong", {{-10, -20, -30}, 0, true}},
      {"one frame, endless ping-pong", {{0}, 0, true, 1}},
      {"fewer delays than frames", {{}, 0, false, 3}},
  };
  for (const SCase& c : cases) {
    auto animation = Make(c.setup);
    animation->SetPlaying(true);
    StepTo(10);
    StepTo(20);
    EXPECT_TRUE(animation->IsPlaying()) << c.what;
    EXPECT_GE(animation->GetDuration(), 0) << c.what;
    animation->RemoveFromParent();
  }
}

TEST_F(CFrameAnimationTest, DelaysOfAnotherLengthThanTheFramesAreNotTaken) {
  CTndVariant record = Definition({});
  CTndVariant delays;
  delays.SetType(CTndVariant::TYPE_VECTOR);
  delays.PushBack(100);
  record.SetKey("delays", delays);
  auto animation = std::dynamic_pointer_cast<CFrameAnimation>(m_creator.CreateFromDefinition(record));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->GetDuration(), 0);
  EXPECT_EQ(animation->GetFrameCount(), 3);
}

TEST(CFrameAnimationMessageTest, StopAfterPlayingPostsTheCompletionToTheWindow) {
  CFakeClock clock;
  enginetest::CRunningWindow window;
  auto stage = std::make_shared<CStage>(window.Get());
  auto animation = CFrameAnimation::Create();
  for (int i = 0; i < 2; ++i) animation->AddChild(std::make_shared<libvint::CDisplayObject>());
  stage->Lock();
  stage->AddChild(animation);
  int stops = 0;
  auto onStop = libvint::CEventListener::Create("animation_stop", [&stops](libvint::IEvent*) { ++stops; });
  animation->AddEventListener(onStop);
  animation->SetPlaying(true);
  // Without delays both frames take no time: the one pass ends at once.
  stage->AdvanceTime(16);
  stage->Unlock();
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(stops, 1);
  const auto messages = window.WaitFor(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, libvint::VRM_LIBVINT_ANIMATION_COMPLETE);
  EXPECT_EQ(messages[0].data.GetType(), CTndVariant::TYPE_EMPTY);
}

}  // namespace
