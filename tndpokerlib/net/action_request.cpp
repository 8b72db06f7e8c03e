#include "tndpokerlib/net/action_request.h"

namespace tndpokerlib {

CTndObject TndMakeActionRequest(const TTndString<char>& action, const CTndObject& params) {
  CTndObject command;
  command.SetString("action", action);
  CTndVariant entries;
  entries.SetMap(params.GetEntries());
  command.Set("params", entries);
  return command;
}

CTndObject TndBuildTableCommand(const TTndString<char>& action, const CTndObject& extraParams, uint64_t tableId,
                                const TTndString<char>& instance) {
  CTndObject params;
  params.InsertAll(extraParams.GetEntries());
  params.SetUInt64("tid", tableId);
  params.SetString("instance", instance);
  return TndMakeActionRequest(action, params);
}

}  // namespace tndpokerlib
