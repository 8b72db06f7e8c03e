#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "tndpokerlib/data/ipoker_db_server_notification_helper_table.h"

namespace tndpokerlib {

class ITndPokerAppDB;
class ITndPokerDBMissionsTable;

// The presentation rules of server notifications, configured once by the
// service container and never cleared. Mission rules match a phase id of the
// first mission of a kind ("monthlyMission" 0, "newPlayerMission" 1),
// walking the phases by their own "phase" numbers.
// Configured once on the service container's thread; read from any thread.
class CTndPokerDBServerNotificationHelperTable : public ITndPokerDBServerNotificationHelperTable {
 public:
  explicit CTndPokerDBServerNotificationHelperTable(ITndPokerAppDB* store) : m_store(store) {}

  bool Configure(const CTndObject& configuration) override;
  TTndString<char> GetIcon(int32_t subjectId, const std::vector<CTndVariant>& placeholders) override;
  bool GetClickAction(int32_t subjectId, int32_t bodyId, const TTndString<char>& tag,
                      const std::vector<CTndVariant>& placeholders, const char* context, CTndVariant& out) override;
  bool IsSubjectAllowed(int32_t subjectId) override;

 private:
  bool Matches(const CTndVariant& rule, int32_t subjectId, int32_t bodyId, const TTndString<char>& tag,
               const std::vector<CTndVariant>& placeholders);
  bool MissionPhaseMatches(const CTndVariant& kinds, int32_t bodyId);

  ITndPokerAppDB* m_store;
  std::mutex m_mutex;
  CTndVariant m_iconsMapping;
  TndVariantVector m_lobbyActions;
  TndVariantVector m_tableActions;
  ITndPokerDBMissionsTable* m_missions = nullptr;
  bool m_filterActive = false;
  std::set<int32_t> m_allowedSubjects;
};

}  // namespace tndpokerlib
