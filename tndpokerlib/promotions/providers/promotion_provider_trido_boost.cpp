#include "tndpokerlib/promotions/providers/promotion_provider_trido_boost.h"

#include <cstdint>

#include "foundation/record_members.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;

}  // namespace

CPromotionProviderTridoBoost::CPromotionProviderTridoBoost(const STndClientServicesContext& context)
    : TPromotionSingleItemProvider(context) {}

CPromotionProviderTridoBoost::~CPromotionProviderTridoBoost() {
  m_pendingTimer.Stop();
  ReleaseAssetsLoader();
}

const char* CPromotionProviderTridoBoost::KindInterfaceId() const { return kTridoBoostItemInterfaceId; }

bool CPromotionProviderTridoBoost::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry)) return false;
  m_hub = FindHub();
  const CTndVariant* textures = MemberPointerAt(entry, {"assets", "textures"});
  // A copy: the configuration may be replaced while the loader reads it.
  if (textures != nullptr) m_themeTextures.DeepCopyFrom(*textures);
  m_loadAssetsForExcludedMarkets = BoolMember(entry, "loadAssetsForExcludedMarkets");
  m_eligibilityTable = FindTable<ITndPokerPromoEligibilityTable>(Store(), kPromoEligibilityTableGuid);
  return m_eligibilityTable != nullptr;
}

bool CPromotionProviderTridoBoost::Start() {
  if (CPromotionProviderBase::IsActive() || Id().empty()) return CPromotionProviderBase::IsActive();
  if (m_eligibilityTable == nullptr) return false;
  const std::lock_guard lock(*m_mutex);
  const TndVariantPtr rules = m_eligibilityTable->GetEntry(Id());
  if (rules != nullptr && IsMap(*rules)) m_themeId = TextMember(*rules, "themeid");
  m_startTime = static_cast<int64_t>(m_eligibilityTable->GetStartTime(Id()));
  m_endTime = static_cast<int64_t>(m_eligibilityTable->GetEndTime(Id()));
  if (m_startTime.load() == 0 || m_endTime.load() == 0) return false;
  ITndPokerTokenData* session = Session();
  const TTndString<char> jurisdiction = session != nullptr ? session->GetJurisdiction() : TTndString<char>();
  const TTndString<char> country = session != nullptr ? session->GetCountry() : TTndString<char>();
  m_marketEligible = m_eligibilityTable->IsJurisdictionAllowed(Id(), jurisdiction) &&
                     m_eligibilityTable->IsCountryAllowed(Id(), country);
  SetLastReportedActive(false);
  SetActive(true);
  if (IsRunningNow()) {
    ArmAfter(m_endTime.load());
    LoadAssets();
  } else if (ServerNow() < m_startTime.load()) {
    ArmAfter(m_startTime.load());
  }
  return true;
}

void CPromotionProviderTridoBoost::ArmAfter(int64_t boundary) {
  libvint::IJuggler* juggler = Context().juggler ? Context().juggler() : nullptr;
  const int64_t delay = CTndGuardedDelayedCall::DelayUntilMs(boundary, ServerNow());
  // One second past the boundary, which the window itself still includes.
  m_pendingTimer.Arm(juggler, CTndGuardedDelayedCall::ClampDelayMs(delay + 1000), [this] { OnTimer(); });
}

bool CPromotionProviderTridoBoost::Stop() {
  {
    const std::lock_guard lock(*m_mutex);
    m_themeId.clear();
    m_pendingTimer.Stop();
    m_assetsTarget = nullptr;
  }
  ReleaseAssetsLoader();
  m_startTime = 0;
  m_endTime = 0;
  m_marketEligible = true;
  CPromotionProviderBase::Stop();
  return false;
}

void CPromotionProviderTridoBoost::OnTimer() {
  const std::lock_guard lock(*m_mutex);
  if (IsRunningNow()) {
    LoadAssets();
    ArmAfter(m_endTime.load());
  } else {
    m_pendingTimer.Stop();
  }
  PostStateChanged(IsAvailable(nullptr));
}

void CPromotionProviderTridoBoost::LoadAssets() {
  const std::lock_guard lock(*m_mutex);
  if (m_themeId.empty() || m_assetsLoaded.load() || !IsMap(m_themeTextures)) return;
  if (!m_marketEligible.load() && !m_loadAssetsForExcludedMarkets) return;
  const CTndVariant* textures = MemberPointer(m_themeTextures, m_themeId.c_str());
  if (textures == nullptr || Elements(*textures).empty()) return;
  if (m_loader == nullptr) {
    // A stage of the main window: only its messages reach the providers.
    libvint::IWindow* main = Context().mainWindow ? Context().mainWindow() : nullptr;
    m_assetsTarget = main != nullptr ? main->GetFirstStage() : nullptr;
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_loader->SetTarget(m_assetsTarget);
  }
  m_loader->SetTextures(*textures);
  m_loader->Start();
}

void CPromotionProviderTridoBoost::ReleaseAssetsLoader() {
  std::unique_ptr<CCachedAssetsLoadingHelper> loader;
  {
    const std::lock_guard lock(*m_mutex);
    loader.swap(m_loader);
  }
}

void CPromotionProviderTridoBoost::OnAssetsLoaded() {
  ReleaseAssetsLoader();
  m_assetsLoaded = true;
  if (Context().poster != nullptr)
    Context().poster->PostToAllWindows(VRM_TNDPOKERLIB_TRIDO_BOOST_PROMO_UPDATED, CTndVariant());
}

int32_t CPromotionProviderTridoBoost::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!CPromotionProviderBase::IsActive()) return -1;
  bool loaded = false;
  {
    const std::lock_guard lock(*m_mutex);
    if (m_loader == nullptr) return -1;
    if (sender != nullptr) {
      if (id != VRM_TNDPOKERLIB_CACHED_ASSETS_READY || sender->GetStage() != m_assetsTarget ||
          Resolved(data).GetOpaque() != reinterpret_cast<std::uintptr_t>(m_loader.get()))
        return -1;
      loaded = true;
    } else if ((id == kAssetsLoaded || id == kAssetsCanceled) && Resolved(data).ToInt64() == m_loader->GetRequestId()) {
      OnAssetsLoaded();
      return -1;
    }
  }
  if (!loaded) return -1;
  OnAssetsLoaded();
  return 0;
}

bool CPromotionProviderTridoBoost::IsRunningNow() {
  if (!CPromotionProviderBase::IsActive()) return false;
  const int64_t start = m_startTime.load();
  const int64_t end = m_endTime.load();
  const int64_t now = ServerNow();
  return start != 0 && end != 0 && start <= now && now <= end;
}

const TTndString<char>& CPromotionProviderTridoBoost::GetThemeId() {
  // Written by Start and Stop on the message thread, before and after the item is offered.
  return m_themeId;
}

bool CPromotionProviderTridoBoost::IsAvailable(const SPromotionTableFilter* filter) {
  if (!CPromotionProviderBase::IsActive() || !m_marketEligible.load() || !IsRunningNow() || !IsOptInAllowed())
    return false;
  if (CanOptIn(TTndString<char>(), false)) return false;
  if (filter == nullptr) return true;
  return m_eligibilityTable != nullptr &&
         m_eligibilityTable->IsEligibleForTable(Id(), filter->gameType, filter->gameId);
}

int32_t CPromotionProviderTridoBoost::GetPriority() {
  if (CPromotionProviderBase::IsActive() && m_priority.load() == kPromotionNoPriority && !Id().empty()) {
    ITndPokerTokenData* session = Session();
    CTndVariant priorities;
    if (session != nullptr && session->GetTokenValue("promopriority", priorities)) {
      int32_t priority = 0;
      if (ReadNumberMember(priorities, Id().c_str(), priority) == ENumberRead::FOUND) m_priority = priority;
    }
  }
  return m_priority.load();
}

int64_t CPromotionProviderTridoBoost::GetEndTime() {
  return m_eligibilityTable != nullptr ? static_cast<int64_t>(m_eligibilityTable->GetEndTime(Id())) : 0;
}

bool CPromotionProviderTridoBoost::OptIn(const TTndString<char>&) {
  if (!CPromotionProviderBase::IsActive() || m_hub == nullptr) return false;
  TTndString<char> category;
  if (!m_hub->FindOptInCategory(Id(), category) || m_hub->GetOptInState(category) != kPromotionOptInPossible)
    return false;
  return m_hub->SelectOptIn(category, true);
}

}  // namespace tndpokerlib
