#include "libvint/animation/juggler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libvint/animation/animateable.h"
#include "libvint/core/event_dispatcher.h"
#include "platform/sync.h"

namespace {

using libvint::CEventDispatcher;
using libvint::CJuggler;
using libvint::IAnimateable;
using TLog = std::vector<std::string>;

constexpr auto kGuard = std::chrono::seconds(10);

// An animateable that is also a dispatcher, like tweens and delayed calls; it
// logs "<name> <elapsed>" and then runs its step, if any.
class CProbe : public CEventDispatcher, public IAnimateable {
 public:
  CProbe(TLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}

  void AdvanceTime(int64_t elapsedMs) override {
    m_log.push_back(m_name + " " + std::to_string(elapsedMs));
    if (m_step) m_step();
  }

  std::function<void()> m_step;

 private:
  TLog& m_log;
  std::string m_name;
};

// An animateable that is no dispatcher.
class CPlainProbe : public IAnimateable {
 public:
  void AdvanceTime(int64_t) override { ++m_advances; }

  int m_advances = 0;
};

class CJugglerTest : public testing::Test {
 protected:
  std::shared_ptr<CProbe> Probe(const char* name) { return std::make_shared<CProbe>(m_log, name); }
  TLog Advance(int64_t elapsedMs) {
    m_log.clear();
    m_juggler.AdvanceTime(elapsedMs);
    return m_log;
  }

  TLog m_log;
  CJuggler m_juggler;
};

TEST_F(CJugglerTest, AdditionJoinsAtTheNextAdvanceAndIsAdvancedInIt) {
  auto a = Probe("a");
  m_juggler.Add(a);
  EXPECT_FALSE(m_juggler.Contains(a));
  EXPECT_EQ(Advance(16), TLog{"a 16"});
  EXPECT_TRUE(m_juggler.Contains(a));
  EXPECT_EQ(Advance(33), TLog{"a 33"});
}

TEST_F(CJugglerTest, AnimateablesAdvanceInTheOrderTheyWereAdded) {
  auto a = Probe("a");
  auto b = Probe("b");
  auto c = Probe("c");
  m_juggler.Add(b);
  m_juggler.Add(a);
  Advance(1);
  m_juggler.Add(c);
  EXPECT_EQ(Advance(2), (TLog{"b 2", "a 2", "c 2"}));
}

TEST_F(CJugglerTest, AddingTwiceMakesOneEntry) {
  auto a = Probe("a");
  m_juggler.Add(a);
  m_juggler.Add(a);
  EXPECT_EQ(Advance(5), TLog{"a 5"});
  m_juggler.Add(a);
  EXPECT_EQ(Advance(5), TLog{"a 5"});
  m_juggler.Remove(a);
  m_juggler.Add(a);
  EXPECT_EQ(Advance(5), TLog{"a 5"}) << "removed and added again before the frame";
}

TEST_F(CJugglerTest, JugglerNeverKeepsAnAnimateableAlive) {
  std::weak_ptr<CProbe> watch;
  {
    auto queued = Probe("queued");
    watch = queued;
    m_juggler.Add(queued);
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Advance(5), TLog{});
  auto joined = Probe("joined");
  auto stays = Probe("stays");
  m_juggler.Add(joined);
  m_juggler.Add(stays);
  Advance(1);
  joined.reset();
  EXPECT_EQ(Advance(5), TLog{"stays 5"});
}

TEST_F(CJugglerTest, RemovalTakesEffectAtOnceAndEmptyOrUnknownPointersAreIgnored) {
  auto a = Probe("a");
  auto b = Probe("b");
  m_juggler.Add(a);
  m_juggler.Add(b);
  Advance(1);
  m_juggler.Remove(a);
  m_juggler.Remove(Probe("stranger"));
  m_juggler.Remove(nullptr);
  m_juggler.Add(nullptr);
  EXPECT_FALSE(m_juggler.Contains(a));
  EXPECT_FALSE(m_juggler.Contains(nullptr));
  EXPECT_EQ(Advance(2), TLog{"b 2"});
}

TEST_F(CJugglerTest, RemovalCancelsAQueuedAddition) {
  auto a = Probe("a");
  auto b = Probe("b");
  m_juggler.Add(a);
  m_juggler.Add(b);
  m_juggler.Remove(a);
  EXPECT_EQ(Advance(1), TLog{"b 1"});
  EXPECT_FALSE(m_juggler.Contains(a));
}

TEST_F(CJugglerTest, RemovingFromInsideAnAdvanceSkipsTheRestOfThatFrame) {
  auto first = Probe("first");
  auto second = Probe("second");
  auto third = Probe("third");
  first->m_step = [&] { m_juggler.Remove(second); };
  third->m_step = [&] { m_juggler.Remove(third); };
  m_juggler.Add(first);
  m_juggler.Add(second);
  m_juggler.Add(third);
  EXPECT_EQ(Advance(4), (TLog{"first 4", "third 4"}));
  EXPECT_EQ(Advance(4), TLog{"first 4"});
}

TEST_F(CJugglerTest, AddingFromInsideAnAdvanceWaitsForTheNextFrame) {
  auto adder = Probe("adder");
  auto late = Probe("late");
  adder->m_step = [&] { m_juggler.Add(late); };
  m_juggler.Add(adder);
  EXPECT_EQ(Advance(7), TLog{"adder 7"});
  EXPECT_EQ(Advance(9), (TLog{"adder 9", "late 9"}));
}

TEST_F(CJugglerTest, AnimateableThatDiesDuringTheWalkIsDropped) {
  auto killer = Probe("killer");
  auto victim = Probe("victim");
  auto survivor = Probe("survivor");
  killer->m_step = [&] { victim.reset(); };
  m_juggler.Add(killer);
  m_juggler.Add(victim);
  m_juggler.Add(survivor);
  EXPECT_EQ(Advance(3), (TLog{"killer 3", "survivor 3"}));
  EXPECT_EQ(Advance(3), (TLog{"killer 3", "survivor 3"}));
}

TEST_F(CJugglerTest, AskingOutThroughTheEventRemovesAndUnregisters) {
  auto leaver = Probe("leaver");
  leaver->m_step = [&] { leaver->DispatchEventWith("remove_from_juggler", false, nullptr); };
  auto plain = std::make_shared<CPlainProbe>();
  m_juggler.Add(leaver);
  m_juggler.Add(plain);
  Advance(1);
  EXPECT_TRUE(m_juggler.Contains(plain));
  EXPECT_FALSE(m_juggler.Contains(leaver));
  EXPECT_FALSE(leaver->HasEventListener("remove_from_juggler"));
  EXPECT_EQ(Advance(1), TLog{});
  EXPECT_EQ(plain->m_advances, 2);
}

TEST_F(CJugglerTest, PurgeForgetsEverythingWithoutTellingTheAnimateables) {
  auto inList = Probe("inList");
  auto queued = Probe("queued");
  m_juggler.Add(inList);
  Advance(1);
  EXPECT_TRUE(inList->HasEventListener("remove_from_juggler"));
  m_juggler.Add(queued);
  m_juggler.Remove(queued);
  m_juggler.Purge();
  EXPECT_FALSE(m_juggler.Contains(inList));
  EXPECT_FALSE(inList->HasEventListener("remove_from_juggler"));
  EXPECT_EQ(Advance(1), TLog{});
  m_juggler.Add(inList);
  EXPECT_EQ(Advance(2), TLog{"inList 2"});
}

TEST_F(CJugglerTest, ElapsedTimeSumsEveryAdvanceAlsoWhenEmpty) {
  EXPECT_EQ(m_juggler.GetElapsedTime(), 0);
  m_juggler.AdvanceTime(16);
  m_juggler.AdvanceTime(17);
  m_juggler.Add(Probe("gone"));
  m_juggler.AdvanceTime(0);
  EXPECT_EQ(m_juggler.GetElapsedTime(), 33);
}

// The lock-order hazard of the window: an animateable's step waits for a lock
// (the stage's, say) that another thread holds while it asks the juggler. No
// juggler lock may be held during the step, or both threads wait for ever.
// The other thread's lock is modelled by a signal it sets when it lets go.
TEST_F(CJugglerTest, StepMayWaitForAThreadThatIsUsingTheJuggler) {
  constexpr uint32_t kStepping = 1;
  constexpr uint32_t kReleased = 2;
  platform::CSignalSet signals;
  std::atomic<bool> containedDuringStep = false;
  auto stepper = Probe("stepper");
  auto later = Probe("later");
  m_juggler.Add(stepper);
  m_juggler.Add(later);
  Advance(1);
  stepper->m_step = [&] {
    signals.Set(kStepping);
    EXPECT_EQ(signals.WaitAny(kReleased, kGuard), kReleased) << "the other thread is stuck in the juggler";
  };
  std::thread other([&] {
    if (signals.WaitAny(kStepping, kGuard) != kStepping) return;
    containedDuringStep = m_juggler.Contains(stepper);
    m_juggler.Remove(later);
    signals.Set(kReleased);
  });
  const TLog frame = Advance(2);
  other.join();
  EXPECT_TRUE(containedDuringStep);
  // Removed by the other thread while the walk was under way: skipped at once.
  EXPECT_EQ(frame, TLog{"stepper 2"});
  stepper->m_step = nullptr;
  EXPECT_EQ(Advance(3), TLog{"stepper 3"});
}

TEST_F(CJugglerTest, OtherThreadsAddAndRemoveWhileFramesRun) {
  constexpr int kRounds = 2000;
  std::atomic<int> advances = 0;
  std::vector<std::shared_ptr<CPlainProbe>> keep(8);
  for (auto& probe : keep) probe = std::make_shared<CPlainProbe>();
  std::atomic<bool> done = false;
  std::thread scheduler([&] {
    for (int round = 0; round < kRounds; ++round) {
      auto call = m_juggler.DelayCall([&](const CTndVariant&) { ++advances; }, 1, {});
      m_juggler.Add(keep[round % keep.size()]);
      m_juggler.Remove(keep[(round + 3) % keep.size()]);
      if (round % 2 == 0) m_juggler.Remove(call);
      m_juggler.Contains(call);
    }
    done = true;
  });
  while (!done) m_juggler.AdvanceTime(1);
  scheduler.join();
  m_juggler.AdvanceTime(1);
  EXPECT_LE(advances.load(), kRounds);
  for (auto& probe : keep) m_juggler.Remove(probe);
  m_juggler.AdvanceTime(1);
  for (auto& probe : keep) EXPECT_FALSE(m_juggler.Contains(probe));
}

}  // namespace
