#include "tndpokerlib/promotions/views/additional_mission_goals.h"

#include <algorithm>
#include <cstdlib>

#include "tndpokerlib/promotions/promotion_page_base.h"

namespace tndpokerlib {

namespace {

constexpr size_t kShortestPrefix = 10;

int64_t IntegerOf(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr ? TndReadMissionInteger(*value) : 0;
}

bool FlagOf(const CTndVariant& record, const char* key) { return IntegerOf(record, key) != 0; }

int64_t MissionIdOf(const TndVariantPtr& mission) { return mission ? IntegerOf(*mission, "missionid") : 0; }

// The goal can still be reached by the missions from the current one on.
bool Reachable(int64_t completed, int64_t required, const TndVariantVector& missions, int64_t current) {
  if (MissionIdOf(missions.front()) == current) return true;
  return completed + (MissionIdOf(missions.back()) - current + 1) >= required;
}

}  // namespace

int64_t TndReadMissionInteger(const CTndVariant& value) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_BOOL:
      return value.ToBool() ? 1 : 0;
    case CTndVariant::TYPE_STRING:
      return atoi(value.GetStringRef().c_str());
    default:
      return value.IsNumber() ? value.ToInt64() : 0;
  }
}

std::vector<STndAdditionalMissionGoal> TndEvaluateAdditionalMissionGoals(
    const CTndVariant& goals, int64_t now, int64_t completed, const CTndVariant* missions, int64_t currentMissionId,
    size_t slots, const STndAdditionalMissionGoalsOptions& options) {
  std::vector<STndAdditionalMissionGoal> shown;
  if (goals.GetType() != CTndVariant::TYPE_VECTOR) return shown;
  const bool haveMissions = missions != nullptr && missions->GetType() == CTndVariant::TYPE_VECTOR;
  for (const TndVariantPtr& goal : goals.GetVector()) {
    if (shown.size() >= slots) break;
    if (!goal || goal->GetType() != CTndVariant::TYPE_MAP) continue;
    if (options.testMonetaryOnly && FlagOf(*goal, "monetaryOnly") && !options.monetary) continue;
    const CTndVariant* prefix = TndFindKey(*goal, "prefixLangId");
    if (prefix == nullptr || prefix->GetType() != CTndVariant::TYPE_STRING) continue;
    if (prefix->GetStringRef().size() < kShortestPrefix) continue;
    const int64_t start = IntegerOf(*goal, "start");
    const int64_t end = IntegerOf(*goal, "end");
    if ((start != 0 && now < start) || (end != 0 && now > end)) continue;
    const int64_t required = IntegerOf(*goal, "missionsComplete");
    bool visible = true;
    if (FlagOf(*goal, "hideIfCompleted") && required > 0) visible = completed < required;
    const int64_t lowest = options.reachabilityNeedsCompleted ? 1 : 0;
    if (visible && FlagOf(*goal, "hideIfNotPossibleToComplete") && haveMissions && !missions->GetVector().empty() &&
        required > 0 && completed >= lowest && completed < required && end == 0) {
      visible = Reachable(completed, required, missions->GetVector(), currentMissionId);
    }
    if (!visible) continue;
    STndAdditionalMissionGoal entry;
    entry.prefix = prefix->GetStringRef();
    if (entry.prefix.back() != '.') entry.prefix += ".";
    entry.required = TndClampToInt32(required);
    entry.done = TndClampToInt32(std::min(std::max<int64_t>(completed, 0), required));
    entry.reached = required >= 1 && completed >= required;
    entry.hasProgress = required >= 1;
    shown.push_back(entry);
  }
  return shown;
}

TTndString<char> TndAdditionalMissionGoalDescription(const STndAdditionalMissionGoal& goal,
                                                     const TTndString<char>& text,
                                                     const STndAdditionalMissionGoalsOptions& options) {
  if (!options.progressInline || !goal.hasProgress) return text;
  return text + TTndString<char>::Format(": {c2}%d{c1}/%d", goal.done, goal.required);
}

}  // namespace tndpokerlib
