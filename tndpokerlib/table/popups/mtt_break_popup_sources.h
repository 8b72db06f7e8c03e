#pragma once

#include <cstdint>
#include <functional>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// What the tournament break popup and its statistics page read from the
// program around them: tournament records, the local settings, the tables
// manager's counts, the player's aliases, the server clock, language texts
// and the lobby's filters. TndDefaultMttBreakPopupSources looks them up in
// the service container when called (the popup's construction); tests give
// their own. Each empty function reads as absent.
struct STndMttBreakPopupSources {
  // The tournament's record; false when there is none.
  std::function<bool(uint64_t tournamentId, CTndVariant& record)> tournament;
  std::function<bool(const char* key, CTndVariant& value)> localSetting;
  std::function<void(const char* key, const CTndVariant& value)> storeLocalSetting;
  std::function<int64_t()> openTables;
  // Tables the player may have open: the manager's maximum, or its specific
  // limit when that is set (not -1) and smaller.
  std::function<int64_t()> maxTables;
  // Whether an alias is the player's: the profile's alias, an identity's, or
  // a former alias still valid now.
  std::function<bool(const TTndString<char>& alias)> isOwnAlias;
  // Now on the server's clock, in seconds.
  std::function<int64_t()> serverTimeSeconds;
  std::function<TTndString<char>(const TTndString<char>& langId)> localizedText;
  // Whether an "availabilityFilter" passes; every filter passes without it.
  std::function<bool(const CTndVariant& filter)> passesFilter;
  // The leader's chips as the currency formatter's second amount.
  std::function<TTndString<char>(int64_t amount)> formatSecondAmount;
  // A stack in big blinds without a suffix (TndFormatAmountInBigBlinds).
  std::function<TTndString<char>(int64_t amount, int64_t bigBlind)> formatInBigBlinds;
};

STndMttBreakPopupSources TndDefaultMttBreakPopupSources();

}  // namespace tndpokerlib
