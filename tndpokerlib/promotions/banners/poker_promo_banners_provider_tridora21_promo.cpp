#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_tridora21_promo.h"

#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/data/promotion_types.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {

CTndPokerPromoBannersProviderTridora21Promo::CTndPokerPromoBannersProviderTridora21Promo(
    const STndClientServicesContext& context)
    : CTndPokerPromoBannersProviderPromotionBase(context, kPromoBannerTypeTridora21) {}

void CTndPokerPromoBannersProviderTridora21Promo::Shutdown() {
  Stop();
  m_tokenItem = nullptr;
  SetInitialised(false);
}

bool CTndPokerPromoBannersProviderTridora21Promo::Start() {
  if (!IsInitialised() || IsStarted()) return false;
  ResolveItem();
  SetLastActive(IsActive());
  SetStarted(true);
  return true;
}

bool CTndPokerPromoBannersProviderTridora21Promo::Stop() {
  if (!CTndPokerPromoBannersProviderPromotionBase::Stop()) return false;
  // The promo-games provider destroys its items at logout.
  m_tokenItem = nullptr;
  m_baseItem = nullptr;
  return true;
}

bool CTndPokerPromoBannersProviderTridora21Promo::ResolveItem() {
  void* found = nullptr;
  m_tokenItem = nullptr;
  m_baseItem = nullptr;
  if (Hub() == nullptr || !Hub()->QueryItemInterface(kTridora21ItemInterfaceId, false, &found) || found == nullptr)
    return false;
  m_tokenItem = static_cast<IPromotionProviderItemTridora21*>(found);
  void* base = nullptr;
  if (!m_tokenItem->QueryInterface(kPromotionItemBaseInterfaceId, &base) || base == nullptr) return false;
  m_baseItem = static_cast<IPromotionProviderItem*>(base);
  return true;
}

bool CTndPokerPromoBannersProviderTridora21Promo::IsActive() {
  if (!CommonActive() || m_baseItem == nullptr || m_tokenItem == nullptr) return false;
  if (!m_baseItem->IsAvailable(nullptr) || !m_tokenItem->HasAttemptsLeft()) return false;
  return OptedIn();
}

bool CTndPokerPromoBannersProviderTridora21Promo::Reevaluates(uint32_t id, const CTndVariant&) {
  if (id != VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS) return false;
  if (m_tokenItem == nullptr) ResolveItem();
  return true;
}

}  // namespace tndpokerlib
