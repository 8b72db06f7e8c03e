#include "tndpokerlib/data/poker_db_time_limit_fr.h"

#include <exception>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

}  // namespace

void CTndPokerDBTimeLimitFr::Clear() {
  m_hasLimit = false;
  m_limit = 0;
  m_timeLeft = 0;
  m_timeElapsed = 0;
}

void CTndPokerDBTimeLimitFr::ApplyTimeLimit(const CTndVariant& payload) {
  const CTndVariant* limit = MemberPointer(payload, "timelimit");
  const CTndVariant* left = MemberPointer(payload, "timeleft");
  const CTndVariant* elapsed = MemberPointer(payload, "timeelapsed");
  bool limitValid = limit != nullptr;
  uint32_t limitValue = 0;
  if (limitValid) {
    try {
      limitValue = limit->ToUInt32();
    } catch (const std::exception&) {
      limitValid = false;
    }
  }
  if (limit == nullptr || limitValid) {
    if (limitValid) {
      m_hasLimit = limit->GetType() != CTndVariant::TYPE_EMPTY;
      m_limit = limitValue;
    }
    if (left != nullptr) m_timeLeft = left->ToInt32();
    if (elapsed != nullptr) m_timeElapsed = elapsed->ToInt32();
  }
  if (m_poster != nullptr) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_DB_TIME_LIMIT_FR_UPDATED, payload);
}

void CTndPokerDBTimeLimitFr::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("notify", "frtimelimit", [this](const STndServerMessage& m) { ApplyTimeLimit(m.payload); });
}

}  // namespace tndpokerlib
