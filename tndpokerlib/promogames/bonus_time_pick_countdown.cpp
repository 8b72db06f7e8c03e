#include "tndpokerlib/promogames/bonus_time_pick_countdown.h"

#include <algorithm>

namespace tndpokerlib {

namespace {

constexpr int64_t kNsPerSecond = 1000000000;
constexpr char kPickCard[] = "pick_card";
constexpr size_t kPickCardLength = sizeof(kPickCard) - 1;

}  // namespace

int32_t CBonusTimePickCountdown::ClampSeconds(int32_t seconds) { return std::clamp(seconds, 0, kMaxSeconds); }

int32_t CBonusTimePickCountdown::DecisionSeconds(int32_t roundSeconds, int32_t defaultSeconds) {
  return ClampSeconds(roundSeconds > 0 ? roundSeconds : defaultSeconds);
}

CBonusTimePickCountdown::ERestoreKind CBonusTimePickCountdown::ReadRestoreState(const TTndString<char>& text,
                                                                                int32_t& seconds) {
  if (text.compare(0, 4, "play") == 0) return ERestoreKind::PLAY;
  if (text.compare(0, kPickCardLength, kPickCard) != 0) return ERestoreKind::NONE;
  // Digits past the bound no longer change the answer, so they cannot overflow it.
  int32_t value = 0;
  for (size_t i = kPickCardLength; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kMaxSeconds);
  }
  seconds = value;
  return ERestoreKind::PICK_CARD;
}

TTndString<char> CBonusTimePickCountdown::RestoreStateText(int32_t secondsLeft) {
  return TTndString<char>::Format("%s%d", kPickCard, secondsLeft);
}

int32_t CBonusTimePickCountdown::DrawCard(int32_t maxPlayerCards, int32_t cardCount, std::mt19937_64& engine) {
  const int32_t cards = std::min(maxPlayerCards, cardCount);
  if (cards <= 0) return -1;
  return std::uniform_int_distribution<int32_t>(0, cards - 1)(engine);
}

void CBonusTimePickCountdown::Start(int32_t decisionSeconds, int32_t idleSeconds, int64_t nowNs) {
  m_running = true;
  m_decisionSeconds = ClampSeconds(decisionSeconds);
  m_idleSeconds = idleSeconds;
  m_startNs = nowNs;
  m_lastIdleNs = nowNs;
  m_lastReported = -1;
}

CBonusTimePickCountdown::STick CBonusTimePickCountdown::Tick(int64_t nowNs) {
  STick tick;
  if (!m_running) return tick;
  const int64_t elapsed = std::max<int64_t>(nowNs - m_startNs, 0) / kNsPerSecond;
  tick.secondsLeft = static_cast<int32_t>(std::max<int64_t>(m_decisionSeconds - elapsed, 0));
  // Reported on every tick until the game has picked and stops the countdown.
  if (tick.secondsLeft == 0) {
    tick.expired = true;
    return tick;
  }
  tick.reportRestoreState = tick.secondsLeft != m_lastReported;
  m_lastReported = tick.secondsLeft;
  if (m_idleSeconds > 0 && nowNs - m_lastIdleNs >= m_idleSeconds * kNsPerSecond) {
    m_lastIdleNs = nowNs;
    tick.playIdle = true;
  }
  return tick;
}

}  // namespace tndpokerlib
