#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "libvint/widgets/item_id_index.h"
#include "tndpokerlib/data/ipoker_db_notifications_list_table.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// The notifications of the last "getnotis" reply, replaced whole, and the
// counts of the last "getnotiscount" reply. Pushes of the notification kinds
// ask the server for the counts again.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBNotificationsListTable : public ITndPokerDBNotificationsListTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  CTndPokerDBNotificationsListTable(ITndNetMessagePoster* poster, std::function<bool()> sendGetNotisCount);

  int32_t GetCount() override;
  int32_t GetUnreadCount() override { return m_unreadCount; }
  int32_t GetNotificationId(int32_t index) override;
  int32_t FindNotificationIndex(int32_t id) override;
  std::shared_ptr<const SNotificationsListRecord> GetNotification(int32_t index) override;
  CTndVariant GetUnreadNotificationIds() override;

  void Clear();
  void ApplyNotifications(const CTndVariant& payload);
  void ApplyNotificationsCount(const CTndVariant& payload);
  void ApplyNotify(const CTndVariant& payload, const TTndString<char>& kind);
  void SetChangeMessageIds(int32_t listUpdated, int32_t countUpdated);

 private:
  void Post(int32_t id, const CTndVariant& data);

  ITndNetMessagePoster* m_poster;
  std::function<bool()> m_sendGetNotisCount;
  std::recursive_mutex m_mutex;
  std::vector<std::shared_ptr<const SNotificationsListRecord>> m_records;
  libvint::CItemIdIndex m_ids;
  std::atomic<int32_t> m_totalCount{0};
  std::atomic<int32_t> m_unreadCount{0};
  int32_t m_listUpdatedId = 0;
  int32_t m_countUpdatedId = 0;
};

}  // namespace tndpokerlib
