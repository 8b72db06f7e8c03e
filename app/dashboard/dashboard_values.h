#pragma once

#include <cstdint>

class CTndVariant;

// Readers of the dashboard's configuration and of the settings the server
// synchronises. None of them throws: a malformed value counts as absent.

// a × b held at the int64 range instead of overflowing.
int64_t TndDashboardSaturatingProduct(int64_t a, int64_t b);
// a + b held at the int64 range.
int64_t TndDashboardSaturatingSum(int64_t a, int64_t b);
// A game, queue or ticket id: a whole number from 1 to 2^32 - 1, given as a
// number or as decimal text; false (and `out` untouched) for anything else.
bool TndDashboardReadId(const CTndVariant& value, uint32_t& out);
