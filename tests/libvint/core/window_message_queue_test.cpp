#include "libvint/core/window_message_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/variant.h"
#include "platform/sync.h"

namespace {

using libvint::CWindowMessageQueue;
using libvint::IDisplayObject;
using libvint::IWindowMessageCallback;

constexpr auto kQueueGuard = std::chrono::seconds(10);

struct SDelivery {
  std::string receiver;
  uint32_t id;
  int32_t value;
  IDisplayObject* sender;
  bool operator==(const SDelivery&) const = default;
};

// One log of every delivery to every receiver, in the order they happened,
// with a wait for a given number of entries (instead of a sleep).
class CDeliveryLog {
 public:
  void Append(SDelivery delivery) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_entries.push_back(std::move(delivery));
    }
    m_grown.notify_all();
  }
  // The entries once `done` holds for them.
  std::vector<SDelivery> WaitUntil(const std::function<bool(const std::vector<SDelivery>&)>& done) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_grown.wait_for(lock, kQueueGuard, [&] { return done(m_entries); });
    return m_entries;
  }
  // The entries once there are at least `count` of them.
  std::vector<SDelivery> WaitFor(size_t count) {
    return WaitUntil([count](const std::vector<SDelivery>& entries) { return entries.size() >= count; });
  }
  std::vector<SDelivery> Entries() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_grown;
  std::vector<SDelivery> m_entries;
};

// Logs each message under its name and then runs an optional action, still
// inside OnMessage.
class CReceiver : public IWindowMessageCallback {
 public:
  CReceiver(std::string name, CDeliveryLog& log, std::function<void(uint32_t)> action = {})
      : m_name(std::move(name)), m_log(log), m_action(std::move(action)) {}

  int32_t OnMessage(IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    m_log.Append({m_name, id, data.ToInt32(), sender});
    if (m_action) m_action(id);
    return 0;
  }

  std::string m_name;
  CDeliveryLog& m_log;
  std::function<void(uint32_t)> m_action;
};

// The queue only carries senders and never calls them, so any shared object
// can stand for a display object.
std::shared_ptr<IDisplayObject> MakeSender() {
  auto owner = std::make_shared<int>(0);
  return std::shared_ptr<IDisplayObject>(owner, reinterpret_cast<IDisplayObject*>(owner.get()));
}

std::vector<uint32_t> IdsOf(const std::vector<SDelivery>& entries, const std::string& receiver) {
  std::vector<uint32_t> ids;
  for (const SDelivery& d : entries) {
    if (d.receiver == receiver) ids.push_back(d.id);
  }
  return ids;
}

std::vector<std::string> ReceiversOf(const std::vector<SDelivery>& entries, uint32_t id) {
  std::vector<std::string> names;
  for (const SDelivery& d : entries) {
    if (d.id == id) names.push_back(d.receiver);
  }
  return names;
}

// Receivers are declared before the queue so that the queue, and with it the
// message thread, ends first.
class CWindowMessageQueueTest : public testing::Test {
 protected:
  std::shared_ptr<CReceiver> Receiver(const std::string& name, std::function<void(uint32_t)> action = {}) {
    return std::make_shared<CReceiver>(name, m_log, std::move(action));
  }
  void Post(uint32_t id, int32_t value = 0) { m_queue.PostMessage(nullptr, id, CTndVariant(value)); }

  CDeliveryLog m_log;
  CWindowMessageQueue m_queue;
};

TEST_F(CWindowMessageQueueTest, DeliversEachMessageToEveryCallbackBeforeTheNext) {
  const auto a = Receiver("a");
  const auto b = Receiver("b");
  m_queue.AddMessageCallback(a);
  m_queue.AddMessageCallback(b);
  Post(1, 10);  // before the thread starts: delivered once it does
  m_queue.StartMessageThread();
  Post(2, 20);
  Post(3, 30);
  const std::vector<SDelivery> expected = {
      {"a", 1, 10, nullptr}, {"b", 1, 10, nullptr}, {"a", 2, 20, nullptr},
      {"b", 2, 20, nullptr}, {"a", 3, 30, nullptr}, {"b", 3, 30, nullptr},
  };
  EXPECT_EQ(m_log.WaitFor(6), expected);
}

TEST_F(CWindowMessageQueueTest, MessagesFromEightPostersKeepEachPostersOrder) {
  constexpr int kPosters = 8;
  constexpr uint32_t kPerPoster = 200;
  const auto a = Receiver("a");
  m_queue.AddMessageCallback(a);
  m_queue.StartMessageThread();
  std::vector<std::thread> posters;
  for (int poster = 0; poster < kPosters; ++poster) {
    posters.emplace_back([this, poster] {
      for (uint32_t sequence = 0; sequence < kPerPoster; ++sequence) Post(sequence, poster);
    });
  }
  for (std::thread& t : posters) t.join();

  const std::vector<SDelivery> entries = m_log.WaitFor(kPosters * kPerPoster);
  ASSERT_EQ(entries.size(), kPosters * kPerPoster);
  std::map<int32_t, std::vector<uint32_t>> byPoster;
  for (const SDelivery& d : entries) byPoster[d.value].push_back(d.id);
  ASSERT_EQ(byPoster.size(), static_cast<size_t>(kPosters));
  for (const auto& [poster, ids] : byPoster) {
    ASSERT_EQ(ids.size(), kPerPoster) << "poster " << poster;
    for (uint32_t sequence = 0; sequence < kPerPoster; ++sequence) {
      ASSERT_EQ(ids[sequence], sequence) << "poster " << poster;
    }
  }
}

TEST_F(CWindowMessageQueueTest, MessagePostedDuringDeliveryComesAfterThoseQueuedBefore) {
  const auto a = Receiver("a", [this](uint32_t id) {
    if (id == 1) Post(100);
  });
  m_queue.AddMessageCallback(a);
  Post(1);
  Post(2);
  Post(3);
  m_queue.StartMessageThread();
  EXPECT_EQ(IdsOf(m_log.WaitFor(4), "a"), (std::vector<uint32_t>{1, 2, 3, 100}));
}

TEST_F(CWindowMessageQueueTest, CallbackAddedTwiceOrFromManyThreadsAtOnceIsRegisteredOnce) {
  const auto a = Receiver("a");
  m_queue.AddMessageCallback(a);
  m_queue.AddMessageCallback(a);
  const auto b = Receiver("b");
  std::vector<std::thread> adders;
  for (int i = 0; i < 8; ++i) adders.emplace_back([&] { m_queue.AddMessageCallback(b); });
  for (std::thread& t : adders) t.join();
  m_queue.StartMessageThread();
  Post(1);
  Post(2);  // once 2 arrived, every copy of 1 would have arrived too
  const std::vector<SDelivery> entries = m_log.WaitFor(4);
  EXPECT_EQ(ReceiversOf(entries, 1), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ReceiversOf(entries, 2), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CWindowMessageQueueTest, SuspendedCallbackMissesMessagesUntilEnabledAgain) {
  const auto a = Receiver("a");
  const auto marker = Receiver("marker");
  m_queue.AddMessageCallback(a);
  m_queue.AddMessageCallback(marker);
  m_queue.SuspendMessageCallback(a, true);
  m_queue.StartMessageThread();
  Post(1);
  m_log.WaitFor(1);  // the marker got 1, so its delivery is over
  m_queue.SuspendMessageCallback(a, false);
  Post(2);
  const std::vector<SDelivery> entries = m_log.WaitFor(3);
  EXPECT_EQ(IdsOf(entries, "a"), (std::vector<uint32_t>{2}));
  EXPECT_EQ(IdsOf(entries, "marker"), (std::vector<uint32_t>{1, 2}));
}

// Runs `detach` on another thread while a delivery to a callback is under way
// and tells whether it returned before that call ended.
bool DetachReturnedDuringTheCall(
    CWindowMessageQueue& queue, CDeliveryLog& log,
    const std::function<void(CWindowMessageQueue&, const std::shared_ptr<CReceiver>&)>& detach) {
  constexpr uint32_t kInside = 1;
  constexpr uint32_t kDetached = 2;
  // Long enough for a detach that does not wait to return meanwhile; a
  // detach that waits holds the call only this long.
  constexpr auto kChanceToReturn = std::chrono::milliseconds(500);
  platform::CSignalSet signals;
  std::atomic<bool> returnedDuringTheCall{false};
  const auto a = std::make_shared<CReceiver>("a", log, [&](uint32_t id) {
    if (id != 1) return;
    signals.Set(kInside);
    returnedDuringTheCall = signals.WaitAny(kDetached, kChanceToReturn) == kDetached;
  });
  queue.AddMessageCallback(a);
  queue.StartMessageThread();
  queue.PostMessage(nullptr, 1, CTndVariant());
  EXPECT_EQ(signals.WaitAny(kInside, kQueueGuard), kInside);
  std::thread detacher([&] {
    detach(queue, a);
    signals.Set(kDetached);
  });
  EXPECT_EQ(signals.WaitAny(kDetached, kQueueGuard), kDetached);
  detacher.join();
  // The call may still be in its last lines; it must not see `signals` go.
  queue.StopMessageThread();
  queue.JoinMessageThread();
  return returnedDuringTheCall;
}

// A caller may destroy what a callback uses once it suspended or removed the
// callback, also while a delivery to it runs on the message thread.
TEST_F(CWindowMessageQueueTest, SuspendFromAnotherThreadReturnsOnceTheCallUnderWayEnded) {
  EXPECT_FALSE(DetachReturnedDuringTheCall(m_queue, m_log, [](CWindowMessageQueue& queue, const auto& callback) {
    queue.SuspendMessageCallback(callback, true);
  }));
}

TEST_F(CWindowMessageQueueTest, RemoveFromAnotherThreadReturnsOnceTheCallUnderWayEnded) {
  EXPECT_FALSE(DetachReturnedDuringTheCall(
      m_queue, m_log, [](CWindowMessageQueue& queue, const auto& callback) { queue.RemoveMessageCallback(callback); }));
}

TEST_F(CWindowMessageQueueTest, RemovedOrDestroyedCallbacksReceiveNothing) {
  auto destroyed = Receiver("destroyed");
  const auto removed = Receiver("removed");
  const auto kept = Receiver("kept");
  for (const auto& r : {destroyed, removed, kept}) m_queue.AddMessageCallback(r);
  m_queue.RemoveMessageCallback(removed);
  m_queue.RemoveMessageCallback(removed);
  m_queue.SuspendMessageCallback(removed, false);  // not registered: no effect
  destroyed.reset();
  m_queue.StartMessageThread();
  Post(1);
  Post(2);
  const std::vector<SDelivery> entries = m_log.WaitFor(2);
  EXPECT_EQ(ReceiversOf(entries, 1), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(ReceiversOf(entries, 2), (std::vector<std::string>{"kept"}));
}

TEST_F(CWindowMessageQueueTest, SenderArrivesWhileAliveAndAsNullOnceDestroyed) {
  const auto a = Receiver("a");
  m_queue.AddMessageCallback(a);
  const std::shared_ptr<IDisplayObject> alive = MakeSender();
  std::shared_ptr<IDisplayObject> dying = MakeSender();
  m_queue.PostMessage(alive, 1, CTndVariant());
  m_queue.PostMessage(dying, 2, CTndVariant());
  m_queue.PostMessage(nullptr, 3, CTndVariant());
  dying.reset();
  m_queue.StartMessageThread();
  const std::vector<SDelivery> entries = m_log.WaitFor(3);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].sender, alive.get());
  EXPECT_EQ(entries[1].sender, nullptr);
  EXPECT_EQ(entries[2].sender, nullptr);
}

TEST_F(CWindowMessageQueueTest, CallbackReleasedByItsOwnerDuringItsCallLivesUntilItReturns) {
  std::shared_ptr<CReceiver> owner;
  owner = Receiver("a", [&](uint32_t) {
    CReceiver* self = owner.get();
    owner.reset();
    self->m_log.Append({self->m_name + " after release", 0, 0, nullptr});
  });
  m_queue.AddMessageCallback(owner);
  m_queue.StartMessageThread();
  Post(1);
  Post(2);
  const std::vector<SDelivery> entries = m_log.WaitFor(2);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].receiver, "a after release");
  m_queue.StopMessageThread();
  m_queue.JoinMessageThread();
  EXPECT_EQ(m_log.Entries().size(), 2u);  // message 2 found it destroyed
}

// Delivery works on the callbacks as they were when the message was taken:
// one removed or suspended meanwhile is skipped, one added meanwhile starts
// with the next message, and none is skipped because another one went away.
TEST_F(CWindowMessageQueueTest, CallbackListChangedDuringADeliveryFollowsTheSnapshot) {
  struct SCase {
    const char* name;
    // What "b" of a, b, c does while it handles message 1.
    std::function<void(CWindowMessageQueue&, std::map<std::string, std::shared_ptr<CReceiver>>&)> action;
    std::vector<std::string> first;
    std::vector<std::string> second;
  };
  using TByName = std::map<std::string, std::shared_ptr<CReceiver>>;
  const SCase cases[] = {
      {"removes itself",
       [](CWindowMessageQueue& q, TByName& r) { q.RemoveMessageCallback(r["b"]); },
       {"a", "b", "c"},
       {"a", "c"}},
      {"removes an earlier one",
       [](CWindowMessageQueue& q, TByName& r) { q.RemoveMessageCallback(r["a"]); },
       {"a", "b", "c"},
       {"b", "c"}},
      {"removes a later one",
       [](CWindowMessageQueue& q, TByName& r) { q.RemoveMessageCallback(r["c"]); },
       {"a", "b"},
       {"a", "b"}},
      {"suspends itself",
       [](CWindowMessageQueue& q, TByName& r) { q.SuspendMessageCallback(r["b"], true); },
       {"a", "b", "c"},
       {"a", "c"}},
      {"suspends a later one",
       [](CWindowMessageQueue& q, TByName& r) { q.SuspendMessageCallback(r["c"], true); },
       {"a", "b"},
       {"a", "b"}},
      {"adds a new one",
       [](CWindowMessageQueue& q, TByName& r) { q.AddMessageCallback(r["d"]); },
       {"a", "b", "c"},
       {"a", "b", "c", "d"}},
      {"removes and adds a later one",
       [](CWindowMessageQueue& q, TByName& r) {
         q.RemoveMessageCallback(r["c"]);
         q.AddMessageCallback(r["c"]);
       },
       {"a", "b"},
       {"a", "b", "c"}},
  };
  for (const SCase& c : cases) {
    CDeliveryLog log;
    TByName byName;
    auto queue = std::make_unique<CWindowMessageQueue>();
    for (const char* name : {"a", "c", "d"}) byName[name] = std::make_shared<CReceiver>(name, log);
    byName["b"] = std::make_shared<CReceiver>("b", log, [&](uint32_t id) {
      if (id == 1) c.action(*queue, byName);
    });
    for (const char* name : {"a", "b", "c"}) queue->AddMessageCallback(byName[name]);
    // "end" is last for messages 1 and 2; once it has message 3, both are complete.
    const auto end = std::make_shared<CReceiver>("end", log);
    queue->AddMessageCallback(end);
    for (uint32_t id : {1u, 2u, 3u}) queue->PostMessage(nullptr, id, CTndVariant());
    queue->StartMessageThread();
    log.WaitUntil([](const std::vector<SDelivery>& entries) {
      const std::vector<uint32_t> ids = IdsOf(entries, "end");
      return !ids.empty() && ids.back() == 3;
    });
    queue.reset();
    const std::vector<SDelivery> entries = log.Entries();
    std::vector<std::string> first = ReceiversOf(entries, 1);
    std::vector<std::string> second = ReceiversOf(entries, 2);
    std::erase(first, "end");
    std::erase(second, "end");
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(second, c.second) << c.name;
  }
}

TEST_F(CWindowMessageQueueTest, StopWinsOverWaitingMessagesAndTheNextStartDeliversThem) {
  constexpr uint32_t kInside = 1;
  constexpr uint32_t kRelease = 2;
  platform::CSignalSet signals;
  const auto a = Receiver("a", [&](uint32_t id) {
    if (id != 1) return;
    signals.Set(kInside);
    signals.WaitAny(kRelease, kQueueGuard);
  });
  m_queue.AddMessageCallback(a);
  m_queue.StartMessageThread();
  Post(1);
  ASSERT_EQ(signals.WaitAny(kInside, kQueueGuard), kInside);
  Post(2);  // waiting and signalled when the stop comes
  m_queue.StopMessageThread();
  signals.Set(kRelease);
  m_queue.JoinMessageThread();
  EXPECT_EQ(IdsOf(m_log.Entries(), "a"), (std::vector<uint32_t>{1}));

  m_queue.StartMessageThread();
  EXPECT_EQ(IdsOf(m_log.WaitFor(2), "a"), (std::vector<uint32_t>{1, 2}));
}

}  // namespace
