#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

// One category of the my-tickets view, built from an entry of its
// "supportedCategories": the type (1 jackpot sit-and-go, 2 cash games, 3
// sit-and-go, 4 multi-table tournaments), the title and the data handed to
// its page. Held by the view, which rebuilds them at every show.
struct STicketsCategory {
  static constexpr int32_t kJackpotSitAndGo = 1;
  static constexpr int32_t kCashGames = 2;
  static constexpr int32_t kSitAndGo = 3;
  static constexpr int32_t kTournaments = 4;

  static bool IsSupportedType(int32_t type) { return type >= kJackpotSitAndGo && type <= kTournaments; }
  // "ticketsInclusiveTags" or "ticketsExclusiveTags" in the creation data,
  // even empty: such a category selects tournament tickets by tags.
  bool IsTagBased() const;

  int32_t type = kCashGames;
  TTndString<char> titleLangId;
  CTndVariant creationData;
  CTndVariant showData;
};
