#pragma once

#include <cstdint>
#include <functional>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// The senders of the client's server commands. Each builds one record
// {"action", "params"} and hands it to a connection of the process-wide
// XMPP connection manager (TndGetXmppConnectionManager): the master
// connection, except the three monitor commands. A component key
// ("statusjid" ...) is resolved through the session; a table or hand address
// is used as given. Each answers true when the command was queued, and false
// without sending when: there is no manager or it is shut down, the
// connection is missing or not logged in, there is no session, the address is
// empty or the session has none for the key, or the sender's own argument
// checks fail. Any thread.

// The locale the commands that carry one send ("hello", "getbundles",
// "buybundle"). The data store sets its source (the user's language setting);
// until then it is the session's "tokendata" "locale".
void TndSetCommandLocaleSource(std::function<TTndString<char>()> source);
TTndString<char> TndGetCommandLocale();

// Hand commands, to the hand address.
bool TndSendFold(uint64_t handId, int32_t actionId, const TTndString<char>& handAddress, int32_t hPos, int32_t vPos);
bool TndSendCheck(uint64_t handId, int32_t actionId, const TTndString<char>& handAddress);
bool TndSendCall(uint64_t handId, int64_t amount, int32_t actionId, const TTndString<char>& handAddress);
bool TndSendBet(uint64_t handId, int64_t amount, int32_t actionId, const TTndString<char>& handAddress);
bool TndSendTableStatus(uint64_t handId, const TTndString<char>& handAddress);
bool TndSendTablePing(uint64_t handId, const TTndString<char>& handAddress);
bool TndSendManualTimeBank(uint64_t handId, int32_t actionId, const TTndString<char>& address);

// Table commands, to the table address.
bool TndSendHello(int32_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                  const CTndVariant& oneStep, const CTndVariant& capabilities, bool handHistory);
bool TndSendImBack(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                   const CTndVariant& capabilities);
bool TndSendLeave(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress);
bool TndSendRail(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress);
bool TndSendUnrail(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress);
// False also for table id 0 or an empty instance.
bool TndSendSitIn(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress);
// False also for table id 0.
bool TndSendSitOut(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                   int32_t sitOutMode);
bool TndSendPostEarly(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                      int32_t postEarly);
bool TndSendBuyIn(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                  int64_t amountCents);
bool TndSendOneStep(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                    int64_t amount, uint64_t ticketId);
bool TndSendMttRebuy(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                     const CTndVariant& ticketIds, int32_t multiplier, bool decline);
bool TndSendMttAddOn(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                     const CTndVariant& ticketIds, int32_t multiplier);
// False also for table id 0 or an empty instance. A null ticket id counts as 0.
bool TndSendJpSngExtra(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                       bool extra, const uint64_t* ticketId);
// The ticket record's "ticketId" names the ticket; an empty record pays real money.
bool TndSendJpSngExtra(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                       bool extra, const CTndObject& ticketRecord);
// False also for table id 0 or an empty instance.
bool TndSendEmote(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                  int32_t assetId, int32_t showTimeSeconds);

// Component commands, to the component key named with each.
bool TndSendJoinTables(const CTndVariant& games, const TTndString<char>& instance);  // "cgctrljid"
bool TndSendRefreshQueues();                                                         // "cgctrljid"
// "tourctrljid"; "buyInType" only when not empty, "ticketId" only when above 0.
bool TndSendJoinSngQueues(const CTndVariant& sngIds, const TTndString<char>& instance,
                          const TTndString<char>& buyInType, const CTndVariant& ticket, const CTndObject& extra);
bool TndSendRefreshSngQueues();  // "tourctrljid"
bool TndSendAddPlayer(uint64_t tournamentId, const TndVariantVector& ticketIds, const TTndString<char>& password,
                      int32_t multiplier);                                          // "tourctrljid"
bool TndSendRemovePlayer(uint64_t tournamentId, const TTndString<char>& instance);  // "tourctrljid"
bool TndSendGetRailInfo(uint64_t tournamentId, const TTndString<char>& alias);      // "statusjid"
bool TndSendGetBuyIns();                                                            // "statusjid"
bool TndSendGetCashGames();                                                         // "statusjid"
bool TndSendGetSngs();                                                              // "statusjid"
bool TndSendGetJpSngs();                                                            // "statusjid"
bool TndSendGetBonuses();                                                           // "statusjid"
bool TndSendGetTopStackList();                                                      // "statusjid"
bool TndSendGetPlayerProfile();                                                     // "statusjid"
bool TndSendGetTourTickets();                                                       // "statusjid"
bool TndSendGetCgTickets();                                                         // "statusjid"
bool TndSendGetBalance();                                                           // "statusjid"
bool TndSendGetMoneyInPlay();                                                       // "statusjid"
bool TndSendCreateIdentity(const TTndString<char>& alias, int32_t avatarId,
                           const TTndString<char>& replaceAlias);           // "statusjid"
bool TndSendSetIdentity(const TTndString<char>& alias);                     // "statusjid"
bool TndSendChangeAvatar(const TTndString<char>& alias, int32_t avatarId);  // "statusjid"
bool TndSendGetDeeplink(const TTndString<char>& view, const TTndString<char>& clientId,
                        const TTndString<char>& trackingId);  // "statusjid"
bool TndSendGetCipFreeSpins();                                // "statusjid"
bool TndSendGetBundles();                                     // "bshopjid"
bool TndSendBuyBundle(uint32_t bundleId);                     // "bshopjid"
bool TndSendGetNotis(int32_t amount);                         // "notifyjid"
bool TndSendAckNotis(const CTndVariant& ids);                 // "notifyjid"
bool TndSendGetNotisCount();                                  // "notifyjid"
bool TndSendGetNewLoyalty();                                  // "achjid"
bool TndSendLabGetAvailableData();                            // "labjid"
// False also for an empty category or a level below 1.
bool TndSendLabGetData(const TTndString<char>& dataCategory, int32_t level);  // "labjid"
bool TndSendGetOptIns();                                                      // "achjid"
bool TndSendSelectOptIn(const TTndString<char>& category, bool choice);       // "achjid"
bool TndSendGetMissions();                                                    // "achjid"
bool TndSendGetBingoPromoHistory();                                           // "achjid"
// "promogamejid": the token of a jackpot table for a promotion game.
bool TndSendVerifyTokenStatus(const TTndString<char>& gameId, const TTndString<char>& instance, uint32_t sngId,
                              uint64_t tournamentId);
bool TndSendAchTrigger(const TTndString<char>& event);  // "achjid"
bool TndSendLobbySubscribe();                           // "cashmonjid"
// Monitor connection, "monitorjid". False also for id 0; "type" only for "MTT" or "SNG".
bool TndSendDetailsSubscribe(uint64_t tournamentId, const TTndString<char>& type);
bool TndSendDetailsUnsubscribe(const CTndVariant& tournamentIds);
bool TndSendGetRegistrations();
// HUD component, "hudjid".
bool TndSendSubscribeToTable(uint64_t tableId, const CTndVariant& aliases, const TTndString<char>& gameType);
bool TndSendGetLevel2Stats(uint64_t tableId, const TTndString<char>& alias);
bool TndSendGetNotes(const CTndVariant& aliases);
// False also for an empty alias; "playerTag" only for a tag of 0 or more.
bool TndSendSetNote(const TTndString<char>& alias, const TTndString<char>& note, int32_t playerTag);
bool TndSendSetNoteTag(const TTndString<char>& alias, int32_t playerTag);
bool TndSendMttLobbySubscription(uint64_t tournamentId, bool unsubscribe);

}  // namespace tndpokerlib
