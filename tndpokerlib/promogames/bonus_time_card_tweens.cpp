#include "tndpokerlib/promogames/bonus_time_card_tweens.h"

#include "foundation/record_members.h"
#include "tndpokerlib/shell/app_game_module_base.h"

namespace tndpokerlib {

namespace {

// A list of per-card lists, as opposed to one card's key frames (records).
bool IsCardLists(const TndVariantPtr& entry) {
  if (!entry || !TndRecord::IsArray(*entry)) return false;
  for (const TndVariantPtr& element : TndRecord::Elements(*entry)) {
    if (element && TndRecord::IsMap(*element)) return false;
  }
  return true;
}

// Two lists of per-card lists; two cards' key frames are no pair, so a
// two-card game keeps its per-card list.
bool IsOrientationPair(const CTndVariant& list) {
  const TndVariantVector& entries = TndRecord::Elements(list);
  return entries.size() == 2 && IsCardLists(entries[0]) && IsCardLists(entries[1]);
}

}  // namespace

const CTndVariant* TndBonusTimeCardTweens(const CTndVariant& list, int32_t orientation, size_t cards) {
  if (!TndRecord::IsArray(list)) return nullptr;
  const CTndVariant* resolved = &list;
  if (IsOrientationPair(list)) {
    resolved = &TndRecord::Element(list, orientation == CTndAppGameModuleBase::kOrientationPortrait ? 0 : 1);
  }
  if (!TndRecord::IsArray(*resolved) || TndRecord::Elements(*resolved).size() != cards) return nullptr;
  return resolved;
}

const CTndVariant* TndBonusTimeCardTween(const CTndVariant& list, int32_t orientation, size_t cards, int32_t index) {
  const CTndVariant* resolved = TndBonusTimeCardTweens(list, orientation, cards);
  if (!resolved || index < 0 || static_cast<size_t>(index) >= cards) return nullptr;
  return &TndRecord::Element(*resolved, static_cast<size_t>(index));
}

}  // namespace tndpokerlib
