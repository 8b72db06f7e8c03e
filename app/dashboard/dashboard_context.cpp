#include "app/dashboard/dashboard_context.h"

#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/engine_message_poster.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/shell/poker_lib_app.h"

STndDashboardContext TndDefaultDashboardContext() {
  static tndpokerlib::CTndEngineMessagePoster enginePoster;
  STndDashboardContext context;
  context.store = [] { return tndpokerlib::TndGetPokerDataStore(); };
  context.poster = &enginePoster;
  context.findService = [](const char* guid) -> tndpokerlib::ITndPokerLibService* {
    tndpokerlib::ITndPokerLibService* service = nullptr;
    tndpokerlib::TndQueryPokerService(guid, &service);
    return service;
  };
  context.serverTimeSeconds = [] { return tndpokerlib::TndGetServerTime(); };
  context.launchParameters = [] {
    const auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
    return app != nullptr ? app->GetLaunchParameters() : CTndVariant();
  };
  context.evaluateFilters = [](const CTndVariant& filter) {
    return tndpokerlib::TndEvaluateLobbyFilters(filter, true);
  };
  context.sendGetCgTickets = [] { return tndpokerlib::TndSendGetCgTickets(); };
  context.sendGetTourTickets = [] { return tndpokerlib::TndSendGetTourTickets(); };
  context.sendGetBonuses = [] { return tndpokerlib::TndSendGetBonuses(); };
  return context;
}
