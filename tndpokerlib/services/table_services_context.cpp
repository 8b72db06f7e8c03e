#include "tndpokerlib/services/table_services_context.h"

#include <cstring>
#include <utility>

#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "platform/clock.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/engine_message_poster.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_tournament_monitor_service.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

bool SendComponentCommand(const char* action) {
  struct SSender {
    const char* action;
    bool (*send)();
  };
  static const SSender kSenders[] = {
      {"getbuyins", TndSendGetBuyIns},
      {"refreshQueues", TndSendRefreshQueues},
      {"refreshSNGQueues", TndSendRefreshSngQueues},
      {"getcashgames", TndSendGetCashGames},
      {"getsngs", TndSendGetSngs},
      {"getjpsngs", TndSendGetJpSngs},
      {"getbonuses", TndSendGetBonuses},
      {"gettopstacklist", TndSendGetTopStackList},
      {"getcipfreespins", TndSendGetCipFreeSpins},
      {"getbalance", TndSendGetBalance},
  };
  for (const SSender& sender : kSenders)
    if (std::strcmp(sender.action, action) == 0) return sender.send();
  return false;
}

TndLobbyFiltersEvaluator& DefaultFiltersEvaluator() {
  static TndLobbyFiltersEvaluator evaluator;
  return evaluator;
}

}  // namespace

void TndSetDefaultLobbyFiltersEvaluator(TndLobbyFiltersEvaluator evaluator) {
  DefaultFiltersEvaluator() = std::move(evaluator);
}

STndTableServicesContext TndDefaultTableServicesContext(std::function<ITndPokerAppDB*()> store) {
  static CTndEngineMessagePoster enginePoster;
  STndTableServicesContext context;
  context.store = std::move(store);
  context.poster = &enginePoster;
  context.juggler = []() -> libvint::IJuggler* {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    libvint::IEngineWindows* windows = boss ? boss->GetWindowsManager() : nullptr;
    libvint::IWindow* main = windows ? windows->GetWindowAt(0) : nullptr;
    return main ? main->GetJuggler() : nullptr;
  };
  context.mainWindow = []() -> libvint::IWindow* {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    libvint::IEngineWindows* windows = boss ? boss->GetWindowsManager() : nullptr;
    return windows ? windows->GetWindowAt(0) : nullptr;
  };
  context.gameModules = []() -> libvint::CGameModulesManager* {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    return boss ? boss->GetGameModulesManager() : nullptr;
  };
  context.steadyNs = [] { return platform::clock::MonotonicNs(); };
  context.serverTimeSeconds = [] { return TndGetServerTime(); };
  context.userTimeZoneMinutes = [] { return TndGetUserTimeZoneOffsetMinutes(); };
  context.serverMessages = [] { return TndGetServerMessageRegistry(); };
  context.findService = [](const char* guid) -> ITndPokerLibService* {
    ITndPokerLibService* service = nullptr;
    TndQueryPokerService(guid, &service);
    return service;
  };
  context.oneWindowModeManager = [] { return TndGetOneWindowModeManager(); };
  context.evaluateFilters = [](const CTndVariant& filters, bool all) {
    const TndLobbyFiltersEvaluator& evaluator = DefaultFiltersEvaluator();
    return evaluator ? evaluator(filters, all) : 1;
  };
  context.localizedText = [](const char* langId) {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    libvint::CLangLocalizer* texts = boss ? boss->GetLocalizer(nullptr) : nullptr;
    return texts ? texts->GetText(langId, true) : TTndString<char>(langId);
  };
  context.sendCommand = SendComponentCommand;
  context.sendImBack = [](uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& address) {
    CTndVariant noCapabilities;
    noCapabilities.SetVector({});
    return TndSendImBack(tableId, instance, address, noCapabilities);
  };
  context.isMasterLoggedIn = [] {
    const auto manager = TndGetXmppConnectionManager();
    if (manager == nullptr || manager->IsShutDown()) return false;
    const auto master = manager->GetMasterConnection();
    return master != nullptr && master->GetState() == XMPP_STATE_LOGGED_IN;
  };
  context.tournamentDetails = [](uint64_t tournamentId, bool subscribe) {
    ITndPokerLibService* service = nullptr;
    TndQueryPokerService(kTournamentMonitorServiceGuid, &service);
    auto* monitor = dynamic_cast<ITndPokerTournamentMonitorService*>(service);
    if (monitor == nullptr) return;
    if (subscribe) {
      monitor->SubscribeTournamentDetails(tournamentId);
    } else {
      monitor->UnsubscribeTournamentDetails(tournamentId);
    }
  };
  return context;
}

}  // namespace tndpokerlib
