#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// Where a caller of TndEvaluateAdditionalMissionGoals differs: the days-of
// page tests "monetaryOnly" against the promotion's market; the
// days-of-Christmas full view skips the reachability test while nothing is
// completed and writes the progress into the description.
struct STndAdditionalMissionGoalsOptions {
  bool testMonetaryOnly = false;
  bool monetary = true;
  bool reachabilityNeedsCompleted = false;
  bool progressInline = false;
};

// One goal to show in the next slot.
struct STndAdditionalMissionGoal {
  // The goal's language-id prefix, ending with ".".
  TTndString<char> prefix;
  int32_t required = 0;
  // min(completed, required).
  int32_t done = 0;
  // A count is asked for and completed.
  bool reached = false;
  // A count is asked for (required >= 1).
  bool hasProgress = false;
};

// The configured extra goals of a mission campaign ("complete N of its
// missions") that fill the views' slots, in order, at most `slots`: a goal
// needs a prefix of at least 10 characters and `now` inside its "start" and
// "end" (0 or absent: open); "hideIfCompleted" hides it once reached,
// "hideIfNotPossibleToComplete" once the missions from the current one to
// the campaign's last cannot reach its count. `missions` is the campaign's
// "missions" list (null or another type: none). Values of any type are read
// without throwing. Pure; any thread.
std::vector<STndAdditionalMissionGoal> TndEvaluateAdditionalMissionGoals(
    const CTndVariant& goals, int64_t now, int64_t completed, const CTndVariant* missions, int64_t currentMissionId,
    size_t slots, const STndAdditionalMissionGoalsOptions& options);

// A goal's description as shown: `text` itself, or with the options'
// inline progress ": {c2}done{c1}/required" appended for a goal with a
// count (the count in the field's second colour); `text` is never read as a
// format.
TTndString<char> TndAdditionalMissionGoalDescription(const STndAdditionalMissionGoal& goal,
                                                     const TTndString<char>& text,
                                                     const STndAdditionalMissionGoalsOptions& options);

// A definition or server integer: integer types as they are, floats
// truncated, bools 0 or 1, strings by atoi, anything else 0.
int64_t TndReadMissionInteger(const CTndVariant& value);

}  // namespace tndpokerlib
