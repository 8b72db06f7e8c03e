#include <malloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/turn_action_clicker.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime answers it; its header is not installed with the compiler.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using jsontest::Member;

// The heap the client holds: under the address sanitizer its own count (freed
// blocks wait in its quarantine, which the resident size includes).
size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

size_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      size_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

// The log's lines that tell of something gone wrong: the log has no levels,
// so they are found by their words.
std::vector<std::string> TroubleLines(const std::string& log) {
  static const char* const kWords[] = {"error", "fail", "could not", "cannot", "refused", "damaged", "invalid"};
  std::vector<std::string> found;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto has = [&](const char* word) { return lower.find(word) != std::string::npos; };
    if (std::any_of(std::begin(kWords), std::end(kWords), has)) found.push_back(line);
  }
  return found;
}

int32_t SoakSeconds() {
  const char* seconds = std::getenv("TND_SOAK_SECONDS");
  const int32_t value = seconds == nullptr ? 0 : std::atoi(seconds);
  return value > 0 ? value : 120;
}

struct SSample {
  int32_t second;
  size_t heap;
  size_t resident;
  int64_t hands;
};

// The player sits at a dealer cash table and plays (checks, calls, buys in
// again when broke) for TND_SOAK_SECONDS (two minutes by default; an hour for
// the long run). Once the first sixth of the run and 150 hands have warmed the
// caches (a loaded machine deals fewer hands in that time), the heap grows no
// more than 5%. A run goes on past its time, up to twice it, until three
// samples follow the warm-up.
TEST(SoakEndToEndTest, ATablePlayedForMinutesKeepsItsMemory) {
  const int32_t seconds = SoakSeconds();
  const int32_t warmUp = std::max(30, seconds / 6);
  const int32_t every = std::max(10, seconds / 60);
  constexpr int64_t kWarmHands = 150;
  CX11ClientRun run({"--tournaments", "0", "--dealer", "--fast", "--seed", "11", "--cash-seat-delay", "0"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  // The run ends by the clock, at most twice its time.
  run.Client().m_timeLimit = std::chrono::seconds(2 * seconds + 120);
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());

  enum EPhase { kOpening, kPlaying, kDone };
  EPhase phase = kOpening;
  e2etest::CCashTableOpener opener(run);
  CTurnActionClicker clicker(run);
  bool boughtIn = false;
  std::weak_ptr<tndpokerlib::CCashGameTableLibBase> tableModule;
  std::chrono::steady_clock::time_point started;
  std::vector<SSample> samples;
  int64_t firstHand = 0;
  const auto isWarm = [&](const SSample& s) {
    return s.second >= warmUp && firstHand > 0 && s.hands >= firstHand + kWarmHands;
  };
  const auto sampledEnough = [&] {
    const auto warm = std::find_if(samples.begin(), samples.end(), isWarm);
    return samples.end() - warm > 3;
  };
  std::string failure;
  const auto next = [&](EPhase to) {
    phase = to;
    return false;
  };
  // The buy-in once each time it shows, else one click per turn once the table shows it.
  const auto play = [&](tndpokerlib::CCashGameTableLibBase& table) {
    if (CX11ClientRun::FindShownOn(table, "cashGameBuyInPopupButtonBuyIn").object != nullptr) {
      if (!boughtIn) boughtIn = e2etest::CObjectRest::ClickAtRest(run, table, "cashGameBuyInPopupButtonBuyIn", 0.2f);
      return;
    }
    boughtIn = false;
    const CTndVariant dealer = e2etest::DealerTable(operatorDouble);
    const CTndVariant& turn = Member(dealer, "turn");
    if (turn.GetType() != CTndVariant::TYPE_MAP) return;
    clicker.Click(table, {"Check", "Call", "Fold"}, Member(turn, "hid").ToInt64(), Member(turn, "aid").ToInt64());
  };
  const auto sample = [&] {
    const auto second = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count());
    if (!samples.empty() && second < samples.back().second + every) return second;
    // The last hand's number: the dealer keeps only its last two hundred hands.
    const CTndVariant dealer = e2etest::DealerTable(operatorDouble);
    const CTndVariant& log = Member(dealer, "hands");
    const int64_t hands = log.Count() == 0 ? 0 : Member(*log.GetVector().back(), "hid").ToInt64();
    if (firstHand == 0) firstHand = hands;
    samples.push_back({second, LiveHeapBytes(), ResidentBytes(), hands});
    std::cout << "soak " << second << " s: heap " << samples.back().heap / 1024 << " KiB, resident "
              << samples.back().resident / 1024 << " KiB, hands " << hands << std::endl;
    return second;
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (phase == kOpening && opener.Late()) {
      failure = "the road to the table timed out at its step " + std::to_string(opener.StepNumber());
      return true;
    }
    switch (phase) {
      case kOpening:
        if (!opener.Step(lobby)) return false;
        tableModule = opener.Table();
        started = std::chrono::steady_clock::now();
        return next(kPlaying);
      case kPlaying: {
        const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> table = tableModule.lock();
        if (!table) {
          failure = "the table went";
          return true;
        }
        play(*table);
        const int32_t second = sample();
        if (second < seconds || (!sampledEnough() && second < 2 * seconds)) return false;
        phase = kDone;
        return true;
      }
      case kDone:
        return true;
    }
    return false;
  });
  ASSERT_EQ(failure, "");
  EXPECT_GE(exitCode, 0);
  ASSERT_EQ(phase, kDone) << "the run ended before its time";
  const auto warm = std::find_if(samples.begin(), samples.end(), isWarm);
  ASSERT_NE(warm, samples.end()) << "fewer than " << kWarmHands << " hands dealt";
  const size_t most =
      std::max_element(warm, samples.end(), [](const SSample& a, const SSample& b) { return a.heap < b.heap; })->heap;
  std::cout << "soak: hands " << samples.front().hands << " to " << samples.back().hands << " in "
            << samples.back().second << " s; heap " << warm->heap / 1024 << " KiB after " << warm->second
            << " s, at most " << most / 1024 << " KiB after" << std::endl;
  EXPECT_GT(samples.back().hands, samples.front().hands) << "the table kept dealing";
  EXPECT_LE(static_cast<double>(most), 1.05 * static_cast<double>(warm->heap)) << "the heap grew after the warm-up";
  const std::vector<std::string> trouble = TroubleLines(run.Client().Log());
  for (const std::string& line : trouble) ADD_FAILURE() << "the log tells of trouble: " << line;
}

}  // namespace
