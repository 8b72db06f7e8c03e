#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/services/client_services_context.h"
#include "tndpokerlib/services/guarded_delayed_call.h"
#include "tndpokerlib/services/iapp_rating_service.h"

namespace tndpokerlib {

class ITndCommonDBUserSettingsTable;
class ITndPokerDBTournamentsDataTable;
class ITndPokerTablesManager;

// Decides when the client asks the player to rate it: after enough logins
// with a table opened, at a good moment (a cash table left with a win, a
// tournament finished or won) with no table open and no registered
// tournament about to start, once per activation, never again within the
// configured days. Its counters live in the user settings under the
// storage key, one record per platform. The service container owns it;
// handlers run on the main window's message thread and the delayed
// activation on its render thread, both under the service's mutex.
class CTndAppRatingService : public ITndAppRatingService {
 public:
  static constexpr const char* kSectionKey = "appRatingService";
  static constexpr int64_t kSecondsPerDay = 86400;
  // A registered tournament starting within this many seconds blocks the request.
  static constexpr int64_t kTournamentStartWindowSeconds = 120;

  // The stack of the player's own seat at a table (cents); false when the
  // table or the seat is unknown.
  using TSeatStack = std::function<bool(const TTndString<char>& instance, int64_t& stack)>;

  // `seatStack` empty: the stack the table's game state holds for the player.
  explicit CTndAppRatingService(const STndClientServicesContext& context, TSeatStack seatStack = nullptr);
  ~CTndAppRatingService() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override;
  bool IsDeviceSystemRatingAvailable() override { return false; }
  bool RecordSystemRatingRequest() override;
  bool SetCustomRating(int32_t stars) override;
  bool CloseCustomRating() override;
  bool GetQuestionnaireUrl(TTndString<char>& out) override;

  void MergeSettings(const CTndVariant& source, CTndVariant& target);
  void LoadStoredData();
  void ClearCounters();
  void SaveStoredData();
  void SetStoredValue(const char* key, const CTndVariant& value, bool save);
  void Activate();
  void CheckGoodMoment();
  bool CanRequestSystemRating();

  // Whole days since `time` on the server clock; a time ahead of now counts
  // as 0 days, so that a changed clock offset never skips an interval.
  int64_t DaysSince(uint64_t time) const;

 private:
  struct STableRecord {
    int64_t total = 0;
    int64_t lastStack = 0;
    int32_t factorIndex = 0;
  };

  bool StopLocked();
  bool InitLocked(const CTndVariant& configuration);
  void ReadSettings(const CTndVariant& settings);
  bool VersionIsOlder(const TTndString<char>& stored) const;
  void ForceResetCounters(uint64_t now);
  void SubscribeServerMessages();
  void OnServerMessage(const STndRoutedServerMessage& message);
  int64_t Now() const;
  void Post(uint32_t id, const CTndVariant& data);

  STndClientServicesContext m_context;
  TSeatStack m_seatStack;
  std::shared_ptr<std::recursive_mutex> m_mutex = std::make_shared<std::recursive_mutex>();
  // Taken and dropped outside m_mutex, which its handlers take.
  std::unique_ptr<CTndServerMessageRegistry::CSubscription> m_serverRoutes;
  bool m_enabled = false;
  bool m_active = false;
  bool m_pendingActivation = false;
  CTndVariant m_tournamentFilter;
  TTndString<char> m_platform = "windows";
  TTndString<char> m_storageKey = "appRatingDataStorage";
  TTndString<char> m_appVersion;
  int64_t m_delayMs = 3000;
  std::vector<uint32_t> m_goodMomentMessages;
  // Settings.
  bool m_hasCustomRating = false;
  int32_t m_minLoginsCount = 10;
  int32_t m_minStars = 4;
  int32_t m_daysSinceDismissed = 10;
  int32_t m_daysToRepeatSystem = 10;
  bool m_newVersionResets = true;
  int32_t m_maxSystemRequests = 3;
  std::vector<double> m_factors = {1.0, 1.0, 1.0, 1.0};
  uint64_t m_timeForceReset = 0;
  TTndString<char> m_questionnaireUrl;
  // The stored record and its platform sub-object.
  CTndVariant m_stored;
  CTndVariant* m_platformRecord = nullptr;
  ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  ITndPokerTablesManager* m_tablesManager = nullptr;
  ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  // Counters.
  int32_t m_loginsCount = 0;
  int32_t m_customRatingValue = 0;
  uint64_t m_timeCustomRating = 0;
  TTndString<char> m_appVersionCustomRating;
  uint64_t m_timeSystemRating = 0;
  TTndString<char> m_appVersionSystemRating;
  int32_t m_systemRatingCount = 0;
  uint64_t m_timeLastForceCounterResetMade = 0;
  // Per login.
  bool m_countLoginPending = false;
  bool m_customRequested = false;
  bool m_goodMomentCandidate = false;
  bool m_goodMomentSeen = false;
  std::map<TTndString<char>, STableRecord> m_tables;
  CTndGuardedDelayedCall m_activation{m_mutex};
};

}  // namespace tndpokerlib
