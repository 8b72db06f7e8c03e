#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
}

namespace tndpokerlib {

// Makes the root of a jackpot knockout view for one orientation: the record
// "<prefix>Landscape" (orientation 2) or "<prefix>Portrait" of the
// definitions, built by the engine's creator, hidden and added to the
// container. Null when the record is missing, empty or no map, or nothing
// can be built. Shared by the elimination popup and its animated scene;
// call with the container's stage locked.
std::shared_ptr<libvint::CDisplayObject> TndJpPkoCreateViewRoot(
    const CTndVariant& definitions, const TTndString<char>& prefix, int32_t orientation,
    const std::shared_ptr<libvint::CDisplayObject>& container);

}  // namespace tndpokerlib
