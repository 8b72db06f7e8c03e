#pragma once

#include <cstdint>
#include <functional>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_daily_specials_promo.h"

namespace libvint {
class CGameModulesManager;
class IEventDispatcher;
class IJuggler;
class IWindow;
}  // namespace libvint

namespace tndpokerlib {

class CTndServerMessageRegistry;
class ITndNetMessagePoster;
class ITndPokerAppDB;
class ITndPokerLibService;

// What the client services take from the program around them: the data
// store, where their numbered messages go and the server commands they send.
// The client gives the container's store, the engine's windows and the
// connection's senders (TndDefaultClientServicesContext fills the last two);
// tests give a store of their own, a test window and counting senders.
struct STndClientServicesContext {
  // The data store, or null while there is none.
  std::function<ITndPokerAppDB*()> store;
  ITndNetMessagePoster* poster = nullptr;
  std::function<bool()> sendGetCgTickets;
  std::function<bool()> sendGetTourTickets;
  // The main window, its juggler (on whose render thread delayed calls run)
  // and the game modules.
  std::function<libvint::IWindow*()> mainWindow;
  std::function<libvint::IJuggler*()> juggler;
  std::function<libvint::CGameModulesManager*()> gameModules;
  // Now on the server's clock, in whole seconds (TndGetServerTime).
  std::function<int64_t()> serverTimeSeconds;
  // Where the service registers the server messages it handles; null while
  // the container takes none.
  std::function<CTndServerMessageRegistry*()> serverMessages;
  // The service of a GUID from the container, or null.
  std::function<ITndPokerLibService*(const char* guid)> findService;
  // The application's version text ("3.59.2").
  std::function<TTndString<char>()> appVersion;
  // "getdeeplink" with empty client and tracking ids.
  std::function<bool(const TTndString<char>& view)> sendGetDeeplink;
  std::function<bool(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress,
                     int32_t assetId, int32_t showTimeSeconds)>
      sendEmote;
  std::function<bool(const TTndString<char>& event)> sendAchTrigger;
  // Where the engine's own events ("app_resume") are raised: the engine
  // singleton in the client.
  std::function<libvint::IEventDispatcher*()> engineEvents;
  // The promotions' commands: "getoptins", "selectoptin",
  // "getbingopromohistory" and "verifytokenstatus".
  std::function<bool()> sendGetOptIns;
  std::function<bool(const TTndString<char>& category, bool choice)> sendSelectOptIn;
  std::function<bool()> sendGetBingoPromoHistory;
  std::function<bool(const TTndString<char>& gameId, const TTndString<char>& instance, uint32_t sngId,
                     uint64_t tournamentId)>
      sendVerifyTokenStatus;
  // "getdailyspecials"; `nextWeek` asks for the week after this one too.
  std::function<bool(bool nextWeek)> sendGetDailySpecials;
  // The sports predictor's "getcampaigns", "getLeg" and "setLeg" (to
  // "promogamejid"); `predictions` lists [event id, selection] pairs.
  std::function<bool(const TTndString<char>& gameId)> sendGetCampaigns;
  std::function<bool(const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg)> sendGetLeg;
  std::function<bool(const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg,
                     const CTndVariant& predictions)>
      sendSetLeg;
  // The lobby's rule for a running tournament record (the lobby helpers
  // sit above the services); unset: none is running.
  std::function<bool(const CTndVariant& tournament)> isTournamentInProgress;
  // The lobby's link to a daily special's games (TndMakeGameLinkMessage).
  std::function<bool(const STndPokerDBDailySpecialsPromoEventRecord* event, uint32_t& messageId, CTndVariant& payload)>
      makeGameLinkMessage;
  // Where the promotions' random spreads come from, a whole number in
  // [0, n]; unset: a generator seeded from the clock.
  std::function<uint64_t(uint64_t n)> random;
};

// The engine's windows and the connection's senders, with `store`.
STndClientServicesContext TndDefaultClientServicesContext(std::function<ITndPokerAppDB*()> store);

}  // namespace tndpokerlib
