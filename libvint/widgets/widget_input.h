#pragma once

#include <cstdint>

#include "foundation/variant.h"
#include "libvint/core/size.h"

namespace libvint {

class CDisplayObject;

// The integer or flag under a key of an input record; 0 or false when the
// key is missing.
int32_t TndRecordInt(const CTndVariant& record, const char* key);
bool TndRecordBool(const CTndVariant& record, const char* key);

// The distance a press must travel before it drags: a share of the
// viewport's longer side (23 px at 1920 × 1080).
int32_t TndTouchSlopOf(const SSize& viewport);

// The deepest object under a stage point for a container that hides its
// children from hit tests reaching it: each visible child is searched from
// the top-most down, then the container itself. Null when nothing is hit.
CDisplayObject* TndHitBelow(CDisplayObject& container, int32_t x, int32_t y);

}  // namespace libvint
