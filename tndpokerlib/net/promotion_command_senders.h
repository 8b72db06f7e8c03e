#pragma once

namespace tndpokerlib {

// The promotions' commands that carry parameters of their own, over the
// master connection; each false when it was not queued (see
// command_senders.h). Any thread.
//   TndSendGetDailySpecials(serverWeekdayIsSunday);

// "getdailyspecials" to "statusjid"; `nextWeek` adds {"weeks": 1}.
bool TndSendGetDailySpecials(bool nextWeek);

}  // namespace tndpokerlib
