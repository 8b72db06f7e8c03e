#include "tndpokerlib/promotions/providers/promotion_provider_prize_drop_promo.h"

#include <cstdint>

#include "foundation/record_members.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_prize_drop_promo_table.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;
constexpr int32_t kCashTableType = 0;

}  // namespace

CPromotionProviderPrizeDropPromo::CPromotionProviderPrizeDropPromo(const STndClientServicesContext& context)
    : TPromotionSingleItemProvider(context),
      m_themeService(dynamic_cast<ITndAppGlobalThemeService*>(FindService(kAppGlobalThemeServiceGuid))) {
  m_hub = FindHub();
}

CPromotionProviderPrizeDropPromo::~CPromotionProviderPrizeDropPromo() { ReleaseAssetsLoader(); }

const char* CPromotionProviderPrizeDropPromo::KindInterfaceId() const { return kPrizeDropItemInterfaceId; }

TTndString<char> CPromotionProviderPrizeDropPromo::OptInKey() const {
  return m_promotionTable != nullptr ? m_promotionTable->GetKind() : Id();
}

bool CPromotionProviderPrizeDropPromo::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry)) return false;
  if (m_hub == nullptr) m_hub = FindHub();
  if (const CTndVariant* group = MemberPointer(CustomDefData(), "assetsGroupName")) m_assetsGroupName = Text(*group);
  m_eligibilityTable = FindTable<ITndPokerPromoEligibilityTable>(Store(), kPromoEligibilityTableGuid);
  auto* table = FindTable<ITndPokerDBPrizeDropPromoTable>(Store(), kPrizeDropPromoTableGuid);
  m_promotionTable = table;
  return table != nullptr;
}

bool CPromotionProviderPrizeDropPromo::Stop() {
  UnloadAssets();
  {
    const std::lock_guard lock(m_mutex);
    m_assetsTarget = nullptr;
  }
  ReleaseAssetsLoader();
  m_animationLoading = false;
  CPromotionProviderBase::Stop();
  return false;
}

int32_t CPromotionProviderPrizeDropPromo::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                    const CTndVariant& data) {
  bool loaded = false;
  {
    const std::lock_guard lock(m_mutex);
    if (sender != nullptr && m_loader != nullptr) {
      if (id != VRM_TNDPOKERLIB_CACHED_ASSETS_READY || sender->GetStage() != m_assetsTarget ||
          Resolved(data).GetOpaque() != reinterpret_cast<std::uintptr_t>(m_loader.get()))
        return -1;
      loaded = true;
    } else if (m_loader != nullptr && (id == kAssetsLoaded || id == kAssetsCanceled) &&
               Resolved(data).ToInt64() == m_loader->GetRequestId()) {
      OnAssetsLoaded();
      return -1;
    }
  }
  if (loaded) {
    OnAssetsLoaded();
    return 0;
  }
  if (sender != nullptr || id == 0 || id != StatusMessageId() || m_promotionTable == nullptr || Id().empty()) return -1;
  const bool running = m_promotionTable->IsRunning();
  if (running != LastReportedActive()) {
    if (!running) {
      UnloadAssets();
    } else if (OpenCashTables() > 0) {
      LoadAnimationAssets(TTndString<char>());
    }
  }
  SetLastReportedActive(running);
  PostStateChanged(running);
  return -1;
}

int64_t CPromotionProviderPrizeDropPromo::OpenCashTables() const {
  auto* tables = dynamic_cast<ITndPokerTablesManager*>(FindService(kTablesManagerGuid));
  return tables != nullptr ? tables->GetOpenedTablesCountByType(kCashTableType) : 0;
}

bool CPromotionProviderPrizeDropPromo::FindAnimationDescription(CTndVariant& out) const {
  CTndVariant* themed = nullptr;
  if (m_themeService != nullptr && m_themeService->GetThemeProperty("prizeDropAnimationAssets", &themed) &&
      themed != nullptr) {
    out.DeepCopyFrom(*themed);
    return true;
  }
  const CTndVariant* fallback = MemberPointer(CustomDefData(), "tableDefaultAnimationAssets");
  if (fallback == nullptr) return false;
  out.DeepCopyFrom(*fallback);
  return true;
}

bool CPromotionProviderPrizeDropPromo::LoadAnimationAssets(const TTndString<char>&) {
  if (!IsAvailable(nullptr) || !IsOptInAllowed()) return false;
  const std::lock_guard lock(m_mutex);
  if (m_animationLoaded.load() || m_animationLoading.load()) return false;
  CTndVariant description;
  if (!FindAnimationDescription(description) || !IsMap(description)) return false;
  const CTndVariant* textures = MemberPointer(description, "textures");
  const CTndVariant* memoryFiles = MemberPointer(description, "memoryFiles");
  if (textures == nullptr || memoryFiles == nullptr) return false;
  if (m_loader == nullptr) {
    // A stage of the main window: only its messages reach the providers.
    libvint::IWindow* main = Context().mainWindow ? Context().mainWindow() : nullptr;
    if (main != nullptr) m_assetsTarget = main->GetFirstStage();
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_loader->SetTarget(m_assetsTarget);
  }
  m_loader->SetTextures(*textures);
  m_loader->SetMemoryFiles(*memoryFiles);
  m_animationLoading = true;
  m_loader->Start();
  return true;
}

void CPromotionProviderPrizeDropPromo::ReleaseAssetsLoader() {
  std::unique_ptr<CCachedAssetsLoadingHelper> loader;
  const std::lock_guard lock(m_mutex);
  loader.swap(m_loader);
}

void CPromotionProviderPrizeDropPromo::OnAssetsLoaded() {
  ReleaseAssetsLoader();
  if (!m_animationLoading.exchange(false)) return;
  m_animationLoaded = true;
  if (Context().poster != nullptr)
    Context().poster->PostToAllWindows(VRM_TNDPOKERLIB_PRIZE_DROP_PROMO_UPDATED, CTndVariant());
}

void CPromotionProviderPrizeDropPromo::UnloadAssets() {
  // Lowered so that a later run of the promotion loads the animation again.
  if (!m_animationLoaded.exchange(false) || m_assetsGroupName.empty()) return;
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (assets != nullptr && assets->HasGroupResources(m_assetsGroupName))
    assets->RemoveGroupResourcesByName(m_assetsGroupName, false);
}

bool CPromotionProviderPrizeDropPromo::IsAvailable(const SPromotionTableFilter* filter) {
  if (!IsActive() || m_promotionTable == nullptr) return false;
  if (filter != nullptr && m_eligibilityTable != nullptr &&
      !m_eligibilityTable->IsEligibleForTable(m_promotionTable->GetKind(), filter->gameType, filter->gameId))
    return false;
  return m_promotionTable->IsRunning();
}

SPromotionProgress CPromotionProviderPrizeDropPromo::GetProgress() {
  return m_promotionTable != nullptr ? m_promotionTable->GetProgress() : SPromotionProgress{};
}

bool CPromotionProviderPrizeDropPromo::GetIcon(TTndString<char>& out) {
  CTndVariant* icons = nullptr;
  if (m_themeService != nullptr && m_themeService->GetThemeProperty("promoProviderIcons", &icons) && icons != nullptr &&
      IsMap(*icons)) {
    if (const CTndVariant* icon = MemberPointer(*icons, "prizeDropCPIcon")) {
      out = Text(*icon);
      return true;
    }
  }
  return CPromotionProviderBase::GetIcon(out);
}

bool CPromotionProviderPrizeDropPromo::IsOptInAllowed() {
  if (!IsActive()) return false;
  if (m_promotionTable == nullptr || m_hub == nullptr || !m_hub->AreOptInsKnown()) return true;
  return m_hub->GetOptInState(m_promotionTable->GetKind()) < kPromotionOptedOutOfBonuses;
}

bool CPromotionProviderPrizeDropPromo::CanOptIn(const TTndString<char>&, bool) {
  return IsActive() && m_promotionTable != nullptr && m_hub != nullptr && m_hub->AreOptInsKnown() &&
         m_hub->GetOptInState(m_promotionTable->GetKind()) == kPromotionOptInPossible;
}

bool CPromotionProviderPrizeDropPromo::OptIn(const TTndString<char>&) {
  if (!IsActive() || m_promotionTable == nullptr || m_hub == nullptr || !m_hub->AreOptInsKnown()) return false;
  TTndString<char> category;
  if (!m_hub->FindOptInCategory(m_promotionTable->GetKind(), category)) return false;
  if (m_hub->GetOptInState(category) != kPromotionOptInPossible) return false;
  return m_hub->SelectOptIn(category, true);
}

}  // namespace tndpokerlib
