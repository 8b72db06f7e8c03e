#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/client_log.h"
#include "foundation/variant.h"
#include "libvint/animation/juggler.h"
#include "libvint/core/libvint_logger.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/services/content_path.h"
#include "tndpokerlib/services/guarded_delayed_call.h"
#include "tndpokerlib/services/server_value_readers.h"

namespace tndpokerlib {
namespace {

using Call = CTndGuardedDelayedCall;
using testing::ParseJson;

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

TEST(GuardedDelayedCallTest, RunsOnceAfterTheDelayAndNotAfterStop) {
  libvint::CJuggler juggler;
  int runs = 0;
  Call call;
  ASSERT_TRUE(call.Arm(&juggler, 100, [&] { ++runs; }));
  EXPECT_TRUE(call.IsArmed());
  juggler.AdvanceTime(99);
  EXPECT_EQ(0, runs);
  juggler.AdvanceTime(1);
  EXPECT_EQ(1, runs);
  EXPECT_FALSE(call.IsArmed());
  juggler.AdvanceTime(1000);
  EXPECT_EQ(1, runs) << "one-shot";

  call.Arm(&juggler, 10, [&] { ++runs; });
  call.Stop();
  juggler.AdvanceTime(1000);
  EXPECT_EQ(1, runs);
  EXPECT_FALSE(call.Arm(nullptr, 10, [&] { ++runs; }));
  EXPECT_FALSE(call.Arm(&juggler, 10, nullptr));
}

TEST(GuardedDelayedCallTest, ArmingAgainReplacesThePendingCall) {
  libvint::CJuggler juggler;
  std::string ran;
  Call call;
  call.Arm(&juggler, 50, [&] { ran += "a"; });
  call.Arm(&juggler, 200, [&] { ran += "b"; });
  juggler.AdvanceTime(100);
  EXPECT_EQ("", ran);
  juggler.AdvanceTime(100);
  EXPECT_EQ("b", ran);
}

TEST(GuardedDelayedCallTest, TheWorkMayArmItselfAgain) {
  libvint::CJuggler juggler;
  int runs = 0;
  Call call;
  std::function<void()> tick = [&] {
    if (++runs < 3) call.Arm(&juggler, 10, tick);
  };
  call.Arm(&juggler, 10, tick);
  for (int frame = 0; frame < 10; ++frame) juggler.AdvanceTime(10);
  EXPECT_EQ(3, runs);
}

TEST(GuardedDelayedCallTest, DelaysAreClampedAndALongDelayRunsInSteps) {
  struct SCase {
    int64_t boundary;
    int64_t now;
    int64_t delayMs;
  };
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const SCase cases[] = {
      {100, 90, 10000},
      {90, 100, 0},
      {100, 100, 0},
      {kMax, 0, Call::kMaxDelayMs},
      {kMax, kMin, Call::kMaxDelayMs},
      {kMin, kMax, 0},
      {8 * 86400, 0, Call::kMaxDelayMs},
      {kMax / 1000 + 1, 0, Call::kMaxDelayMs},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.delayMs, Call::DelayUntilMs(c.boundary, c.now)) << c.boundary << " - " << c.now;
  EXPECT_EQ(0, Call::ClampDelayMs(-5));
  EXPECT_EQ(Call::kMaxDelayMs, Call::ClampDelayMs(kMax));

  libvint::CJuggler juggler;
  int runs = 0;
  Call call;
  call.Arm(&juggler, 9 * kDayMs, [&] { ++runs; });
  juggler.AdvanceTime(7 * kDayMs);
  EXPECT_EQ(0, runs) << "the clamped step fired, the work waits for the rest";
  EXPECT_TRUE(call.IsArmed());
  juggler.AdvanceTime(2 * kDayMs - 1);
  EXPECT_EQ(0, runs);
  juggler.AdvanceTime(1);
  EXPECT_EQ(1, runs);

  call.Arm(&juggler, -100, [&] { ++runs; });
  juggler.AdvanceTime(1);
  EXPECT_EQ(2, runs) << "a negative delay runs at the next advance";
}

// A juggler driven on its own thread, as a window's render thread drives it,
// while the owner arms, stops and is destroyed on this one. The owner's
// fields are freed right after the destructor: ASan reports any late touch.
TEST(GuardedDelayedCallTest, NeverRunsAfterStopAndNeverTouchesAFreedOwner) {
  struct SOwner {
    std::atomic<bool> stopped{false};
    std::atomic<int> runsAfterStop{0};
    std::atomic<int> runs{0};
    int payload[16] = {};
    Call call;
  };
  libvint::CJuggler juggler;
  std::atomic<bool> done{false};
  std::atomic<uint64_t> advances{0};
  std::thread render([&] {
    while (!done.load()) {
      juggler.AdvanceTime(1);
      ++advances;
    }
  });
  int totalRuns = 0;
  for (int round = 0; round < 3000; ++round) {
    auto owner = std::make_unique<SOwner>();
    SOwner* raw = owner.get();
    owner->call.Arm(&juggler, 1 + round % 3, [raw] {
      if (raw->stopped.load()) ++raw->runsAfterStop;
      raw->payload[raw->runs.load() % 16] += 1;
      ++raw->runs;
    });
    if (round % 2 == 0) {
      owner->call.Stop();
      owner->stopped = true;
      // Past the longest delay: a call that survived Stop would have run by now.
      const uint64_t seen = advances.load();
      while (advances.load() < seen + 5) std::this_thread::yield();
      EXPECT_EQ(0, owner->runsAfterStop.load());
    } else {
      std::this_thread::yield();
    }
    totalRuns += owner->runs.load();
    owner.reset();
  }
  done = true;
  render.join();
  SUCCEED() << totalRuns << " calls ran before their owner went";
}

TEST(GuardedDelayedCallTest, AnOwnerMutexLetsHandlersStopWhileHoldingIt) {
  auto ownerMutex = std::make_shared<std::recursive_mutex>();
  libvint::CJuggler juggler;
  int runs = 0;
  Call call(ownerMutex);
  call.Arm(&juggler, 5, [&] { ++runs; });
  {
    std::lock_guard<std::recursive_mutex> lock(*ownerMutex);
    call.Stop();
  }
  juggler.AdvanceTime(10);
  EXPECT_EQ(0, runs);
}

TEST(ServerValueReadersTest, ReadUInt32NeverThrows) {
  struct SCase {
    const char* json;
    bool ok;
    uint32_t value;
  };
  const SCase cases[] = {
      {R"({"v": 12})", true, 12},   {R"({"v": "12"})", true, 12},
      {R"({"v": " 7x"})", true, 7}, {R"({"v": "abc"})", false, 0},
      {R"({"v": ""})", false, 0},   {R"({"v": "99999999999"})", false, 0},
      {R"({"v": [1]})", false, 0},  {R"({"v": {"a": 1}})", false, 0},
      {R"({"v": true})", true, 1},  {R"({"v": 4294967295})", true, 4294967295u},
  };
  for (const SCase& c : cases) {
    const CTndVariant parsed = ParseJson(c.json);
    uint32_t out = 77;
    EXPECT_EQ(c.ok, TndReadUInt32(*parsed.GetMap().at("v"), out)) << c.json;
    EXPECT_EQ(c.value, out) << c.json;
  }
}

TEST(ServerValueReadersTest, ReadInt32KeyReadsAsStoiWithoutThrowing) {
  struct SCase {
    const char* key;
    bool ok;
    int32_t value;
  };
  const SCase cases[] = {{"12", true, 12},         {" -3x", true, -3},
                         {"+5", true, 5},          {"x1", false, 0},
                         {"", false, 0},           {"2147483647", true, 2147483647},
                         {"2147483648", false, 0}, {"-2147483649", false, 0},
                         {"  ", false, 0}};
  for (const SCase& c : cases) {
    int32_t out = 77;
    EXPECT_EQ(c.ok, TndReadInt32Key(c.key, out)) << '"' << c.key << '"';
    EXPECT_EQ(c.value, out) << '"' << c.key << '"';
  }
}

TEST(ServerValueReadersTest, MessageIdsOnlyInTheClientRanges) {
  struct SCase {
    const char* json;
    bool ok;
  };
  const SCase cases[] = {{"108000", true},   {"113999", true},      {"114000", false},          {"107999", false},
                         {"208000", true},   {"210999", true},      {"211000", false},          {"0", false},
                         {"-110305", false}, {"\"110305\"", false}, {"4294967296110305", false}};
  for (const SCase& c : cases) {
    const CTndVariant parsed = ParseJson(std::string(R"({"v": )") + c.json + "}");
    uint32_t out = 0;
    EXPECT_EQ(c.ok, TndReadMessageId(*parsed.GetMap().at("v"), out)) << c.json;
  }
}

// The refusals are logged: the log goes to a home of the test's own.
TEST(ContentPathTest, OnlyApplicationPathsWithoutParentSteps) {
  testing::CDataStoreHarness harness;
  const libvint::CLibVintaroLogger logger;
  struct SCase {
    const char* name;
    const char* resolved;
  };
  const SCase cases[] = {
      {"app:/assets/chat.rdf.bin", "app:/assets/chat.rdf.bin"},
      {"cache:app:/chat/emotes.bin", "cache:app:/chat/emotes.bin"},
      {"chat/emotes.rdf.bin", "app:/assets/chat/emotes.rdf.bin"},
      {"app:/assets/../../etc/passwd", nullptr},
      {"chat/../../x", nullptr},
      {"..", nullptr},
      {"/etc/passwd", nullptr},
      {"~/x", nullptr},
      {"cache:/settings.dat", nullptr},
      {"doc:/Poker_log.txt", nullptr},
      {"file:///etc/passwd", nullptr},
      {"C:\\Windows\\x", nullptr},
      {"a\\..\\b", nullptr},
      {"", nullptr},
      {"app:", nullptr},
      {"app:/assets/..hidden", "app:/assets/..hidden"},
  };
  for (const SCase& c : cases) {
    TTndString<char> out = "untouched";
    EXPECT_EQ(c.resolved != nullptr, TndResolveContentPath(c.name, out)) << c.name;
    EXPECT_EQ(c.resolved != nullptr ? c.resolved : "untouched", out) << c.name;
  }
  CClientLog::GetInstance()->Flush();
  std::ifstream in(harness.home.DocumentsFolder() + "MorvikPoker/Poker_log.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(std::string::npos, log.find("[TndResolveContentPath] refused the content path \"/etc/passwd\""));
}

}  // namespace
}  // namespace tndpokerlib
