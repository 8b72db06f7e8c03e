#include "tndpokerlib/promotions/providers/promotion_provider_missions_campaigns_base.h"

#include <cstdint>

#include "foundation/record_members.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;

}  // namespace

CPromotionProviderMissionsCampaignsBase::CPromotionProviderMissionsCampaignsBase(
    const STndClientServicesContext& context)
    : TPromotionSingleItemProvider(context) {
  m_hub = FindHub();
}

CPromotionProviderMissionsCampaignsBase::~CPromotionProviderMissionsCampaignsBase() { ReleaseAssetsLoader(); }

bool CPromotionProviderMissionsCampaignsBase::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry)) return false;
  if (m_hub == nullptr) m_hub = FindHub();
  const CTndVariant* textures = MemberPointerAt(entry, {"assets", "textures"});
  if (textures != nullptr) m_campaignTextures.DeepCopyFrom(*textures);
  m_campaignsTable = FindTable<ITndPokerDBMissionsCampaignsTable>(Store(), kMissionsCampaignsTableGuid);
  m_eligibilityTable = FindTable<ITndPokerPromoEligibilityTable>(Store(), kPromoEligibilityTableGuid);
  return m_campaignsTable != nullptr;
}

void CPromotionProviderMissionsCampaignsBase::Shutdown() {
  // The tables stay: they outlive the provider, and views may still ask it
  // while the hub lets it go.
  CPromotionProviderBase::Shutdown();
}

bool CPromotionProviderMissionsCampaignsBase::Start() { return StartCampaign(); }

bool CPromotionProviderMissionsCampaignsBase::StartCampaign() {
  if (IsActive() || Id().empty() || m_campaignsTable == nullptr) return IsActive();
  SetLastReportedActive(false);
  SetActive(true);
  if (HasItems(nullptr)) LoadAssets();
  return true;
}

bool CPromotionProviderMissionsCampaignsBase::Stop() {
  {
    const std::lock_guard lock(m_mutex);
    m_assetsTarget = nullptr;
  }
  ReleaseAssetsLoader();
  CPromotionProviderBase::Stop();
  return false;
}

int32_t CPromotionProviderMissionsCampaignsBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                           const CTndVariant& data) {
  if (!IsActive()) return -1;
  int32_t result = -1;
  if (HandleAssetsMessage(sender, id, data, result)) return result;
  if (sender != nullptr || id == 0 || id != StatusMessageId()) return -1;
  if (MemberPointer(Resolved(data), Id().c_str()) == nullptr) return -1;
  PostStateChanged(true);
  LoadAssets();
  return -1;
}

bool CPromotionProviderMissionsCampaignsBase::HandleAssetsMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                                  const CTndVariant& data, int32_t& result) {
  {
    const std::lock_guard lock(m_mutex);
    if (m_loader == nullptr) return false;
    if (sender != nullptr) {
      if (id != VRM_TNDPOKERLIB_CACHED_ASSETS_READY || sender->GetStage() != m_assetsTarget ||
          Resolved(data).GetOpaque() != reinterpret_cast<std::uintptr_t>(m_loader.get()))
        return false;
      result = 0;
    } else {
      if ((id != kAssetsLoaded && id != kAssetsCanceled) || Resolved(data).ToInt64() != m_loader->GetRequestId())
        return false;
      result = -1;
    }
  }
  OnAssetsLoaded();
  return true;
}

void CPromotionProviderMissionsCampaignsBase::LoadAssets() {
  const std::lock_guard lock(m_mutex);
  if (m_assetsLoaded.load() || (!IsMap(m_campaignTextures) && !IsArray(m_campaignTextures))) return;
  if (m_campaignTextures.Count() == 0) return;
  if (m_loader == nullptr) {
    // A stage of the main window: only its messages reach the providers.
    libvint::IWindow* main = Context().mainWindow ? Context().mainWindow() : nullptr;
    if (main != nullptr) m_assetsTarget = main->GetFirstStage();
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_loader->SetTarget(m_assetsTarget);
  }
  m_loader->SetTextures(m_campaignTextures);
  m_loader->Start();
}

void CPromotionProviderMissionsCampaignsBase::ReleaseAssetsLoader() {
  std::unique_ptr<CCachedAssetsLoadingHelper> loader;
  const std::lock_guard lock(m_mutex);
  loader.swap(m_loader);
}

void CPromotionProviderMissionsCampaignsBase::OnAssetsLoaded() {
  ReleaseAssetsLoader();
  m_assetsLoaded = true;
  if (Context().poster != nullptr)
    Context().poster->PostToAllWindows(VRM_TNDPOKERLIB_DAYS_OF_PROMO_UPDATED, CTndVariant());
}

bool CPromotionProviderMissionsCampaignsBase::FindCampaign(SMissionCampaign& out) const {
  return m_campaignsTable != nullptr && !Id().empty() && m_campaignsTable->GetCampaign(Id(), out);
}

bool CPromotionProviderMissionsCampaignsBase::IsEligibleFor(const SPromotionTableFilter* filter) const {
  if (filter == nullptr || m_eligibilityTable == nullptr) return true;
  return m_eligibilityTable->IsEligibleForTable(Id(), filter->gameType, filter->gameId);
}

bool CPromotionProviderMissionsCampaignsBase::IsAvailable(const SPromotionTableFilter* filter) {
  if (!IsActive() || !IsEligibleFor(filter)) return false;
  SMissionCampaign campaign;
  return FindCampaign(campaign);
}

int32_t CPromotionProviderMissionsCampaignsBase::GetPriority() {
  if (!IsActive() || m_campaignsTable == nullptr) return kPromotionNoPriority;
  return m_campaignsTable->GetCampaignPriority(Id());
}

int64_t CPromotionProviderMissionsCampaignsBase::GetEndTime() {
  SMissionCampaign campaign;
  return FindCampaign(campaign) ? static_cast<int64_t>(campaign.end) : 0;
}

SPromotionProgress CPromotionProviderMissionsCampaignsBase::GetProgress() {
  SMissionCampaign campaign;
  if (!FindCampaign(campaign)) return SPromotionProgress{};
  return StepProgress(campaign.campaign.get());
}

SPromotionProgress CPromotionProviderMissionsCampaignsBase::CalendarProgress(ITndPokerDBMissionsTable* missions,
                                                                             uint32_t current) const {
  if (missions == nullptr) return SPromotionProgress{};
  if (current > 0) {
    TndMissionRecordPtr mission = missions->GetMission(current);
    if (mission != nullptr && !mission->AreAllPhasesDone()) return SPromotionProgress{0, 1};
  }
  SMissionCampaign campaign;
  if (!FindCampaign(campaign)) return SPromotionProgress{};
  return StepProgress(campaign.campaign.get());
}

SPromotionProgress CPromotionProviderMissionsCampaignsBase::StepProgress(const CTndVariant* campaign) {
  const CTndVariant* missions = campaign != nullptr ? MemberPointer(*campaign, "missions") : nullptr;
  if (missions == nullptr) return SPromotionProgress{};
  SPromotionProgress progress{0, 0};
  for (const TndVariantPtr& mission : Elements(*missions)) {
    if (mission == nullptr || !IsMap(*mission)) continue;
    const CTndVariant* steps = MemberPointer(*mission, "steps");
    if (steps == nullptr || !IsArray(*steps)) continue;
    for (const TndVariantPtr& step : Elements(*steps)) {
      ++progress.total;
      if (step != nullptr && IsArray(*step) && Elements(*step).size() >= 2 && Element(*step, 1).ToBool())
        ++progress.done;
    }
  }
  return progress;
}

}  // namespace tndpokerlib
