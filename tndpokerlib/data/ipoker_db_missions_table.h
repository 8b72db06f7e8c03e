#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/data/poker_mission_record.h"

namespace tndpokerlib {

inline constexpr const char* kMissionsTableGuid = "e1920883-1c76-4118-a2a0-b6564619ade5";

// The player's missions as the last "getmissions" reply gave them, one shared
// record per mission id; readers may keep a record after the table replaced
// it. Any thread.
class ITndPokerDBMissionsTable {
 public:
  virtual ~ITndPokerDBMissionsTable() = default;

  // Empty when unknown.
  virtual TndMissionRecordPtr GetMission(uint32_t missionId) = 0;
  // Ascending; without `includeCompleted` only missions not completed.
  virtual std::vector<uint32_t> GetMissionIds(bool includeCompleted) = 0;
  // -1 for an unknown id.
  virtual int32_t GetCurrentPhase(uint32_t missionId) = 0;
  // Whether the current phase of some mission holds an undone step of the type.
  virtual bool HasPendingStep(int32_t stepType) = 0;
  // The first mission of the type; types 2 and 3 only when the session's
  // "specialmissions" list them (2 under a key starting with the prefix, when
  // one is given; 3 under a key containing "movingonup").
  virtual TndMissionRecordPtr FindMission(int32_t missionType,
                                          const std::optional<TTndString<char>>& keyPrefix = std::nullopt) = 0;
  virtual std::vector<TndMissionRecordPtr> GetMissions(bool includeCompleted) = 0;
  virtual bool IsLoaded() = 0;
};

}  // namespace tndpokerlib
