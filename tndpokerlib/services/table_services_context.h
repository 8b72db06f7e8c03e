#pragma once

#include <cstdint>
#include <functional>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CGameModulesManager;
class IJuggler;
class IWindow;
}  // namespace libvint

namespace tndpokerlib {

class CTndServerMessageRegistry;
class ITndNetMessagePoster;
class ITndPokerAppDB;
class ITndPokerAppOneWindowModeManager;
class ITndPokerLibService;

// Answers 1 when the lobby filter list passes: every entry with `all` set,
// one entry otherwise.
using TndLobbyFiltersEvaluator = std::function<int32_t(const CTndVariant& filters, bool all)>;

// What the table services take from the program around them: the data
// store, the engine's windows, juggler and game modules, the other services,
// and the server commands they send. TndDefaultTableServicesContext fills it
// for the client; tests give their own store, poster and counting senders.
struct STndTableServicesContext {
  // The data store, or null while there is none.
  std::function<ITndPokerAppDB*()> store;
  ITndNetMessagePoster* poster = nullptr;
  // The main window's juggler, on whose render thread delayed calls run.
  std::function<libvint::IJuggler*()> juggler;
  std::function<libvint::IWindow*()> mainWindow;
  std::function<libvint::CGameModulesManager*()> gameModules;
  // The steady clock in nanoseconds (the platform's monotonic clock).
  std::function<int64_t()> steadyNs;
  // Now on the server's clock, in whole seconds (TndGetServerTime).
  std::function<int64_t()> serverTimeSeconds;
  // Where the service registers the server messages it handles; null while
  // the container takes none.
  std::function<CTndServerMessageRegistry*()> serverMessages;
  // The service of a GUID from the container, or null.
  std::function<ITndPokerLibService*(const char* guid)> findService;
  // Null when the application keeps none (always, in this client).
  std::function<ITndPokerAppOneWindowModeManager*()> oneWindowModeManager;
  // The lobby's filter evaluator (TndEvaluateLobbyFilters in the client);
  // every list passes while none is set.
  TndLobbyFiltersEvaluator evaluateFilters;
  // The default localizer's text of a language id.
  std::function<TTndString<char>(const char* langId)> localizedText;
  // A component command without parameters by its action name ("getbuyins",
  // "refreshQueues", "refreshSNGQueues", "getcashgames", "getsngs",
  // "getjpsngs", "getbonuses", "gettopstacklist", "getcipfreespins",
  // "getbalance").
  std::function<bool(const char* action)> sendCommand;
  std::function<bool(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& tableAddress)>
      sendImBack;
  // Whether the master connection is logged in (state 3) on a live manager.
  std::function<bool()> isMasterLoggedIn;
  // Subscribes (true) or releases the details of a tournament at the
  // tournament monitor; nothing until the monitor exists.
  std::function<void(uint64_t tournamentId, bool subscribe)> tournamentDetails;
  // The user's time-zone offset in minutes (TndGetUserTimeZoneOffset).
  std::function<int32_t()> userTimeZoneMinutes;
};

// The engine's main window, juggler and game modules, the container's
// services and the connection's senders, with `store`.
STndTableServicesContext TndDefaultTableServicesContext(std::function<ITndPokerAppDB*()> store);

// The evaluator the default context's evaluateFilters asks at each call: the
// lobby installs TndEvaluateLobbyFilters (RegisterLobbyFilters); every list
// passes until then. Process-wide; set at start-up.
void TndSetDefaultLobbyFiltersEvaluator(TndLobbyFiltersEvaluator evaluator);

}  // namespace tndpokerlib
