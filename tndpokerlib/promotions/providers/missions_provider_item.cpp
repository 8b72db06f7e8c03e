#include "tndpokerlib/promotions/providers/missions_provider_item.h"

#include <cstring>
#include <mutex>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/ipoker_promo_eligibility_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/providers/promotion_provider_missions.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int32_t kCampaignMissionType = 6;
constexpr int32_t kRangedMissionType = 4;
constexpr int32_t kDefaultPriority = 40;

bool RangeHolds(const CTndVariant& range, uint32_t missionId) {
  for (const TndVariantPtr& element : Elements(range)) {
    if (element == nullptr) continue;
    if (IsArray(*element)) {
      const TndVariantVector& bounds = Elements(*element);
      uint32_t low = 0;
      uint32_t high = 0;
      if (bounds.size() == 2 && TryUInt32(Element(*element, 0), low) && TryUInt32(Element(*element, 1), high) &&
          low <= missionId && missionId <= high)
        return true;
      continue;
    }
    uint32_t single = 0;
    if (TryUInt32(*element, single) && single == missionId) return true;
  }
  return false;
}

bool ListsMission(const CTndVariant& value, uint32_t missionId) {
  uint32_t id = 0;
  if (!IsArray(value)) return TryUInt32(value, id) && id == missionId;
  for (const TndVariantPtr& element : Elements(value))
    if (element != nullptr && TryUInt32(*element, id) && id == missionId) return true;
  return false;
}

}  // namespace

CMissionsProviderItem::CMissionsProviderItem(CPromotionProviderMissions* provider) : m_provider(provider) {
  if (provider == nullptr) return;
  const STndClientServicesContext& context = provider->Context();
  ITndPokerAppDB* store = context.store ? context.store() : nullptr;
  m_missionsTable = provider->MissionsTable();
  m_session = FindTable<ITndPokerTokenData>(store, kPokerTokenDataTableGuid);
  m_eligibilityTable = FindTable<ITndPokerPromoEligibilityTable>(store, kPromoEligibilityTableGuid);
  m_hub = context.findService
              ? dynamic_cast<IPromotionsHelperService*>(context.findService(kPromotionsHelperServiceGuid))
              : nullptr;
}

bool CMissionsProviderItem::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId == nullptr || out == nullptr || std::strcmp(interfaceId, kPromotionItemBaseInterfaceId) != 0)
    return false;
  *out = static_cast<IPromotionProviderItem*>(this);
  return true;
}

bool CMissionsProviderItem::Init(uint32_t missionId, const std::vector<TndVariantPtr>& itemsConfig,
                                 bool showUndefined) {
  if (m_missionId != 0 || m_provider == nullptr || m_session == nullptr || m_missionsTable == nullptr) return false;
  const std::lock_guard lock(m_provider->ItemsMutex());
  TndMissionRecordPtr mission = m_missionsTable->GetMission(missionId);
  if (mission == nullptr) return false;
  const int32_t type = mission->GetMissionType();
  if (type == kCampaignMissionType) return false;
  m_missionId = missionId;
  FindSpecialMissionName();
  const CTndVariant* matched = nullptr;
  if (!MatchEntry(itemsConfig, type, matched) && !showUndefined) {
    m_missionId = 0;
    return false;
  }
  if (matched != nullptr) TakeEntry(*matched);
  m_priority = kDefaultPriority;
  CTndVariant priorities;
  int32_t priority = 0;
  if (!m_specialMissionName.empty() && m_session->GetTokenValue("promopriority", priorities) &&
      ReadNumberMember(priorities, m_specialMissionName.c_str(), priority) == ENumberRead::FOUND)
    m_priority = priority;
  Update();
  return true;
}

void CMissionsProviderItem::FindSpecialMissionName() {
  const CTndVariant special = m_session->GetSpecialMissions();
  if (!IsMap(special)) return;
  for (const auto& [key, value] : special.GetMap()) {
    if (value == nullptr || !ListsMission(*value, m_missionId)) continue;
    m_specialMissionName = key;
    return;
  }
}

bool CMissionsProviderItem::MatchEntry(const std::vector<TndVariantPtr>& itemsConfig, int32_t type,
                                       const CTndVariant*& matched) {
  for (const TndVariantPtr& entry : itemsConfig) {
    if (entry == nullptr) continue;
    const int32_t entryType = IsMap(*entry) ? Int32Member(*entry, "missionType", -1) : -1;
    if (entryType != type) continue;
    const CTndVariant* range = MemberPointer(*entry, "range");
    if (type == kRangedMissionType && range != nullptr && RangeHolds(*range, m_missionId)) {
      matched = entry.get();
      return true;
    }
    const CTndVariant* prefix = MemberPointer(*entry, "missionNamePrefix");
    if (!m_specialMissionName.empty() && prefix != nullptr) {
      m_namePrefix = Text(*prefix);
      if (m_specialMissionName.compare(0, m_namePrefix.size(), m_namePrefix) == 0) {
        matched = entry.get();
        return true;
      }
      continue;
    }
    if (entryType >= 0) {
      matched = entry.get();
      return true;
    }
  }
  return false;
}

void CMissionsProviderItem::TakeEntry(const CTndVariant& entry) {
  if (const CTndVariant* icon = MemberPointer(entry, "icon")) m_icon = Text(*icon);
  if (const CTndVariant* types = MemberPointer(entry, "tableTypes"))
    for (const TndVariantPtr& type : Elements(*types))
      if (type != nullptr) m_tableTypes.push_back(type->ToInt32());
  if (const CTndVariant* link = MemberPointer(entry, "readMoreLinkId")) m_readMoreLinkId = Text(*link);
  if (const CTndVariant* serverId = MemberPointer(entry, "missionServerId"))
    if (m_specialMissionName.empty()) m_specialMissionName = Text(*serverId);
  const CTndVariant& providerData = m_provider->GetCustomDefData();
  const CTndVariant* providerBanners =
      IsMap(providerData) ? MemberPointer(providerData, "cpViewBannerTextures") : nullptr;
  const CTndVariant* banners = MemberPointer(entry, "cpViewBannerTextures");
  if (const CTndVariant* data = MemberPointer(entry, "customDefData")) {
    m_customDefData.DeepCopyFrom(*data);
    if (IsMap(m_customDefData) && MemberPointer(m_customDefData, "cpViewBannerTextures") == nullptr &&
        providerBanners != nullptr) {
      CTndVariant copy;
      copy.DeepCopyFrom(*providerBanners);
      m_customDefData.SetKey("cpViewBannerTextures", copy);
    }
  } else if (banners != nullptr) {
    m_customDefData.DeepCopyFrom(providerData);
    if (!IsMap(m_customDefData)) m_customDefData = CTndVariant(TndVariantMap{});
    CTndVariant copy;
    copy.DeepCopyFrom(*banners);
    m_customDefData.SetKey("cpViewBannerTextures", copy);
  }
}

void CMissionsProviderItem::Update() {
  const std::lock_guard lock(m_provider->ItemsMutex());
  TndMissionRecordPtr mission = m_missionsTable != nullptr ? m_missionsTable->GetMission(m_missionId) : nullptr;
  if (mission == nullptr) return;
  m_doneSteps = m_totalSteps = 0;
  m_startTime = m_endTime = 0;
  m_visible = true;
  const uint32_t phases = mission->GetPhaseCount();
  for (uint32_t number = 1; number <= phases; ++number) {
    CTndPokerMissionRecord::SMissionPhase phase;
    mission->GetPhase(static_cast<int32_t>(number), phase);
    if (phase.done != 0) continue;
    m_endTime = phase.expires;
    m_totalSteps = phase.totalSteps;
    for (const TndVariantPtr& step : phase.steps) {
      if (step == nullptr || Elements(*step).size() < 2) break;
      if (UInt32(Element(*step, 1)) != 0) ++m_doneSteps;
    }
    break;
  }
  if (!m_specialMissionName.empty() && m_eligibilityTable != nullptr) {
    if (const uint64_t start = m_eligibilityTable->GetStartTime(m_specialMissionName))
      m_startTime = static_cast<int64_t>(start);
    if (const uint64_t end = m_eligibilityTable->GetEndTime(m_specialMissionName))
      m_endTime = static_cast<int64_t>(end);
    m_visible = m_eligibilityTable->IsJurisdictionAllowed(m_specialMissionName, m_session->GetJurisdiction()) &&
                m_eligibilityTable->IsCountryAllowed(m_specialMissionName, m_session->GetCountry());
  }
  const CTndVariant& changes = mission->GetChanges();
  const CTndVariant* phasesChanged = MemberPointer(changes, "phases");
  const CTndVariant* stepsChanged = MemberPointer(changes, "steps");
  if (phasesChanged == nullptr || stepsChanged == nullptr) return;
  const bool phasesCollection = IsArray(*phasesChanged) || IsMap(*phasesChanged);
  const bool news = phasesCollection ? phasesChanged->Count() > 0 : stepsChanged->Count() > 0;
  if (!news || changes.Equals(m_lastChanges)) return;
  m_lastChanges.DeepCopyFrom(changes);
  SetActivated(true, true);
}

bool CMissionsProviderItem::Refresh() {
  if (m_missionId == 0 || m_missionsTable == nullptr) return false;
  Update();
  return true;
}

void CMissionsProviderItem::SetActivated(bool activated, bool notify) {
  if (m_activated.exchange(activated) == activated || !notify) return;
  const STndClientServicesContext& context = m_provider->Context();
  if (context.poster == nullptr) return;
  TTndString<char> id;
  GetId(id);
  context.poster->PostToAllWindows(
      activated ? VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED : VRM_TNDPOKERLIB_PROMOTION_ITEM_DEACTIVATED,
      CTndVariant(id));
}

bool CMissionsProviderItem::IsAvailable(const SPromotionTableFilter* filter) {
  const std::lock_guard lock(m_provider->ItemsMutex());
  if (!m_visible) return false;
  const STndClientServicesContext& context = m_provider->Context();
  const int64_t now = context.serverTimeSeconds ? context.serverTimeSeconds() : 0;
  if (m_startTime != 0 && now < m_startTime) return false;
  if (m_endTime < now) return false;
  if (filter == nullptr) return true;
  if (!m_specialMissionName.empty() && m_eligibilityTable != nullptr &&
      !m_eligibilityTable->IsEligibleForTable(m_specialMissionName, filter->gameType, filter->gameId))
    return false;
  if (filter->gameType == -1 || m_tableTypes.empty()) return true;
  for (int32_t type : m_tableTypes)
    if (type == filter->gameType) return true;
  return false;
}

bool CMissionsProviderItem::IsMonetary() { return m_hub == nullptr || m_hub->IsMonetary(TTndString<char>()); }

int32_t CMissionsProviderItem::GetPriority() {
  const std::lock_guard lock(m_provider->ItemsMutex());
  return m_priority;
}

int64_t CMissionsProviderItem::GetEndTime() {
  const std::lock_guard lock(m_provider->ItemsMutex());
  return m_endTime;
}

SPromotionProgress CMissionsProviderItem::GetProgress() {
  const std::lock_guard lock(m_provider->ItemsMutex());
  return SPromotionProgress{m_doneSteps, m_totalSteps};
}

bool CMissionsProviderItem::GetId(TTndString<char>& out) {
  if (m_missionId == 0 || m_provider->Id().empty()) return false;
  out = m_provider->Id() + TTndString<char>(std::to_string(m_missionId));
  return true;
}

bool CMissionsProviderItem::GetServerId(TTndString<char>& out) {
  if (m_missionId == 0) return false;
  out = TTndString<char>(std::to_string(m_missionId));
  return true;
}

bool CMissionsProviderItem::GetIcon(TTndString<char>& out) {
  if (m_missionId == 0) return false;
  const std::lock_guard lock(m_provider->ItemsMutex());
  if (m_icon.empty()) return m_provider->GetIcon(out);
  out = m_icon;
  return true;
}

bool CMissionsProviderItem::GetTitle(TTndString<char>& out) {
  if (m_missionId == 0) return false;
  const TTndString<char> langId = m_provider->LangIdTitlePrefix() + TTndString<char>(std::to_string(m_missionId));
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CLangLocalizer* texts = boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
  out = texts != nullptr ? texts->GetText(langId, true) : TTndString<char>();
  return true;
}

bool CMissionsProviderItem::GetReadMoreLinkId(TTndString<char>& out) {
  if (m_missionId == 0) return false;
  const std::lock_guard lock(m_provider->ItemsMutex());
  out = m_readMoreLinkId.empty() ? m_provider->DefaultReadMoreLinkId() : m_readMoreLinkId;
  return !out.empty();
}

const CTndVariant& CMissionsProviderItem::GetCustomDefData() {
  const std::lock_guard lock(m_provider->ItemsMutex());
  return IsMap(m_customDefData) ? m_customDefData : m_provider->GetCustomDefData();
}

int32_t CMissionsProviderItem::StateOf(const TTndString<char>& category) const {
  return m_hub->GetOptInState(category);
}

TTndString<char> CMissionsProviderItem::CombinedName() const {
  return m_specialMissionName + TTndString<char>(std::to_string(m_missionId));
}

bool CMissionsProviderItem::IsOptInAllowed() {
  if (m_hub == nullptr || !m_hub->AreOptInsKnown()) return true;
  const std::lock_guard lock(m_provider->ItemsMutex());
  if (!m_specialMissionName.empty()) {
    if (StateOf(m_specialMissionName) < kPromotionOptedOutOfBonuses) return true;
    if (!m_namePrefix.empty()) return StateOf(m_namePrefix) < kPromotionOptedOutOfBonuses;
    if (StateOf(CombinedName()) < kPromotionOptedOutOfBonuses) return true;
  }
  return !m_namePrefix.empty() && StateOf(m_namePrefix) < kPromotionOptedOutOfBonuses;
}

bool CMissionsProviderItem::CanOptIn(const TTndString<char>& category, bool) {
  if (m_hub == nullptr || !m_hub->AreOptInsKnown()) return false;
  const std::lock_guard lock(m_provider->ItemsMutex());
  const bool special = !m_specialMissionName.empty();
  if (!category.empty() && special && StateOf(m_specialMissionName) == kPromotionOptInPossible) return true;
  if (special) {
    if (StateOf(m_specialMissionName) == kPromotionOptInPossible) return true;
    if (m_namePrefix.empty()) return StateOf(CombinedName()) == kPromotionOptInPossible;
  }
  if (m_namePrefix.empty()) return false;
  return StateOf(m_namePrefix) == kPromotionOptInPossible;
}

bool CMissionsProviderItem::OptIn(const TTndString<char>& category) {
  if (m_hub == nullptr || !m_hub->AreOptInsKnown()) return false;
  TTndString<char> chosen = category;
  {
    const std::lock_guard lock(m_provider->ItemsMutex());
    const bool special = !m_specialMissionName.empty();
    if (chosen.empty() && special && m_namePrefix.empty() && StateOf(CombinedName()) == kPromotionOptInPossible)
      chosen = CombinedName();
    if (chosen.empty() && special && StateOf(m_specialMissionName) == kPromotionOptInPossible)
      chosen = m_specialMissionName;
    if (chosen.empty() && !m_namePrefix.empty() && StateOf(m_namePrefix) == kPromotionOptInPossible)
      chosen = m_namePrefix;
  }
  if (chosen.empty()) return false;
  return m_hub->SelectOptIn(chosen, true);
}

}  // namespace tndpokerlib
