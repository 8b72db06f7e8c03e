#include "tndpokerlib/promogames/bonus_time_pick_countdown.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace tndpokerlib {
namespace {

constexpr int64_t kMs = 1000000;

TEST(BonusTimePickCountdownTest, TheSecondsThePlayerHasAreBounded) {
  struct SCase {
    int32_t round;
    int32_t fallback;
    int32_t seconds;
  };
  const SCase cases[] = {
      {30, 60, 30}, {0, 60, 60}, {-5, 60, 60}, {5000, 60, 3600}, {2147483647, 60, 3600}, {0, 99999, 3600}, {0, -1, 0},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(CBonusTimePickCountdown::DecisionSeconds(c.round, c.fallback), c.seconds) << c.round << " " << c.fallback;
  }
}

TEST(BonusTimePickCountdownTest, RestoreStatesResumeThePickOrReplayThePlay) {
  using Kind = CBonusTimePickCountdown::ERestoreKind;
  struct SCase {
    const char* text;
    Kind kind;
    int32_t seconds;
  };
  const SCase cases[] = {
      {"pick_card17", Kind::PICK_CARD, 17},
      {"pick_card", Kind::PICK_CARD, 0},
      {"pick_card12abc", Kind::PICK_CARD, 12},
      {"pick_card-5", Kind::PICK_CARD, 0},
      {"pick_card3600", Kind::PICK_CARD, 3600},
      {"pick_card99999999999999999999", Kind::PICK_CARD, 3600},
      {"play", Kind::PLAY, -1},
      {"played", Kind::PLAY, -1},
      {"pick", Kind::NONE, -1},
      {"PICK_CARD17", Kind::NONE, -1},
      {"", Kind::NONE, -1},
  };
  for (const SCase& c : cases) {
    int32_t seconds = -1;
    EXPECT_EQ(CBonusTimePickCountdown::ReadRestoreState(c.text, seconds), c.kind) << c.text;
    EXPECT_EQ(seconds, c.seconds) << c.text;
  }
  EXPECT_EQ(CBonusTimePickCountdown::RestoreStateText(42), "pick_card42");
}

TEST(BonusTimePickCountdownTest, ReportsEachSecondLeftOnceAndExpiresUntilStopped) {
  struct STickCase {
    int64_t atMs;
    int32_t left;
    bool report;
    bool idle;
    bool expired;
  };
  // Ticks every 333 ms, as the game's timer gives them, over a 3 s pick with
  // an idle replay every 2 s; the clock stepping back keeps the full time.
  const STickCase ticks[] = {
      {333, 3, true, false, false},  {666, 3, false, false, false},  {999, 3, false, false, false},
      {1332, 2, true, false, false}, {1665, 2, false, false, false}, {1998, 2, false, false, false},
      {2331, 1, true, true, false},  {2664, 1, false, false, false}, {2997, 1, false, false, false},
      {3330, 0, false, false, true}, {3663, 0, false, false, true},  {-5000, 3, true, false, false},
  };
  CBonusTimePickCountdown countdown;
  EXPECT_EQ(countdown.Tick(0).secondsLeft, 0);
  countdown.Start(3, 2, 0);
  for (const STickCase& c : ticks) {
    SCOPED_TRACE(c.atMs);
    const CBonusTimePickCountdown::STick tick = countdown.Tick(c.atMs * kMs);
    EXPECT_EQ(tick.secondsLeft, c.left);
    EXPECT_EQ(tick.reportRestoreState, c.report);
    EXPECT_EQ(tick.playIdle, c.idle);
    EXPECT_EQ(tick.expired, c.expired);
  }
  countdown.Stop();
  EXPECT_FALSE(countdown.Tick(4000 * kMs).expired);

  // A start far from zero on the monotonic clock counts the same way.
  const int64_t start = 9000000000000000000;
  countdown.Start(60, 4, start);
  EXPECT_EQ(countdown.Tick(start + 49 * 1000 * kMs + 500 * kMs).secondsLeft, 11);
  EXPECT_EQ(countdown.Tick(start + 50 * 1000 * kMs).secondsLeft, 10);
  countdown.Start(7200, 0, 0);
  EXPECT_EQ(countdown.GetDecisionSeconds(), 3600);
}

TEST(BonusTimePickCountdownTest, TheTimeOutPickStaysAmongTheCardsOnTheTable) {
  struct SCase {
    int32_t maxPlayerCards;
    int32_t cards;
    int32_t limit;
  };
  const SCase cases[] = {{6, 9, 6}, {40, 9, 9}, {1, 9, 1}, {0, 9, 0}, {-3, 9, 0}, {5, 0, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.maxPlayerCards);
    std::mt19937_64 engine(1234);
    std::set<int32_t> drawn;
    for (int i = 0; i < 400; ++i) drawn.insert(CBonusTimePickCountdown::DrawCard(c.maxPlayerCards, c.cards, engine));
    if (c.limit == 0) {
      EXPECT_EQ(drawn, std::set<int32_t>{-1});
      continue;
    }
    EXPECT_EQ(static_cast<int32_t>(drawn.size()), c.limit);
    EXPECT_EQ(*drawn.begin(), 0);
    EXPECT_EQ(*drawn.rbegin(), c.limit - 1);
  }
  // A fixed seed gives the same pick.
  std::mt19937_64 first(77);
  std::mt19937_64 second(77);
  EXPECT_EQ(CBonusTimePickCountdown::DrawCard(40, 9, first), CBonusTimePickCountdown::DrawCard(40, 9, second));
}

}  // namespace
}  // namespace tndpokerlib
