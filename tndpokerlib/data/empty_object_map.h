#pragma once

#include "foundation/variant.h"

namespace tndpokerlib {

// The process-wide empty object map: code that walks the entries of a value
// that may not be an object walks this one instead, and the data store copies
// it into the user settings' first object. Made on first use, so that it is
// ready for callers that run before the entry function; only read it.
const TndVariantMap& TndEmptyObjectMap();

}  // namespace tndpokerlib
