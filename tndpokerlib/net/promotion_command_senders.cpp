#include "tndpokerlib/net/promotion_command_senders.h"

#include "foundation/object.h"
#include "tndpokerlib/net/action_request.h"
#include "tndpokerlib/net/internal/command_dispatch.h"

namespace tndpokerlib {

bool TndSendGetDailySpecials(bool nextWeek) {
  CTndObject params;
  if (nextWeek) params.SetInt("weeks", 1);
  STndCommandTarget target;
  target.keyOrAddress = "statusjid";
  return TndDispatchCommand(TndMakeActionRequest("getdailyspecials", params), target);
}

}  // namespace tndpokerlib
