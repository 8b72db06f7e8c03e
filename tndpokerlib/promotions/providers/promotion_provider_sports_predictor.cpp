#include "tndpokerlib/promotions/providers/promotion_provider_sports_predictor.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kMillisecondsPerSecond = 1000;

const TTndString<char>& EmptyText() {
  static const TTndString<char> empty;
  return empty;
}

const std::vector<std::pair<int32_t, int32_t>>& NoPrizes() {
  static const std::vector<std::pair<int32_t, int32_t>> none;
  return none;
}

const std::pair<int32_t, int32_t>& NoCorrectPredictions() {
  static const std::pair<int32_t, int32_t> none{-1, -1};
  return none;
}

int64_t MinutesInSeconds(const CTndVariant& entry, const char* key) {
  const CTndVariant* value = MemberPointer(entry, key);
  if (value == nullptr) return 0;
  return static_cast<int64_t>(std::min<uint64_t>(value->ToUInt64(), INT64_MAX / kSecondsPerMinute)) * kSecondsPerMinute;
}

bool IsVisibleAt(const SSportsPredictorCampaign& campaign, int64_t now) {
  return static_cast<int64_t>(campaign.visibleStartingTime) <= now &&
         now < static_cast<int64_t>(campaign.visibleEndingTime);
}

}  // namespace

CPromotionProviderSportsPredictor::~CPromotionProviderSportsPredictor() { CPromotionProviderSportsPredictor::Stop(); }

const char* CPromotionProviderSportsPredictor::KindInterfaceId() const { return kSportsPredictorItemInterfaceId; }

bool CPromotionProviderSportsPredictor::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry)) return false;
  m_hub = FindHub();
  if (m_hub == nullptr) return false;
  m_eligibilityTable = FindTable<ITndPokerPromoEligibilityTable>(Store(), kPromoEligibilityTableGuid);
  m_missionsTable = FindTable<ITndPokerDBMissionsTable>(Store(), kMissionsTableGuid);
  m_campaignRequestInterval = MinutesInSeconds(entry, "requestCampaignInterval");
  m_legRequestInterval = MinutesInSeconds(entry, "requestGetLegInterval");
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) m_localizer = boss->GetLocalizer(nullptr);
  return true;
}

bool CPromotionProviderSportsPredictor::Start() {
  if (IsActive() || Id().empty()) return IsActive();
  SetLastReportedActive(false);
  SetActive(true);
  return true;
}

bool CPromotionProviderSportsPredictor::Stop() {
  if (!IsActive()) return false;
  m_priority = kPromotionNoPriority;
  SetLastReportedActive(false);
  m_startCall.reset();
  m_endCall.reset();
  m_lastLegRequestTimes.clear();
  m_lastCampaignRequestTime = 0;
  {
    const std::unique_lock lock(m_lock);
    m_current = nullptr;
    m_campaigns.Clear();
  }
  SetActive(false);
  return true;
}

int32_t CPromotionProviderSportsPredictor::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                     const CTndVariant& data) {
  if (sender != nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED) {
    UpdateMissionState(true);
    return -1;
  }
  if (id != VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) return -1;
  const CTndVariant& body = Member(data, "data");
  const CTndVariant& tags = Member(body, "tags");
  const CTndVariant& payLoad = Member(body, "payLoad");
  if (!IsArray(tags) || Elements(tags).empty() || !IsMap(payLoad) || Id().empty()) return -1;
  const TTndString<char>& tag = Text(Element(tags, 0));
  if (tag == "promoInfo") {
    if (const CTndVariant* value = MemberPointer(payLoad, Id().c_str())) OnPromoInfo(*value);
    return -1;
  }
  const CTndVariant* gameId = MemberPointer(payLoad, "gameId");
  if (gameId == nullptr || gameId->GetType() != CTndVariant::TYPE_STRING || Text(*gameId) != Id()) return -1;
  if (tag == "getcampaigns") {
    OnGetCampaignsReply(payLoad);
  } else if (tag == "getLeg") {
    OnGetLegReply(payLoad);
  } else if (tag == "setLeg") {
    OnSetLegReply(payLoad);
  }
  return -1;
}

void CPromotionProviderSportsPredictor::OnPromoInfo(const CTndVariant& value) {
  if (!IsActive()) return;
  const int64_t now = ServerNow();
  const std::unique_lock lock(m_lock);
  const CSportsPredictorCampaigns::SVisibility seen = m_campaigns.MergeCampaignList(value, now);
  m_lastCampaignRequestTime = 0;
  m_lastLegRequestTimes.clear();
  SSportsPredictorCampaign* visible = seen.visibleId.empty() ? nullptr : m_campaigns.Find(seen.visibleId);
  if (visible != nullptr) {
    m_current = visible;
    m_endCall = DelayCall(visible->visibleEndingTime, &CPromotionProviderSportsPredictor::OnCampaignEnd);
    Post(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED, CTndVariant());
  } else if (seen.nextVisibleStart != 0) {
    ScheduleCampaignStart(seen.nextVisibleStart);
  }
}

void CPromotionProviderSportsPredictor::OnGetCampaignsReply(const CTndVariant& payLoad) {
  if (!IsActive()) return;
  bool changed = false;
  {
    const std::unique_lock lock(m_lock);
    changed = m_campaigns.ApplyCampaignsReply(payLoad);
  }
  if (!changed) return;
  UpdateMissionState(false);
  Post(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_UPDATED, CTndVariant());
}

void CPromotionProviderSportsPredictor::OnGetLegReply(const CTndVariant& payLoad) {
  if (!IsActive()) return;
  int32_t leg = -1;
  bool changed = false;
  {
    const std::unique_lock lock(m_lock);
    changed = m_campaigns.ApplyLegReply(payLoad, leg);
  }
  if (changed) Post(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_UPDATED, CTndVariant(leg));
}

void CPromotionProviderSportsPredictor::OnSetLegReply(const CTndVariant& payLoad) {
  if (!IsActive()) return;
  if (const CTndVariant* error = MemberPointer(payLoad, "errorcode")) {
    CTndVariant report(TndVariantMap{});
    report.SetKey("errorcode", error->GetType() == CTndVariant::TYPE_STRING ? Text(*error) : TTndString<char>());
    if (const CTndVariant* leg = MemberPointer(payLoad, "legno")) report.SetKey("legno", leg->ToInt32());
    Post(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_FAILED, report);
    return;
  }
  int32_t leg = -1;
  bool changed = false;
  {
    const std::unique_lock lock(m_lock);
    changed = m_campaigns.ApplySetLegReply(payLoad, leg);
  }
  if (changed) Post(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_SAVED, CTndVariant(leg));
}

// Called with the exclusive lock held (from the push and the end step).
void CPromotionProviderSportsPredictor::ScheduleCampaignStart(uint64_t time) {
  if (time == 0) {
    for (const auto& [id, campaign] : m_campaigns.Campaigns()) {
      if (campaign.visibleStartingTime == 0 || campaign.visibleEndingTime == 0) continue;
      time = campaign.visibleStartingTime;
      break;
    }
  }
  if (time == 0) return;
  m_startCall = DelayCall(time, &CPromotionProviderSportsPredictor::OnCampaignStart);
}

void CPromotionProviderSportsPredictor::OnCampaignStart() {
  m_startCall.reset();
  const int64_t now = ServerNow();
  bool current = false;
  {
    const std::unique_lock lock(m_lock);
    for (const auto& [id, campaign] : m_campaigns.Campaigns()) {
      if (campaign.visibleStartingTime == 0 || campaign.visibleEndingTime == 0 || !IsVisibleAt(campaign, now)) continue;
      m_current = m_campaigns.Find(id);
    }
    current = m_current != nullptr;
  }
  if (current) IsAvailable(nullptr);
}

void CPromotionProviderSportsPredictor::OnCampaignEnd() {
  m_endCall.reset();
  const std::unique_lock lock(m_lock);
  if (m_current != nullptr) {
    m_campaigns.Remove(m_current->campaignId);
    m_current = nullptr;
    m_priority = kPromotionNoPriority;
    SetLastReportedActive(false);
    PostStateChanged(false);
  }
  ScheduleCampaignStart(0);
}

void CPromotionProviderSportsPredictor::UpdateMissionState(bool notify) {
  if (m_missionsTable == nullptr) return;
  {
    const std::unique_lock lock(m_lock);
    if (m_current == nullptr) return;
    std::optional<SSportsPredictorMissionState> state =
        CSportsPredictorCampaigns::DeriveMissionState(*m_current, m_missionsTable);
    if (!state || state->missionId == 0) return;
    m_current->missionState = std::move(*state);
  }
  if (notify) Post(VRM_TNDPOKERLIB_SPORTS_PREDICTOR_RESULTS_UPDATED, CTndVariant());
}

bool CPromotionProviderSportsPredictor::IsAvailable(const SPromotionTableFilter* filter) {
  if (!IsActive()) return false;
  bool available = IsEligible(filter, Id());
  ITndPokerTokenData* session = Session();
  // Without the eligibility or the session table the market cannot be checked: not shown.
  available = available && m_eligibilityTable != nullptr && session != nullptr &&
              m_eligibilityTable->IsJurisdictionAllowed(Id(), session->GetJurisdiction()) &&
              m_eligibilityTable->IsCountryAllowed(Id(), session->GetCountry());
  if (available) {
    const std::shared_lock lock(m_lock);
    available = m_current != nullptr && IsVisibleAt(*m_current, ServerNow());
  }
  ReportRunning(available);
  return available;
}

int32_t CPromotionProviderSportsPredictor::GetPriority() {
  ITndPokerTokenData* session = Session();
  if (IsActive() && !Id().empty() && session != nullptr && m_priority == kPromotionNoPriority) {
    CTndVariant priorities;
    if (session->GetTokenValue("promopriority", priorities)) {
      if (const CTndVariant* priority = MemberPointer(priorities, Id().c_str())) m_priority = priority->ToInt32();
    }
  }
  return m_priority;
}

int64_t CPromotionProviderSportsPredictor::GetEndTime() {
  const std::shared_lock lock(m_lock);
  return m_current != nullptr ? static_cast<int64_t>(m_current->endingTime) : 0;
}

bool CPromotionProviderSportsPredictor::HasCurrentCampaign() {
  const std::shared_lock lock(m_lock);
  return m_current != nullptr;
}

TTndString<char> CPromotionProviderSportsPredictor::OptInKey() const {
  auto& self = const_cast<CPromotionProviderSportsPredictor&>(*this);
  const std::shared_lock lock(self.m_lock);
  return m_current != nullptr ? m_current->campaignId : TTndString<char>();
}

bool CPromotionProviderSportsPredictor::IsOptInAllowed() {
  if (!IsActive()) return false;
  if (!HasCurrentCampaign()) return true;
  return TPromotionSingleItemProvider::IsOptInAllowed();
}

bool CPromotionProviderSportsPredictor::CanOptIn(const TTndString<char>& itemId, bool checkAll) {
  return HasCurrentCampaign() && TPromotionSingleItemProvider::CanOptIn(itemId, checkAll);
}

bool CPromotionProviderSportsPredictor::OptIn(const TTndString<char>& itemId) {
  return CanOptIn(itemId, false) && TPromotionSingleItemProvider::OptIn(itemId);
}

TTndString<char> CPromotionProviderSportsPredictor::GetThemedText(const TTndString<char>& prefix,
                                                                  const TTndString<char>& key) {
  TTndString<char> theme;
  {
    const std::shared_lock lock(m_lock);
    if (m_current == nullptr) return TTndString<char>();
    theme = m_current->theme;
  }
  if (m_localizer == nullptr) return TTndString<char>();
  TTndString<char> id = prefix + "." + theme + "." + key;
  if (!m_localizer->HasText(id)) id = prefix + "." + key;
  return m_localizer->GetText(id, false);
}

const SSportsPredictorLeg* CPromotionProviderSportsPredictor::LegOf(int32_t leg) const {
  if (m_current == nullptr || leg < 0 || leg >= static_cast<int32_t>(m_current->legs.size())) return nullptr;
  return &m_current->legs[static_cast<size_t>(leg)];
}

const TTndString<char>& CPromotionProviderSportsPredictor::PeekCampaignId() {
  return m_current != nullptr ? m_current->campaignId : EmptyText();
}

TTndString<char> CPromotionProviderSportsPredictor::GetCampaignId() {
  const std::shared_lock lock(m_lock);
  return PeekCampaignId();
}

TTndString<char> CPromotionProviderSportsPredictor::GetTheme() {
  const std::shared_lock lock(m_lock);
  return m_current != nullptr ? m_current->theme : TTndString<char>();
}

int32_t CPromotionProviderSportsPredictor::GetLegCount() {
  const std::shared_lock lock(m_lock);
  return m_current != nullptr ? static_cast<int32_t>(m_current->legs.size()) : 0;
}

int32_t CPromotionProviderSportsPredictor::GetCampaignType() {
  const std::shared_lock lock(m_lock);
  return m_current != nullptr ? m_current->type : 0;
}

const std::vector<std::pair<int32_t, int32_t>>& CPromotionProviderSportsPredictor::PeekLegPrizes(int32_t leg) {
  const SSportsPredictorLeg* held = LegOf(leg);
  return held != nullptr ? held->prizes : NoPrizes();
}

std::vector<std::pair<int32_t, int32_t>> CPromotionProviderSportsPredictor::GetLegPrizes(int32_t leg) {
  const std::shared_lock lock(m_lock);
  return PeekLegPrizes(leg);
}

const std::pair<int32_t, int32_t>& CPromotionProviderSportsPredictor::PeekLegCorrectPredictions(int32_t leg) {
  const SSportsPredictorLeg* held = LegOf(leg);
  return held != nullptr ? held->correctPredictions : NoCorrectPredictions();
}

std::pair<int32_t, int32_t> CPromotionProviderSportsPredictor::GetLegCorrectPredictions(int32_t leg) {
  const std::shared_lock lock(m_lock);
  return PeekLegCorrectPredictions(leg);
}

int32_t CPromotionProviderSportsPredictor::GetLegEventCount(int32_t leg) {
  const std::shared_lock lock(m_lock);
  const SSportsPredictorLeg* held = LegOf(leg);
  return held != nullptr ? static_cast<int32_t>(held->events.size()) : 0;
}

bool CPromotionProviderSportsPredictor::GetLegEvents(int32_t leg, std::vector<SSportsPredictorEvent>& out) {
  const std::shared_lock lock(m_lock);
  const SSportsPredictorLeg* held = LegOf(leg);
  if (held == nullptr) return false;
  out = held->events;
  return true;
}

uint64_t CPromotionProviderSportsPredictor::GetLegStartTime(int32_t leg) {
  const std::shared_lock lock(m_lock);
  const SSportsPredictorLeg* held = LegOf(leg);
  return held != nullptr ? held->startingTime : 0;
}

uint64_t CPromotionProviderSportsPredictor::GetLegEndTime(int32_t leg) {
  const std::shared_lock lock(m_lock);
  const SSportsPredictorLeg* held = LegOf(leg);
  return held != nullptr ? held->endingTime : 0;
}

uint64_t CPromotionProviderSportsPredictor::GetLegLastEventTime(int32_t leg) {
  const std::shared_lock lock(m_lock);
  const SSportsPredictorLeg* held = LegOf(leg);
  uint64_t last = 0;
  if (held != nullptr)
    for (const SSportsPredictorEvent& event : held->events) last = std::max(last, event.eventTime);
  return last;
}

bool CPromotionProviderSportsPredictor::IsLegSettled(int32_t leg) {
  const std::shared_lock lock(m_lock);
  const SSportsPredictorLeg* held = LegOf(leg);
  return held != nullptr && held->settled;
}

bool CPromotionProviderSportsPredictor::HasUnsettledLegs() {
  const std::shared_lock lock(m_lock);
  return m_current != nullptr && std::any_of(m_current->legs.begin(), m_current->legs.end(),
                                             [](const SSportsPredictorLeg& leg) { return !leg.settled; });
}

bool CPromotionProviderSportsPredictor::GetMissionState(SSportsPredictorMissionState& out) {
  const std::shared_lock lock(m_lock);
  if (m_current == nullptr || m_current->missionState.missionId == 0) return false;
  out = m_current->missionState;
  return true;
}

int64_t CPromotionProviderSportsPredictor::GetMissionExpiry() {
  const std::shared_lock lock(m_lock);
  return m_current != nullptr && m_current->missionState.missionId != 0 ? m_current->missionState.expires : 0;
}

bool CPromotionProviderSportsPredictor::IsLegMissionExpired(int32_t leg) {
  const std::shared_lock lock(m_lock);
  return CSportsPredictorCampaigns::IsLegMissionExpired(m_current, leg, m_missionsTable, ServerNow());
}

bool CPromotionProviderSportsPredictor::RequestCampaigns() {
  const int64_t now = ServerNow();
  if (now < m_lastCampaignRequestTime + m_campaignRequestInterval) return false;
  if (!Context().sendGetCampaigns || !Context().sendGetCampaigns(Id())) return false;
  m_lastCampaignRequestTime = now;
  return true;
}

bool CPromotionProviderSportsPredictor::RequestLeg(int32_t leg) {
  TTndString<char> campaignId;
  {
    const std::shared_lock lock(m_lock);
    if (m_current == nullptr) return false;
    if (m_lastLegRequestTimes.empty()) m_lastLegRequestTimes.assign(m_current->legs.size(), 0);
    campaignId = m_current->campaignId;
  }
  // A leg beyond those sized at the first request is not throttled.
  if (leg < 0) return false;
  const size_t index = static_cast<size_t>(leg);
  const int64_t now = ServerNow();
  if (index < m_lastLegRequestTimes.size() && now < m_lastLegRequestTimes[index] + m_legRequestInterval) return false;
  if (!Context().sendGetLeg || !Context().sendGetLeg(Id(), campaignId, leg)) return false;
  if (index < m_lastLegRequestTimes.size()) m_lastLegRequestTimes[index] = now;
  return true;
}

bool CPromotionProviderSportsPredictor::SendPredictions(int32_t leg,
                                                        const std::vector<std::pair<int32_t, int32_t>>& predictions) {
  CTndVariant list;
  list.SetVector(TndVariantVector{});
  TTndString<char> campaignId;
  {
    const std::shared_lock lock(m_lock);
    const SSportsPredictorLeg* held = LegOf(leg);
    if (held == nullptr) return false;
    campaignId = m_current->campaignId;
    for (const auto& [event, selection] : predictions) {
      if (event < 0 || event >= static_cast<int32_t>(held->events.size()) || selection < 0) continue;
      CTndVariant id;
      id.SetUInt64(held->events[static_cast<size_t>(event)].id);
      CTndVariant pair;
      pair.SetVector(TndVariantVector{});
      pair.PushBack(id);
      pair.PushBack(CTndVariant(selection));
      list.PushBack(pair);
    }
  }
  if (list.GetVector().empty()) return false;
  if (!Context().sendSetLeg || !Context().sendSetLeg(Id(), campaignId, leg, list)) return false;
  if (static_cast<size_t>(leg) < m_lastLegRequestTimes.size()) m_lastLegRequestTimes[static_cast<size_t>(leg)] = 0;
  return true;
}

std::shared_ptr<libvint::IAnimateable> CPromotionProviderSportsPredictor::DelayCall(
    uint64_t untilServerTime, void (CPromotionProviderSportsPredictor::*step)()) {
  libvint::IJuggler* juggler = Context().juggler ? Context().juggler() : nullptr;
  if (juggler == nullptr) return nullptr;
  const int64_t now = ServerNow();
  const int64_t until = static_cast<int64_t>(std::min<uint64_t>(untilServerTime, INT64_MAX / kMillisecondsPerSecond));
  const int64_t delayMs = until > now ? (until - now) * kMillisecondsPerSecond : 0;
  return juggler->DelayCall([this, step](const CTndVariant&) { (this->*step)(); }, delayMs, CTndVariant());
}

void CPromotionProviderSportsPredictor::Post(uint32_t id, const CTndVariant& data) const {
  if (Context().poster != nullptr) Context().poster->PostToAllWindows(id, data);
}

}  // namespace tndpokerlib
