#include "libvint/animation/delayed_call.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "libvint/animation/juggler.h"
#include "libvint/core/event_listener.h"

namespace {

using libvint::CDelayedCall;
using libvint::CEventListener;
using libvint::CJuggler;
using libvint::IAnimateable;
using libvint::IEvent;
using TLog = std::vector<std::string>;

constexpr int64_t kForever = std::numeric_limits<int64_t>::max();

class CDelayedCallTest : public testing::Test {
 protected:
  // A call through the juggler that logs "run <argument>" and, when its
  // "remove_from_juggler" is dispatched, "out".
  std::shared_ptr<CDelayedCall> Schedule(int64_t delayMs, int32_t repeatCount,
                                         const CTndVariant& argument = CTndVariant(1)) {
    auto callback = [this](const CTndVariant& value) { m_log.push_back("run " + std::to_string(value.ToInt32())); };
    const std::shared_ptr<IAnimateable> call =
        repeatCount == 1 ? m_juggler.DelayCall(callback, delayMs, argument)
                         : m_juggler.DelayCallRepeating(callback, delayMs, repeatCount, argument);
    auto delayed = std::dynamic_pointer_cast<CDelayedCall>(call);
    m_outListeners.push_back(
        CEventListener::Create("remove_from_juggler", [this](IEvent*) { m_log.push_back("out"); }));
    delayed->AddEventListener(m_outListeners.back());
    return delayed;
  }
  int Runs() const {
    int runs = 0;
    for (const std::string& entry : m_log) runs += entry.rfind("run", 0) == 0 ? 1 : 0;
    return runs;
  }

  TLog m_log;
  std::vector<std::shared_ptr<CEventListener>> m_outListeners;
  CJuggler m_juggler;
};

TEST_F(CDelayedCallTest, RunsOncePerWholePeriodAndCarriesTheRest) {
  const struct {
    const char* name;
    int64_t delayMs;
    int32_t repeatCount;
    std::vector<int64_t> advancesMs;
    std::vector<int> runsAfterEach;
    bool complete;
  } cases[] = {
      {"once after the delay", 100, 1, {60, 60}, {0, 1}, true},
      {"once, exactly on time", 10, 1, {0, 9, 1, 10}, {0, 0, 1, 1}, true},
      {"three periods in one advance", 10, 3, {35, 100}, {3, 3}, true},
      {"remainder carries over", 10, 2, {9, 2, 8, 50}, {0, 1, 1, 2}, true},
      {"endless until removed", 10, 0, {25, 5, 10}, {2, 3, 4}, false},
      {"delay 0 becomes 1", 0, 1, {1}, {1}, true},
      {"negative delay becomes 1", -5, 3, {1, 1, 1, 1}, {1, 2, 3, 3}, true},
      {"negative repeat count runs once", 10, -3, {100}, {1}, true},
      {"negative elapsed counts as nothing", 10, 1, {-50, 9, 1}, {0, 0, 1}, true},
      {"an elapsed time without end", 5, 1, {kForever}, {1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_log.clear();
    const std::shared_ptr<CDelayedCall> call = Schedule(c.delayMs, c.repeatCount);
    for (size_t step = 0; step < c.advancesMs.size(); ++step) {
      m_juggler.AdvanceTime(c.advancesMs[step]);
      EXPECT_EQ(Runs(), c.runsAfterEach[step]) << "after advance " << step;
    }
    EXPECT_EQ(call->IsComplete(), c.complete);
    m_juggler.Remove(call);
  }
}

TEST_F(CDelayedCallTest, LastRunAsksOutBeforeCallingAndLeavesTheJuggler) {
  const std::shared_ptr<CDelayedCall> call = Schedule(10, 3, CTndVariant(7));
  m_juggler.AdvanceTime(35);
  EXPECT_EQ(m_log, (TLog{"run 7", "run 7", "out", "run 7"}));
  EXPECT_TRUE(call->IsComplete());
  EXPECT_EQ(call->GetCurrentTime(), 10);
  EXPECT_FALSE(m_juggler.Contains(call));
  m_juggler.AdvanceTime(100);
  call->AdvanceTime(100);
  EXPECT_EQ(Runs(), 3);
}

TEST_F(CDelayedCallTest, EndlessCallNeverAsksOut) {
  const std::shared_ptr<CDelayedCall> call = Schedule(10, 0);
  m_juggler.AdvanceTime(1000);
  EXPECT_EQ(Runs(), 100);
  EXPECT_TRUE(m_juggler.Contains(call));
  EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "out"), 0);
}

TEST_F(CDelayedCallTest, LongStallEndsEveryPeriodWithoutDeepCalls) {
  const std::shared_ptr<CDelayedCall> call = Schedule(1, 0);
  m_juggler.AdvanceTime(1'000'000);
  EXPECT_EQ(Runs(), 1'000'000);
  EXPECT_EQ(call->GetCurrentTime(), 0);
}

TEST_F(CDelayedCallTest, CallThatRemovesItselfFinishesThePeriodsAlreadyDue) {
  int runs = 0;
  std::shared_ptr<IAnimateable> call;
  call = m_juggler.DelayCallRepeating(
      [&](const CTndVariant&) {
        ++runs;
        m_juggler.Remove(call);
      },
      10, 0, {});
  m_juggler.AdvanceTime(35);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(m_juggler.Contains(call));
  m_juggler.AdvanceTime(100);
  EXPECT_EQ(runs, 3);
}

TEST_F(CDelayedCallTest, DroppedOrCancelledCallNeverRuns) {
  m_juggler.DelayCall([this](const CTndVariant&) { m_log.push_back("dropped"); }, 1, {});
  const std::shared_ptr<IAnimateable> cancelled =
      m_juggler.DelayCall([this](const CTndVariant&) { m_log.push_back("cancelled"); }, 1, {});
  m_juggler.Remove(cancelled);
  m_juggler.AdvanceTime(10);
  EXPECT_EQ(m_log, TLog{});
}

TEST_F(CDelayedCallTest, EmptyCallbackSchedulesNothing) {
  EXPECT_EQ(m_juggler.DelayCall({}, 10, {}), nullptr);
  EXPECT_EQ(m_juggler.DelayCallRepeating({}, 10, 3, {}), nullptr);
}

TEST_F(CDelayedCallTest, ArgumentIsACopyTakenWhenScheduled) {
  CTndVariant argument(3);
  const std::shared_ptr<CDelayedCall> call = Schedule(5, 1, argument);
  argument = CTndVariant(4);
  m_juggler.AdvanceTime(5);
  EXPECT_EQ(m_log, (TLog{"out", "run 3"}));
}

TEST_F(CDelayedCallTest, AdvanceToEndFinishesTheCurrentPeriodNow) {
  const std::shared_ptr<CDelayedCall> call = Schedule(100, 2);
  call->AdvanceTime(30);
  call->AdvanceToEnd();
  EXPECT_EQ(m_log, TLog{"run 1"});
  EXPECT_EQ(call->GetRepeatCount(), 1);
  EXPECT_EQ(call->GetCurrentTime(), 0);
  call->AdvanceToEnd();
  EXPECT_TRUE(call->IsComplete());
  call->AdvanceToEnd();
  EXPECT_EQ(Runs(), 2);
}

TEST_F(CDelayedCallTest, ResetMakesACompleteCallWaitAgainOnceReadded) {
  const std::shared_ptr<CDelayedCall> call = Schedule(5, 1);
  m_juggler.AdvanceTime(5);
  ASSERT_TRUE(call->IsComplete());
  call->Reset([this](const CTndVariant& value) { m_log.push_back("again " + value.ToString()); }, -1, CTndVariant("x"));
  EXPECT_FALSE(call->IsComplete());
  EXPECT_EQ(call->GetTotalTime(), 1);
  m_juggler.AdvanceTime(5);
  EXPECT_EQ(m_log.back(), "run 1");
  m_juggler.Add(call);
  m_juggler.AdvanceTime(5);
  EXPECT_EQ(m_log.back(), "again x");
}

TEST_F(CDelayedCallTest, CallWithoutCallbackStillCompletesAndAsksOut) {
  const std::shared_ptr<CDelayedCall> call = Schedule(5, 1);
  call->Reset({}, 5, {});
  m_juggler.AdvanceTime(5);
  EXPECT_EQ(m_log, TLog{"out"});
  EXPECT_TRUE(call->IsComplete());
  EXPECT_FALSE(m_juggler.Contains(call));
}

TEST_F(CDelayedCallTest, RepeatCountChangedFromTheCallbackTakesEffect) {
  std::shared_ptr<CDelayedCall> call;
  int runs = 0;
  call = std::dynamic_pointer_cast<CDelayedCall>(m_juggler.DelayCallRepeating(
      [&](const CTndVariant&) {
        if (++runs == 2) call->SetRepeatCount(1);
      },
      10, 0, {}));
  m_juggler.AdvanceTime(100);
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(call->IsComplete());
  EXPECT_TRUE(static_cast<bool>(call->GetCallback()));
}

}  // namespace
