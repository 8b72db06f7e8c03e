#include "tndpokerlib/data/poker_db_challenges_table.h"

#include <set>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

bool MemberEquals(const CTndVariant& object, const char* key, const TTndString<char>& expected) {
  const CTndVariant* value = MemberPointer(object, key);
  return value != nullptr && TndRecord::Text(*value) == expected;
}

}  // namespace

bool CTndPokerDBChallengesTable::GetRewards(TndVariantVector& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  out = m_rewards;
  return true;
}

bool CTndPokerDBChallengesTable::FindChallenge(const TTndString<char>& game, const TTndString<char>& size,
                                               CTndVariant& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, challenge] : m_challenges) {
    if (!MemberEquals(challenge, "game", game) || !MemberEquals(challenge, "size", size)) continue;
    out.DeepCopyFrom(challenge);
    return true;
  }
  return false;
}

void CTndPokerDBChallengesTable::Clear() {
  m_points = 0;
  m_resets = 0;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_challenges.clear();
}

void CTndPokerDBChallengesTable::ApplyChallenges(const CTndVariant& payload) {
  const CTndVariant* challenges = MemberPointer(payload, "challenges");
  if (challenges == nullptr || challenges->GetType() != CTndVariant::TYPE_VECTOR) return;
  uint32_t points = 0;
  if (const CTndVariant* value = MemberPointer(payload, "points");
      value != nullptr && TndRecord::TryUInt32(*value, points))
    m_points = points;
  if (const CTndVariant* resets = MemberPointer(payload, "resets")) m_resets = resets->ToUInt64();
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const CTndVariant* rewards = MemberPointer(payload, "rewards");
    if (rewards != nullptr && rewards->GetType() == CTndVariant::TYPE_VECTOR) m_rewards = rewards->GetVector();
    std::set<uint32_t> absent;
    for (const auto& [id, challenge] : m_challenges) absent.insert(id);
    for (const TndVariantPtr& element : challenges->GetVector()) {
      if (element == nullptr) continue;
      const CTndVariant* idValue = MemberPointer(*element, "challengeid");
      uint32_t id = 0;
      if (idValue == nullptr || !TndRecord::TryUInt32(*idValue, id)) continue;
      m_challenges[id].DeepCopyFrom(*element);
      absent.erase(id);
    }
    for (uint32_t id : absent) m_challenges.erase(id);
  }
  if (m_poster != nullptr) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_DB_CHALLENGES_UPDATED, CTndVariant());
}

void CTndPokerDBChallengesTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  for (const char* reply : {"getchallenges", "discardchallenge"})
    routes.OnServerMessage(reply, "ok", [this](const STndServerMessage& m) { ApplyChallenges(m.payload); });
}

}  // namespace tndpokerlib
