#pragma once

#include <string>

#include "platform/spine/skeleton_data.h"

namespace platform::spine {

// The last step of both skeleton readers: gives linked meshes their
// parents' geometry, sets each animation's duration to its last key time,
// and checks every index and length against what it points into, so that
// posing never reads outside the model. False with `error` set otherwise.
bool TndFinishSkeletonData(CSkeletonData& data, std::string& error);

}  // namespace platform::spine
