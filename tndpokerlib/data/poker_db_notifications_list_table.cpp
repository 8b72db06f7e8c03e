#include "tndpokerlib/data/poker_db_notifications_list_table.h"

#include <set>

#include "foundation/record_members.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

const CTndVariant& Element(const CTndVariant& array, size_t index) {
  if (array.GetType() != CTndVariant::TYPE_VECTOR || index >= array.Count() || array.GetVector()[index] == nullptr)
    return TndEmptyVariant();
  return *array.GetVector()[index];
}

std::shared_ptr<const ITndPokerDBNotificationsListTable::SNotificationsListRecord> MakeRecord(
    const CTndVariant& entry) {
  auto record = std::make_shared<ITndPokerDBNotificationsListTable::SNotificationsListRecord>();
  const CTndVariant& tag = Element(entry, 0);
  if (tag.GetType() == CTndVariant::TYPE_STRING) record->tag = tag.GetStringRef();
  record->id = Element(entry, 1).ToInt32();
  const CTndVariant& texts = Element(entry, 2);
  record->subjectTextId = Element(texts, 0).ToInt32();
  record->bodyTextId = Element(texts, 1).ToInt32();
  record->thirdId = Element(texts, 2).ToInt32();
  record->readFlag = Element(entry, 3).ToInt32();
  const CTndVariant* placeholders = MemberPointer(Element(entry, 4), "ph");
  if (placeholders != nullptr && placeholders->GetType() == CTndVariant::TYPE_VECTOR)
    record->placeholders = placeholders->GetVector();
  record->time = Element(entry, 5).ToUInt64();
  return record;
}

}  // namespace

CTndPokerDBNotificationsListTable::CTndPokerDBNotificationsListTable(ITndNetMessagePoster* poster,
                                                                     std::function<bool()> sendGetNotisCount)
    : m_poster(poster), m_sendGetNotisCount(std::move(sendGetNotisCount)) {}

int32_t CTndPokerDBNotificationsListTable::GetCount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<int32_t>(m_records.size());
}

int32_t CTndPokerDBNotificationsListTable::GetNotificationId(int32_t index) {
  std::shared_ptr<const SNotificationsListRecord> record = GetNotification(index);
  return record == nullptr ? 0 : record->id;
}

int32_t CTndPokerDBNotificationsListTable::FindNotificationIndex(int32_t id) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_ids.Find(id);
}

std::shared_ptr<const ITndPokerDBNotificationsListTable::SNotificationsListRecord>
CTndPokerDBNotificationsListTable::GetNotification(int32_t index) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (index < 0 || static_cast<size_t>(index) >= m_records.size()) return nullptr;
  return m_records[static_cast<size_t>(index)];
}

CTndVariant CTndPokerDBNotificationsListTable::GetUnreadNotificationIds() {
  CTndVariant ids;
  ids.SetVector(TndVariantVector());
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const auto& record : m_records)
    if (record->readFlag == 0) ids.PushBack(record->id);
  return ids;
}

void CTndPokerDBNotificationsListTable::Clear() {
  m_totalCount = 0;
  m_unreadCount = 0;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_records.clear();
  m_ids.Clear();
}

void CTndPokerDBNotificationsListTable::ApplyNotifications(const CTndVariant& payload) {
  const CTndVariant* entries = MemberPointer(payload, "notis");
  if (entries == nullptr || entries->GetType() != CTndVariant::TYPE_VECTOR) return;
  std::vector<std::shared_ptr<const SNotificationsListRecord>> records;
  for (const TndVariantPtr& entry : entries->GetVector())
    if (entry != nullptr && entry->GetType() == CTndVariant::TYPE_VECTOR && entry->Count() >= 6)
      records.push_back(MakeRecord(*entry));
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_records.swap(records);
    m_ids.Rebuild(static_cast<int32_t>(m_records.size()),
                  [this](int32_t index) { return m_records[static_cast<size_t>(index)]->id; });
  }
  Post(m_listUpdatedId, CTndVariant());
}

void CTndPokerDBNotificationsListTable::ApplyNotificationsCount(const CTndVariant& payload) {
  if (const CTndVariant* total = MemberPointer(payload, "notiscount")) m_totalCount = total->ToInt32();
  if (const CTndVariant* unread = MemberPointer(payload, "unreadnotiscount")) m_unreadCount = unread->ToInt32();
  CTndVariant counts(TndVariantMap{});
  counts.SetKey("totalMessages", m_totalCount.load());
  counts.SetKey("unreadMessages", m_unreadCount.load());
  Post(m_countUpdatedId, counts);
}

void CTndPokerDBNotificationsListTable::ApplyNotify(const CTndVariant&, const TTndString<char>& kind) {
  static const std::set<TTndString<char>> kNotificationKinds = {"admin", "bonus",  "mission",    "promo",
                                                                "table", "ticket", "tournament", "system"};
  if (kNotificationKinds.count(kind) != 0 && m_sendGetNotisCount) m_sendGetNotisCount();
}

void CTndPokerDBNotificationsListTable::SetChangeMessageIds(int32_t listUpdated, int32_t countUpdated) {
  m_listUpdatedId = listUpdated;
  m_countUpdatedId = countUpdated;
}

void CTndPokerDBNotificationsListTable::Post(int32_t id, const CTndVariant& data) {
  if (id > 0 && m_poster != nullptr) m_poster->PostToAllWindows(static_cast<uint32_t>(id), data);
}

void CTndPokerDBNotificationsListTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnServerMessage("getnotiscount", nullptr,
                         [this](const STndServerMessage& m) { ApplyNotificationsCount(m.payload); });
  routes.OnServerMessage("getnotis", nullptr, [this](const STndServerMessage& m) { ApplyNotifications(m.payload); });
  // Every "notify" push that no other table takes.
  routes.OnServerMessage("notify", nullptr, [this](const STndServerMessage& m) { ApplyNotify(m.payload, m.subTag); });
}

}  // namespace tndpokerlib
