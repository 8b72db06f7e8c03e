#include <mutex>

#include "tndpokerlib/net/action_request.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/internal/command_dispatch.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"

namespace tndpokerlib {

namespace {

std::mutex g_localeMutex;
std::function<TTndString<char>()> g_localeSource;

bool SendToAddress(const CTndObject& command, const TTndString<char>& address) {
  STndCommandTarget target;
  target.keyOrAddress = address;
  target.componentKey = false;
  return TndDispatchCommand(command, target);
}

bool SendHandCommand(const char* action, uint64_t handId, int64_t cost, int32_t actionId,
                     const TTndString<char>& handAddress) {
  CTndObject params;
  params.SetUInt64("hid", handId);
  TndSetInt64(params, "cost", cost);
  params.SetInt("aid", actionId);
  return SendToAddress(TndMakeActionRequest(action, params), handAddress);
}

bool SendTableCommand(const char* action, const CTndObject& extra, uint64_t tableId, const TTndString<char>& instance,
                      const TTndString<char>& tableAddress) {
  return SendToAddress(TndBuildTableCommand(action, extra, tableId, instance), tableAddress);
}

// "buyInType" "ticket" with the ticket ids as given, when they name any.
bool NamesTickets(const CTndVariant& ticketIds) {
  if (ticketIds.GetType() == CTndVariant::TYPE_VECTOR) return ticketIds.Count() > 0;
  return ticketIds.IsNumber() && ticketIds.ToUInt64() != 0;
}

bool SendTournamentPurchase(const char* action, uint64_t tableId, const TTndString<char>& instance,
                            const TTndString<char>& tableAddress, const CTndVariant& ticketIds, int32_t multiplier,
                            bool decline) {
  CTndObject params;
  if (multiplier >= 0) params.SetInt("multiplier", multiplier);
  if (decline) {
    params.Set("buyInType", CTndVariant());
  } else if (NamesTickets(ticketIds)) {
    params.SetString("buyInType", "ticket");
    params.Set("ticketId", ticketIds);
  } else {
    params.SetString("buyInType", "real");
  }
  return SendTableCommand(action, params, tableId, instance, tableAddress);
}

}  // namespace

void TndSetCommandLocaleSource(std::function<TTndString<char>()> source) {
  std::lock_guard<std::mutex> lock(g_localeMutex);
  g_localeSource = std::move(source);
}

TTndString<char> TndGetCommandLocale() {
  {
    std::lock_guard<std::mutex> lock(g_localeMutex);
    if (g_localeSource) return g_localeSource();
  }
  std::shared_ptr<CXmppConnectionManager> manager = TndGetXmppConnectionManager();
  std::shared_ptr<ITndPokerTokenData> session = manager ? manager->GetTokenData() : nullptr;
  return session ? session->GetString("locale") : TTndString<char>();
}

bool TndSendFold(uint64_t handId, int32_t actionId, const TTndString<char>& handAddress, int32_t hPos, int32_t vPos) {
  CTndObject params;
  params.SetUInt64("hid", handId);
  TndSetInt64(params, "cost", 0);
  params.SetInt("aid", actionId);
  params.SetInt("sitout", 0);
  if (hPos > 0 || vPos > 0) {
    CTndVariant coord;
    coord.PushBack(hPos);
    coord.PushBack(vPos);
    params.Set("coord", coord);
  }
  return SendToAddress(TndMakeActionRequest("fold", params), handAddress);
}

bool TndSendCheck(uint64_t handId, int32_t actionId, const TTndString<char>& handAddress) {
  return SendHandCommand("check", handId, 0, actionId, handAddress);
}

bool TndSendCall(uint64_t handId, int64_t amount, int32_t actionId, const TTndString<char>& handAddress) {
  return SendHandCommand("call", handId, amount, actionId, handAddress);
}

bool TndSendBet(uint64_t handId, int64_t amount, int32_t actionId, const TTndString<char>& handAddress) {
  return SendHandCommand("bet", handId, amount, actionId, handAddress);
}

bool TndSendTableStatus(uint64_t handId, const TTndString<char>& handAddress) {
  CTndObject params;
  params.SetUInt64("hid", handId);
  return SendToAddress(TndMakeActionRequest("status", params), handAddress);
}

bool TndSendTablePing(uint64_t handId, const TTndString<char>& handAddress) {
  CTndObject params;
  params.SetUInt64("hid", handId);
  return SendToAddress(TndMakeActionRequest("ping", params), handAddress);
}

bool TndSendManualTimeBank(uint64_t handId, int32_t actionId, const TTndString<char>& address) {
  CTndObject params;
  params.SetUInt64("hid", handId);
  params.SetInt("aid", actionId);
  return SendToAddress(TndMakeActionRequest("manualtb", params), address);
}

bool TndSendHello(int32_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                  const CTndVariant& oneStep, const CTndVariant& capabilities, bool handHistory) {
  CTndObject params;
  params.Set("onestep", oneStep);
  params.Set("capas", capabilities);
  if (handHistory) params.SetInt("hh", 1);
  params.SetString("locale", TndGetCommandLocale());
  // The table id travels as u64 like every other table command's.
  return SendTableCommand("hello", params, static_cast<uint64_t>(static_cast<uint32_t>(tableId)), instance,
                          tableAddress);
}

bool TndSendImBack(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                   const CTndVariant& capabilities) {
  CTndObject params;
  params.Set("capas", capabilities);
  return SendTableCommand("imback", params, tableId, instance, tableAddress);
}

bool TndSendLeave(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress) {
  return SendTableCommand("leave", CTndObject(), tableId, instance, tableAddress);
}

bool TndSendRail(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress) {
  return SendTableCommand("rail", CTndObject(), tableId, instance, tableAddress);
}

bool TndSendUnrail(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress) {
  return SendTableCommand("unrail", CTndObject(), tableId, instance, tableAddress);
}

bool TndSendSitIn(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress) {
  if (tableId == 0 || instance.empty()) return false;
  return SendTableCommand("sitin", CTndObject(), tableId, instance, tableAddress);
}

bool TndSendSitOut(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                   int32_t sitOutMode) {
  if (tableId == 0) return false;
  CTndObject params;
  params.SetInt("sitoutmode", sitOutMode);
  return SendTableCommand("sitout", params, tableId, instance, tableAddress);
}

bool TndSendPostEarly(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                      int32_t postEarly) {
  CTndObject params;
  params.SetInt("postearly", postEarly);
  return SendTableCommand("postearly", params, tableId, instance, tableAddress);
}

bool TndSendBuyIn(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                  int64_t amountCents) {
  CTndObject params;
  TndSetInt64(params, "amount", amountCents);
  return SendTableCommand("buyin", params, tableId, instance, tableAddress);
}

bool TndSendOneStep(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                    int64_t amount, uint64_t ticketId) {
  CTndObject params;
  if (ticketId != 0) {
    params.SetString("option", "cgticket");
    params.SetUInt64("ticketid", ticketId);
  } else {
    params.SetString("option", "real");
  }
  TndSetInt64(params, "amount", amount);
  return SendTableCommand("onestep", params, tableId, instance, tableAddress);
}

bool TndSendMttRebuy(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                     const CTndVariant& ticketIds, int32_t multiplier, bool decline) {
  return SendTournamentPurchase("mttrebuy", tableId, instance, tableAddress, ticketIds, multiplier, decline);
}

bool TndSendMttAddOn(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                     const CTndVariant& ticketIds, int32_t multiplier) {
  return SendTournamentPurchase("mttaddon", tableId, instance, tableAddress, ticketIds, multiplier, false);
}

bool TndSendJpSngExtra(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                       bool extra, const uint64_t* ticketId) {
  if (tableId == 0 || instance.empty() || tableAddress.empty()) return false;
  CTndObject params;
  TndSetBool(params, "extra", extra);
  const uint64_t ticket = ticketId ? *ticketId : 0;
  if (ticket != 0) {
    params.SetString("buyInType", "ticket");
    params.SetUInt64("ticketId", ticket);
  } else {
    params.SetString("buyInType", "real");
  }
  return SendTableCommand("jpsngextra", params, tableId, instance, tableAddress);
}

bool TndSendJpSngExtra(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                       bool extra, const CTndObject& ticketRecord) {
  CTndVariant ticket;
  const uint64_t ticketId = ticketRecord.Get("ticketId", ticket) ? ticket.ToUInt64() : 0;
  return TndSendJpSngExtra(tableId, instance, tableAddress, extra, &ticketId);
}

bool TndSendEmote(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                  int32_t assetId, int32_t showTimeSeconds) {
  if (tableId == 0 || instance.empty()) return false;
  CTndObject params;
  if (assetId > 0) params.SetInt("assetid", assetId);
  if (showTimeSeconds > 0) params.SetInt("showtime", showTimeSeconds);
  return SendTableCommand("emote", params, tableId, instance, tableAddress);
}

}  // namespace tndpokerlib
