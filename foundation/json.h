#pragma once

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"

struct cJSON;

// The JSON value of a variant as a new cJSON node tree: empty gives null, the
// numeric types a number (as a double), bool true or false, a string its text
// up to the first zero byte, vectors an array and maps an object in key order.
// Characters, opaque and shared values have no JSON form: the result is null
// for them, and containers leave such elements (and their keys) out. The
// caller owns the tree (cJSON_Delete). Any thread.
cJSON* TndVariantToJson(const CTndVariant& value);

// The record as one compact JSON object, members in key order:
//   {"a":5,"b":"x"}
// Numbers print as "%d" when they are 32-bit integers, "%.0f" when they are
// other whole numbers and "%f" otherwise (0.1 gives 0.100000), always with a
// point; NaN and infinities, which JSON cannot hold, print as null. Strings
// escape the quotation mark, the backslash and the control bytes; everything
// else, the slash and bytes from 0x80 included, is written unchanged. A record
// without any value of JSON form gives "{}". Any thread.
TTndString<char> TndObjectToJson(const CTndObject& record);
