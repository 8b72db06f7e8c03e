#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

// What the game-lab school pages compute from their data and configuration,
// without any display object, so that it runs (and is fuzzed) without a
// stage: the two parts' values, the coloured bar of a part with its bands
// placed on the scale, the two indicators and the suggestion of the range
// the value falls in, and the level-4 position meter. Every value is read
// through the checked accessors: what is missing or of another kind counts
// as empty (0, no band, no suggestion). Pure functions; any thread.

struct SGameLabSchoolPart {
  int32_t current = 0;
  int32_t lastMonth = 0;
  // Above 0: the part is locked, the number still needed.
  int32_t lock = 0;
};

// Index 0 left, 1 right.
struct SGameLabSchoolValues {
  SGameLabSchoolPart parts[2];
};

// A band in percent of the bar, with its core inside it (left = right: solid).
struct SGameLabSchoolBand {
  int32_t left = 0;
  int32_t right = 0;
  int32_t coreLeft = 0;
  int32_t coreRight = 0;
  uint32_t argb = 0;
};

struct SGameLabSuggestion {
  uint32_t argb = 0;
  TTndString<char> langId;
};

struct SGameLabSchoolBar {
  int32_t min = 65535;
  int32_t max = 0;
  // Empty without a range or with a zero span.
  std::vector<SGameLabSchoolBand> bands;
  SGameLabSuggestion suggestion;
  // The indicators' places, fractions of the bar; shown only below the maximum.
  bool currentShown = false;
  float currentFraction = 0.0f;
  bool lastMonthShown = false;
  float lastMonthFraction = 0.0f;
};

struct SGameLabPositionMeter {
  int32_t values[4] = {0, 0, 0, 0};
  // Arrow i lies between values i and i + 1; true where the value rises.
  bool rises[3] = {false, false, false};
};

// Values convert to int32: numbers truncated, truth values 0 or 1, texts by
// their leading digits, anything else 0.
int32_t TndGameLabSchoolInt(const CTndVariant& value);
// Elements 0 to 2 of the data: current, last-month and lock pairs [left, right].
SGameLabSchoolValues TndReadGameLabSchoolValues(const CTndVariant& data);
// The bar of a part over its ranges ([start, end, colour, [a, b], steps,
// default], shorter ones skipped) for the value and last month's. Bands and
// indicators sit at (value - min) / (max - min); a zero span places an
// indicator at 1 when it has reached the end and at 0 otherwise.
SGameLabSchoolBar TndComputeGameLabSchoolBar(const CTndVariant& ranges, int32_t current, int32_t lastMonth);
// A suggestion [colour, language id]; colour 0 and an empty id for other shapes.
SGameLabSuggestion TndReadGameLabSuggestion(const CTndVariant& suggestion);
// The level-4 page's meter from element 3's second element.
SGameLabPositionMeter TndReadGameLabPositionMeter(const CTndVariant& data);
// The level-2 page's counters from element 3: aliases used, active days.
void TndReadGameLabSchoolCounters(const CTndVariant& data, int32_t& aliasesUsed, int32_t& activeDays);
