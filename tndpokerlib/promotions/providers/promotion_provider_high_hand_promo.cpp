#include "tndpokerlib/promotions/providers/promotion_provider_high_hand_promo.h"

#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_high_hand_promo_table.h"

namespace tndpokerlib {

bool CPromotionProviderHighHandPromo::Init(const CTndVariant& entry) {
  if (!CPromotionProviderBase::Init(entry)) return false;
  m_hub = FindHub();
  m_eligibilityTable = FindTable<ITndPokerPromoEligibilityTable>(Store(), kPromoEligibilityTableGuid);
  m_promotionTable = FindTable<ITndPokerDBHighHandPromoTable>(Store(), kHighHandPromoTableGuid);
  return m_promotionTable != nullptr;
}

void CPromotionProviderHighHandPromo::Shutdown() {
  CPromotionProviderBase::Shutdown();
  m_promotionTable = nullptr;
}

int32_t CPromotionProviderHighHandPromo::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  CheckStatus(sender, id, m_promotionTable);
  return -1;
}

TTndString<char> CPromotionProviderHighHandPromo::EligibilityKey() const {
  return m_promotionTable != nullptr ? m_promotionTable->GetKind() : TTndString<char>();
}

SPromotionProgress CPromotionProviderHighHandPromo::GetProgress() {
  return m_promotionTable != nullptr ? m_promotionTable->GetProgress() : SPromotionProgress{};
}

bool CPromotionProviderHighHandPromo::IsOptInAllowed() {
  if (!IsActive()) return false;
  if (m_promotionTable == nullptr) return true;
  return TPromotionSingleItemProvider::IsOptInAllowed();
}

bool CPromotionProviderHighHandPromo::CanOptIn(const TTndString<char>& category, bool fromBanner) {
  return m_promotionTable != nullptr && TPromotionSingleItemProvider::CanOptIn(category, fromBanner);
}

}  // namespace tndpokerlib
