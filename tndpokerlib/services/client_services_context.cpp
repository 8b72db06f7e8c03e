#include "tndpokerlib/services/client_services_context.h"

#include <utility>

#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/window.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/engine_message_poster.h"
#include "tndpokerlib/net/promotion_command_senders.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

libvint::IWindow* EngineMainWindow() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::IEngineWindows* windows = boss ? boss->GetWindowsManager() : nullptr;
  return windows && windows->GetWindowsCount() > 0 ? windows->GetWindowAt(0) : nullptr;
}

}  // namespace

STndClientServicesContext TndDefaultClientServicesContext(std::function<ITndPokerAppDB*()> store) {
  static CTndEngineMessagePoster enginePoster;
  STndClientServicesContext context;
  context.store = std::move(store);
  context.poster = &enginePoster;
  context.sendGetCgTickets = [] { return TndSendGetCgTickets(); };
  context.sendGetTourTickets = [] { return TndSendGetTourTickets(); };
  context.mainWindow = [] { return EngineMainWindow(); };
  context.juggler = []() -> libvint::IJuggler* {
    libvint::IWindow* main = EngineMainWindow();
    return main ? main->GetJuggler() : nullptr;
  };
  context.gameModules = []() -> libvint::CGameModulesManager* {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    return boss ? boss->GetGameModulesManager() : nullptr;
  };
  context.engineEvents = []() -> libvint::IEventDispatcher* { return libvint::CBoss::FindInstance(); };
  context.serverTimeSeconds = [] { return TndGetServerTime(); };
  context.serverMessages = [] { return TndGetServerMessageRegistry(); };
  context.findService = [](const char* guid) -> ITndPokerLibService* {
    ITndPokerLibService* service = nullptr;
    TndQueryPokerService(guid, &service);
    return service;
  };
  context.sendGetDeeplink = [](const TTndString<char>& view) {
    return TndSendGetDeeplink(view, TTndString<char>(), TTndString<char>());
  };
  context.sendEmote = [](uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& address,
                         int32_t assetId,
                         int32_t showTime) { return TndSendEmote(tableId, instance, address, assetId, showTime); };
  context.sendAchTrigger = [](const TTndString<char>& event) { return TndSendAchTrigger(event); };
  context.sendGetOptIns = [] { return TndSendGetOptIns(); };
  context.sendSelectOptIn = [](const TTndString<char>& category, bool choice) {
    return TndSendSelectOptIn(category, choice);
  };
  context.sendGetBingoPromoHistory = [] { return TndSendGetBingoPromoHistory(); };
  context.sendVerifyTokenStatus = [](const TTndString<char>& gameId, const TTndString<char>& instance, uint32_t sngId,
                                     uint64_t tournamentId) {
    return TndSendVerifyTokenStatus(gameId, instance, sngId, tournamentId);
  };
  context.sendGetDailySpecials = [](bool nextWeek) { return TndSendGetDailySpecials(nextWeek); };
  context.sendGetCampaigns = [](const TTndString<char>& gameId) { return TndSendGetCampaigns(gameId); };
  context.sendGetLeg = [](const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg) {
    return TndSendGetLeg(gameId, campaignId, leg);
  };
  context.sendSetLeg = [](const TTndString<char>& gameId, const TTndString<char>& campaignId, int32_t leg,
                          const CTndVariant& predictions) {
    return TndSendSetLeg(gameId, campaignId, leg, predictions);
  };
  return context;
}

}  // namespace tndpokerlib
