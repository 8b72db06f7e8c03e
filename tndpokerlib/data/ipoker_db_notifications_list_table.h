#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

inline constexpr const char* kNotificationsListTableGuid = "beae6d3a-d25c-41de-9756-d5b25cdf3e5f";

// The player's server notifications (the lobby inbox) and the server's
// counts; any thread.
class ITndPokerDBNotificationsListTable {
 public:
  // One notification of a "getnotis" reply.
  struct SNotificationsListRecord {
    int32_t id = 0;
    int32_t subjectTextId = 0;
    int32_t bodyTextId = 0;
    int32_t thirdId = 0;
    // 0 = unread.
    int32_t readFlag = 1;
    TndVariantVector placeholders;
    TTndString<char> tag;
    uint64_t time = 0;
  };

  virtual ~ITndPokerDBNotificationsListTable() = default;

  virtual int32_t GetCount() = 0;
  virtual int32_t GetUnreadCount() = 0;
  // 0 for an index out of range.
  virtual int32_t GetNotificationId(int32_t index) = 0;
  // The index of the record with that id, from an index kept with the
  // records: -1 when none has it, -2 when several do.
  virtual int32_t FindNotificationIndex(int32_t id) = 0;
  // Empty for an index out of range.
  virtual std::shared_ptr<const SNotificationsListRecord> GetNotification(int32_t index) = 0;
  // A vector of the int32 ids of the unread records, in list order.
  virtual CTndVariant GetUnreadNotificationIds() = 0;
};

}  // namespace tndpokerlib
