#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// The promotions' commands that carry parameters of their own, over the
// master connection; each false when it was not queued (see
// command_senders.h). Any thread.
//   TndSendGetDailySpecials(serverWeekdayIsSunday);

// "getdailyspecials" to "statusjid"; `nextWeek` adds {"weeks": 1}.
bool TndSendGetDailySpecials(bool nextWeek);

// The sports predictor's commands to "promogamejid", each naming the
// provider's id as "gameId".
bool TndSendGetCampaigns(const TTndString<char>& gameId);
bool TndSendGetLeg(const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg);
// `predictions`: a list of [event id, selection] pairs.
bool TndSendSetLeg(const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg,
                   const CTndVariant& predictions);

}  // namespace tndpokerlib
