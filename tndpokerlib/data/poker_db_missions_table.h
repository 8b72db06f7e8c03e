#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;
class ITndPokerTokenData;

// Each ok "getmissions" reply replaces the whole set of mission records
// (posting the change message); the map is swapped in under a recursive
// mutex that every reader holds while it walks it.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBMissionsTable : public ITndPokerDBMissionsTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  CTndPokerDBMissionsTable(ITndPokerAppDB* store, ITndNetMessagePoster* poster) : m_store(store), m_poster(poster) {}

  TndMissionRecordPtr GetMission(uint32_t missionId) override;
  std::vector<uint32_t> GetMissionIds(bool includeCompleted) override;
  int32_t GetCurrentPhase(uint32_t missionId) override;
  bool HasPendingStep(int32_t stepType) override;
  TndMissionRecordPtr FindMission(int32_t missionType,
                                  const std::optional<TTndString<char>>& keyPrefix = std::nullopt) override;
  std::vector<TndMissionRecordPtr> GetMissions(bool includeCompleted) override;
  bool IsLoaded() override { return m_loaded; }

  // Elements without a numeric "missionid" are skipped; the later of two
  // equal ids wins.
  void ApplyMissions(const CTndVariant& payload);
  void Clear();
  void SetChangeMessageId(int32_t id) { m_changeMessageId = id; }

 private:
  bool IsListedSpecialMission(int32_t missionType, uint32_t missionId,
                              const std::optional<TTndString<char>>& keyPrefix);

  ITndPokerAppDB* m_store;
  ITndNetMessagePoster* m_poster;
  std::atomic<ITndPokerTokenData*> m_session{nullptr};
  std::atomic<bool> m_loaded{false};
  std::atomic<int32_t> m_changeMessageId{0};
  std::recursive_mutex m_mutex;
  std::map<uint32_t, TndMissionRecordPtr> m_missions;
};

}  // namespace tndpokerlib
