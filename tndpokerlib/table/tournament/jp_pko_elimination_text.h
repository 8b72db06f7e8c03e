#pragma once

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// The text of a jackpot knockout elimination ("mttJpPkoEliminationPopup.text.
// eliminationData" of the found localizer): the winners' aliases of the
// record's "winners" joined by ", " (those without an alias left out), the
// amount as given and the alias of the record's "loser". Shared by the
// elimination popup and its animated scene; any thread that may read the
// localizer.
TTndString<char> TndJpPkoEliminationText(const CTndVariant& record, const TTndString<char>& amount);

}  // namespace tndpokerlib
