#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/variant.h"

namespace tndpokerlib {

// One mission of the "getmissions" reply, shared between the missions table
// and its readers, with typed accessors for its phases. The record keeps a
// copy of the mission object (containers shared with the reply, never
// changed); every accessor takes the record's own mutex.
//   auto mission = std::make_shared<CTndPokerMissionRecord>(element);
class CTndPokerMissionRecord {
 public:
  // One phase as GetPhase fills it; the caller initialises it.
  struct SMissionPhase {
    int32_t phase = 0;
    int32_t phaseId = 0;
    int32_t done = 0;
    int32_t doneSteps = 0;
    int32_t totalSteps = 0;
    TndVariantVector steps;
    TndVariantVector stepProgress;
    int64_t expires = 0;
  };
  using SPhase = SMissionPhase;

  CTndPokerMissionRecord() = default;
  explicit CTndPokerMissionRecord(const CTndVariant& mission) : m_data(mission) {}
  virtual ~CTndPokerMissionRecord() = default;

  // "missionType"; -1 when absent or when the record holds no object.
  virtual int32_t GetMissionType();
  // "missionid"; 0 when absent or not a number.
  virtual uint32_t GetMissionId();
  virtual uint32_t GetPhaseCount();
  // The "phase" of the first phase not done; 0 when every phase is done.
  virtual int32_t GetCurrentPhase();
  // Fills `out` from the phase whose "phase" is `phase`; false, `out` as
  // passed, when none is.
  virtual bool GetPhase(int32_t phase, SMissionPhase& out);
  virtual bool SetData(const CTndVariant& mission);
  // True unless some phase is not done; true without phases.
  virtual bool AreAllPhasesDone();
  // "changes"; the shared empty variant when absent. Valid while the caller
  // holds the record and nobody calls SetData.
  virtual const CTndVariant& GetChanges();

  // The "phase" numbers of the phases, in the mission's order.
  std::vector<int32_t> GetPhaseNumbers();

  // The names the data store's readers use for the same answers.
  int32_t GetType() { return GetMissionType(); }
  uint32_t GetId() { return GetMissionId(); }
  bool IsCompleted() { return AreAllPhasesDone(); }

 private:
  std::recursive_mutex m_mutex;
  CTndVariant m_data;
};

using TndMissionRecordPtr = std::shared_ptr<CTndPokerMissionRecord>;

}  // namespace tndpokerlib
