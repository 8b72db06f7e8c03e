#include "tndpokerlib/promotions/providers/promotion_provider_days_of_promo.h"

#include <cstring>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

SMissionCampaign EmptyCampaign() {
  SMissionCampaign campaign;
  campaign.priority = 13;
  return campaign;
}

}  // namespace

CPromotionProviderDaysOfPromo::CPromotionProviderDaysOfPromo(const STndClientServicesContext& context)
    : CPromotionProviderMissionsCampaignsBase(context),
      m_missionsTable(FindTable<ITndPokerDBMissionsTable>(Store(), kMissionsTableGuid)),
      m_themeService(dynamic_cast<ITndAppGlobalThemeService*>(FindService(kAppGlobalThemeServiceGuid))),
      m_campaignCache(EmptyCampaign()) {}

const char* CPromotionProviderDaysOfPromo::KindInterfaceId() const { return kDaysOfPromoItemInterfaceId; }

bool CPromotionProviderDaysOfPromo::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId == nullptr || out == nullptr) return false;
  if (std::strcmp(interfaceId, kDaysOfPromoItemInterfaceId) == 0) {
    *out = static_cast<IPromotionProviderDaysOfPromo*>(this);
    return true;
  }
  return CPromotionProviderMissionsCampaignsBase::QueryInterface(interfaceId, out);
}

bool CPromotionProviderDaysOfPromo::Start() {
  if (!StartCampaign()) return false;
  m_monetary = m_hub == nullptr || m_hub->IsMonetary(TTndString<char>());
  ITndPokerTokenData* session = Session();
  const TTndString<char> jurisdiction = session != nullptr ? session->GetJurisdiction() : TTndString<char>();
  if (jurisdiction.empty() || EligibilityTable() == nullptr) return true;
  const TndVariantPtr entry = EligibilityTable()->GetEntry(Id());
  if (entry == nullptr || !IsMap(*entry)) return true;
  const CTndVariant& markets = Member(*entry, "nonMonetaryMarketsList");
  if (Elements(markets).empty()) return true;
  m_monetary = !ArrayHoldsText(markets, jurisdiction);
  return true;
}

bool CPromotionProviderDaysOfPromo::Stop() {
  {
    const std::lock_guard lock(m_cacheMutex);
    m_campaignCache = EmptyCampaign();
  }
  m_monetary = true;
  return CPromotionProviderMissionsCampaignsBase::Stop();
}

int32_t CPromotionProviderDaysOfPromo::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  int32_t result = -1;
  // Its textures complete as its base's do, so the calendar page gets them.
  if (IsActive() && HandleAssetsMessage(sender, id, data, result)) return result;
  if (sender != nullptr || id != VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED || Id().empty()) return -1;
  const CTndVariant* entry = MemberPointer(Resolved(data), Id().c_str());
  if (entry != nullptr && IsMap(*entry) && BoolMember(*entry, "updated")) RefillCache();
  return -1;
}

bool CPromotionProviderDaysOfPromo::GetAllItems(std::vector<IPromotionProviderItem*>& out) {
  out.push_back(this);
  return true;
}

bool CPromotionProviderDaysOfPromo::GetIcon(TTndString<char>& out) {
  CTndVariant* icons = nullptr;
  TTndString<char> theme;
  if (m_themeService != nullptr && m_themeService->GetActiveThemeId(theme) &&
      m_themeService->GetThemeProperty("promoProviderIcons", &icons) && icons != nullptr && IsMap(*icons)) {
    if (const CTndVariant* icon = MemberPointer(*icons, "daysOfPromoCPIcon")) {
      out = Text(*icon);
      return true;
    }
  }
  return CPromotionProviderMissionsCampaignsBase::GetIcon(out);
}

SPromotionProgress CPromotionProviderDaysOfPromo::GetProgress() {
  return CalendarProgress(m_missionsTable, static_cast<uint32_t>(GetCurrentMissionId()));
}

void CPromotionProviderDaysOfPromo::RefillCache() {
  SMissionCampaign campaign = EmptyCampaign();
  if (!FindCampaign(campaign)) campaign = EmptyCampaign();
  const std::lock_guard lock(m_cacheMutex);
  m_campaignCache = campaign;
}

SMissionCampaign CPromotionProviderDaysOfPromo::CachedCampaign() {
  {
    const std::lock_guard lock(m_cacheMutex);
    if (m_campaignCache.campaign != nullptr) return m_campaignCache;
  }
  RefillCache();
  const std::lock_guard lock(m_cacheMutex);
  return m_campaignCache;
}

std::shared_ptr<const CTndVariant> CPromotionProviderDaysOfPromo::GetCampaignData() {
  return CachedCampaign().campaign;
}

int64_t CPromotionProviderDaysOfPromo::GetCampaignEndTime() { return static_cast<int64_t>(CachedCampaign().end); }

int32_t CPromotionProviderDaysOfPromo::GetCurrentMissionId() {
  ITndPokerDBMissionsCampaignsTable* campaigns = CampaignsTable();
  return campaigns != nullptr ? static_cast<int32_t>(campaigns->GetCurrentMissionId(Id())) : 0;
}

int32_t CPromotionProviderDaysOfPromo::GetCompletedMissionsCount() {
  ITndPokerDBMissionsCampaignsTable* campaigns = CampaignsTable();
  return campaigns != nullptr ? static_cast<int32_t>(campaigns->GetCompletedMissionsCount(Id())) : 0;
}

std::shared_ptr<const CTndVariant> CPromotionProviderDaysOfPromo::GetCurrentStepProgress() {
  TndMissionRecordPtr mission =
      m_missionsTable != nullptr ? m_missionsTable->GetMission(static_cast<uint32_t>(GetCurrentMissionId())) : nullptr;
  if (mission != nullptr) {
    CTndPokerMissionRecord::SMissionPhase phase;
    if (mission->GetPhase(mission->GetCurrentPhase(), phase) && !phase.stepProgress.empty() &&
        phase.stepProgress.front() != nullptr)
      return phase.stepProgress.front();
  }
  return std::make_shared<const CTndVariant>();
}

}  // namespace tndpokerlib
