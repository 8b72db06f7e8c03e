#include "tndpokerlib/promotions/providers/promotion_provider_missions.h"

#include <utility>

#include "foundation/record_members.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/providers/missions_provider_item.h"

namespace tndpokerlib {

using namespace TndRecord;

CPromotionProviderMissions::CPromotionProviderMissions(const STndClientServicesContext& context) : m_context(context) {}

CPromotionProviderMissions::~CPromotionProviderMissions() { Stop(); }

bool CPromotionProviderMissions::Init(const CTndVariant& entry) {
  if (!m_id.empty() || !IsMap(entry)) return false;
  if (MemberPointer(entry, "id") == nullptr || MemberPointer(entry, "icon") == nullptr) return false;
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  m_missionsTable = FindTable<ITndPokerDBMissionsTable>(store, kMissionsTableGuid);
  if (m_missionsTable == nullptr) return false;
  m_id = TextMember(entry, "id");
  m_icon = TextMember(entry, "icon");
  m_langIdTitlePrefix = TextMember(entry, "langIdTitlePrefix");
  // Deep copies: views read them while the configuration may be replaced.
  for (const TndVariantPtr& item : ListMember(entry, "items")) {
    if (item == nullptr) continue;
    auto copy = TndMakeVariant();
    copy->DeepCopyFrom(*item);
    m_itemsConfig.push_back(copy);
  }
  m_showUndefined = BoolMember(entry, "showUndefined");
  m_defaultReadMoreLinkId = TextMember(entry, "defaultReadMoreLinkId");
  const CTndVariant& customDefData = Member(entry, "customDefData");
  if (IsMap(customDefData)) m_customDefData.DeepCopyFrom(customDefData);
  return true;
}

void CPromotionProviderMissions::Shutdown() {
  Stop();
  m_icon.clear();
  m_id.clear();
  m_langIdTitlePrefix.clear();
}

bool CPromotionProviderMissions::Start() {
  if (m_active.load()) return true;
  if (m_id.empty()) return false;
  // The items come with the reply, once the missions table announces it.
  TndSendGetMissions();
  m_active = true;
  return true;
}

bool CPromotionProviderMissions::Stop() {
  if (!m_active.exchange(false)) return false;
  std::map<uint32_t, std::unique_ptr<CMissionsProviderItem>> items;
  std::vector<std::unique_ptr<CMissionsProviderItem>> retired;
  const std::lock_guard lock(m_mutex);
  items.swap(m_items);
  retired.swap(m_retired);
  return false;
}

bool CPromotionProviderMissions::GetId(TTndString<char>& out) {
  if (m_id.empty()) return false;
  out = m_id;
  return true;
}

bool CPromotionProviderMissions::GetIcon(TTndString<char>& out) {
  if (m_icon.empty()) return false;
  out = m_icon;
  return true;
}

bool CPromotionProviderMissions::GetTitleLangIdPrefix(TTndString<char>& out) {
  out = m_langIdTitlePrefix;
  return !out.empty();
}

bool CPromotionProviderMissions::GetDefaultReadMoreLinkId(TTndString<char>& out) {
  out = m_defaultReadMoreLinkId;
  return !out.empty();
}

bool CPromotionProviderMissions::HasItems(const SPromotionTableFilter* filter) {
  const std::lock_guard lock(m_mutex);
  for (const auto& [id, item] : m_items)
    if (item->IsAvailable(filter)) return true;
  return false;
}

bool CPromotionProviderMissions::GetItems(const SPromotionTableFilter* filter, bool optInAllowedOnly,
                                          std::vector<IPromotionProviderItem*>& out) {
  const std::lock_guard lock(m_mutex);
  for (const auto& [id, item] : m_items)
    if (item->IsAvailable(filter) && (!optInAllowedOnly || item->IsOptInAllowed())) out.push_back(item.get());
  return !out.empty();
}

IPromotionProviderItem* CPromotionProviderMissions::FindItem(const TTndString<char>& itemId) {
  const std::lock_guard lock(m_mutex);
  for (const auto& [id, item] : m_items) {
    TTndString<char> own;
    if (item->GetId(own) && own == itemId) return item.get();
  }
  return nullptr;
}

bool CPromotionProviderMissions::HasActivatedItems() {
  const std::lock_guard lock(m_mutex);
  for (const auto& [id, item] : m_items)
    if (item->IsActivated()) return true;
  return false;
}

bool CPromotionProviderMissions::GetAllItems(std::vector<IPromotionProviderItem*>& out) {
  const std::lock_guard lock(m_mutex);
  for (const auto& [id, item] : m_items) out.push_back(item.get());
  return !out.empty();
}

void CPromotionProviderMissions::RefreshItems() {
  const std::vector<uint32_t> ids =
      m_missionsTable != nullptr ? m_missionsTable->GetMissionIds(false) : std::vector<uint32_t>();
  bool active = false;
  {
    const std::lock_guard lock(m_mutex);
    std::map<uint32_t, bool> stale;
    for (const auto& [id, item] : m_items) stale[id] = true;
    for (uint32_t id : ids) {
      auto found = m_items.find(id);
      if (found == m_items.end()) {
        auto item = std::make_unique<CMissionsProviderItem>(this);
        if (item->Init(id, m_itemsConfig, m_showUndefined)) m_items.emplace(id, std::move(item));
        continue;
      }
      found->second->Refresh();
      stale.erase(id);
    }
    for (auto it = m_items.begin(); it != m_items.end();) {
      if (stale.count(it->first) == 0) {
        ++it;
        continue;
      }
      m_retired.push_back(std::move(it->second));
      it = m_items.erase(it);
    }
    active = !m_items.empty();
  }
  PostState(active);
}

void CPromotionProviderMissions::PostState(bool active) {
  if (m_context.poster == nullptr) return;
  CTndVariant state(TndVariantMap{});
  state.SetKey("id", m_id);
  state.SetKey("active", active);
  m_context.poster->PostToAllWindows(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED, state);
}

int32_t CPromotionProviderMissions::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (sender == nullptr && id == VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED) RefreshItems();
  return -1;
}

}  // namespace tndpokerlib
