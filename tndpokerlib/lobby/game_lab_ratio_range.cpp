#include "tndpokerlib/lobby/game_lab_ratio_range.h"

#include "libvint/animation/tween.h"

namespace tndpokerlib {

bool TndReadGameLabRatioRange(const CTndVariant& entry, STndGameLabRatioRange& range,
                              ETndRatioRangeChannel channelRule) {
  if (entry.GetType() != CTndVariant::TYPE_MAP) return false;
  CTndVariant* value = nullptr;
  const bool hasChannel = entry.TryGet("channel", &value) && value != nullptr;
  if (channelRule == ETndRatioRangeChannel::Required) {
    if (!hasChannel) return false;
    range.channel = value->ToInt32();
  } else if (hasChannel) {
    range.channel = value->IsNumber() ? value->ToInt32() : 0;
  }
  if (range.channel < 0) return false;
  CTndVariant* bounds = nullptr;
  if (!entry.TryGet("range", &bounds) || bounds->GetType() != CTndVariant::TYPE_VECTOR || bounds->Count() != 2)
    return false;
  const TndVariantPtr& first = bounds->GetVector()[0];
  const TndVariantPtr& second = bounds->GetVector()[1];
  if (!first || !second || !first->IsNumber() || !second->IsNumber()) return false;
  range.start = first->ToFloat();
  range.end = second->ToFloat();
  if (!(range.start >= 0.0f && range.start < range.end && range.end <= 1.0f)) return false;
  range.length = range.end - range.start;
  TTndString<char> name = "linear";
  if (entry.TryGet("transition", &value) && value->GetType() == CTndVariant::TYPE_STRING) name = value->ToString();
  range.transition = libvint::CTween::GetTransitionSlot(name);
  if (!range.transition) range.transition = libvint::CTween::GetTransitionSlot("linear");
  if (!range.transition) range.transition = [](double x) { return x; };
  return true;
}

}  // namespace tndpokerlib
