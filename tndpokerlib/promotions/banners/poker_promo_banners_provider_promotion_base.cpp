#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_promotion_base.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_static_single_banner.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr int32_t kDefaultPriority = 10;

}  // namespace

CTndPokerPromoBannersProviderPromotionBase::CTndPokerPromoBannersProviderPromotionBase(
    const STndClientServicesContext& context, int32_t type)
    : m_context(context), m_type(type) {}

bool CTndPokerPromoBannersProviderPromotionBase::Init(const CTndVariant& entry) {
  if (m_initialised || !IsMap(entry)) return false;
  const CTndVariant* id = MemberPointer(entry, "id");
  if (id == nullptr) return false;
  m_id = Text(*id);
  const CTndVariant* enabled = MemberPointer(entry, "enabled");
  m_enabled = enabled == nullptr || enabled->ToBool();
  if (!m_enabled) return false;
  m_promotionProviderId = TextMember(entry, "promotionProviderId");
  if (m_promotionProviderId.empty()) return false;
  ITndPokerLibService* hub = m_context.findService ? m_context.findService(kPromotionsHelperServiceGuid) : nullptr;
  m_hub = dynamic_cast<IPromotionsHelperService*>(hub);
  if (m_hub == nullptr) return false;
  if (!InitKind(entry)) return false;
  if (const CTndVariant* key = MemberPointer(entry, "configKeyAllowedInOtherGameTypes")) {
    ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
    auto* config = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
    CTndVariant* value = nullptr;
    if (config != nullptr && config->GetValuePtr(Text(*key), &value) && value != nullptr)
      m_allowedInOtherGameTypes = value->ToBool();
  }
  const CTndVariant* priority = MemberPointer(entry, "priority");
  m_banner.name = TTndString<char>("__") + m_id;
  m_banner.type = m_type;
  m_banner.priority = priority != nullptr ? TndBannerPriorityOf(*priority) : kDefaultPriority;
  m_banner.order = 1;
  m_initialised = true;
  return true;
}

bool CTndPokerPromoBannersProviderPromotionBase::Stop() {
  if (!m_initialised || !m_started) return false;
  m_enabled = true;
  m_started = false;
  return true;
}

bool CTndPokerPromoBannersProviderPromotionBase::OptedIn() const {
  return m_hub != nullptr && m_hub->GetOptInState(m_promotionProviderId) == 0;
}

bool CTndPokerPromoBannersProviderPromotionBase::CommonActive() const {
  return m_initialised && m_enabled && m_started;
}

int32_t CTndPokerPromoBannersProviderPromotionBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                              const CTndVariant& data) {
  if (!m_initialised || sender != nullptr) return -1;
  if (id != VRM_TNDPOKERLIB_PROMOTIONS_UPDATED && !Reevaluates(id, data)) return -1;
  const bool active = IsActive();
  if (active == m_lastActive) return -1;
  m_lastActive = active;
  if (m_context.poster != nullptr)
    m_context.poster->PostToAllWindows(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED, CTndVariant());
  return -1;
}

bool CTndPokerPromoBannersProviderPromotionBase::CollectBanners(const TTndString<char>& category,
                                                                bool includeNonCategorized,
                                                                std::vector<SPromoBannerEntry>& out) {
  if (IsActive() &&
      (category.empty() || IsOwnCategory(category) || (m_allowedInOtherGameTypes && includeNonCategorized)))
    out.push_back(m_banner);
  return !out.empty();
}

}  // namespace tndpokerlib
