#include "tndpokerlib/net/promotion_command_senders.h"

#include "foundation/object.h"
#include "tndpokerlib/net/action_request.h"
#include "tndpokerlib/net/internal/command_dispatch.h"

namespace tndpokerlib {

namespace {

bool SendToPromoGames(const char* action, const CTndObject& params) {
  STndCommandTarget target;
  target.keyOrAddress = "promogamejid";
  return TndDispatchCommand(TndMakeActionRequest(action, params), target);
}

}  // namespace

bool TndSendGetDailySpecials(bool nextWeek) {
  CTndObject params;
  if (nextWeek) params.SetInt("weeks", 1);
  STndCommandTarget target;
  target.keyOrAddress = "statusjid";
  return TndDispatchCommand(TndMakeActionRequest("getdailyspecials", params), target);
}

bool TndSendGetCampaigns(const TTndString<char>& gameId) {
  CTndObject params;
  params.SetString("gameId", gameId);
  return SendToPromoGames("getcampaigns", params);
}

bool TndSendGetLeg(const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg) {
  CTndObject params;
  params.SetString("gameId", gameId);
  params.SetString("campaignId", campaignId);
  params.SetInt("leg", leg);
  return SendToPromoGames("getLeg", params);
}

bool TndSendSetLeg(const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg,
                   const CTndVariant& predictions) {
  CTndObject params;
  params.SetString("gameId", gameId);
  params.SetString("campaignId", campaignId);
  params.SetInt("leg", leg);
  params.Set("predictions", predictions);
  return SendToPromoGames("setLeg", params);
}

}  // namespace tndpokerlib
