#include "app/history/lobby_history_services.h"

#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"

SLobbyHistoryServices LobbyHistoryServicesFrom(const STalmirSelectorServices& selector) {
  SLobbyHistoryServices services;
  services.selector = selector;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kHttpListenerPoolServiceGuid, &services.pool);
  tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerTextureServicesGuid, &services.textures);
  tndpokerlib::TndQueryPokerService(tndpokerlib::kHandHistoryExportServiceGuid, &services.exports);
  services.languageCode = [] {
    const tndpokerlib::CTndPokerLibApp* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
    return app != nullptr ? app->GetLanguageCode() : TTndString<char>();
  };
  return services;
}
