#pragma once

#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/data/itokens_tiers_promo_game_table.h"

namespace tndpokerlib {

inline constexpr const char* kPromoGamesContainerTableGuid = "755541f6-3259-430e-9591-54fb7bc367a1";

// The token-tier promo games the server named this session, each with its
// own table. Any thread.
class ITndPokerDBPromoGamesContainerTable {
 public:
  virtual ~ITndPokerDBPromoGamesContainerTable() = default;

  // Appends every game id in key order; true when `out` is not empty afterwards.
  virtual bool GetGameIds(std::vector<TTndString<char>>& out) = 0;
  // False, `out` untouched, for an unknown id. The table stays valid for as
  // long as the data store lives.
  virtual bool GetGameTable(const TTndString<char>& id, ITndTokensTiersPromoGameTable** out) = 0;

  // The names the promotion providers use for the same answers.
  bool GetPromoGameIds(std::vector<TTndString<char>>& out) { return GetGameIds(out); }
  bool GetPromoGameTable(const TTndString<char>& id, ITndTokensTiersPromoGameTable** out) {
    return GetGameTable(id, out);
  }
};

}  // namespace tndpokerlib
