#include "libvint/animation/tween.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"
#include "platform/sync.h"

namespace {

using libvint::CDisplayObject;
using libvint::CJuggler;
using libvint::CTween;

// A display object that checks that every property it is given is written
// under its lock, and keeps the values it was given.
class CTarget : public CDisplayObject {
 public:
  void Lock() override {
    CDisplayObject::Lock();
    ++m_lockDepth;
  }
  void Unlock() override {
    --m_lockDepth;
    CDisplayObject::Unlock();
  }
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override {
    if (m_lockDepth <= 0) ++m_unlockedWrites;
    m_written.push_back(value);
    return CDisplayObject::SetProperty(name, value);
  }

  int m_lockDepth = 0;
  int m_unlockedWrites = 0;
  std::vector<CTndVariant> m_written;
};

class CTweenTest : public testing::Test {
 protected:
  std::shared_ptr<CTween> MakeTween(int64_t durationMs, const char* transition = "linear") {
    auto tween = std::make_shared<CTween>(m_target, durationMs, transition);
    tween->SetOnStart([this](const CTndVariant& a) { m_log.push_back("start " + a.ToString()); }, "s");
    tween->SetOnRepeat([this](const CTndVariant&) { m_log.push_back("repeat"); }, {});
    tween->SetOnComplete([this](const CTndVariant&) { m_log.push_back("complete"); }, {});
    return tween;
  }
  std::vector<int32_t> StepX(CTween& tween, int64_t elapsedMs, int steps) {
    std::vector<int32_t> xs;
    for (int i = 0; i < steps; ++i) {
      tween.AdvanceTime(elapsedMs);
      xs.push_back(m_target->GetX());
    }
    return xs;
  }

  std::shared_ptr<CTarget> m_target = std::make_shared<CTarget>();
  std::vector<std::string> m_log;
};

TEST_F(CTweenTest, LinearTweenReachesItsEndInEvenStepsAndThenStops) {
  auto tween = MakeTween(1000);
  tween->Animate("x", 100);
  EXPECT_EQ(StepX(*tween, 250, 4), (std::vector<int32_t>{25, 50, 75, 100}));
  EXPECT_TRUE(tween->IsComplete());
  EXPECT_EQ(m_log, (std::vector<std::string>{"start s", "complete"}));
  m_target->SetX(7);
  tween->AdvanceTime(250);
  EXPECT_EQ(m_target->GetX(), 7);
  EXPECT_EQ(m_log.size(), 2u);
  EXPECT_EQ(m_target->m_unlockedWrites, 0);
}

TEST_F(CTweenTest, DelayWaitsBeforeTheFirstStep) {
  auto tween = MakeTween(1000);
  tween->Animate("x", 100);
  tween->SetDelay(500);
  EXPECT_EQ(StepX(*tween, 250, 2), (std::vector<int32_t>{0, 0}));
  EXPECT_TRUE(m_log.empty());
  EXPECT_EQ(StepX(*tween, 250, 1), (std::vector<int32_t>{25}));
  EXPECT_EQ(m_log, (std::vector<std::string>{"start s"}));
  EXPECT_EQ(tween->GetDelay(), 500);
}

TEST_F(CTweenTest, ReverseRepeatRunsTheSecondCycleBack) {
  auto tween = MakeTween(1000);
  tween->Animate("x", 100);
  tween->SetRepeatCount(2);
  tween->SetReverse(true);
  EXPECT_EQ(StepX(*tween, 500, 4), (std::vector<int32_t>{50, 100, 50, 0}));
  EXPECT_EQ(m_log, (std::vector<std::string>{"start s", "repeat", "complete"}));
}

TEST_F(CTweenTest, StepPastTheCycleEndCarriesTheRestIntoTheNextCycle) {
  auto tween = MakeTween(1000);
  tween->Animate("x", 100);
  tween->SetRepeatCount(2);
  tween->AdvanceTime(1300);
  EXPECT_EQ(m_target->GetX(), 30);
  EXPECT_EQ(m_log, (std::vector<std::string>{"start s", "repeat"}));
  tween->AdvanceTime(700);
  EXPECT_EQ(m_target->GetX(), 100);
  EXPECT_TRUE(tween->IsComplete());
}

TEST_F(CTweenTest, LongStallOfAnEndlessTweenRunsEveryCycleWithoutDeepCalls) {
  auto tween = std::make_shared<CTween>(m_target, 1, "linear");
  tween->Animate("x", 10);
  tween->SetRepeatCount(0);
  int repeats = 0;
  tween->SetOnRepeat([&repeats](const CTndVariant&) { ++repeats; }, {});
  tween->AdvanceTime(200000);
  EXPECT_EQ(repeats, 200000);
  EXPECT_FALSE(tween->IsComplete());
}

TEST_F(CTweenTest, ZeroOrNegativeStepsChangeNothing) {
  for (int32_t repeatCount : {1, -3, 0}) {
    m_log.clear();
    auto tween = MakeTween(100);
    tween->Animate("x", 100);
    tween->SetRepeatCount(repeatCount);
    tween->AdvanceTime(0);
    tween->AdvanceTime(-50);
    EXPECT_TRUE(m_log.empty()) << repeatCount;
    tween->AdvanceTime(100);
    // A negative count runs once; a complete tween ignores later steps.
    if (repeatCount != 0) {
      EXPECT_TRUE(tween->IsComplete()) << repeatCount;
      tween->AdvanceTime(100);
      EXPECT_EQ(m_log.back(), "complete") << repeatCount;
    }
    m_target->SetX(0);
  }
}

TEST_F(CTweenTest, StartValuesAreReadWhenTheTweenFirstApplies) {
  auto tween = MakeTween(100);
  tween->Animate("x", 100);
  m_target->SetX(60);
  tween->AdvanceTime(50);
  EXPECT_EQ(m_target->GetX(), 80);
}

TEST_F(CTweenTest, PropertyGivenTwiceEndsWithTheLaterValue) {
  auto tween = MakeTween(100);
  tween->Animate("x", 40);
  tween->Animate("x", 90);
  tween->AdvanceTime(100);
  EXPECT_EQ(m_target->GetX(), 90);
}

TEST_F(CTweenTest, ShorthandsMoveScaleAndFade) {
  auto tween = MakeTween(100);
  tween->MoveTo(10, 20);
  tween->ScaleTo(2.0);
  tween->FadeTo(0.25);
  tween->AdvanceTime(100);
  EXPECT_EQ(m_target->GetX(), 10);
  EXPECT_EQ(m_target->GetY(), 20);
  EXPECT_FLOAT_EQ(m_target->GetScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(m_target->GetScaleY(), 2.0f);
  EXPECT_FLOAT_EQ(m_target->GetAlpha(), 0.25f);
  // Stepped values are written as doubles.
  EXPECT_EQ(m_target->m_written.front().GetType(), CTndVariant::TYPE_DOUBLE);
}

TEST_F(CTweenTest, FinishWritesTheEndValuesAsGivenOnce) {
  auto tween = MakeTween(1000, "easeOutBounce");
  tween->Animate("x", 77);
  EXPECT_TRUE(tween->Finish());
  EXPECT_EQ(m_target->GetX(), 77);
  ASSERT_EQ(m_target->m_written.size(), 1u);
  EXPECT_EQ(m_target->m_written[0].GetType(), CTndVariant(77).GetType());
  EXPECT_EQ(m_log, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(tween->Finish());
  EXPECT_EQ(m_log.size(), 1u);
  EXPECT_EQ(m_target->m_unlockedWrites, 0);
}

TEST_F(CTweenTest, UnknownTransitionRunsLinearly) {
  auto tween = MakeTween(100, "EaseOut");
  tween->Animate("x", 100);
  tween->AdvanceTime(30);
  EXPECT_EQ(m_target->GetX(), 30);
}

TEST_F(CTweenTest, DurationBelowOneEndsAtTheFirstStep) {
  auto tween = MakeTween(-5);
  EXPECT_EQ(tween->GetTotalTime(), 1);
  tween->Animate("x", 100);
  tween->AdvanceTime(1);
  EXPECT_EQ(m_target->GetX(), 100);
  EXPECT_TRUE(tween->IsComplete());
}

TEST_F(CTweenTest, ResetPropertiesLetsTheSameTweenRunAgain) {
  auto tween = MakeTween(100);
  tween->Animate("x", 100);
  tween->AdvanceTime(100);
  tween->ResetProperties();
  tween->Animate("y", 50);
  tween->AdvanceTime(100);
  EXPECT_EQ(m_target->GetY(), 50);
  EXPECT_EQ(m_log, (std::vector<std::string>{"start s", "complete", "start s", "complete"}));
}

TEST_F(CTweenTest, JugglerRunsATweenUntilItCompletesOrItsTargetDies) {
  CJuggler juggler;
  auto tween = MakeTween(100);
  tween->Animate("x", 100);
  juggler.Add(tween);
  juggler.AdvanceTime(60);
  EXPECT_TRUE(juggler.Contains(tween));
  juggler.AdvanceTime(60);
  EXPECT_FALSE(juggler.Contains(tween));
  EXPECT_EQ(m_target->GetX(), 100);

  auto orphan = MakeTween(100);
  orphan->Animate("x", 5);
  int updates = 0;
  orphan->SetOnUpdate([&updates](const CTndVariant&) { ++updates; }, {});
  juggler.Add(orphan);
  juggler.AdvanceTime(10);
  m_target.reset();
  EXPECT_FALSE(orphan->GetTarget());
  orphan->Animate("x", 9);
  juggler.AdvanceTime(10);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(juggler.Contains(orphan));
}

TEST_F(CTweenTest, RemoveTweensOfTakesOutEveryTweenOfTheTargetOnly) {
  CJuggler juggler;
  auto other = std::make_shared<CTarget>();
  auto first = MakeTween(1000);
  auto second = MakeTween(1000);
  auto queued = MakeTween(1000);
  auto foreign = std::make_shared<CTween>(other, 1000, "linear");
  for (const auto& tween : {first, second, queued, foreign}) tween->Animate("x", 100);
  juggler.Add(first);
  juggler.Add(second);
  juggler.Add(foreign);
  juggler.AdvanceTime(100);
  juggler.Add(queued);
  juggler.RemoveTweensOf(m_target.get());
  juggler.RemoveTweensOf(nullptr);
  const int32_t stoppedAt = m_target->GetX();
  juggler.AdvanceTime(100);
  EXPECT_FALSE(juggler.Contains(first));
  EXPECT_FALSE(juggler.Contains(second));
  EXPECT_FALSE(juggler.Contains(queued));
  EXPECT_TRUE(juggler.Contains(foreign));
  EXPECT_EQ(m_target->GetX(), stoppedAt);
  EXPECT_EQ(other->GetX(), 20);
}

// The render thread's juggler step waits for the stage lock that a message
// thread holds while that thread asks the juggler about tweens: neither may
// wait for the other, and no value is written until the stage is free.
TEST(CTweenOnStageTest, StepWaitsForTheStageLockWhileOthersUseTheJuggler) {
  constexpr uint32_t kStepping = 1;
  constexpr uint32_t kAsked = 2;
  constexpr auto kGuard = std::chrono::seconds(10);
  platform::CSignalSet signals;
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  auto target = std::make_shared<CDisplayObject>();
  stage->Lock();
  stage->AddChild(target);
  stage->Unlock();
  CJuggler juggler;
  auto tween = std::make_shared<CTween>(target, 100, "linear");
  tween->Animate("x", 100);
  tween->SetOnStart([&signals](const CTndVariant&) { signals.Set(kStepping); }, {});
  juggler.Add(tween);

  stage->Lock();
  std::thread render([&juggler] { juggler.AdvanceTime(100); });
  ASSERT_EQ(signals.WaitAny(kStepping, kGuard), kStepping);
  bool contained = false;
  std::thread asker([&] {
    contained = juggler.Contains(tween);
    juggler.RemoveTweensOf(stage.get());
    signals.Set(kAsked);
  });
  EXPECT_EQ(signals.WaitAny(kAsked, kGuard), kAsked) << "the juggler waited for the stage";
  EXPECT_EQ(target->GetX(), 0);
  stage->Unlock();
  asker.join();
  render.join();
  EXPECT_TRUE(contained);
  EXPECT_EQ(target->GetX(), 100);
}

// A seat resets its tween for a new move (under the stage lock, on its
// message thread) while the render thread may still step it from the
// juggler's walk: the step reads the tween's state under the tween's lock,
// never a half-reset tween, and the last setup runs to its end.
TEST(CTweenOnStageTest, ATweenResetWhileItStepsEndsAtItsLastSetup) {
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  auto target = std::make_shared<CDisplayObject>();
  stage->Lock();
  stage->AddChild(target);
  stage->Unlock();
  auto tween = std::make_shared<CTween>(target, 1000, "linear");
  tween->Animate("x", 1);
  std::atomic<bool> resetting = true;
  std::thread render([&] {
    while (resetting) tween->AdvanceTime(1);
  });
  for (int32_t round = 1; round <= 200; ++round) {
    stage->Lock();
    tween->Reset(target, 1000, "linear");
    tween->SetOnComplete([](const CTndVariant&) {}, {});
    tween->Animate("x", round);
    stage->Unlock();
  }
  resetting = false;
  render.join();
  tween->AdvanceTime(1000);
  EXPECT_EQ(target->GetX(), 200);
}

}  // namespace
