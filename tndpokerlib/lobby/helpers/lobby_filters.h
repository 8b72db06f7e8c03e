#pragma once

#include "foundation/variant.h"

namespace tndpokerlib {

// Whether a lobby element is offered: evaluates its "availabilityFilter"
// (or "filter", "filterNonMonetaryMarkets"), an array of entries each testing
// process-wide state (the login session, the configuration, the partner code,
// the jurisdiction's configuration, the games-exclusion table, today's daily
// special, the open cash games, the active theme). requireAll: every entry
// must pass; else any entry. A filter that is not an array, or is empty,
// passes; entries it cannot read leave the result as it was. Groups nested
// deeper than kTndMaxLobbyFilterDepth are neutral. Never throws; runs on the
// caller's thread and takes only the tables' own locks.
//   if (TndEvaluateLobbyFilters(record["availabilityFilter"], true)) Offer(record);
bool TndEvaluateLobbyFilters(const CTndVariant& filter, bool requireAll);

inline constexpr int kTndMaxLobbyFilterDepth = 32;

// Installs the evaluator into the hooks that filter with it (the game-module
// base's asset lists, the default table services context). Called by the
// program's start-up and the test mains.
void RegisterLobbyFilters();

}  // namespace tndpokerlib
