#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/variant.h"

namespace tndpokerlib {

// The bonus-time scene's per-card tween lists as the game definition gives
// them: one key-frame list per card, or one [portrait, landscape] pair of
// such lists (two lists of lists; a card's key frames are records, so two
// cards' lists are no pair). A list is applied only when it holds one entry
// per card. Pure; any thread.

// The list for the orientation (CTndAppGameModuleBase's orientation values)
// when it has `cards` entries; null otherwise.
const CTndVariant* TndBonusTimeCardTweens(const CTndVariant& list, int32_t orientation, size_t cards);

// Card `index`'s key frames from that list; null when the list does not
// apply or the index names no card.
const CTndVariant* TndBonusTimeCardTween(const CTndVariant& list, int32_t orientation, size_t cards, int32_t index);

}  // namespace tndpokerlib
