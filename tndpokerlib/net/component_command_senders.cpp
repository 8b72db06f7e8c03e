#include "foundation/record_members.h"
#include "tndpokerlib/net/action_request.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/internal/command_dispatch.h"

namespace tndpokerlib {

namespace {

bool SendToComponent(const char* action, const CTndObject& params, const char* componentKey, bool monitor = false) {
  STndCommandTarget target;
  target.keyOrAddress = componentKey;
  target.monitor = monitor;
  return TndDispatchCommand(TndMakeActionRequest(action, params), target);
}

bool SendBare(const char* action, const char* componentKey) {
  return SendToComponent(action, CTndObject(), componentKey);
}

}  // namespace

bool TndSendJoinTables(const CTndVariant& games, const TTndString<char>& instance) {
  CTndObject params;
  params.Set("games", games);
  params.SetString("instance", instance);
  return SendToComponent("jointables", params, "cgctrljid");
}

bool TndSendRefreshQueues() { return SendBare("refreshQueues", "cgctrljid"); }

bool TndSendJoinSngQueues(const CTndVariant& sngIds, const TTndString<char>& instance,
                          const TTndString<char>& buyInType, const CTndVariant& ticket, const CTndObject& extra) {
  CTndObject params;
  params.InsertAll(extra.GetEntries());
  params.Set("sngids", sngIds);
  params.SetString("instance", instance);
  if (!buyInType.empty()) params.SetString("buyInType", buyInType);
  if (ticket.IsNumber() && ticket.ToDouble() > 0) params.Set("ticketId", ticket);
  return SendToComponent("joinSNGQueues", params, "tourctrljid");
}

bool TndSendRefreshSngQueues() { return SendBare("refreshSNGQueues", "tourctrljid"); }

bool TndSendAddPlayer(uint64_t tournamentId, const TndVariantVector& ticketIds, const TTndString<char>& password,
                      int32_t multiplier) {
  CTndObject params;
  params.SetUInt64("trid", tournamentId);
  params.SetString("instance", TTndString<char>::Format("tt%llu", static_cast<unsigned long long>(tournamentId)));
  if (ticketIds.empty()) {
    params.SetString("buyInType", "real");
  } else {
    params.SetString("buyInType", "ticket");
    CTndVariant tickets;
    if (multiplier < 2) {
      tickets.SetUInt32(ticketIds.front() ? static_cast<uint32_t>(ticketIds.front()->ToUInt64()) : 0);
    } else {
      tickets.SetVector(ticketIds);
    }
    params.Set("ticketId", tickets);
  }
  if (!password.empty()) params.SetString("password", password);
  if (multiplier > 0) params.SetInt("multiplier", multiplier);
  return SendToComponent("addPlayer", params, "tourctrljid");
}

bool TndSendRemovePlayer(uint64_t tournamentId, const TTndString<char>& instance) {
  CTndObject params;
  params.SetUInt64("trid", tournamentId);
  params.SetString("instance", instance);
  return SendToComponent("removePlayer", params, "tourctrljid");
}

bool TndSendGetRailInfo(uint64_t tournamentId, const TTndString<char>& alias) {
  CTndObject params;
  params.SetUInt64("trid", tournamentId);
  params.SetString("alias", alias);
  return SendToComponent("getrailinfo", params, "statusjid");
}

bool TndSendGetBuyIns() { return SendBare("getbuyins", "statusjid"); }
bool TndSendGetCashGames() { return SendBare("getcashgames", "statusjid"); }
bool TndSendGetSngs() { return SendBare("getsngs", "statusjid"); }
bool TndSendGetJpSngs() { return SendBare("getjpsngs", "statusjid"); }
bool TndSendGetBonuses() { return SendBare("getbonuses", "statusjid"); }
bool TndSendGetTopStackList() { return SendBare("gettopstacklist", "statusjid"); }
bool TndSendGetPlayerProfile() { return SendBare("getplayerprofile", "statusjid"); }
bool TndSendGetTourTickets() { return SendBare("gettourtickets", "statusjid"); }
bool TndSendGetCgTickets() { return SendBare("getcgtickets", "statusjid"); }
bool TndSendGetBalance() { return SendBare("getbalance", "statusjid"); }
bool TndSendGetMoneyInPlay() { return SendBare("getmoneyinplay", "statusjid"); }

bool TndSendCreateIdentity(const TTndString<char>& alias, int32_t avatarId, const TTndString<char>& replaceAlias) {
  CTndObject params;
  params.SetString("alias", alias);
  params.SetInt("avatarid", avatarId);
  if (!replaceAlias.empty()) params.SetString("replacealias", replaceAlias);
  return SendToComponent("createidentity", params, "statusjid");
}

bool TndSendSetIdentity(const TTndString<char>& alias) {
  CTndObject params;
  params.SetString("alias", alias);
  return SendToComponent("setidentity", params, "statusjid");
}

bool TndSendChangeAvatar(const TTndString<char>& alias, int32_t avatarId) {
  CTndObject params;
  params.SetString("alias", alias);
  params.SetInt("avatarid", avatarId);
  return SendToComponent("changeavatar", params, "statusjid");
}

bool TndSendGetDeeplink(const TTndString<char>& view, const TTndString<char>& clientId,
                        const TTndString<char>& trackingId) {
  CTndObject params;
  params.SetString("view", view);
  params.SetString("clientid", clientId);
  params.SetString("trackingid", trackingId);
  return SendToComponent("getdeeplink", params, "statusjid");
}

bool TndSendGetCipFreeSpins() { return SendBare("getcipfreespins", "statusjid"); }

bool TndSendGetBundles() {
  CTndObject params;
  params.SetString("locale", TndGetCommandLocale());
  return SendToComponent("getbundles", params, "bshopjid");
}

bool TndSendBuyBundle(uint32_t bundleId) {
  CTndObject params;
  params.SetString("locale", TndGetCommandLocale());
  CTndVariant id;
  id.SetUInt32(bundleId);
  params.Set("bundleid", id);
  return SendToComponent("buybundle", params, "bshopjid");
}

bool TndSendGetNotis(int32_t amount) {
  CTndObject params;
  params.SetInt("amount", amount);
  return SendToComponent("getnotis", params, "notifyjid");
}

bool TndSendAckNotis(const CTndVariant& ids) {
  CTndObject params;
  params.Set("nid", ids);
  return SendToComponent("acknotis", params, "notifyjid");
}

bool TndSendGetNotisCount() { return SendBare("getnotiscount", "notifyjid"); }
bool TndSendGetNewLoyalty() { return SendBare("getnewloyalty", "achjid"); }
bool TndSendLabGetAvailableData() { return SendBare("labgetavailabledata", "labjid"); }

bool TndSendLabGetData(const TTndString<char>& dataCategory, int32_t level) {
  if (dataCategory.empty() || level < 1) return false;
  CTndObject params;
  params.SetString("dataCategory", dataCategory);
  params.SetInt("level", level);
  return SendToComponent("labgetdata", params, "labjid");
}

bool TndSendGetOptIns() { return SendBare("getoptins", "achjid"); }

bool TndSendSelectOptIn(const TTndString<char>& category, bool choice) {
  CTndObject params;
  params.SetString("optInCategory", category);
  TndSetBool(params, "optInChoice", choice);
  return SendToComponent("selectoptin", params, "achjid");
}

bool TndSendGetMissions() { return SendBare("getmissions", "achjid"); }

bool TndSendGetBingoPromoHistory() { return SendBare("getbingopromohistory", "achjid"); }

bool TndSendVerifyTokenStatus(const TTndString<char>& gameId, const TTndString<char>& instance, uint32_t sngId,
                              uint64_t tournamentId) {
  CTndObject params;
  params.SetString("gameId", gameId);
  params.SetString("instance", instance);
  params.Set("sngid", TndRecord::UInt32Value(sngId));
  params.SetUInt64("trid", tournamentId);
  return SendToComponent("verifytokenstatus", params, "promogamejid");
}

bool TndSendAchTrigger(const TTndString<char>& event) {
  CTndObject params;
  params.SetString("event", event);
  return SendToComponent("achtrigger", params, "achjid");
}

bool TndSendLobbySubscribe() { return SendBare("lobby_subscribe", "cashmonjid"); }

bool TndSendDetailsSubscribe(uint64_t tournamentId, const TTndString<char>& type) {
  if (tournamentId == 0) return false;
  CTndObject params;
  params.SetUInt64("id", tournamentId);
  if (type == "MTT" || type == "SNG") params.SetString("type", type);
  TndSetBool(params, "limitplayerupdates", true);
  return SendToComponent("details_subscribe", params, "monitorjid", true);
}

bool TndSendDetailsUnsubscribe(const CTndVariant& tournamentIds) {
  CTndObject params;
  params.Set("ids", tournamentIds);
  return SendToComponent("details_unsubscribe", params, "monitorjid", true);
}

bool TndSendGetRegistrations() {
  CTndObject params;
  TndSetBool(params, "include_details", true);
  return SendToComponent("getregistrations", params, "monitorjid", true);
}

bool TndSendSubscribeToTable(uint64_t tableId, const CTndVariant& aliases, const TTndString<char>& gameType) {
  CTndObject params;
  params.SetUInt64("tid", tableId);
  params.Set("aliases", aliases);
  params.SetString("gameType", gameType);
  return SendToComponent("subscribeToTable", params, "hudjid");
}

bool TndSendGetLevel2Stats(uint64_t tableId, const TTndString<char>& alias) {
  CTndObject params;
  params.SetUInt64("tid", tableId);
  params.SetString("alias", alias);
  return SendToComponent("getLevel2Stats", params, "hudjid");
}

bool TndSendGetNotes(const CTndVariant& aliases) {
  CTndObject params;
  params.Set("aliases", aliases);
  return SendToComponent("getNotes", params, "hudjid");
}

bool TndSendSetNote(const TTndString<char>& alias, const TTndString<char>& note, int32_t playerTag) {
  if (alias.empty()) return false;
  CTndObject params;
  params.SetString("alias", alias);
  params.SetString("note", note);
  if (playerTag >= 0) params.SetInt("playerTag", playerTag);
  return SendToComponent("setNote", params, "hudjid");
}

bool TndSendSetNoteTag(const TTndString<char>& alias, int32_t playerTag) {
  CTndObject params;
  params.SetString("alias", alias);
  params.SetInt("playerTag", playerTag);
  return SendToComponent("setNote", params, "hudjid");
}

bool TndSendMttLobbySubscription(uint64_t tournamentId, bool unsubscribe) {
  CTndObject params;
  params.SetUInt64("tournamentId", tournamentId);
  return SendToComponent(unsubscribe ? "unsubscribeFromMttLobby" : "subscribeToMttLobby", params, "hudjid");
}

}  // namespace tndpokerlib
