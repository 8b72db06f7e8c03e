#include "tndpokerlib/promogames/bonus_time_card_tweens.h"

#include <gtest/gtest.h>

#include "foundation/record_members.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/shell/app_game_module_base.h"

namespace tndpokerlib {
namespace {

constexpr int32_t kPortrait = CTndAppGameModuleBase::kOrientationPortrait;
constexpr int32_t kLandscape = CTndAppGameModuleBase::kOrientationLandscape;

// The "x" of a card's first key frame tells which list was chosen.
int32_t FirstX(const CTndVariant* frames) {
  return frames ? TndRecord::Member(TndRecord::Element(*frames, 0), "x").ToInt32() : -1;
}

TEST(BonusTimeCardTweensTest, ListsApplyPerCardOrByOrientationOnlyWithOneEntryPerCard) {
  struct SCase {
    const char* name;
    const char* list;
    int32_t orientation;
    size_t cards;
    int32_t index;
    // The list applies to the cards.
    bool applies;
    // Card `index`'s first "x"; -1 for none.
    int32_t x;
  };
  const SCase cases[] = {
      {"per card", R"([[{"x":1}],[{"x":2}],[{"x":3}]])", kLandscape, 3, 1, true, 2},
      {"per card, another count", R"([[{"x":1}],[{"x":2}],[{"x":3}]])", kLandscape, 4, 1, false, -1},
      {"pair, portrait", R"([[[{"x":1}],[{"x":2}]],[[{"x":5}],[{"x":6}]]])", kPortrait, 2, 1, true, 2},
      {"pair, landscape", R"([[[{"x":1}],[{"x":2}]],[[{"x":5}],[{"x":6}]]])", kLandscape, 2, 0, true, 5},
      {"pair, the landscape list short", R"([[[{"x":1}],[{"x":2}],[{"x":3}]],[[{"x":5}],[{"x":6}]]])", kLandscape, 3, 0,
       false, -1},
      {"pair, the portrait list fits", R"([[[{"x":1}],[{"x":2}],[{"x":3}]],[[{"x":5}],[{"x":6}]]])", kPortrait, 3, 2,
       true, 3},
      {"two cards' own lists are no pair", R"([[{"x":7},{"x":0}],[{"x":8}]])", kPortrait, 2, 1, true, 8},
      {"an index past the cards", R"([[{"x":1}],[{"x":2}]])", kLandscape, 2, 2, true, -1},
      {"a negative index", R"([[{"x":1}],[{"x":2}]])", kLandscape, 2, -1, true, -1},
      {"no list", R"({"x":1})", kLandscape, 1, 0, false, -1},
      {"no cards, an empty list", R"([])", kLandscape, 0, 0, true, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CTndVariant list = testing::ParseJson(c.list);
    EXPECT_EQ(TndBonusTimeCardTweens(list, c.orientation, c.cards) != nullptr, c.applies);
    EXPECT_EQ(FirstX(TndBonusTimeCardTween(list, c.orientation, c.cards, c.index)), c.x);
  }
}

}  // namespace
}  // namespace tndpokerlib
