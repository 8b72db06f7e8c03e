#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/headless_window_system.h"
#include "tests/platform/window_system_recorder.h"

namespace {

using platform::CHeadlessWindowSystem;
using platform::SEvent;
using platform::SPoint;
using platform::SSize;
using platform::WindowId;

constexpr uint32_t kThreadMessage = 0x8000;

void RunOnOtherThread(const std::function<void()>& work) {
  std::thread other(work);
  other.join();
}

TEST(WindowSystemThreadsTest, InjectionFromEightThreadsArrivesInOrderPerThreadWhileThePumpRuns) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 400;
  CHeadlessWindowSystem system;
  const WindowId window = system.Open({});
  system.SetVisible(window, true);

  std::atomic<int> finished{0};
  std::vector<std::thread> injectors;
  for (int thread = 0; thread < kThreads; ++thread) {
    injectors.emplace_back([&system, &finished, window, thread] {
      for (int seq = 0; seq < kPerThread; ++seq) {
        // Keys and posts alternate, so both paths share the one order.
        if (seq % 2 == 0) {
          const std::u16string tag{static_cast<char16_t>(thread), static_cast<char16_t>(seq)};
          system.InjectKey({static_cast<uint16_t>('A' + thread), 0x1E, false, true, tag});
        } else {
          system.Post(window, kThreadMessage + thread, static_cast<uint64_t>(seq), 0);
        }
      }
      ++finished;
    });
  }

  std::array<int, kThreads> next{};
  int taken = 0;
  SEvent event;
  // The pump never waits: it spins until every injector is done and the
  // queue is dry.
  for (;;) {
    const bool allInjected = finished.load() == kThreads;
    if (!system.TakeEvent(event)) {
      if (allInjected) break;
      continue;
    }
    const bool isKey = event.code == platform::kMsgKeyDown;
    const int thread = isKey ? event.text.at(0) : static_cast<int>(event.code - kThreadMessage);
    const int seq = isKey ? event.text.at(1) : static_cast<int>(event.wparam);
    ASSERT_GE(thread, 0);
    ASSERT_LT(thread, kThreads);
    ASSERT_EQ(seq, next[thread]) << "thread " << thread;
    ++next[thread];
    ++taken;
  }
  for (std::thread& injector : injectors) injector.join();
  EXPECT_EQ(taken, kThreads * kPerThread);
}

TEST(WindowSystemThreadsTest, PumpAnswersAtOnceWhenNothingIsQueued) {
  CHeadlessWindowSystem system;
  const WindowId window = system.Open({});
  SEvent event;
  EXPECT_FALSE(system.TakeEvent(event));
  system.Post(window, kThreadMessage, 1, 2);
  ASSERT_TRUE(system.TakeEvent(event));
  EXPECT_EQ(event.wparam, 1u);
  EXPECT_FALSE(system.TakeEvent(event));
}

TEST(WindowSystemThreadsTest, HandlerRunsWithoutTheSystemLockedSoItMayWaitForAnInjectingThread) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId window = system.Open({});
  recorder.onEvent = [&](const SEvent& event) {
    if (event.code != platform::kMsgWindowPosChanged) return int64_t{0};
    RunOnOtherThread([&] { system.Post(window, kThreadMessage, 7, 0); });
    EXPECT_TRUE(system.Facts(window).has_value());
    return int64_t{0};
  };
  RunOnOtherThread([&] { system.Place(window, SPoint{300, 200}, std::nullopt); });

  const std::vector<SEvent> posted = recorder.Pump();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].wparam, 7u);
}

TEST(WindowSystemThreadsTest, PositionChangeOnTheWindowsThreadAppliesAndReportsBeforeReturning) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId window = system.Open(SpecAt(10, 20, 640, 480));

  ASSERT_TRUE(system.Place(window, SPoint{300, 200}, SSize{800, 600}));

  EXPECT_EQ(system.Facts(window)->outer, (platform::SRect{300, 200, 1100, 800}));
  const auto changes = recorder.Entries(platform::kMsgWindowPosChanged);
  ASSERT_EQ(changes.size(), 1u);
  const platform::SWindowPos& pos = *changes[0].position;
  EXPECT_EQ(pos.window, window);
  EXPECT_EQ(pos.x, 300);
  EXPECT_EQ(pos.y, 200);
  EXPECT_EQ(pos.cx, 800);
  EXPECT_EQ(pos.cy, 600);
  EXPECT_EQ(pos.flags & (platform::kSwpNoMove | platform::kSwpNoSize | platform::kSwpAsyncWindowPos), 0u);
  SEvent event;
  EXPECT_FALSE(system.TakeEvent(event));
}

TEST(WindowSystemThreadsTest, PositionChangeFromAnotherThreadWaitsForThePumpAndIsMarkedAsync) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId window = system.Open(SpecAt(10, 20, 640, 480));

  RunOnOtherThread([&] { EXPECT_TRUE(system.Place(window, std::nullopt, SSize{800, 600})); });

  EXPECT_EQ(system.Facts(window)->outer, (platform::SRect{10, 20, 650, 500}));
  EXPECT_TRUE(recorder.Timeline().empty());
  EXPECT_TRUE(recorder.Pump().empty()) << "applied inside the pump, nothing posted";
  EXPECT_EQ(system.Facts(window)->outer, (platform::SRect{10, 20, 810, 620}));
  const auto changes = recorder.Entries(platform::kMsgWindowPosChanged);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].sent);
  EXPECT_EQ(changes[0].position->flags & platform::kSwpNoMove, platform::kSwpNoMove);
  EXPECT_EQ(changes[0].position->flags & platform::kSwpNoSize, 0u);
  EXPECT_EQ(changes[0].position->flags & platform::kSwpAsyncWindowPos, platform::kSwpAsyncWindowPos);
}

TEST(WindowSystemThreadsTest, QueuedChangesKeepTheirPlaceAmongTheSameThreadsPosts) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId window = system.Open(SpecAt(0, 0, 100, 100));

  RunOnOtherThread([&] {
    system.Post(window, kThreadMessage, 1, 0);
    system.Place(window, SPoint{50, 50}, std::nullopt);
    system.SetVisible(window, true);
    system.Post(window, kThreadMessage, 2, 0);
  });
  EXPECT_FALSE(system.Facts(window)->visible);
  recorder.Pump();

  std::vector<uint32_t> codes;
  for (const auto& entry : recorder.Timeline()) codes.push_back(entry.event.code);
  EXPECT_EQ(codes, (std::vector<uint32_t>{kThreadMessage, platform::kMsgWindowPosChanged, platform::kMsgActivateApp,
                                          platform::kMsgSetFocus, kThreadMessage}));
  EXPECT_TRUE(system.Facts(window)->visible);
}

TEST(WindowSystemThreadsTest, QueuedChangeForAWindowClosedMeanwhileIsDropped) {
  CHeadlessWindowSystem system;
  CWindowSystemRecorder recorder(system);
  const WindowId window = system.Open({});
  RunOnOtherThread([&] {
    system.Place(window, SPoint{50, 50}, std::nullopt);
    system.Post(window, kThreadMessage, 1, 0);
  });
  system.Close(window);

  EXPECT_TRUE(recorder.Pump().empty());
  EXPECT_TRUE(recorder.Timeline().empty());
}

}  // namespace
