#include "app/gamelab/game_lab_school_data.h"

#include <algorithm>

#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"

namespace {

constexpr size_t kRangeFields = 6;

const CTndVariant& At(const CTndVariant& list, size_t index) { return TndRecord::Element(list, index); }

struct SRange {
  int32_t start = 0;
  int32_t end = 0;
  int32_t coreStart = 0;
  int32_t coreEnd = 0;
  uint32_t argb = 0;
};

// A fraction of the scale: (value - min) / (max - min) within [0, 1]; a
// zero span gives 1 at the end and 0 below it; no scale at all gives 0.
float Fraction(int64_t value, int64_t min, int64_t max) {
  if (max < min) return 0.0f;
  if (max == min) return value >= max ? 1.0f : 0.0f;
  const float fraction = static_cast<float>(value - min) / static_cast<float>(max - min);
  return std::clamp(fraction, 0.0f, 1.0f);
}

// A range whose start lies past its end can name a value beyond the scale: the bar holds 0 to 100 only.
int32_t Percent(int64_t value, int64_t min, int64_t max) {
  const int32_t percent =
      TndClampToInteger<int32_t>(static_cast<float>(value - min) * 100.0f / static_cast<float>(max - min));
  return std::clamp(percent, 0, 100);
}

// The suggestion search over one range; false once it has ended.
bool Search(const CTndVariant& range, int32_t start, int32_t end, int32_t current, SGameLabSuggestion& candidate) {
  const TndVariantVector& steps = TndRecord::Elements(At(range, 4));
  if (steps.empty()) {
    candidate = TndReadGameLabSuggestion(At(range, 5));
    return !(start <= current && current <= end);
  }
  for (const TndVariantPtr& pointer : steps) {
    const CTndVariant& step = pointer ? *pointer : At(CTndVariant(), 0);
    const int32_t threshold = TndGameLabSchoolInt(At(step, 0));
    if (!(start < current && current < end && current > threshold)) {
      candidate.argb = TndRecord::UInt32(At(step, 1));
      candidate.langId = TndRecord::Text(At(step, 2));
    }
    if (start <= current && current <= threshold) return false;
  }
  return true;
}

}  // namespace

int32_t TndGameLabSchoolInt(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt32() : 0; }

SGameLabSchoolValues TndReadGameLabSchoolValues(const CTndVariant& data) {
  SGameLabSchoolValues values;
  for (size_t side = 0; side < 2; ++side) {
    SGameLabSchoolPart& part = values.parts[side];
    part.current = TndGameLabSchoolInt(At(At(data, 0), side));
    part.lastMonth = TndGameLabSchoolInt(At(At(data, 1), side));
    part.lock = TndGameLabSchoolInt(At(At(data, 2), side));
  }
  return values;
}

SGameLabSuggestion TndReadGameLabSuggestion(const CTndVariant& suggestion) {
  SGameLabSuggestion read;
  read.argb = TndRecord::UInt32(At(suggestion, 0));
  read.langId = TndRecord::Text(At(suggestion, 1));
  return read;
}

SGameLabSchoolBar TndComputeGameLabSchoolBar(const CTndVariant& ranges, int32_t current, int32_t lastMonth) {
  SGameLabSchoolBar bar;
  std::vector<SRange> kept;
  bool searching = true;
  for (const TndVariantPtr& pointer : TndRecord::Elements(ranges)) {
    if (!pointer || !TndRecord::IsArray(*pointer) || pointer->Count() < kRangeFields) continue;
    const CTndVariant& range = *pointer;
    SRange band;
    band.start = TndGameLabSchoolInt(At(range, 0));
    band.end = TndGameLabSchoolInt(At(range, 1));
    band.argb = TndRecord::UInt32(At(range, 2));
    const CTndVariant& core = At(range, 3);
    if (TndRecord::IsArray(core) && core.Count() == 2) {
      band.coreStart = TndGameLabSchoolInt(At(core, 0));
      band.coreEnd = TndGameLabSchoolInt(At(core, 1));
    }
    bar.min = std::min(bar.min, band.start);
    bar.max = std::max(bar.max, band.end);
    kept.push_back(band);
    if (searching) searching = Search(range, band.start, band.end, current, bar.suggestion);
  }
  const int64_t min = bar.min;
  const int64_t max = bar.max;
  if (!kept.empty() && max - min > 0) {
    for (size_t i = 0; i < kept.size(); ++i) {
      const int64_t right = i + 1 < kept.size() ? std::max(kept[i].end, kept[i + 1].start) : kept[i].end;
      SGameLabSchoolBand band;
      band.left = Percent(kept[i].start, min, max);
      band.right = Percent(right, min, max);
      // The core stays inside its band, whatever the pair says.
      band.coreLeft = std::clamp(Percent(kept[i].coreStart, min, max), band.left, std::max(band.left, band.right));
      band.coreRight = std::clamp(Percent(kept[i].coreEnd, min, max), band.left, std::max(band.left, band.right));
      if (kept[i].coreStart == kept[i].coreEnd) band.coreLeft = band.coreRight = band.left;
      band.argb = kept[i].argb;
      bar.bands.push_back(band);
    }
  }
  bar.currentShown = current < bar.max;
  bar.currentFraction = Fraction(current, min, max);
  bar.lastMonthShown = lastMonth < bar.max;
  bar.lastMonthFraction = Fraction(lastMonth, min, max);
  return bar;
}

SGameLabPositionMeter TndReadGameLabPositionMeter(const CTndVariant& data) {
  SGameLabPositionMeter meter;
  if (!TndRecord::IsArray(data) || data.Count() < 4) return meter;
  const CTndVariant& values = At(At(data, 3), 1);
  for (size_t i = 0; i < 4; ++i) meter.values[i] = TndGameLabSchoolInt(At(values, i));
  for (size_t i = 0; i < 3; ++i) meter.rises[i] = meter.values[i] < meter.values[i + 1];
  return meter;
}

void TndReadGameLabSchoolCounters(const CTndVariant& data, int32_t& aliasesUsed, int32_t& activeDays) {
  aliasesUsed = 0;
  activeDays = 0;
  if (!TndRecord::IsArray(data) || data.Count() < 4) return;
  aliasesUsed = TndGameLabSchoolInt(At(At(data, 3), 0));
  activeDays = TndGameLabSchoolInt(At(At(data, 3), 1));
}
