#include "app/gamelab/game_lab_ratio_range_reader.h"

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
    SRange range;
    if (!entry || !tndpokerlib::TndReadGameLabRatioRange(*entry, range, tndpokerlib::ETndRatioRangeChannel::Required))
      continue;
    CTndVariant* value = nullptr;
    if (entry->TryGet("reverseRatio", &value)) range.reverse = value->ToBool();
    if (entry->TryGet("value", &value)) range.value.DeepCopyFrom(*value);
    ranges.push_back(std::move(range));
  }
  return ranges;
}
