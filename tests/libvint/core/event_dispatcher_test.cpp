#include "libvint/core/event_dispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/event.h"
#include "libvint/core/event_listener.h"
#include "platform/sync.h"

namespace {

using libvint::CEvent;
using libvint::CEventDispatcher;
using libvint::CEventListener;
using libvint::IEvent;
using libvint::IEventDispatcher;
using TListener = std::shared_ptr<CEventListener>;

constexpr auto kDispatchGuard = std::chrono::seconds(10);

class CTestDispatcher : public CEventDispatcher {
 public:
  using CEventDispatcher::InvokeListeners;
};

class CDisplayLikeDispatcher : public CEventDispatcher {
 public:
  bool IsDisplayObject() const override { return true; }
};

// Listeners that append their name to one shared log when called.
class CEventDispatcherTest : public testing::Test {
 protected:
  TListener Logging(const std::string& name, std::function<void(IEvent*)> then = {}, const char* type = "tick") {
    return CEventListener::Create(type, [this, name, then](IEvent* event) {
      m_log.push_back(name);
      if (then) then(event);
    });
  }
  std::vector<std::string> Dispatch(const char* type = "tick") {
    m_log.clear();
    m_dispatcher.DispatchEventWith(type, false, nullptr);
    return m_log;
  }

  CTestDispatcher m_dispatcher;
  std::vector<std::string> m_log;
};

using TLog = std::vector<std::string>;

TEST_F(CEventDispatcherTest, CallsListenersOfTheTypeInRegistrationOrder) {
  const TListener a = Logging("a");
  const TListener b = Logging("b");
  const TListener other = Logging("other", {}, "tock");
  m_dispatcher.AddEventListener(b);
  m_dispatcher.AddEventListener(other);
  m_dispatcher.AddEventListener(a);
  EXPECT_EQ(Dispatch(), (TLog{"b", "a"}));
  EXPECT_EQ(Dispatch("tock"), (TLog{"other"}));
  EXPECT_EQ(Dispatch("nobody"), TLog{});
}

TEST_F(CEventDispatcherTest, RegistersAListenerOnceAndIgnoresUnusableOnes) {
  const TListener a = Logging("a");
  m_dispatcher.AddEventListener(a);
  m_dispatcher.AddEventListener(a);
  m_dispatcher.AddEventListener(nullptr);
  m_dispatcher.AddEventListener(CEventListener::Create("", [this](IEvent*) { m_log.push_back("untyped"); }));
  m_dispatcher.AddEventListener(CEventListener::Create("tick", nullptr));
  EXPECT_EQ(Dispatch(), (TLog{"a"}));
  m_dispatcher.RemoveEventListener(nullptr);
  m_dispatcher.RemoveEventListener(a);
  EXPECT_FALSE(m_dispatcher.HasEventListener("tick"));
}

TEST_F(CEventDispatcherTest, ReleasedListenerIsNotCalledAndIsPrunedByTheNextDispatch) {
  TListener gone = Logging("gone");
  const TListener kept = Logging("kept");
  m_dispatcher.AddEventListener(gone);
  m_dispatcher.AddEventListener(kept);
  gone.reset();
  EXPECT_EQ(Dispatch(), (TLog{"kept"}));

  TListener alone = Logging("alone", {}, "tock");
  m_dispatcher.AddEventListener(alone);
  alone.reset();
  EXPECT_TRUE(m_dispatcher.HasEventListener("tock"));  // not yet pruned
  EXPECT_EQ(Dispatch("tock"), TLog{});
  EXPECT_FALSE(m_dispatcher.HasEventListener("tock"));
}

TEST_F(CEventDispatcherTest, ListenerIsKeptAliveThroughItsOwnCallAfterItsOwnerLetsGo) {
  TListener self;
  self = Logging("self", [&](IEvent*) {
    self.reset();  // the owner's last reference
    m_log.push_back("still here");
  });
  m_dispatcher.AddEventListener(self);
  EXPECT_EQ(Dispatch(), (TLog{"self", "still here"}));
  EXPECT_EQ(Dispatch(), TLog{});
}

// Changes a listener makes during a dispatch take effect at once, and no
// listener is called twice for one event.
TEST_F(CEventDispatcherTest, ChangesMadeByAListenerDuringADispatch) {
  struct SCase {
    const char* name;
    // What listener "b" of a, b, c does when called; the listeners by name.
    std::function<void(CEventDispatcher&, std::function<TListener(const char*)>)> action;
    TLog first;
    TLog second;
  };
  TListener added;
  const SCase cases[] = {
      {"removes itself",
       [](CEventDispatcher& d, auto get) { d.RemoveEventListener(get("b")); },
       {"a", "b", "c"},
       {"a", "c"}},
      {"removes an earlier one",
       [](CEventDispatcher& d, auto get) { d.RemoveEventListener(get("a")); },
       {"a", "b", "c"},
       {"b", "c"}},
      {"removes a later one",
       [](CEventDispatcher& d, auto get) { d.RemoveEventListener(get("c")); },
       {"a", "b"},
       {"a", "b"}},
      {"removes itself and the earlier one",
       [](CEventDispatcher& d, auto get) {
         d.RemoveEventListener(get("a"));
         d.RemoveEventListener(get("b"));
       },
       {"a", "b", "c"},
       {"c"}},
      {"adds a listener of the same type",
       [&added](CEventDispatcher& d, auto) { d.AddEventListener(added); },
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"removes and adds itself again",
       [](CEventDispatcher& d, auto get) {
         d.RemoveEventListener(get("b"));
         d.AddEventListener(get("b"));
       },
       {"a", "b", "c"},
       {"a", "c", "b"}},
  };
  for (const SCase& c : cases) {
    CTestDispatcher dispatcher;
    std::map<std::string, TListener> byName;
    bool acted = false;
    auto get = [&byName](const char* name) { return byName.at(name); };
    added = Logging("d");
    byName["a"] = Logging("a");
    byName["b"] = Logging("b", [&](IEvent*) {
      if (acted) return;
      acted = true;
      c.action(dispatcher, get);
    });
    byName["c"] = Logging("c");
    for (const char* name : {"a", "b", "c"}) dispatcher.AddEventListener(byName[name]);

    m_log.clear();
    dispatcher.DispatchEventWith("tick", false, nullptr);
    EXPECT_EQ(m_log, c.first) << c.name;
    m_log.clear();
    dispatcher.DispatchEventWith("tick", false, nullptr);
    EXPECT_EQ(m_log, c.second) << c.name;
  }
}

TEST_F(CEventDispatcherTest, StopFlagsDecideTheWalkAndTheInvocationResult) {
  struct SCase {
    const char* name;
    std::function<void(IEvent*)> first;
    TLog called;
    bool reported;
  };
  const SCase cases[] = {
      {"no stop", [](IEvent*) {}, {"1", "2", "3"}, false},
      {"stop propagation", [](IEvent* e) { e->StopPropagation(); }, {"1", "2", "3"}, true},
      {"stop immediate", [](IEvent* e) { e->StopImmediatePropagation(); }, {"1"}, true},
  };
  for (const SCase& c : cases) {
    CTestDispatcher dispatcher;
    const TListener one = Logging("1", c.first);
    const TListener two = Logging("2");
    const TListener three = Logging("3");
    for (const TListener& l : {one, two, three}) dispatcher.AddEventListener(l);
    m_log.clear();
    CEvent event("tick", false, nullptr);
    EXPECT_EQ(dispatcher.InvokeListeners(&event), c.reported) << c.name;
    EXPECT_EQ(m_log, c.called) << c.name;
    EXPECT_EQ(event.IsStopped(), c.reported) << c.name;
  }
  CEvent unheard("nobody", false, nullptr);
  EXPECT_FALSE(m_dispatcher.InvokeListeners(&unheard));
}

TEST_F(CEventDispatcherTest, DispatchSetsTheTargetsAndAnInnerDispatchGivesThemBack) {
  CTestDispatcher inner;
  std::vector<std::pair<IEventDispatcher*, IEventDispatcher*>> seen;
  auto record = [&seen](IEvent* e) { seen.emplace_back(e->GetTarget(), e->GetCurrentTarget()); };
  const TListener innerListener = CEventListener::Create("tick", record);
  const TListener first = CEventListener::Create("tick", [&](IEvent* e) {
    record(e);
    inner.DispatchEvent(e);
  });
  const TListener second = CEventListener::Create("tick", record);
  inner.AddEventListener(innerListener);
  m_dispatcher.AddEventListener(first);
  m_dispatcher.AddEventListener(second);

  CEvent event("tick", false, nullptr);
  m_dispatcher.DispatchEvent(&event);

  IEventDispatcher* outer = &m_dispatcher;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(outer, outer));
  EXPECT_EQ(seen[1], std::make_pair(static_cast<IEventDispatcher*>(&inner), static_cast<IEventDispatcher*>(&inner)));
  EXPECT_EQ(seen[2], std::make_pair(outer, outer));
  EXPECT_EQ(event.GetTarget(), outer);  // an event dispatched once keeps its dispatcher
}

TEST_F(CEventDispatcherTest, BubblingEventReachesNoListenerOfADisplayObject) {
  CDisplayLikeDispatcher display;
  int calls = 0;
  const TListener counter = CEventListener::Create("touch", [&](IEvent*) { ++calls; });
  display.AddEventListener(counter);
  m_dispatcher.AddEventListener(counter);

  CEvent onDisplay("touch", true, nullptr);
  display.DispatchEvent(&onDisplay);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(onDisplay.GetTarget(), &display);
  display.DispatchEventWith("touch", false, nullptr);
  EXPECT_EQ(calls, 1);
  m_dispatcher.DispatchEventWith("touch", true, nullptr);
  EXPECT_EQ(calls, 2);
}

TEST_F(CEventDispatcherTest, RemoveEventListenersClearsOneTypeOrEveryType) {
  const TListener tick = Logging("tick");
  const TListener tock = Logging("tock", {}, "tock");
  m_dispatcher.AddEventListener(tick);
  m_dispatcher.AddEventListener(tock);
  m_dispatcher.RemoveEventListeners("tick");
  EXPECT_FALSE(m_dispatcher.HasEventListener("tick"));
  EXPECT_TRUE(m_dispatcher.HasEventListener("tock"));

  m_dispatcher.AddEventListener(tick);
  m_dispatcher.RemoveEventListeners("");
  EXPECT_FALSE(m_dispatcher.HasEventListener("tick"));
  EXPECT_FALSE(m_dispatcher.HasEventListener("tock"));
  EXPECT_EQ(Dispatch(), TLog{});
}

TEST_F(CEventDispatcherTest, ListenerClearingEveryTypeEndsTheWalk) {
  const TListener clearer = Logging("clearer", [this](IEvent*) { m_dispatcher.RemoveEventListeners(""); });
  const TListener next = Logging("next");
  m_dispatcher.AddEventListener(clearer);
  m_dispatcher.AddEventListener(next);
  EXPECT_EQ(Dispatch(), (TLog{"clearer"}));
  EXPECT_FALSE(m_dispatcher.HasEventListener("tick"));
}

TEST_F(CEventDispatcherTest, ListenerExceptionReachesTheRaiserAndReleasesTheLock) {
  const TListener thrower =
      CEventListener::Create("tick", [](IEvent*) { throw std::runtime_error("listener failed"); });
  m_dispatcher.AddEventListener(thrower);
  EXPECT_THROW(m_dispatcher.DispatchEventWith("tick", false, nullptr), std::runtime_error);

  // Another thread can take the lock, so the throw did not leave it held.
  bool answered = false;
  std::thread([&] { answered = m_dispatcher.HasEventListener("tick"); }).join();
  EXPECT_TRUE(answered);
}

// A dispatch on the test thread that parks inside a listener until released,
// so that another thread can change the listeners while the dispatch runs.
class CCrossThreadTest : public CEventDispatcherTest {
 protected:
  static constexpr uint32_t kInside = 1;
  static constexpr uint32_t kRelease = 2;

  void SetUp() override {
    m_parker = CEventListener::Create("tick", [this](IEvent*) {
      m_signals.Set(kInside);
      m_signals.WaitAny(kRelease, kDispatchGuard);
    });
    m_dispatcher.AddEventListener(m_parker);
  }

  // Runs `change` on another thread while the dispatch is parked; returns the
  // names logged by that dispatch.
  TLog DispatchWhile(const std::function<void()>& change) {
    m_signals.Reset(kInside | kRelease);
    std::thread other([&] {
      if (m_signals.WaitAny(kInside, kDispatchGuard) == kInside) change();
      m_signals.Set(kRelease);
    });
    TLog log = Dispatch();
    other.join();
    return log;
  }

  TListener m_parker;
  platform::CSignalSet m_signals;
};

TEST_F(CCrossThreadTest, AddFromAnotherThreadTakesEffectAtTheNextDispatch) {
  const TListener late = Logging("late");
  EXPECT_EQ(DispatchWhile([&] { m_dispatcher.AddEventListener(late); }), TLog{});
  EXPECT_EQ(Dispatch(), (TLog{"late"}));
}

TEST_F(CCrossThreadTest, DeferredAddAndDirectAddOfOneListenerLeaveOneEntry) {
  const TListener late = Logging("late");
  DispatchWhile([&] { m_dispatcher.AddEventListener(late); });
  m_dispatcher.AddEventListener(late);
  EXPECT_EQ(Dispatch(), (TLog{"late"}));
}

TEST_F(CCrossThreadTest, AddThenRemoveFromAnotherThreadLeavesTheListenerRemoved) {
  const TListener late = Logging("late");
  DispatchWhile([&] {
    m_dispatcher.AddEventListener(late);
    m_dispatcher.RemoveEventListener(late);
  });
  EXPECT_EQ(Dispatch(), TLog{});
}

TEST_F(CCrossThreadTest, RemoveThenAddFromAnotherThreadLeavesTheListenerRegistered) {
  const TListener late = Logging("late");
  m_dispatcher.AddEventListener(late);
  EXPECT_EQ(DispatchWhile([&] {
              m_dispatcher.RemoveEventListener(late);
              m_dispatcher.AddEventListener(late);
            }),
            (TLog{"late"}));
  EXPECT_EQ(Dispatch(), (TLog{"late"}));
}

TEST_F(CCrossThreadTest, PendingAddBeforeATypeWideRemovalIsRemovedWithIt) {
  const TListener late = Logging("late");
  DispatchWhile([&] { m_dispatcher.AddEventListener(late); });
  m_dispatcher.RemoveEventListeners("tick");
  EXPECT_FALSE(m_dispatcher.HasEventListener("tick"));
}

TEST_F(CCrossThreadTest, PendingAddOfAReleasedListenerIsDropped) {
  TListener late = Logging("late", {}, "tock");
  DispatchWhile([&] { m_dispatcher.AddEventListener(late); });
  late.reset();
  EXPECT_FALSE(m_dispatcher.HasEventListener("tock"));
}

}  // namespace
