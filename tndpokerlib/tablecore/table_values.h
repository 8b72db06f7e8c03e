#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// The readers of table message fields. The general number rule accepts every
// variant kind (integers by their low bits, floating values truncated, bool as
// 0 or 1, text by its leading decimal digits, anything else 0); a null value
// reads as 0.
int32_t TndTableReadInt32(const CTndVariant* value);
int64_t TndTableReadInt64(const CTndVariant* value);
uint64_t TndTableReadUInt64(const CTndVariant* value);

// Element `index` of an array variant; null when the variant is no array, or
// the index lies past its end, or the slot holds no element.
const CTndVariant* TndTableElement(const CTndVariant* array, size_t index);
// The elements of an array variant; empty for anything else.
const TndVariantVector& TndTableElements(const CTndVariant* array);

// Splits a text of concatenated two-character card codes; an odd trailing
// character becomes a piece of its own. At most `limit` pieces are kept; the
// result tells whether pieces were left out.
bool TndSplitCards(const TTndString<char>& text, size_t limit, std::vector<TTndString<char>>& cards);

// Amounts from the server may be anything: sums saturate instead of overflowing.
int64_t TndAddSaturated(int64_t a, int64_t b);
int64_t TndSubtractSaturated(int64_t a, int64_t b);

// Server seconds as a delay in milliseconds within [0, 24 h]: a negative or
// huge count must neither overflow nor arm a timer that never ends.
int32_t TndTableDelayMs(int64_t seconds);

}  // namespace tndpokerlib
