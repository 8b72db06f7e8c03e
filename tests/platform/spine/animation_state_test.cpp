#include "platform/spine/animation_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/spine/skeleton.h"
#include "platform/spine/skeleton_json.h"

namespace {

using namespace platform::spine;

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
