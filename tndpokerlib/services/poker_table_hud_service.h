#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/services/table_services_context.h"

namespace libvint {
class CEventListener;
}

namespace tndpokerlib {

class ITndCommonDBUserSettingsTable;
class ITndPokerTablesManager;

// The HUD service (kTableHUDServiceGuid): the client's end of the server's
// HUD component ("hudjid"). It keeps per open table the statistics of each
// player and per alias the note and tag, sends the HUD commands and keeps
// the HUD settings in the user settings.
// The service container owns it. OnMessage runs on the main window's message
// thread, the other operations on the callers' threads, the re-subscription
// on the thread that raises "app_resume"; the recursive mutex guards the
// three caches.
class CTndPokerTableHUDService : public ITndPokerTableHUDService {
 public:
  explicit CTndPokerTableHUDService(const STndTableServicesContext& context);
  ~CTndPokerTableHUDService() override;
  CTndPokerTableHUDService(const CTndPokerTableHUDService&) = delete;
  CTndPokerTableHUDService& operator=(const CTndPokerTableHUDService&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;

  int32_t GetHUDMode() override;
  void SetHUDMode(int32_t mode) override;
  bool IsHUDIconShownOnTable() override;
  bool IsTableSubscribed(uint64_t tableId) override;
  bool SubscribeToTable(uint64_t tableId, const std::vector<TTndString<char>>& aliases,
                        const TTndString<char>& gameType) override;
  bool SetMttLobbySubscription(uint64_t tournamentId, bool unsubscribe) override;
  bool RequestNotes(const std::vector<TTndString<char>>& aliases) override;
  bool GetPlayerStats(uint64_t tableId, const TTndString<char>& alias, bool requestLevel2,
                      SHUDPlayerStats& out) override;
  bool GetPlayerNote(const TTndString<char>& alias, bool requestWhenMissing, TTndString<char>& note,
                     int32_t& tag) override;
  bool SetPlayerTag(const TTndString<char>& alias, int32_t tag) override;
  bool SetPlayerNote(const TTndString<char>& alias, const TTndString<char>& note) override;
  uint32_t GetProfileTagColor(int32_t tag) override;

  // "app_resume": every table with statistics is subscribed again.
  void ResubscribeTables();

 private:
  bool IsFromHudComponent(const TTndString<char>& from);
  using TPayloadHandler = void (CTndPokerTableHUDService::*)(const CTndVariant& payLoad);
  void SubscribeServerMessages();
  // Runs `apply` on the message's payLoad while the service is started; with
  // `fromHud`, only for a message of the HUD component.
  void ApplyServerMessage(const STndRoutedServerMessage& message, bool fromHud, TPayloadHandler apply);
  void OnLeave(const CTndVariant& payLoad);
  void OnHudStatsUpdate(const CTndVariant& payLoad);
  void OnLevel2Stats(const CTndVariant& payLoad);
  void OnNotes(const CTndVariant& payLoad);
  void OnSetNoteReply(const CTndVariant& payLoad);
  static void ParsePlayerStats(const CTndVariant& player, bool level2, SHUDPlayerStats& stats);
  void OnSettingsChanged(const CTndVariant& changes);
  void OnSetMode(const CTndVariant& data);
  ITndCommonDBUserSettingsTable* UserSettings();
  void Post(uint32_t id, const CTndVariant& data);

  STndTableServicesContext m_context;
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
  std::recursive_mutex m_mutex;
  TTndString<char> m_address;
  ITndPokerTablesManager* m_tablesManager = nullptr;
  std::vector<uint32_t> m_tagColours;
  std::map<uint64_t, std::map<TTndString<char>, SHUDPlayerStats>> m_tableStats;
  std::map<TTndString<char>, SHUDPlayerNote> m_notes;
  std::map<uint64_t, int32_t> m_tournamentSubscriptions;
  std::shared_ptr<libvint::CEventListener> m_resumeListener;
  bool m_listening = false;
};

}  // namespace tndpokerlib
