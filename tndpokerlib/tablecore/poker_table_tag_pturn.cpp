#include "tndpokerlib/tablecore/poker_table_tag_pturn.h"

#include <algorithm>

#include "foundation/server_clock.h"
#include "platform/clock.h"

namespace tndpokerlib {

CTndPokerTableTagPturn::CTndPokerTableTagPturn(int32_t seat, int32_t seconds, int32_t extra, bool heroTurn,
                                               const TndVariantVector& allowedActions)
    : m_seat(seat), m_seconds(std::clamp(seconds, 0, kMaxSeconds)), m_extra(extra) {
  m_serverDeadline = platform::clock::WallUnixSeconds() + m_seconds + TndGetServerClockOffset();
  m_localDeadline = platform::clock::MonotonicNs() + static_cast<int64_t>(m_seconds) * 1000000000;
  if (heroTurn) m_allowedActions = allowedActions;
}

}  // namespace tndpokerlib
