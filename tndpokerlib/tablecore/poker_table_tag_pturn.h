#pragma once

#include <cstdint>

#include "foundation/variant.h"

namespace tndpokerlib {

// The turn record of a "pturn" message: who acts, until when on the server's
// wall clock and on the local monotonic clock, and the hero's allowed
// actions. Owned by its CTndPokerTableTagData; message thread.
class CTndPokerTableTagPturn {
 public:
  // Longest turn a server may announce; longer ones are cut so that the
  // deadlines cannot overflow.
  static constexpr int32_t kMaxSeconds = 24 * 60 * 60;

  // Reads the clocks now. `allowedActions` is kept only for the hero's turn.
  CTndPokerTableTagPturn(int32_t seat, int32_t seconds, int32_t extra, bool heroTurn,
                         const TndVariantVector& allowedActions);
  virtual ~CTndPokerTableTagPturn() = default;

  int32_t GetSeat() const { return m_seat; }
  int32_t GetSeconds() const { return m_seconds; }
  // Unix seconds on the server's clock.
  int64_t GetServerDeadline() const { return m_serverDeadline; }
  // Nanoseconds on the monotonic clock.
  int64_t GetLocalDeadline() const { return m_localDeadline; }
  // 1 marks a time-bank turn.
  int32_t GetExtra() const { return m_extra; }
  const TndVariantVector& GetAllowedActions() const { return m_allowedActions; }
  bool IsHandled() const { return m_handled; }
  void SetHandled(bool handled) { m_handled = handled; }

 private:
  int32_t m_seat = -1;
  int32_t m_seconds = 0;
  int64_t m_serverDeadline = 0;
  int64_t m_localDeadline = 0;
  int32_t m_extra = 0;
  TndVariantVector m_allowedActions;
  bool m_handled = false;
};

}  // namespace tndpokerlib
