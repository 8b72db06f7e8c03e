#include "app/gamelab/game_lab_ratio_range_reader.h"

#include "libvint/animation/tween.h"

void CGameLabRatioRangeReader::Read(const CTndVariant& record, TRanges lists[2]) {
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  const char* keys[2] = {"portrait", "landscape"};
  for (int32_t i = 0; i < 2; ++i) {
    CTndVariant* array = nullptr;
    lists[i] = record.TryGet(keys[i], &array) && array != nullptr ? ReadArray(*array) : TRanges();
  }
}

CGameLabRatioRangeReader::TRanges CGameLabRatioRangeReader::ReadArray(const CTndVariant& array) {
  TRanges ranges;
  if (array.GetType() != CTndVariant::TYPE_VECTOR) return ranges;
  for (const TndVariantPtr& entry : array.GetVector()) {
    if (!entry || entry->GetType() != CTndVariant::TYPE_MAP) continue;
    SRange range;
    CTndVariant* value = nullptr;
    if (entry->TryGet("channel", &value)) range.channel = value->IsNumber() ? value->ToInt32() : 0;
    if (range.channel < 0) continue;
    CTndVariant* bounds = nullptr;
    if (!entry->TryGet("range", &bounds) || bounds->GetType() != CTndVariant::TYPE_VECTOR || bounds->Count() != 2)
      continue;
    const TndVariantPtr& first = bounds->GetVector()[0];
    const TndVariantPtr& second = bounds->GetVector()[1];
    if (!first || !second || !first->IsNumber() || !second->IsNumber()) continue;
    range.start = first->ToFloat();
    range.end = second->ToFloat();
    if (!(range.start >= 0.0f && range.start < range.end && range.end <= 1.0f)) continue;
    range.length = range.end - range.start;
    if (entry->TryGet("reverseRatio", &value)) range.reverse = value->ToBool();
    if (entry->TryGet("value", &value)) range.value.DeepCopyFrom(*value);
    TTndString<char> name = "linear";
    if (entry->TryGet("transition", &value) && value->GetType() == CTndVariant::TYPE_STRING) name = value->ToString();
    range.transition = libvint::CTween::GetTransitionSlot(name);
    if (!range.transition) range.transition = libvint::CTween::GetTransitionSlot("linear");
    if (!range.transition) range.transition = [](double x) { return x; };
    ranges.push_back(std::move(range));
  }
  return ranges;
}
