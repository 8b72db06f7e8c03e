#include "minigames/penalty/penalty_goalie_draw.h"

#include <algorithm>
#include <vector>

#include "foundation/record_members.h"

namespace tandu_penalty {

namespace {

bool IsExcluded(int32_t zone, const TndVariantVector& excluded) {
  return std::any_of(excluded.begin(), excluded.end(),
                     [zone](const TndVariantPtr& entry) { return entry && entry->ToInt32() == zone; });
}

}  // namespace

int32_t TndDrawGoalieZone(int32_t target, bool goal, const CTndVariant& exclusions, std::mt19937_64& engine) {
  if (!goal) return target;
  const TndVariantVector& excluded =
      target >= 0 ? TndRecord::Elements(TndRecord::Element(exclusions, static_cast<size_t>(target)))
                  : TndRecord::Elements(CTndVariant());
  std::vector<int32_t> allowed;
  std::vector<int32_t> notTarget;
  for (int32_t zone = 0; zone < kPenaltyZoneCount; ++zone) {
    if (zone == target) continue;
    notTarget.push_back(zone);
    if (!IsExcluded(zone, excluded)) allowed.push_back(zone);
  }
  // Exclusions covering every other zone would make a redraw loop endless.
  const std::vector<int32_t>& zones = allowed.empty() ? notTarget : allowed;
  std::uniform_int_distribution<size_t> pick(0, zones.size() - 1);
  return zones[pick(engine)];
}

TTndString<char> TndDrawGoalieIdle(const CTndVariant& names, std::mt19937_64& engine) {
  const TndVariantVector& idle = TndRecord::Elements(names);
  if (idle.empty()) return {};
  std::uniform_int_distribution<size_t> pick(0, idle.size() - 1);
  const TndVariantPtr& name = idle[pick(engine)];
  return name ? TndRecord::Text(*name) : TTndString<char>();
}

}  // namespace tandu_penalty
