#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

inline constexpr const char* kPokerTableChatServiceGuid = "2f3884dc-bad5-42e0-9fdf-2c66aeb8b902";

// One emote of the chat content: an image (type 2) or a packed animation (type 3).
struct STableChatAsset {
  int32_t id = 0;
  int32_t type = 0;
  // -1 when absent.
  int32_t category = -1;
  bool isNew = false;
  TTndString<char> resourceId;
  // Type 3 only.
  TTndString<char> path;
  int32_t repeat = 0;
  bool keepVisible = false;
  std::vector<int32_t> groupIds;
};

// One page of emotes, sorted by (priority, order).
struct STableChatGroup {
  int32_t id = 0;
  TTndString<char> name;
  TTndString<char> nameLangId;
  int32_t priority = 0;
  int32_t order = 0;
  int32_t maxItems = 0;
  std::vector<int32_t> maxItemsPerKey;
  std::vector<int32_t> types;
  std::vector<TndVariantPtr> filters;
  std::vector<int32_t> assetIds;
};

// The content and run-time state of the emotes players send at tables.
// Found by kPokerTableChatServiceGuid; queries from view threads, handlers
// on the main window's message thread.
class ITndPokerTableChatService : public ITndPokerLibService {
 public:
  ~ITndPokerTableChatService() override = default;

  // Started and available.
  virtual bool IsActive() = 0;
  // Seconds.
  virtual int32_t GetItemVisibilityTime() = 0;
  // 0 when there is none.
  virtual int32_t GetRecentGroupId() = 0;
  virtual const std::vector<STableChatGroup>& GetGroups() = 0;
  // Appends copies of the groups the table shows; always true.
  virtual bool GetGroupsForTable(int32_t tableKind, uint64_t tableId, std::vector<STableChatGroup>& out) = 0;
  // 0 when no group has that id.
  virtual int32_t GetGroupAssetCount(int32_t groupId) = 0;
  // False when no group has that id.
  virtual bool GetGroupAssets(int32_t groupId, int32_t sectionKey, std::vector<const STableChatAsset*>& out) = 0;
  // False when the id is 0 or below or names no asset.
  virtual bool GetAsset(int32_t assetId, STableChatAsset& out) = 0;
  virtual void TrimGroupAssets(const STableChatGroup& group, std::vector<const STableChatAsset*>& assets) = 0;
  virtual bool MatchTableTags(const CTndVariant* filter, const std::vector<TndVariantPtr>& tableTags) = 0;
  virtual bool IsTableMuted(const TTndString<char>& instance) = 0;
  virtual void SetTableMuted(const TTndString<char>& instance, bool mute) = 0;
  // The pending count and "maxItemsToRequest".
  virtual std::pair<int32_t, int32_t> GetRequestCount(const TTndString<char>& instance) = 0;
  // Server seconds of the oldest pending emote's expiry; 0 when none.
  virtual int64_t GetNextRequestExpiry(const TTndString<char>& instance) = 0;
  virtual bool SendEmote(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                         int32_t assetId) = 0;

  // The names other parts of the client use; each forwards to the operation named.
  // GetGroupsForTable.
  bool GetTableGroups(int32_t tableKind, uint64_t tableId, std::vector<STableChatGroup>& out) {
    return GetGroupsForTable(tableKind, tableId, out);
  }
  // GetGroupAssetCount.
  int32_t GetGroupItemCount(int32_t groupId) { return GetGroupAssetCount(groupId); }
  // GetGroupAssets.
  bool GetGroupItems(int32_t groupId, int32_t sectionKey, std::vector<const STableChatAsset*>& out) {
    return GetGroupAssets(groupId, sectionKey, out);
  }
  // GetAsset.
  bool GetItem(int32_t assetId, STableChatAsset& out) { return GetAsset(assetId, out); }
  // IsTableMuted.
  bool IsMuted(const TTndString<char>& instance) { return IsTableMuted(instance); }
  // SetTableMuted.
  void SetMuted(const TTndString<char>& instance, bool mute) { SetTableMuted(instance, mute); }
  // GetNextRequestExpiry.
  int64_t GetNextRequestTime(const TTndString<char>& instance) { return GetNextRequestExpiry(instance); }
  // SendEmote.
  bool SendItem(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                int32_t assetId) {
    return SendEmote(tableId, instance, tableAddress, assetId);
  }
};

// The type names other parts use.
using STndChatGroup = STableChatGroup;
using STndChatItem = STableChatAsset;

}  // namespace tndpokerlib
