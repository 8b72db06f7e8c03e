#pragma once

#include <cstdint>

#include "libvint/core/libvintaro_unknown.h"
// SPromotionProgress {done, total}: the progress counts of tables and items, (-1, -1) for none.
#include "tndpokerlib/data/ipoker_db_promotion_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

// The table context of an availability test. gameType 0 cash game, 1
// tournament, 2 sit-and-go, 3 jackpot sit-and-go; -1 is no table context and
// passes every table test. A null filter pointer means no test at all.
struct SPromotionTableFilter {
  int32_t gameType = -1;
  // The cash game id or sit-and-go id of the table.
  int32_t gameId = 0;
};

// The opt-in states the hub answers.
inline constexpr int32_t kPromotionOptInNone = 0;
inline constexpr int32_t kPromotionOptInPossible = 1;
inline constexpr int32_t kPromotionOptedOutOfBonuses = 2;
inline constexpr int32_t kPromotionNewBonusesBlocked = 3;

// No priority set; the default everywhere.
inline constexpr int32_t kPromotionNoPriority = 1000;

// The id every item answers in QueryInterface besides its kind's own.
inline constexpr const char* kPromotionItemBaseInterfaceId = libvint::ILibVintaroUnknown::kInterfaceId;

// Views map this reserved item id to the first item whose IsMission is true.
inline constexpr const char* kFirstAvailableMissionItemId = "__FirstAvailableMissionId__";

}  // namespace tndpokerlib
