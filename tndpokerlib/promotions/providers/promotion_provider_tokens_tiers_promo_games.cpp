#include "tndpokerlib/promotions/providers/promotion_provider_tokens_tiers_promo_games.h"

#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_promo_games_container_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/providers/promotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/providers/tokens_tiers_promo_game_provider_item.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

constexpr const char* kTokenWheelGameId = "tridora21";

}  // namespace

CPromotionProviderTokensTiersPromoGames::CPromotionProviderTokensTiersPromoGames(
    const STndClientServicesContext& context)
    : m_context(context) {}

CPromotionProviderTokensTiersPromoGames::~CPromotionProviderTokensTiersPromoGames() { Stop(); }

bool CPromotionProviderTokensTiersPromoGames::Init(const CTndVariant& entry) {
  if (!m_id.empty() || !IsMap(entry) || MemberPointer(entry, "id") == nullptr) return false;
  const TndVariantVector& items = ListMember(entry, "items");
  if (items.empty()) return false;
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  m_container = FindTable<ITndPokerDBPromoGamesContainerTable>(store, kPromoGamesContainerTableGuid);
  if (m_container == nullptr) return false;
  // Deep copies: views read them while the configuration may be replaced.
  for (const TndVariantPtr& item : items) {
    if (item == nullptr) continue;
    auto copy = TndMakeVariant();
    copy->DeepCopyFrom(*item);
    m_itemsConfig.push_back(copy);
  }
  m_id = Text(Member(entry, "id"));
  m_icon = TextMember(entry, "icon");
  m_langIdTitlePrefix = TextMember(entry, "langIdTitlePrefix");
  const CTndVariant& customDefData = Member(entry, "customDefData");
  if (IsMap(customDefData)) m_customDefData.DeepCopyFrom(customDefData);
  m_defaultReadMoreLinkId = TextMember(entry, "defaultReadMoreLinkId");
  return true;
}

void CPromotionProviderTokensTiersPromoGames::Shutdown() {
  Stop();
  m_id.clear();
  m_icon.clear();
  m_langIdTitlePrefix.clear();
}

bool CPromotionProviderTokensTiersPromoGames::Start() {
  if (m_started) return true;
  if (m_id.empty()) return false;
  RefreshItems(CTndVariant());
  m_started = true;
  return true;
}

bool CPromotionProviderTokensTiersPromoGames::Stop() {
  if (!m_started) return false;
  // Destroyed outside the lock: an item's destructor waits for its timer.
  std::map<TTndString<char>, std::unique_ptr<CTokensTiersPromoGameProviderItem>> items;
  std::vector<std::unique_ptr<CTokensTiersPromoGameProviderItem>> retired;
  {
    const std::lock_guard lock(m_mutex);
    m_started = false;
    items.swap(m_items);
    retired.swap(m_retired);
  }
  return false;
}

bool CPromotionProviderTokensTiersPromoGames::GetId(TTndString<char>& out) {
  if (m_id.empty()) return false;
  out = m_id;
  return true;
}

bool CPromotionProviderTokensTiersPromoGames::GetIcon(TTndString<char>& out) {
  if (m_icon.empty()) return false;
  out = m_icon;
  return true;
}

bool CPromotionProviderTokensTiersPromoGames::GetTitleLangIdPrefix(TTndString<char>& out) {
  out = m_langIdTitlePrefix;
  return !out.empty();
}

bool CPromotionProviderTokensTiersPromoGames::GetDefaultReadMoreLinkId(TTndString<char>& out) {
  out = m_defaultReadMoreLinkId;
  return !out.empty();
}

bool CPromotionProviderTokensTiersPromoGames::HasItems(const SPromotionTableFilter* filter) {
  const std::lock_guard lock(m_mutex);
  for (const auto& [id, item] : m_items)
    if (item->IsAvailable(filter)) return true;
  return false;
}

bool CPromotionProviderTokensTiersPromoGames::GetItems(const SPromotionTableFilter* filter, bool optInAllowedOnly,
                                                       std::vector<IPromotionProviderItem*>& out) {
  const std::lock_guard lock(m_mutex);
  const size_t before = out.size();
  for (const auto& [id, item] : m_items)
    if (item->IsAvailable(filter) && (!optInAllowedOnly || item->IsOptInAllowed())) out.push_back(item.get());
  return out.size() > before;
}

IPromotionProviderItem* CPromotionProviderTokensTiersPromoGames::FindItem(const TTndString<char>& itemId) {
  const std::lock_guard lock(m_mutex);
  for (const auto& [id, item] : m_items) {
    TTndString<char> own;
    if (item->GetId(own) && own == itemId) return item.get();
  }
  return nullptr;
}

bool CPromotionProviderTokensTiersPromoGames::HasActivatedItems() {
  const std::lock_guard lock(m_mutex);
  for (const auto& [id, item] : m_items)
    if (item->IsActivated()) return true;
  return false;
}

bool CPromotionProviderTokensTiersPromoGames::GetAllItems(std::vector<IPromotionProviderItem*>& out) {
  const std::lock_guard lock(m_mutex);
  const size_t before = out.size();
  for (const auto& [id, item] : m_items) out.push_back(item.get());
  return out.size() > before;
}

std::unique_ptr<CTokensTiersPromoGameProviderItem> CPromotionProviderTokensTiersPromoGames::MakeItem(
    const TTndString<char>& promoGameId) {
  if (promoGameId == kTokenWheelGameId) return std::make_unique<CPromotionProviderItemTridora21>(this);
  return std::make_unique<CTokensTiersPromoGameProviderItem>(this);
}

void CPromotionProviderTokensTiersPromoGames::RefreshItems(const CTndVariant& changedIds) {
  std::vector<TTndString<char>> ids;
  if (m_container != nullptr) m_container->GetPromoGameIds(ids);
  bool active = false;
  {
    const std::lock_guard lock(m_mutex);
    std::map<TTndString<char>, bool> stale;
    for (const auto& [id, item] : m_items) stale[id] = true;
    for (const TTndString<char>& id : ids) {
      auto found = m_items.find(id);
      if (found == m_items.end()) {
        std::unique_ptr<CTokensTiersPromoGameProviderItem> item = MakeItem(id);
        if (item->Init(id, m_itemsConfig)) m_items.emplace(id, std::move(item));
        continue;
      }
      for (const TndVariantPtr& changed : Elements(changedIds))
        if (changed != nullptr && Text(*changed) == id) found->second->Refresh();
      stale.erase(id);
    }
    for (const auto& [id, unused] : stale) {
      auto found = m_items.find(id);
      m_retired.push_back(std::move(found->second));
      m_items.erase(found);
    }
    active = !m_items.empty();
  }
  PostState(active);
}

void CPromotionProviderTokensTiersPromoGames::PostState(bool active) {
  if (m_context.poster == nullptr) return;
  CTndVariant state(TndVariantMap{});
  state.SetKey("id", m_id);
  state.SetKey("active", active);
  m_context.poster->PostToAllWindows(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, state);
}

int32_t CPromotionProviderTokensTiersPromoGames::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                           const CTndVariant& data) {
  if (sender == nullptr && id == VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED && IsArray(data)) RefreshItems(data);
  const std::lock_guard lock(m_mutex);
  for (const auto& [gameId, item] : m_items)
    if (item->OnMessage(sender, id, data) == 0) return 0;
  return -1;
}

}  // namespace tndpokerlib
