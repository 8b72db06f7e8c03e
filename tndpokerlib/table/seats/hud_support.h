#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// Small readers the HUD views share. Pure functions; any thread.

// The whole part of a value toward zero; 0 for NaN, clamped to 32 bits.
int64_t TndHudTruncate(float value);
// part / whole as a float; 0 for a whole of 0 or less.
float TndHudFraction(int32_t part, int32_t whole);
// The table id of a HUD message, read as 64 bits ("tid" as a number or a
// decimal text); 0 when absent or malformed.
uint64_t TndHudReadTableId(const CTndVariant& data);
// Whether the message's "aliases" list holds the alias exactly.
bool TndHudAliasListed(const CTndVariant& data, const TTndString<char>& alias);
// The desktop device class: the hover box and the editor focus exist there only.
bool TndHudIsDesktop();

}  // namespace tndpokerlib

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// Fills an empty placeholder with the objects of the definition record's
// "children" (the creator shows every object it makes, so a view made on
// demand keeps its tree out of the stage until it is built). Nothing when the
// placeholder has children already or the record has none. Stage locked.
void TndHudFillPlaceholder(libvint::CDisplayObject& placeholder, const CTndVariant* record);

}  // namespace tndpokerlib
