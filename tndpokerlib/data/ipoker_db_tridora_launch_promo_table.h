#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tndpokerlib/data/ipoker_db_promotion_table.h"

namespace tndpokerlib {

// One step (a sit-and-go completed by a jackpot hit) or one time window (the
// sit-and-go featured during it) of the launch promotion.
struct STridoraLaunchPromoJackpotHitData {
  int32_t sngId = 0;
  uint64_t startingTime = 0;
  uint64_t endingTime = 0;
  uint64_t lastHitTime = 0;
  uint64_t hitTournamentId = 0;
  uint32_t tournamentsPlayed = 0;
  uint32_t maxRounds = 0;
  int32_t entries = 0;
  int32_t hits = 0;
  uint32_t guaranteedMultiplier = 0;
  bool active = false;
};
using TndTridoraPhasePtr = std::shared_ptr<const STridoraLaunchPromoJackpotHitData>;

inline constexpr const char* kTridoraLaunchPromoTableGuid = "7d054b2a-a0b1-479e-a6e6-37dc3d3c9063";

// The launch promotion of the branded jackpot format, in step, time-based or
// mystery mode. Records are shared and never change once handed out. Any
// thread.
class ITndPokerDBTridoraLaunchPromoTable : public virtual ITndPokerDBPromotionTable {
 public:
  ~ITndPokerDBTridoraLaunchPromoTable() override = default;

  virtual TndTridoraPhasePtr GetPhase(int32_t sngId) = 0;
  // Empty unless running.
  virtual TndTridoraPhasePtr GetActivePhase() = 0;
  // -1 unless running, 0 without an active phase.
  virtual int32_t GetActivePhaseSngId() = 0;
  // Sends the report still owed once the active phase's queue is known.
  virtual void OnJackpotQueueChanged(int32_t sngId) = 0;
  virtual void GetPhases(std::vector<TndTridoraPhasePtr>& out) = 0;
  virtual bool IsMystery() = 0;
  virtual bool IsTimeBased() = 0;
  virtual uint64_t GetNextRoundStart() = 0;
  // Time-based only: the first window ending after the server's now.
  virtual TndTridoraPhasePtr GetCurrentWindow() = 0;

  // The names the promotion providers use for the same answers.
  TndTridoraPhasePtr GetLevel(int32_t sngId) { return GetPhase(sngId); }
  TndTridoraPhasePtr GetActiveLevel() { return GetActivePhase(); }
  int32_t GetActiveLevelId() { return GetActivePhaseSngId(); }
  void GetLevels(std::vector<TndTridoraPhasePtr>& out) { GetPhases(out); }
  TndTridoraPhasePtr GetCurrentTimedLevel() { return GetCurrentWindow(); }
};

}  // namespace tndpokerlib
