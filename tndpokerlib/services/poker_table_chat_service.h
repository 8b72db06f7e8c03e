#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/guarded_delayed_call.h"
#include "tndpokerlib/services/ipoker_table_chat_service.h"

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndCommonDBUserSettingsTable;
class ITndPokerTablesManager;

// The emotes of table chat: the content (assets and their pages) read once
// from a compiled definition file, and the run-time side: the player's
// switch, the recent emotes, per-table mute and the burst limit on sending,
// incoming emotes handed to their table, and the chat textures. The service
// container owns it. Content queries come from view threads and read the
// fixed content without a lock (the recent page under the mutex); handlers
// run on the main window's message thread and the expiry timer on its
// render thread, both under the one recursive mutex.
class CTndPokerTableChatService : public ITndPokerTableChatService {
 public:
  static constexpr const char* kSectionKey = "pokerTableChatService";

  struct STableChatTableState {
    bool muted = false;
    // Server seconds of the last counted emote.
    int64_t lastRequestTime = 0;
    // Server seconds, ascending: one per counted emote until its place frees.
    std::deque<int64_t> pendingExpiries;
  };

  explicit CTndPokerTableChatService(const STndClientServicesContext& context);
  ~CTndPokerTableChatService() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  bool IsActive() override;
  int32_t GetItemVisibilityTime() override { return m_itemVisibilityTime; }
  int32_t GetRecentGroupId() override { return m_recentGroupId; }
  const std::vector<STableChatGroup>& GetGroups() override { return m_groups; }
  bool GetGroupsForTable(int32_t tableKind, uint64_t tableId, std::vector<STableChatGroup>& out) override;
  int32_t GetGroupAssetCount(int32_t groupId) override;
  // Ignores `unused`.
  int32_t GetGroupAssetCount(int32_t groupId, int32_t) { return GetGroupAssetCount(groupId); }
  bool GetGroupAssets(int32_t groupId, int32_t sectionKey, std::vector<const STableChatAsset*>& out) override;
  // Ignores the two middle arguments.
  bool GetGroupAssets(int32_t groupId, int32_t sectionKey, int32_t, int32_t, std::vector<const STableChatAsset*>& out) {
    return GetGroupAssets(groupId, sectionKey, out);
  }
  bool GetAsset(int32_t assetId, STableChatAsset& out) override;
  void TrimGroupAssets(const STableChatGroup& group, std::vector<const STableChatAsset*>& assets) override;
  bool MatchTableTags(const CTndVariant* filter, const std::vector<TndVariantPtr>& tableTags) override;
  bool IsTableMuted(const TTndString<char>& instance) override;
  void SetTableMuted(const TTndString<char>& instance, bool mute) override;
  std::pair<int32_t, int32_t> GetRequestCount(const TTndString<char>& instance) override;
  int64_t GetNextRequestExpiry(const TTndString<char>& instance) override;
  bool SendEmote(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                 int32_t assetId) override;

  // Lets entries whose time has come leave their queues and arms the one
  // expiry timer for the earliest entry left.
  void ProcessRequestExpiries();
  void NotifyRequestCount(const TTndString<char>& instance, int32_t count);
  void AddToRecentGroup(const STableChatAsset* asset);
  void LoadTextures();

  // The content part of Init from a definition record already read: false
  // when it holds no usable group. Used by Init and by the content fuzzer.
  bool LoadContent(const CTndVariant& definition);

 private:
  bool InitLocked(const CTndVariant& configuration);
  // An emote of the table chat, for its table unless that one is muted.
  void OnEmote(const STndRoutedServerMessage& message);
  void ReadSettings(const CTndVariant& section);
  void LoadAssets(const CTndVariant& entries, std::vector<const STableChatAsset*>& all,
                  std::vector<const STableChatAsset*>& fresh);
  void LoadGroups(const CTndVariant& entries, const CTndVariant* assignment, std::vector<const STableChatAsset*>& all,
                  std::vector<const STableChatAsset*>& fresh);
  // What the filters of one GetGroupsForTable read of the table.
  struct STableRecord {
    bool read = false;
    bool found = false;
    __SCashGameDBTableRecord__ cashGame;
    std::vector<TndVariantPtr> tags;
  };
  void ReadTableRecord(int32_t tableKind, uint64_t tableId, STableRecord& record);
  bool PassesTableFilter(int32_t tableKind, uint64_t tableId, const CTndVariant& filter, STableRecord& record);
  std::vector<const STableChatAsset*> RecentListFrom(const CTndVariant& ids);
  void ResetContent();
  int64_t Now() const;
  void Post(uint32_t id, const CTndVariant& data);

  STndClientServicesContext m_context;
  std::shared_ptr<std::recursive_mutex> m_mutex = std::make_shared<std::recursive_mutex>();
  // Taken and dropped outside m_mutex, which its handler takes.
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
  bool m_initialised = false;
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_available{true};
  int32_t m_itemVisibilityTime = 5;
  int32_t m_maxItemsToRequest = 5;
  int32_t m_intervalForItemNextRequest = 60;
  TTndString<char> m_assetsGroupName;
  // A copy of the configuration's "textures".
  CTndVariant m_textures;
  TTndString<char> m_availabilityKey = "pokerChatServiceEnabled";
  TTndString<char> m_recentKey = "pokerChatServiceRecentGroupData";
  TTndString<char> m_packedAnimationsPath;
  CTndVariant m_definition;
  std::map<int32_t, STableChatAsset> m_assets;
  std::vector<STableChatGroup> m_groups;
  std::map<int32_t, std::vector<const STableChatAsset*>> m_lists;
  int32_t m_recentGroupId = 0;
  const STableChatGroup* m_recentGroup = nullptr;
  ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  ITndPokerTablesManager* m_tablesManager = nullptr;
  std::map<TTndString<char>, STableChatTableState> m_tables;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  CTndGuardedDelayedCall m_expiryCall{m_mutex};
};

}  // namespace tndpokerlib
