#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// One mission campaign: its window on the server clock, its priority and the
// campaign object as received (shared, never changed).
struct STndPokerDBMissionsCampaignRecord {
  TTndString<char> key;
  uint64_t start = 0;
  uint64_t end = 0;
  int32_t priority = 0;
  TndVariantPtr campaign;
};
using SMissionCampaign = STndPokerDBMissionsCampaignRecord;

inline constexpr const char* kMissionsCampaignsTableGuid = "227d764d-b730-4801-8544-889a0592ecc0";

// The mission campaigns the server pushed this session, by campaign key. Any
// thread.
class ITndPokerDBMissionsCampaignsTable {
 public:
  virtual ~ITndPokerDBMissionsCampaignsTable() = default;

  // 10000 for an empty or unknown key.
  virtual int32_t GetPriority(const TTndString<char>& key) = 0;
  // False for an empty or unknown key.
  virtual bool GetCampaign(const TTndString<char>& key, STndPokerDBMissionsCampaignRecord& out) = 0;
  // The player's campaign mission when the campaign lists it, else the first
  // mission whose window holds now; 0 when none.
  virtual uint32_t GetActiveMissionId(const TTndString<char>& key) = 0;
  // Missions whose steps are all done.
  virtual uint32_t GetCompletedMissionsCount(const TTndString<char>& key) = 0;

  // The names the promotion providers use for the same answers.
  int32_t GetCampaignPriority(const TTndString<char>& key) { return GetPriority(key); }
  uint32_t GetCurrentMissionId(const TTndString<char>& key) { return GetActiveMissionId(key); }
};

}  // namespace tndpokerlib
