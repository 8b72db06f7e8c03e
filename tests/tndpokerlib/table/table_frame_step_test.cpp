#include "tndpokerlib/table/table_frame_step.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "libvint/animation/juggler.h"

namespace {

using namespace std::chrono_literals;
using tndpokerlib::CTndTableFrameStep;

// Stop lets a step under way on the render thread end before what it
// touches may go, no step runs afterwards, and a later start steps again.
TEST(TableFrameStepTest, StopWaitsForTheStepUnderWayAndNoStepRunsAfterIt) {
  libvint::CJuggler juggler;
  CTndTableFrameStep step;
  EXPECT_FALSE(step.Start(nullptr, [](int64_t) {}));
  EXPECT_FALSE(step.Start(&juggler, {}));

  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> steps{0};
  std::atomic<bool> stepping{false};
  ASSERT_TRUE(step.Start(&juggler, [&](int64_t) {
    stepping = true;
    if (steps++ == 0) {
      entered.set_value();
      released.wait();
    }
    stepping = false;
  }));
  EXPECT_TRUE(step.IsRunning());
  EXPECT_FALSE(step.Start(&juggler, [](int64_t) {})) << "one step at a time";
  // The render thread's frame, held inside the step.
  std::thread render([&] { juggler.AdvanceTime(16); });
  ASSERT_EQ(entered.get_future().wait_for(10s), std::future_status::ready);

  std::promise<void> stopped;
  std::future<void> stop = stopped.get_future();
  std::thread stopper([&] {
    step.Stop(&juggler);
    stopped.set_value();
  });
  EXPECT_EQ(stop.wait_for(100ms), std::future_status::timeout) << "the stop waits for the step under way";
  release.set_value();
  ASSERT_EQ(stop.wait_for(10s), std::future_status::ready);
  EXPECT_FALSE(stepping) << "the step ended before the stop returned";
  stopper.join();
  render.join();
  EXPECT_FALSE(step.IsRunning());
  juggler.AdvanceTime(16);
  EXPECT_EQ(steps.load(), 1) << "no step after the stop";

  std::atomic<int> later{0};
  ASSERT_TRUE(step.Start(&juggler, [&](int64_t) { ++later; }));
  juggler.AdvanceTime(16);
  EXPECT_EQ(later.load(), 1);
  // Without its juggler (the window went), the closed gate keeps it idle.
  step.Stop(nullptr);
  juggler.AdvanceTime(16);
  EXPECT_EQ(later.load(), 1);
  juggler.Purge();
}

}  // namespace
