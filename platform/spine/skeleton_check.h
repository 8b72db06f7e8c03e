#pragma once

#include <cstddef>
#include <string>

#include "platform/spine/skeleton_data.h"

namespace platform::spine {

// The most values the readers expand keys into (deform offsets over a whole
// vertex list, full draw orders): each key is short in the file but long in
// the model, so without a bound a small hostile file could ask for
// gigabytes. Far beyond any exported skeleton.
constexpr size_t kMaxExpandedKeyValues = size_t{1} << 22;

// The last step of both skeleton readers: gives linked meshes their
// parents' geometry, sets each animation's duration to its last key time,
// and checks every index and length against what it points into, so that
// posing never reads outside the model. False with `error` set otherwise.
bool TndFinishSkeletonData(CSkeletonData& data, std::string& error);

}  // namespace platform::spine
