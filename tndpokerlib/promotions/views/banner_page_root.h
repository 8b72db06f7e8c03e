#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class IDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// Builds a banner page's root for one orientation from the definition named
// prefix + "Landscape" (orientation 2) or prefix + "Portrait", hidden, and
// adds it under `parent`. Null when that definition is missing or empty or
// there is no parent. Called under the parent's stage lock.
std::shared_ptr<libvint::CDisplayObject> TndCreateBannerPageRoot(const CTndVariant& definitions,
                                                                 const TTndString<char>& prefix, int32_t orientation,
                                                                 libvint::IDisplayObject* parent);

}  // namespace tndpokerlib
