#pragma once

#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/packed_variant.h"

namespace tndpokerlib {

class ITndPokerDBTournamentsDataTable;

// A tournament list as the "tourupdates" and monitor lists carry it.
struct STndTournamentList {
  bool hasUpdateTime = false;
  // Seconds on the server clock; numbers, truth values and numeric texts.
  double updateTime = 0;
  bool hasUpdates = false;
  // The "updates" array's elements, {"tags": [any, kind], "payLoad"}.
  TndVariantVector updates;
};

// Parses a list body (JSON text); false, nothing to apply, when it reads as
// no object with members. "updates" that is no array counts as absent.
bool TndParseTournamentList(const TTndString<char>& body, STndTournamentList& list);

// A list as TndParseTournamentList reads it, its updates packed.
struct STndPackedTournamentList {
  bool hasUpdateTime = false;
  double updateTime = 0;
  bool hasUpdates = false;
  std::vector<CTndPackedVariant> updates;
};

// As TndParseTournamentList, the updates packed as they are read: a body of
// plain JSON is read one update at a time, so that a list of thousands of
// tournaments never stands as one tree (the parse's nodes stay with the
// process). Other text is read whole, as TndParseTournamentList reads it.
bool TndParsePackedTournamentList(const TTndString<char>& body, STndPackedTournamentList& list);

// Applies one element of "updates" to the table with the list's time; false
// when the element is dropped (its "tags" are no array).
bool TndApplyTournamentListUpdate(ITndPokerDBTournamentsDataTable& table, const CTndVariant& update, double updateTime);

}  // namespace tndpokerlib
