#include "tndpokerlib/promotions/providers/sports_predictor_campaigns.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/poker_mission_record.h"
#include "tndpokerlib/services/server_value_readers.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

bool IsList(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR; }

const TTndString<char>* NonEmptyText(const CTndVariant& element, const char* key) {
  const CTndVariant* value = MemberPointer(element, key);
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_STRING || value->GetStringRef().empty()) return nullptr;
  return &value->GetStringRef();
}

// CTndVariant::ToUInt32 throws on a text that is not a number: 0 instead.
uint32_t UInt32Of(const CTndVariant& value) {
  uint32_t out = 0;
  TndReadUInt32(value, out);
  return out;
}

std::pair<int32_t, int32_t> PairOf(const CTndVariant* element) {
  if (!IsList(element) || element->Count() != 2) return {-1, -1};
  const TndVariantVector& values = element->GetVector();
  return {values[0] ? values[0]->ToInt32() : 0, values[1] ? values[1]->ToInt32() : 0};
}

}  // namespace

SSportsPredictorCampaign* CSportsPredictorCampaigns::Find(const TTndString<char>& id) {
  const auto found = m_campaigns.find(id);
  return found != m_campaigns.end() ? &found->second : nullptr;
}

CSportsPredictorCampaigns::SVisibility CSportsPredictorCampaigns::MergeCampaignList(const CTndVariant& pushed,
                                                                                    int64_t now) {
  SVisibility visibility;
  const CTndVariant* list = MemberPointer(pushed, "campaigns");
  if (!IsList(list)) return visibility;
  const uint64_t at = static_cast<uint64_t>(std::max<int64_t>(now, 0));
  TCampaigns pushedCampaigns;
  for (const TndVariantPtr& element : list->GetVector()) {
    if (element == nullptr || !IsMap(*element)) continue;
    const TTndString<char>* id = NonEmptyText(*element, "campaignId");
    const TTndString<char>* theme = NonEmptyText(*element, "theme");
    if (id == nullptr || theme == nullptr) continue;
    SSportsPredictorCampaign campaign;
    campaign.campaignId = *id;
    campaign.theme = *theme;
    campaign.visibleStartingTime = Member(*element, "visibleStartingTime").ToUInt64();
    campaign.startingTime = Member(*element, "startingTime").ToUInt64();
    campaign.visibleEndingTime = Member(*element, "visibleEndingTime").ToUInt64();
    campaign.endingTime = Member(*element, "endingTime").ToUInt64();
    if (campaign.visibleStartingTime != 0 && campaign.visibleEndingTime != 0) {
      if (at < campaign.visibleStartingTime) {
        if (visibility.nextVisibleStart == 0 || campaign.visibleStartingTime < visibility.nextVisibleStart)
          visibility.nextVisibleStart = campaign.visibleStartingTime;
      } else if (at >= campaign.visibleEndingTime) {
        continue;
      } else {
        visibility.visibleId = campaign.campaignId;
      }
    }
    pushedCampaigns[campaign.campaignId] = std::move(campaign);
  }
  for (auto& [id, campaign] : pushedCampaigns) m_campaigns.emplace(id, std::move(campaign));
  return visibility;
}

SSportsPredictorLeg CSportsPredictorCampaigns::ParseLeg(const CTndVariant& element) {
  SSportsPredictorLeg leg;
  if (!IsMap(element)) return leg;
  if (const CTndVariant* legNo = MemberPointer(element, "legno")) leg.legNo = legNo->ToInt32();
  if (const CTndVariant* settled = MemberPointer(element, "settled")) leg.settled = settled->ToBool();
  if (const CTndVariant* mission = MemberPointer(element, "mission")) {
    if (IsMap(*mission)) {
      leg.missionId = UInt32Of(Member(*mission, "missionid"));
      leg.missionCompleted = Member(*mission, "completed").ToBool();
      leg.missionExpired = Member(*mission, "expired").ToBool();
      leg.missionStatus = Member(*mission, "status").ToInt32();
    } else {
      leg.missionId = UInt32Of(*mission);
    }
  }
  leg.startingTime = UInt32Of(Member(element, "startingTime"));
  leg.endingTime = UInt32Of(Member(element, "endingTime"));
  const CTndVariant* prizes = MemberPointer(element, "prizes");
  if (prizes != nullptr && IsMap(*prizes)) {
    for (const auto& [key, value] : prizes->GetMap()) {
      // A key std::stoi would refuse is skipped; the other prizes stay.
      int32_t correct = 0;
      if (!TndReadInt32Key(key, correct)) {
        libvint::TndEngineLog(
            TTndString<char>::Format("[CSportsPredictorCampaigns::ParseLeg] prize key '%s' skipped", key.c_str()));
        continue;
      }
      leg.prizes.emplace_back(correct, value ? value->ToInt32() : 0);
    }
    std::sort(leg.prizes.begin(), leg.prizes.end(), std::greater<>());
  }
  return leg;
}

bool CSportsPredictorCampaigns::ApplyLegs(SSportsPredictorCampaign& campaign, const CTndVariant& legs) {
  bool changed = false;
  const size_t count = legs.Count();
  if (count != campaign.legs.size()) {
    campaign.legs.clear();
    changed = true;
  }
  std::vector<SSportsPredictorLeg> parsed;
  for (const TndVariantPtr& element : legs.GetVector()) parsed.push_back(ParseLeg(element ? *element : CTndVariant()));
  std::stable_sort(parsed.begin(), parsed.end(),
                   [](const SSportsPredictorLeg& a, const SSportsPredictorLeg& b) { return a.legNo < b.legNo; });
  if (changed) {
    campaign.legs = std::move(parsed);
    return true;
  }
  for (size_t i = 0; i < parsed.size(); ++i) {
    if (campaign.legs[i].settled == parsed[i].settled) continue;
    campaign.legs[i].settled = parsed[i].settled;
    changed = true;
  }
  return changed;
}

bool CSportsPredictorCampaigns::ApplyCorrectPredictions(SSportsPredictorCampaign& campaign, const CTndVariant& list) {
  bool changed = false;
  const TndVariantVector& elements = list.GetVector();
  for (size_t i = 0; i < campaign.legs.size(); ++i) {
    const std::pair<int32_t, int32_t> pair = i < elements.size() ? PairOf(elements[i].get()) : std::pair{-1, -1};
    if (campaign.legs[i].correctPredictions == pair) continue;
    campaign.legs[i].correctPredictions = pair;
    changed = true;
  }
  return changed;
}

bool CSportsPredictorCampaigns::ApplyCampaignsReply(const CTndVariant& payload) {
  const CTndVariant* list = MemberPointer(payload, "campaigns");
  if (!IsList(list)) return false;
  bool changed = false;
  for (const TndVariantPtr& element : list->GetVector()) {
    if (element == nullptr || !IsMap(*element)) continue;
    const TTndString<char>* id = NonEmptyText(*element, "campaignId");
    SSportsPredictorCampaign* campaign = id != nullptr ? Find(*id) : nullptr;
    if (campaign == nullptr) continue;
    const CTndVariant* legs = MemberPointer(*element, "legs");
    if (IsList(legs) && ApplyLegs(*campaign, *legs)) changed = true;
    if (const CTndVariant* type = MemberPointer(*element, "type");
        type != nullptr && type->ToInt32() != campaign->type) {
      campaign->type = type->ToInt32();
      changed = true;
    }
    const CTndVariant* correct = MemberPointer(*element, "correctpredictions");
    if (IsList(correct) && ApplyCorrectPredictions(*campaign, *correct)) changed = true;
  }
  return changed;
}

bool CSportsPredictorCampaigns::ApplyLegReply(const CTndVariant& payload, int32_t& legIndex) {
  const TTndString<char>* id = NonEmptyText(payload, "campaignId");
  SSportsPredictorCampaign* campaign = id != nullptr ? Find(*id) : nullptr;
  const CTndVariant* leg = MemberPointer(payload, "leg");
  if (campaign == nullptr || leg == nullptr || !IsMap(*leg) || !leg->HasKey("legno")) return false;
  legIndex = Member(*leg, "legno").ToInt32();
  if (legIndex < 0 || legIndex >= static_cast<int32_t>(campaign->legs.size())) return false;
  SSportsPredictorLeg& held = campaign->legs[static_cast<size_t>(legIndex)];
  bool changed = false;
  if (const CTndVariant* settled = MemberPointer(payload, "settled");
      settled != nullptr && settled->ToBool() != held.settled) {
    held.settled = settled->ToBool();
    changed = true;
  }
  const CTndVariant* predictions = MemberPointer(payload, "predictions");
  if (!IsList(predictions)) return changed;
  std::vector<SSportsPredictorEvent> events;
  bool differs = false;
  for (const TndVariantPtr& element : predictions->GetVector()) {
    if (element == nullptr || !IsMap(*element) || !element->HasKey("id")) continue;
    SSportsPredictorEvent event;
    event.id = Member(*element, "id").ToUInt64();
    event.confirmed = Member(*element, "confirmed").ToBool();
    if (const CTndVariant* result = MemberPointer(*element, "result")) event.result = result->ToInt32();
    if (const CTndVariant* selection = MemberPointer(*element, "selection")) event.selection = selection->ToInt32();
    event.eventTime = Member(*element, "eventTime").ToUInt64();
    for (const TndVariantPtr& team : Elements(Member(*element, "teams")))
      event.teams.push_back(team ? team->ToInt32() : 0);
    const auto same = std::find_if(held.events.begin(), held.events.end(), [&](const SSportsPredictorEvent& each) {
      return each.id == event.id && each.confirmed == event.confirmed && each.selection == event.selection &&
             each.result == event.result && each.eventTime == event.eventTime;
    });
    if (same == held.events.end()) differs = true;
    events.push_back(std::move(event));
  }
  if (!differs) return changed;
  held.events = std::move(events);
  return true;
}

bool CSportsPredictorCampaigns::ApplySetLegReply(const CTndVariant& payload, int32_t& legIndex) {
  const TTndString<char>* id = NonEmptyText(payload, "campaignId");
  SSportsPredictorCampaign* campaign = id != nullptr ? Find(*id) : nullptr;
  const CTndVariant* leg = MemberPointer(payload, "leg");
  if (campaign == nullptr || leg == nullptr) return false;
  legIndex = leg->ToInt32();
  if (legIndex < 0 || legIndex >= static_cast<int32_t>(campaign->legs.size())) return false;
  SSportsPredictorLeg& held = campaign->legs[static_cast<size_t>(legIndex)];
  bool changed = false;
  for (const TndVariantPtr& element : Elements(Member(payload, "predictions"))) {
    if (!IsList(element.get()) || element->Count() != 2) continue;
    const TndVariantVector& pair = element->GetVector();
    const uint64_t eventId = pair[0] ? pair[0]->ToUInt64() : 0;
    for (SSportsPredictorEvent& event : held.events) {
      if (event.id != eventId) continue;
      event.confirmed = true;
      event.selection = pair[1] ? pair[1]->ToInt32() : 0;
      changed = true;
    }
  }
  return changed;
}

std::optional<SSportsPredictorMissionState> CSportsPredictorCampaigns::DeriveMissionState(
    const SSportsPredictorCampaign& campaign, ITndPokerDBMissionsTable* missions) {
  if (missions == nullptr) return std::nullopt;
  SSportsPredictorMissionState state;
  for (size_t i = 0; i < campaign.legs.size(); ++i) {
    const SSportsPredictorLeg& leg = campaign.legs[i];
    if (leg.missionId == 0) continue;
    const TndMissionRecordPtr record = missions->GetMission(leg.missionId);
    CTndPokerMissionRecord::SMissionPhase phase;
    if (record == nullptr || record->GetPhaseCount() == 0 || !record->GetPhase(1, phase)) continue;
    state = SSportsPredictorMissionState();
    state.missionId = static_cast<int32_t>(leg.missionId);
    state.legIndex = static_cast<int32_t>(i);
    state.completed = record->AreAllPhasesDone();
    state.expires = phase.expires;
    if (!phase.stepProgress.empty() && phase.stepProgress.front() != nullptr) {
      const CTndVariant& progress = *phase.stepProgress.front();
      state.current = Member(progress, "current").ToInt32();
      state.max = Member(progress, "max").ToInt32();
      state.step = UInt32Of(Member(progress, "step"));
    }
    const CTndVariant* firstSteps = phase.steps.empty() ? nullptr : phase.steps.front().get();
    if (phase.done == 1 && IsList(firstSteps) && firstSteps->Count() > 0) {
      const TndVariantVector& values = firstSteps->GetVector();
      state.step = values[0] ? UInt32Of(*values[0]) : 0;
      state.stepDetails.assign(values.begin() + std::min<size_t>(2, values.size()), values.end());
    }
  }
  if (state.missionId == 0) return std::nullopt;
  return state;
}

bool CSportsPredictorCampaigns::IsLegMissionExpired(const SSportsPredictorCampaign* campaign, int32_t legIndex,
                                                    ITndPokerDBMissionsTable* missions, int64_t now) {
  if (campaign == nullptr || legIndex < 0 || legIndex >= static_cast<int32_t>(campaign->legs.size())) return false;
  const SSportsPredictorLeg& leg = campaign->legs[static_cast<size_t>(legIndex)];
  if (leg.missionId == 0) return false;
  const TndMissionRecordPtr record = missions != nullptr ? missions->GetMission(leg.missionId) : nullptr;
  if (record == nullptr) return leg.missionExpired && !leg.missionCompleted;
  const int32_t current = record->GetCurrentPhase();
  CTndPokerMissionRecord::SMissionPhase phase;
  if (current <= 0 || !record->GetPhase(current, phase)) return false;
  return !record->AreAllPhasesDone() && phase.expires < now;
}

}  // namespace tndpokerlib
