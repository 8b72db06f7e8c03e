#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_tridora_promo.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {

using namespace TndRecord;

CTndPokerPromoBannersProviderTridoraPromo::CTndPokerPromoBannersProviderTridoraPromo(
    const STndClientServicesContext& context)
    : CTndPokerPromoBannersProviderPromotionBase(context, kPromoBannerTypeTridoraPromo) {}

bool CTndPokerPromoBannersProviderTridoraPromo::InitKind(const CTndVariant& entry) {
  void* found = nullptr;
  if (!Hub()->QueryItemInterface(kTridoraPromoItemInterfaceId, false, &found) || found == nullptr) return false;
  m_item = static_cast<IPromotionProviderItemTridoraPromo*>(found);
  m_tokenKey = TextMember(entry, "tokenKeyEnabled");
  if (const CTndVariant* entries = MemberPointer(entry, "activeStatusValidWhenEntriesExist"))
    m_activeOnlyWithEntries = entries->ToBool();
  return true;
}

void CTndPokerPromoBannersProviderTridoraPromo::Shutdown() {
  Stop();
  m_item = nullptr;
  SetInitialised(false);
}

bool CTndPokerPromoBannersProviderTridoraPromo::Start() {
  if (!IsInitialised() || IsStarted()) return false;
  ITndPokerAppDB* store = Context().store ? Context().store() : nullptr;
  if (store != nullptr) {
    if (auto* session = FindTable<ITndPokerTokenData>(store, kPokerTokenDataTableGuid)) {
      SetEnabled(!m_tokenKey.empty() && session->GetBool(m_tokenKey));
      if (!IsEnabled()) return false;
    }
  }
  SetLastActive(IsActive());
  SetStarted(true);
  return true;
}

bool CTndPokerPromoBannersProviderTridoraPromo::IsActive() {
  if (!CommonActive() || m_item == nullptr || !m_item->IsAvailable(nullptr)) return false;
  if (m_activeOnlyWithEntries && !m_item->HasLevelInfo()) return false;
  return OptedIn();
}

bool CTndPokerPromoBannersProviderTridoraPromo::Reevaluates(uint32_t id, const CTndVariant& data) {
  if (id != VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED) return false;
  const CTndVariant& state = Resolved(data);
  const CTndVariant* promotion = IsMap(state) ? MemberPointer(state, "id") : nullptr;
  return promotion != nullptr && Text(*promotion) == PromotionProviderId();
}

}  // namespace tndpokerlib
