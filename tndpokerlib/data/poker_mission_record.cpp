#include "tndpokerlib/data/poker_mission_record.h"

#include "foundation/record_members.h"

namespace tndpokerlib {

using TndRecord::Elements;
using TndRecord::IsMap;
using TndRecord::Member;

namespace {

bool IsNotDone(const CTndVariant& phase) {
  if (!IsMap(phase) || !phase.HasKey("done")) return false;
  const CTndVariant& done = Member(phase, "done");
  const int32_t type = done.GetType();
  const bool readable = done.IsNumber() || type == CTndVariant::TYPE_BOOL || type == CTndVariant::TYPE_STRING;
  return !readable || done.ToInt32() == 0;
}

}  // namespace

int32_t CTndPokerMissionRecord::GetMissionType() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!IsMap(m_data) || !m_data.HasKey("missionType")) return -1;
  return Member(m_data, "missionType").ToInt32();
}

uint32_t CTndPokerMissionRecord::GetMissionId() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return TndRecord::UInt32(Member(m_data, "missionid"));
}

uint32_t CTndPokerMissionRecord::GetPhaseCount() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<uint32_t>(Elements(Member(m_data, "phases")).size());
}

int32_t CTndPokerMissionRecord::GetCurrentPhase() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const TndVariantPtr& phase : Elements(Member(m_data, "phases")))
    if (phase != nullptr && IsNotDone(*phase)) return Member(*phase, "phase").ToInt32();
  return 0;
}

bool CTndPokerMissionRecord::GetPhase(int32_t phase, SMissionPhase& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const TndVariantPtr& element : Elements(Member(m_data, "phases"))) {
    if (element == nullptr || !element->HasKey("phase") || Member(*element, "phase").ToInt32() != phase) continue;
    const CTndVariant& found = *element;
    out.phase = phase;
    if (found.HasKey("phaseid")) out.phaseId = Member(found, "phaseid").ToInt32();
    if (found.HasKey("done")) out.done = Member(found, "done").ToInt32();
    if (found.HasKey("doneSteps")) out.doneSteps = Member(found, "doneSteps").ToInt32();
    if (found.HasKey("totalSteps")) out.totalSteps = Member(found, "totalSteps").ToInt32();
    if (found.HasKey("steps")) {
      out.steps = Elements(Member(found, "steps"));
      if (out.totalSteps == 0) out.totalSteps = static_cast<int32_t>(out.steps.size());
    }
    if (found.HasKey("stepProgress")) out.stepProgress = Elements(Member(found, "stepProgress"));
    if (found.HasKey("expires")) out.expires = static_cast<int64_t>(Member(found, "expires").ToUInt64());
    return true;
  }
  return false;
}

std::vector<int32_t> CTndPokerMissionRecord::GetPhaseNumbers() {
  std::vector<int32_t> numbers;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const TndVariantPtr& phase : Elements(Member(m_data, "phases")))
    if (phase != nullptr && phase->HasKey("phase")) numbers.push_back(Member(*phase, "phase").ToInt32());
  return numbers;
}

bool CTndPokerMissionRecord::SetData(const CTndVariant& mission) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_data = mission;
  return true;
}

bool CTndPokerMissionRecord::AreAllPhasesDone() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (const TndVariantPtr& phase : Elements(Member(m_data, "phases")))
    if (phase != nullptr && IsNotDone(*phase)) return false;
  return true;
}

const CTndVariant& CTndPokerMissionRecord::GetChanges() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return Member(m_data, "changes");
}

}  // namespace tndpokerlib
