#pragma once

#include <cstdint>
#include <random>

#include "foundation/string.h"

namespace tndpokerlib {

// The bonus-time pick's countdown and its rules: the seconds the player has
// (server values bounded), the seconds left measured on the monotonic clock
// from a stored start, so a wall-clock step neither skips nor freezes it,
// the restore state reported once per second left, the idle replays and the
// pick made for the player at zero. Owned by the bonus-time game module; its
// window thread.
class CBonusTimePickCountdown {
 public:
  // An hour: longer server values are taken as this.
  static constexpr int32_t kMaxSeconds = 3600;

  enum class ERestoreKind { NONE, PICK_CARD, PLAY };

  // What one timer tick asks of the game.
  struct STick {
    int32_t secondsLeft = 0;
    // The seconds left changed and are above 0: report "pick_card<left>".
    bool reportRestoreState = false;
    // Zero reached: pick for the player, on every tick until Stop.
    bool expired = false;
    bool playIdle = false;
  };

  static int32_t ClampSeconds(int32_t seconds);
  // The round's time when above 0, else the configured default; both bounded.
  static int32_t DecisionSeconds(int32_t roundSeconds, int32_t defaultSeconds);
  // "pick_card<n>" (its leading digits, 0 without any; bounded) or "play" at
  // the start of the text; NONE for anything else.
  static ERestoreKind ReadRestoreState(const TTndString<char>& text, int32_t& seconds);
  static TTndString<char> RestoreStateText(int32_t secondsLeft);
  // A card in [0, min(maxPlayerCards, cardCount)), -1 when that is empty.
  static int32_t DrawCard(int32_t maxPlayerCards, int32_t cardCount, std::mt19937_64& engine);

  // `idleSeconds` between idle replays; 0 or less never replays.
  void Start(int32_t decisionSeconds, int32_t idleSeconds, int64_t nowNs);
  STick Tick(int64_t nowNs);
  void Stop() { m_running = false; }
  bool IsRunning() const { return m_running; }
  int32_t GetDecisionSeconds() const { return m_decisionSeconds; }

 private:
  bool m_running = false;
  int32_t m_decisionSeconds = 0;
  int32_t m_idleSeconds = 0;
  int64_t m_startNs = 0;
  int64_t m_lastIdleNs = 0;
  int32_t m_lastReported = -1;
};

}  // namespace tndpokerlib
