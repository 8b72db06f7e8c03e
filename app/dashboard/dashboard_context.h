#pragma once

#include <cstdint>
#include <functional>

#include "foundation/variant.h"

namespace tndpokerlib {
class ITndNetMessagePoster;
class ITndPokerAppDB;
class ITndPokerLibService;
}  // namespace tndpokerlib

// What the dashboard's model takes from the program around it: the data
// store, the service container, where its numbered messages go, the server
// clock, the launch parameters and the lobby's filter language. The client
// gives the engine's main window and the process-wide store; tests give a
// store of their own and a window whose message thread runs.
struct STndDashboardContext {
  std::function<tndpokerlib::ITndPokerAppDB*()> store;
  // Posts to the main window with no sender; messages must be queued, never
  // delivered on the poster's thread (the helper counts on it).
  tndpokerlib::ITndNetMessagePoster* poster = nullptr;
  std::function<tndpokerlib::ITndPokerLibService*(const char* guid)> findService;
  // Now on the server's clock, in whole seconds.
  std::function<int64_t()> serverTimeSeconds;
  // The application's launch parameters (a record, or empty).
  std::function<CTndVariant()> launchParameters;
  // An "availabilityFilter" value: true when the element is offered.
  std::function<bool(const CTndVariant& filter)> evaluateFilters;
  // "getcgtickets", "gettourtickets" and "getbonuses"; true when sent.
  std::function<bool()> sendGetCgTickets;
  std::function<bool()> sendGetTourTickets;
  std::function<bool()> sendGetBonuses;
};

// The engine's main window, the container's store and services, the server
// clock, the application's launch parameters and TndEvaluateLobbyFilters.
STndDashboardContext TndDefaultDashboardContext();
