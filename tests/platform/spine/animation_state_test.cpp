#include "platform/spine/animation_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/spine/skeleton.h"
#include "platform/spine/skeleton_json.h"

namespace platform::spine {
namespace {

std::shared_ptr<const CSkeletonData> TwoAnimations() {
  auto data = std::make_shared<CSkeletonData>();
  CSkeletonJson reader;
  EXPECT_TRUE(reader.Read(R"({
    "bones": [{"name": "root"}],
    "animations": {
      "spin": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 2, "value": 200}]}}},
      "slide": {"bones": {"root": {"translate": [{"time": 0}, {"time": 1, "x": 10}]}}}
    }
  })",
                          *data))
      << reader.GetError();
  return data;
}

class CRecorder : public ITrackListener {
 public:
  void OnTrackEvent(ETrackEvent event, const std::shared_ptr<STrackEntry>& entry) override {
    static const char* const kNames[] = {"start", "interrupt", "end", "complete", "dispose"};
    log.push_back(std::string(kNames[static_cast<int>(event)]) + " " + entry->animation->name);
    if (onEvent) onEvent(event, entry);
  }
  std::vector<std::string> log;
  std::function<void(ETrackEvent, const std::shared_ptr<STrackEntry>&)> onEvent;
};

TEST(SpineAnimationState, PosesAtTheTrackTimeHeldAtTheAnimationEnd) {
  const auto data = TwoAnimations();
  CSkeleton skeleton(data);
  CAnimationState state;
  const auto entry = state.SetAnimation(0, data->FindAnimation("spin"), false);
  ASSERT_TRUE(entry);
  EXPECT_FLOAT_EQ(entry->animationEnd, 2.0f);
  state.timeScale = 2.0f;
  state.Update(0.25f);
  ASSERT_TRUE(state.Apply(skeleton));
  EXPECT_FLOAT_EQ(skeleton.locals[0].rotation, 50.0f);
  EXPECT_FLOAT_EQ(entry->animationLast, 0.5f);
  // A shortened end stops the pose there, as a stop frame does.
  entry->animationEnd = 1.0f;
  state.Update(1.0f);
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.locals[0].rotation, 100.0f);
  EXPECT_FLOAT_EQ(entry->trackTime, 2.5f);
}

TEST(SpineAnimationState, EventsComeAfterTheUpdateSoACompletionMayRestart) {
  const auto data = TwoAnimations();
  CAnimationState state;
  auto recorder = std::make_shared<CRecorder>();
  state.SetListener(recorder);
  int32_t restarts = 0;
  recorder->onEvent = [&](ETrackEvent event, const std::shared_ptr<STrackEntry>& entry) {
    // The state is between operations here: replacing the entry is safe.
    if (event == ETrackEvent::kComplete && restarts++ < 1) state.SetAnimation(0, entry->animation, false);
  };
  state.SetAnimation(0, data->FindAnimation("slide"), false);
  state.Update(0.5f);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"start slide"}));
  state.Update(0.6f);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"start slide", "complete slide", "interrupt slide", "end slide",
                                                     "dispose slide", "start slide"}));
  ASSERT_TRUE(state.GetCurrent(0));
  EXPECT_FLOAT_EQ(state.GetCurrent(0)->trackTime, 0.0f);
  // A non-looping entry completes once, however long it is held.
  recorder->log.clear();
  state.Update(1.5f);
  state.Update(1.5f);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"complete slide"}));
  recorder->log.clear();
  state.ClearTracks();
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"end slide", "dispose slide"}));
  EXPECT_FALSE(state.GetCurrent(0));
}

TEST(SpineAnimationState, ALoopCompletesAtEveryPassAndWraps) {
  const auto data = TwoAnimations();
  CSkeleton skeleton(data);
  CAnimationState state;
  auto recorder = std::make_shared<CRecorder>();
  state.SetListener(recorder);
  state.SetAnimation(0, data->FindAnimation("slide"), true);
  state.Update(2.25f);
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.locals[0].x, 2.5f);
  // Two passes over the end in one step still complete once: one update,
  // one report.
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"start slide", "complete slide"}));
  EXPECT_FALSE(state.SetAnimation(0, nullptr, false));
  EXPECT_FALSE(state.SetAnimation(-1, data->FindAnimation("slide"), false));
}

TEST(SpineAnimationState, HigherTracksApplyOverLowerOnes) {
  const auto data = TwoAnimations();
  CSkeleton skeleton(data);
  CAnimationState state;
  state.SetAnimation(0, data->FindAnimation("spin"), false);
  state.SetAnimation(1, data->FindAnimation("slide"), false);
  state.Update(0.5f);
  ASSERT_TRUE(state.Apply(skeleton));
  // Each track's own timelines show: the rotation from track 0, x from track 1.
  EXPECT_FLOAT_EQ(skeleton.locals[0].rotation, 50.0f);
  EXPECT_FLOAT_EQ(skeleton.locals[0].x, 5.0f);
  state.ClearTrack(1);
  EXPECT_FALSE(state.GetCurrent(1));
  EXPECT_TRUE(state.GetCurrent(0));
}

}  // namespace

namespace {

// "hold" keys x = 10 and a 40 degree turn, "step" x = 30 and y = 20 (both
// constant), "late" x = 50 only from 1 s on; "up" turns to 170 degrees,
// "down" to -170.
std::shared_ptr<const CSkeletonData> MixAnimations() {
  auto data = std::make_shared<CSkeletonData>();
  CSkeletonJson reader;
  EXPECT_TRUE(reader.Read(R"({
    "bones": [{"name": "root"}],
    "animations": {
      "hold": {"bones": {"root": {"translatex": [{"time": 0, "value": 10}, {"time": 2, "value": 10}],
                                  "rotate": [{"time": 0, "value": 40}]}}},
      "step": {"bones": {"root": {"translate": [{"time": 0, "x": 30, "y": 20}, {"time": 2, "x": 30, "y": 20}]}}},
      "late": {"bones": {"root": {"translatex": [{"time": 1, "value": 50}, {"time": 2, "value": 50}]}}},
      "up": {"bones": {"root": {"rotate": [{"time": 0, "value": 170}]}}},
      "down": {"bones": {"root": {"rotate": [{"time": 0, "value": -170}]}}}
    }
  })",
                          *data))
      << reader.GetError();
  return data;
}

TEST(SpineAnimationState, ACrossFadeMovesSharedKeysAndFadesTheRestToSetup) {
  const auto data = MixAnimations();
  const CAnimation* hold = data->FindAnimation("hold");
  const CAnimation* step = data->FindAnimation("step");
  struct SAt {
    float elapsed;
    float x;
    float rotation;
    float y;
    const char* what;
  } cases[] = {
      // x: both key it, from 10 to 30; the turn only "hold" keys, back to
      // 0; y only "step" keys, up from 0.
      {0.0f, 10, 40, 0, "at the change"}, {0.25f, 15, 30, 5, "a quarter in"}, {0.5f, 20, 20, 10, "halfway"},
      {1.0f, 30, 0, 20, "done"},          {1.5f, 30, 0, 20, "after"},
  };
  CSkeleton skeleton(data);
  CAnimationState state;
  auto recorder = std::make_shared<CRecorder>();
  state.SetListener(recorder);
  state.SetMix(hold, step, 1.0f);
  state.SetAnimation(0, hold, true);
  state.Update(0.1f);
  state.Apply(skeleton);
  const auto entry = state.SetAnimation(0, step, true);
  ASSERT_TRUE(entry);
  EXPECT_FLOAT_EQ(entry->mixDuration, 1.0f);
  ASSERT_TRUE(entry->mixingFrom);
  EXPECT_EQ(entry->mixingFrom->animation, hold);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"start hold", "interrupt hold", "start step"}));
  float elapsed = 0.0f;
  for (const SAt& c : cases) {
    state.Update(c.elapsed - elapsed);
    elapsed = c.elapsed;
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.locals[0].x, c.x, 1e-4) << c.what;
    EXPECT_NEAR(skeleton.locals[0].rotation, c.rotation, 1e-4) << c.what;
    EXPECT_NEAR(skeleton.locals[0].y, c.y, 1e-4) << c.what;
  }
  // The faded-out entry ends with the fade, not at the change.
  EXPECT_FALSE(entry->mixingFrom);
  EXPECT_EQ(recorder->log,
            (std::vector<std::string>{"start hold", "interrupt hold", "start step", "end hold", "dispose hold"}));
}

TEST(SpineAnimationState, MixDurationsByPairDefaultAndEntry) {
  const auto data = MixAnimations();
  const CAnimation* hold = data->FindAnimation("hold");
  const CAnimation* step = data->FindAnimation("step");
  const CAnimation* up = data->FindAnimation("up");
  CSkeleton skeleton(data);
  CAnimationState state;
  auto recorder = std::make_shared<CRecorder>();
  state.SetListener(recorder);
  // No mix: the change is at once, and the old entry ends with it.
  state.SetAnimation(0, hold, false);
  auto entry = state.SetAnimation(0, step, false);
  EXPECT_FALSE(entry->mixingFrom);
  EXPECT_EQ(recorder->log,
            (std::vector<std::string>{"start hold", "interrupt hold", "end hold", "dispose hold", "start step"}));
  state.defaultMix = 0.5f;
  state.SetMix(step, hold, 2.0f);
  EXPECT_FLOAT_EQ(state.SetAnimation(0, hold, false)->mixDuration, 2.0f);
  entry = state.SetAnimation(0, up, false);
  EXPECT_FLOAT_EQ(entry->mixDuration, 0.5f);
  // A fade interrupted by a third animation starts from the interrupted
  // entry alone: "step", still fading out, ends now.
  recorder->log.clear();
  entry = state.SetAnimation(0, step, false);
  EXPECT_EQ(entry->mixingFrom->animation, up);
  EXPECT_FALSE(entry->mixingFrom->mixingFrom);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"end hold", "dispose hold", "interrupt up", "start step"}));
  // The entry's own duration, changed after the change, sets the fade.
  entry->mixDuration = 0.25f;
  state.Update(0.125f);
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.locals[0].x, 15.0f, 1e-4);
  EXPECT_NEAR(skeleton.locals[0].rotation, 85.0f, 1e-4);
  recorder->log.clear();
  state.ClearTrack(0);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"end up", "dispose up", "end step", "dispose step"}));
}

TEST(SpineAnimationState, UpperTracksByAlphaAndMixBlend) {
  const auto data = MixAnimations();
  struct SCase {
    const char* upper;
    float alpha;
    EMixBlend blend;
    float x;
    float rotation;
    const char* what;
  } cases[] = {
      // Over "step" (x = 30) on track 0. The turn no lower track keys
      // starts from the setup pose whatever the blend.
      {"hold", 0.5f, EMixBlend::kReplace, 20, 20, "replace halfway"},
      {"hold", 1.0f, EMixBlend::kReplace, 10, 40, "replace fully"},
      {"hold", 0.5f, EMixBlend::kAdd, 35, 20, "add half of the keyed change"},
      {"hold", 1.0f, EMixBlend::kAdd, 40, 40, "add all of it"},
      // Before its first key a replacing track leaves the pose below.
      {"late", 1.0f, EMixBlend::kReplace, 30, 0, "replace before the first key"},
      {"late", 1.0f, EMixBlend::kFirst, 0, 0, "first goes to setup before the first key"},
  };
  for (const SCase& c : cases) {
    CSkeleton skeleton(data);
    CAnimationState state;
    state.SetAnimation(0, data->FindAnimation("step"), true);
    const auto upper = state.SetAnimation(1, data->FindAnimation(c.upper), true);
    upper->alpha = c.alpha;
    upper->mixBlend = c.blend;
    state.Update(0.5f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.locals[0].x, c.x, 1e-4) << c.what;
    EXPECT_NEAR(skeleton.locals[0].rotation, c.rotation, 1e-4) << c.what;
    EXPECT_NEAR(skeleton.locals[0].y, 20.0f, 1e-4) << c.what;
  }
}

TEST(SpineAnimationState, ACrossFadeTurnsTheShortWay) {
  const auto data = MixAnimations();
  CSkeleton skeleton(data);
  CAnimationState state;
  state.defaultMix = 1.0f;
  state.SetAnimation(0, data->FindAnimation("up"), true);
  state.SetAnimation(0, data->FindAnimation("down"), true);
  state.Update(0.5f);
  state.Apply(skeleton);
  // From 170 to -170 degrees over 180, not back through 0.
  EXPECT_NEAR(std::cos(skeleton.locals[0].rotation * 3.14159265f / 180.0f), -1.0f, 1e-4);
}

}  // namespace
}  // namespace platform::spine
