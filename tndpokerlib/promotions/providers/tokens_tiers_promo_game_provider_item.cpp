#include "tndpokerlib/promotions/providers/tokens_tiers_promo_game_provider_item.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_promo_games_container_table.h"
#include "tndpokerlib/data/ipoker_promo_eligibility_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/providers/promotion_provider_tokens_tiers_promo_games.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr const char* kReactivationKeyPrefix = "promoGameReactivation-";
constexpr const char* kBannerTexturesKey = "cpViewBannerTextures";

ITndPokerAppDB* StoreOf(const STndClientServicesContext& context) { return context.store ? context.store() : nullptr; }

}  // namespace

CTokensTiersPromoGameProviderItem::CTokensTiersPromoGameProviderItem(CPromotionProviderTokensTiersPromoGames* owner)
    : m_owner(owner) {
  if (owner == nullptr) return;
  ITndPokerAppDB* store = StoreOf(owner->Context());
  m_session = FindTable<ITndPokerTokenData>(store, kPokerTokenDataTableGuid);
  m_eligibility = FindTable<ITndPokerPromoEligibilityTable>(store, kPromoEligibilityTableGuid);
  ITndPokerLibService* hub =
      owner->Context().findService ? owner->Context().findService(kPromotionsHelperServiceGuid) : nullptr;
  m_hub = dynamic_cast<IPromotionsHelperService*>(hub);
}

CTokensTiersPromoGameProviderItem::~CTokensTiersPromoGameProviderItem() = default;

bool CTokensTiersPromoGameProviderItem::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId == nullptr || out == nullptr || std::strcmp(interfaceId, kPromotionItemBaseInterfaceId) != 0)
    return false;
  *out = static_cast<IPromotionProviderItem*>(this);
  return true;
}

TTndString<char> CTokensTiersPromoGameProviderItem::ItemId() const {
  const std::lock_guard lock(m_mutex);
  return m_id;
}

bool CTokensTiersPromoGameProviderItem::Init(const TTndString<char>& promoGameId,
                                             const std::vector<TndVariantPtr>& itemsConfig) {
  const std::lock_guard lock(m_mutex);
  if (!m_id.empty() || m_owner == nullptr || m_session == nullptr || m_owner->Container() == nullptr) return false;
  ITndTokensTiersPromoGameTable* table = nullptr;
  if (!m_owner->Container()->GetPromoGameTable(promoGameId, &table) || table == nullptr) return false;
  if (m_eligibility != nullptr && (!m_eligibility->IsJurisdictionAllowed(promoGameId, m_session->GetJurisdiction()) ||
                                   !m_eligibility->IsCountryAllowed(promoGameId, m_session->GetCountry())))
    return false;
  const CTndVariant* entry = nullptr;
  for (const TndVariantPtr& candidate : itemsConfig) {
    if (candidate != nullptr && IsMap(*candidate) && TextMember(*candidate, "id") == promoGameId) {
      entry = candidate.get();
      break;
    }
  }
  if (entry == nullptr) return false;
  m_icon = TextMember(*entry, "icon");
  m_langIdPromoTitle = TextMember(*entry, "langIdPromoTitle");
  m_readMoreLinkId = TextMember(*entry, "readMoreLinkId");
  ReadCustomData(*entry);
  if (const CTndVariant* any = MemberPointer(*entry, "activeOnAnyTableType")) m_activeOnAnyTableType = any->ToBool();
  m_table = table;
  m_id = promoGameId;
  m_priority = table->GetPriority();
  m_firstEvaluation = true;
  UpdateActivation();
  return true;
}

void CTokensTiersPromoGameProviderItem::ReadCustomData(const CTndVariant& entry) {
  const CTndVariant& providerData = m_owner->GetCustomDefData();
  const CTndVariant* providerTextures = IsMap(providerData) ? MemberPointer(providerData, kBannerTexturesKey) : nullptr;
  if (const CTndVariant* own = MemberPointer(entry, "customDefData")) {
    m_customDefData.DeepCopyFrom(*own);
    if (IsMap(m_customDefData) && MemberPointer(m_customDefData, kBannerTexturesKey) == nullptr &&
        providerTextures != nullptr) {
      CTndVariant textures;
      textures.DeepCopyFrom(*providerTextures);
      m_customDefData.SetKey(kBannerTexturesKey, textures);
    }
    return;
  }
  const CTndVariant* textures = MemberPointer(entry, kBannerTexturesKey);
  if (textures == nullptr) return;
  m_customDefData.DeepCopyFrom(providerData);
  if (!IsMap(m_customDefData)) m_customDefData = CTndVariant(TndVariantMap{});
  CTndVariant copy;
  copy.DeepCopyFrom(*textures);
  m_customDefData.SetKey(kBannerTexturesKey, copy);
}

bool CTokensTiersPromoGameProviderItem::Refresh() {
  const std::lock_guard lock(m_mutex);
  if (m_id.empty() || Table() == nullptr) return false;
  UpdateActivation();
  return true;
}

bool CTokensTiersPromoGameProviderItem::IsDismissed(uint64_t endTime) {
  ITndPokerAppDB* store = StoreOf(m_owner->Context());
  auto* settings = FindTable<ITndCommonDBUserSettingsTable>(store, kUserSettingsTableGuid);
  if (settings == nullptr) return false;
  CTndVariant stored;
  const std::string key = kReactivationKeyPrefix + std::string(m_id.c_str());
  uint64_t value = 0;
  // A synchronised setting may hold anything: unreadable counts as not dismissed.
  return settings->GetValue(key.c_str(), stored) && ReadNumber(&stored, value) == ENumberRead::FOUND &&
         value >= endTime;
}

void CTokensTiersPromoGameProviderItem::UpdateActivation() {
  const std::lock_guard lock(m_mutex);
  ITndTokensTiersPromoGameTable* table = Table();
  if (table == nullptr) return;
  if (m_endTime == 0) m_endTime = static_cast<int64_t>(table->GetEndTime());
  const int32_t previous = m_progress.done;
  m_progress = table->GetProgress();
  if (!m_firstEvaluation) {
    if (previous >= 0 && m_progress.done > previous) SetActivated(true, true);
    return;
  }
  m_firstEvaluation = false;
  ITndPokerAppDB* store = StoreOf(m_owner->Context());
  // Without the settings table the item stays lowered: no dismissal could be kept.
  if (FindTable<ITndCommonDBUserSettingsTable>(store, kUserSettingsTableGuid) == nullptr) return;
  if (IsDismissed(static_cast<uint64_t>(std::max<int64_t>(0, m_endTime)))) return;
  const int64_t now = m_owner->Context().serverTimeSeconds ? m_owner->Context().serverTimeSeconds() : 0;
  if (now < m_endTime) SetActivated(true, true);
}

void CTokensTiersPromoGameProviderItem::SetActivated(bool activated, bool notify) {
  TTndString<char> id;
  {
    const std::lock_guard lock(m_mutex);
    if (activated == m_activated) return;
    m_activated = activated;
    id = m_id;
    if (!activated) {
      const uint64_t end = static_cast<uint64_t>(std::max<int64_t>(0, m_endTime));
      auto* settings = FindTable<ITndCommonDBUserSettingsTable>(StoreOf(m_owner->Context()), kUserSettingsTableGuid);
      if (settings != nullptr && !IsDismissed(end))
        settings->SetValue((kReactivationKeyPrefix + std::string(m_id.c_str())).c_str(), UInt64Value(end));
    }
  }
  ITndNetMessagePoster* poster = m_owner->Context().poster;
  if (!notify || poster == nullptr) return;
  poster->PostToAllWindows(
      activated ? VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED : VRM_TNDPOKERLIB_PROMOTION_ITEM_DEACTIVATED,
      CTndVariant(id));
}

bool CTokensTiersPromoGameProviderItem::IsAvailable(const SPromotionTableFilter* filter) {
  ITndTokensTiersPromoGameTable* table = Table();
  if (table == nullptr || !table->IsRunning()) return false;
  if (filter == nullptr) return true;
  const TTndString<char> id = ItemId();
  if (!id.empty() && m_eligibility != nullptr &&
      !m_eligibility->IsEligibleForTable(id, filter->gameType, filter->gameId))
    return false;
  const std::lock_guard lock(m_mutex);
  if (m_activeOnAnyTableType || filter->gameType == -1 || m_tableTypes.empty()) return true;
  return std::find(m_tableTypes.begin(), m_tableTypes.end(), filter->gameType) != m_tableTypes.end();
}

bool CTokensTiersPromoGameProviderItem::IsMonetary() { return m_hub == nullptr || m_hub->IsMonetary(""); }

int32_t CTokensTiersPromoGameProviderItem::GetPriority() {
  const std::lock_guard lock(m_mutex);
  return m_priority;
}

int64_t CTokensTiersPromoGameProviderItem::GetEndTime() {
  const std::lock_guard lock(m_mutex);
  return m_endTime;
}

bool CTokensTiersPromoGameProviderItem::GetId(TTndString<char>& out) {
  const TTndString<char> id = ItemId();
  if (id.empty()) return m_owner != nullptr && m_owner->GetId(out);
  out = id;
  return true;
}

bool CTokensTiersPromoGameProviderItem::GetIcon(TTndString<char>& out) {
  const std::lock_guard lock(m_mutex);
  if (m_id.empty()) return false;
  if (m_icon.empty()) return m_owner->GetIcon(out);
  out = m_icon;
  return true;
}

bool CTokensTiersPromoGameProviderItem::GetTitle(TTndString<char>& out) {
  const std::lock_guard lock(m_mutex);
  if (m_id.empty()) return false;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CLangLocalizer* texts = boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
  out = texts != nullptr ? texts->GetText(m_langIdPromoTitle, true) : m_langIdPromoTitle;
  return true;
}

bool CTokensTiersPromoGameProviderItem::GetReadMoreLinkId(TTndString<char>& out) {
  const std::lock_guard lock(m_mutex);
  if (m_id.empty()) return !out.empty();
  if (m_readMoreLinkId.empty()) {
    m_owner->GetDefaultReadMoreLinkId(out);
  } else {
    out = m_readMoreLinkId;
  }
  return !out.empty();
}

SPromotionProgress CTokensTiersPromoGameProviderItem::GetProgress() {
  const std::lock_guard lock(m_mutex);
  return m_progress;
}

const CTndVariant& CTokensTiersPromoGameProviderItem::GetCustomDefData() {
  // Written only by Init, before the item is listed.
  return IsMap(m_customDefData) ? m_customDefData : m_owner->GetCustomDefData();
}

bool CTokensTiersPromoGameProviderItem::IsActivated() {
  const std::lock_guard lock(m_mutex);
  return m_activated;
}

bool CTokensTiersPromoGameProviderItem::IsOptInAllowed() {
  const TTndString<char> id = ItemId();
  if (id.empty() || m_hub == nullptr || !m_hub->AreOptInsKnown()) return true;
  return m_hub->GetOptInState(id) < kPromotionOptedOutOfBonuses;
}

bool CTokensTiersPromoGameProviderItem::CanOptIn(const TTndString<char>&, bool) {
  const TTndString<char> id = ItemId();
  return m_hub != nullptr && m_hub->AreOptInsKnown() && !id.empty() &&
         m_hub->GetOptInState(id) == kPromotionOptInPossible;
}

bool CTokensTiersPromoGameProviderItem::OptIn(const TTndString<char>&) {
  const TTndString<char> id = ItemId();
  if (m_hub == nullptr || !m_hub->AreOptInsKnown() || id.empty()) return false;
  TTndString<char> category;
  if (!m_hub->FindOptInCategory(id, category) || m_hub->GetOptInState(category) != kPromotionOptInPossible)
    return false;
  return m_hub->SelectOptIn(category, true);
}

}  // namespace tndpokerlib
