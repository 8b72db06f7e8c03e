#include "tndpokerlib/data/poker_db_missions_table.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/ipoker_token_data.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;

namespace {

bool HoldsId(const CTndVariant& ids, uint32_t missionId) {
  if (!IsArray(ids)) return TndRecord::UInt32(ids) == missionId;
  for (const TndVariantPtr& id : Elements(ids))
    if (id != nullptr && TndRecord::UInt32(*id) == missionId) return true;
  return false;
}

// The step types of the first phase not done hold an undone step of the type.
bool PhaseHoldsPendingStep(CTndPokerMissionRecord& mission, int32_t stepType) {
  const uint32_t count = mission.GetPhaseCount();
  for (uint32_t number = 1; number <= count; ++number) {
    CTndPokerMissionRecord::SMissionPhase phase;
    if (!mission.GetPhase(static_cast<int32_t>(number), phase) || phase.done != 0) continue;
    for (const TndVariantPtr& step : phase.steps) {
      if (step == nullptr || step->Count() < 3 || !IsArray(*step)) continue;
      const CTndVariant& type = Element(*step, 0);
      if (!TndRecord::IsConvertible(type) || type.ToInt32() != stepType) continue;
      const CTndVariant& done = Element(*step, 2);
      if (!TndRecord::IsConvertible(done) || done.ToInt32() == 0) return true;
    }
    return false;
  }
  return false;
}

}  // namespace

TndMissionRecordPtr CTndPokerDBMissionsTable::GetMission(uint32_t missionId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_missions.find(missionId);
  return found == m_missions.end() ? nullptr : found->second;
}

std::vector<uint32_t> CTndPokerDBMissionsTable::GetMissionIds(bool includeCompleted) {
  std::vector<uint32_t> ids;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, mission] : m_missions)
    if (includeCompleted || !mission->AreAllPhasesDone()) ids.push_back(id);
  return ids;
}

int32_t CTndPokerDBMissionsTable::GetCurrentPhase(uint32_t missionId) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_missions.find(missionId);
  return found == m_missions.end() ? -1 : found->second->GetCurrentPhase();
}

bool CTndPokerDBMissionsTable::HasPendingStep(int32_t stepType) {
  if (stepType < 1) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, mission] : m_missions)
    if (PhaseHoldsPendingStep(*mission, stepType)) return true;
  return false;
}

TndMissionRecordPtr CTndPokerDBMissionsTable::FindMission(int32_t missionType,
                                                          const std::optional<TTndString<char>>& keyPrefix) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, mission] : m_missions) {
    if (mission->GetMissionType() != missionType) continue;
    if (missionType != 2 && missionType != 3) return mission;
    if (IsListedSpecialMission(missionType, id, keyPrefix)) return mission;
  }
  return nullptr;
}

std::vector<TndMissionRecordPtr> CTndPokerDBMissionsTable::GetMissions(bool includeCompleted) {
  std::vector<TndMissionRecordPtr> missions;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& [id, mission] : m_missions)
    if (includeCompleted || !mission->AreAllPhasesDone()) missions.push_back(mission);
  return missions;
}

void CTndPokerDBMissionsTable::ApplyMissions(const CTndVariant& payload) {
  const CTndVariant& missions = Member(payload, "missions");
  if (!IsArray(missions)) return;
  if (m_session == nullptr) m_session = FindTable<ITndPokerTokenData>(m_store, kPokerTokenDataTableGuid);
  m_loaded = true;
  std::map<uint32_t, TndMissionRecordPtr> replacement;
  for (const TndVariantPtr& element : Elements(missions)) {
    if (element == nullptr || !IsMap(*element) || !element->HasKey("missionid")) continue;
    uint32_t id = 0;
    if (!TndRecord::TryUInt32(Member(*element, "missionid"), id)) continue;
    replacement[id] = std::make_shared<CTndPokerMissionRecord>(*element);
  }
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_missions.swap(replacement);
  }
  replacement.clear();
  if (m_changeMessageId > 0 && m_poster != nullptr)
    m_poster->PostToAllWindows(static_cast<uint32_t>(m_changeMessageId.load()), CTndVariant());
}

void CTndPokerDBMissionsTable::Clear() {
  std::map<uint32_t, TndMissionRecordPtr> dropped;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    dropped.swap(m_missions);
  }
  m_loaded = false;
}

bool CTndPokerDBMissionsTable::IsListedSpecialMission(int32_t missionType, uint32_t missionId,
                                                      const std::optional<TTndString<char>>& keyPrefix) {
  ITndPokerTokenData* session = m_session;
  if (session == nullptr) return false;
  const CTndVariant special = session->GetSpecialMissions();
  if (!IsMap(special)) return false;
  for (const auto& [key, ids] : special.GetMap()) {
    if (ids == nullptr || !HoldsId(*ids, missionId)) continue;
    if (missionType == 3) {
      if (key.find("movingonup") != TTndString<char>::npos) return true;
      continue;
    }
    if (!keyPrefix || keyPrefix->empty() || key.compare(0, keyPrefix->size(), *keyPrefix) == 0) return true;
  }
  return false;
}

void CTndPokerDBMissionsTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("getmissions", "ok", [this](const STndServerMessage& m) { ApplyMissions(m.payload); });
}

}  // namespace tndpokerlib
