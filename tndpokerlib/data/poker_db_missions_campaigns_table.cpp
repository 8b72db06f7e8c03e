#include "tndpokerlib/data/poker_db_missions_campaigns_table.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/ipoker_promo_eligibility_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

using TndRecord::Element;
using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;

namespace {

uint32_t MissionIdOf(const CTndVariant& mission) {
  const CTndVariant& id = Member(mission, "missionid");
  return TndRecord::IsConvertible(id) ? TndRecord::UInt32(id) : 0;
}

bool AllStepsDone(const CTndVariant& mission) {
  const CTndVariant& steps = Member(mission, "steps");
  if (!IsArray(steps) || steps.Count() == 0) return false;
  for (const TndVariantPtr& step : Elements(steps))
    if (step == nullptr || step->Count() < 2 || !Element(*step, 1).ToBool()) return false;
  return true;
}

}  // namespace

int32_t CTndPokerDBMissionsCampaignsTable::GetPriority(const TTndString<char>& key) {
  STndPokerDBMissionsCampaignRecord campaign;
  return GetCampaign(key, campaign) ? campaign.priority : kUnknownPriority;
}

bool CTndPokerDBMissionsCampaignsTable::GetCampaign(const TTndString<char>& key,
                                                    STndPokerDBMissionsCampaignRecord& out) {
  if (key.empty()) return false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = m_campaigns.find(key);
  if (found == m_campaigns.end()) return false;
  out = found->second;
  return true;
}

uint32_t CTndPokerDBMissionsCampaignsTable::GetActiveMissionId(const TTndString<char>& key) {
  STndPokerDBMissionsCampaignRecord campaign;
  if (!GetCampaign(key, campaign) || campaign.campaign == nullptr || !campaign.campaign->HasKey("missions")) return 0;
  const uint32_t campaignMission = CampaignMissionId();
  const TndVariantVector& missions = Elements(Member(*campaign.campaign, "missions"));
  if (campaignMission > 0)
    for (const TndVariantPtr& mission : missions)
      if (mission != nullptr && MissionIdOf(*mission) == campaignMission) return campaignMission;
  const uint64_t now = static_cast<uint64_t>(TndGetServerTime());
  for (const TndVariantPtr& mission : missions) {
    if (mission == nullptr || !mission->HasKey("start") || !mission->HasKey("end")) continue;
    if (Member(*mission, "start").ToUInt64() <= now && now < Member(*mission, "end").ToUInt64())
      return MissionIdOf(*mission);
  }
  return 0;
}

uint32_t CTndPokerDBMissionsCampaignsTable::GetCompletedMissionsCount(const TTndString<char>& key) {
  STndPokerDBMissionsCampaignRecord campaign;
  if (!GetCampaign(key, campaign) || campaign.campaign == nullptr) return 0;
  uint32_t count = 0;
  for (const TndVariantPtr& mission : Elements(Member(*campaign.campaign, "missions")))
    if (mission != nullptr && AllStepsDone(*mission)) ++count;
  return count;
}

void CTndPokerDBMissionsCampaignsTable::ApplyCampaignUpdate(const CTndVariant& payload) {
  if (!IsMap(payload)) return;
  for (const auto& [key, value] : payload.GetMap()) {
    if (value == nullptr || !IsMap(*value)) continue;
    const CTndVariant& missions = Member(*value, "missions");
    if (!IsArray(missions) || missions.Count() == 0) continue;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto known = m_campaigns.find(key);
    if (known != m_campaigns.end()) {
      known->second.campaign = TndMakeVariant(*value);
      PostCampaignUpdated(key, true);
    } else if (AddCampaign(key, *value)) {
      PostCampaignUpdated(key, false);
    }
  }
}

void CTndPokerDBMissionsCampaignsTable::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_campaigns.clear();
  m_reannounce = false;
}

void CTndPokerDBMissionsCampaignsTable::OnMissionsUpdated() {
  if (!m_reannounce) return;
  TTndString<char> first;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_campaigns.empty()) return;
    first = m_campaigns.begin()->first;
  }
  ITndPokerDBMissionsTable* missions = m_missions;
  if (missions == nullptr || missions->FindMission(6) == nullptr) return;
  PostCampaignUpdated(first, false);
  m_reannounce = false;
}

void CTndPokerDBMissionsCampaignsTable::PostCampaignUpdated(const TTndString<char>& key, bool updated) {
  if (m_poster == nullptr) return;
  CTndVariant state;
  state.SetKey("updated", updated);
  CTndVariant message;
  message.SetKey(key.c_str(), state);
  m_poster->PostToAllWindows(VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, message);
}

void CTndPokerDBMissionsCampaignsTable::FetchTables() {
  if (m_tablesFetched || m_store == nullptr) return;
  m_tablesFetched = true;
  m_missions = FindTable<ITndPokerDBMissionsTable>(m_store, kMissionsTableGuid);
  m_eligibility = FindTable<ITndPokerPromoEligibilityTable>(m_store, kPromoEligibilityTableGuid);
  m_session = FindTable<ITndPokerTokenData>(m_store, kPokerTokenDataTableGuid);
}

bool CTndPokerDBMissionsCampaignsTable::AddCampaign(const TTndString<char>& key, const CTndVariant& campaign) {
  FetchTables();
  const TTndString<char> jurisdiction = m_session != nullptr ? m_session->GetJurisdiction() : TTndString<char>();
  const TTndString<char> country = m_session != nullptr ? m_session->GetCountry() : TTndString<char>();
  if (m_eligibility != nullptr &&
      (!m_eligibility->IsJurisdictionAllowed(key, jurisdiction) || !m_eligibility->IsCountryAllowed(key, country)))
    return false;
  STndPokerDBMissionsCampaignRecord record;
  record.key = key;
  record.start = m_eligibility != nullptr ? m_eligibility->GetStartTime(key) : 0;
  record.end = m_eligibility != nullptr ? m_eligibility->GetStopTime(key) : 0;
  record.priority = kDefaultPriority;
  CTndVariant priorities;
  CTndVariant* priority = nullptr;
  if (m_session != nullptr && m_session->GetTokenValue("promopriority", priorities) && IsMap(priorities) &&
      priorities.TryGet(key, &priority) && priority != nullptr)
    record.priority = priority->ToInt32();
  if (record.start == 0 || record.end == 0) {
    for (const TndVariantPtr& mission : Elements(Member(campaign, "missions"))) {
      if (mission == nullptr) continue;
      const uint64_t start = Member(*mission, "start").ToUInt64();
      if (start != 0 && (record.start == 0 || start < record.start)) record.start = start;
      record.end = std::max(record.end, Member(*mission, "end").ToUInt64());
    }
  }
  record.campaign = TndMakeVariant(campaign);
  m_campaigns[key] = std::move(record);
  if (m_missions == nullptr || m_missions.load()->FindMission(6) == nullptr) m_reannounce = true;
  return true;
}

uint32_t CTndPokerDBMissionsCampaignsTable::CampaignMissionId() {
  ITndPokerDBMissionsTable* missions = m_missions;
  if (missions == nullptr) return 0;
  TndMissionRecordPtr mission = missions->FindMission(6);
  return mission != nullptr ? mission->GetMissionId() : 0;
}

void CTndPokerDBMissionsCampaignsTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  // Declared after the missions table's route, so it runs after the missions are in.
  routes.OnServerMessage("getmissions", "ok", [this](const STndServerMessage&) { OnMissionsUpdated(); });
  routes.OnServerMessage("campaignUpdate", nullptr,
                         [this](const STndServerMessage& m) { ApplyCampaignUpdate(m.payload); });
}

}  // namespace tndpokerlib
