#include "app/lobby/talmir_lobby_one_window_mode.h"

#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"

ITalmirLobbyOneWindowMode* CTalmirLobbyOneWindowMode::Current() {
  static CTalmirLobbyOneWindowMode link;
  return tndpokerlib::TndGetOneWindowModeManager() != nullptr ? &link : nullptr;
}

int32_t CTalmirLobbyOneWindowMode::GetLayer() {
  tndpokerlib::ITndPokerAppOneWindowModeManager* manager = tndpokerlib::TndGetOneWindowModeManager();
  // Gone meanwhile: the modal stages go back to their own order, 3.
  return manager != nullptr ? manager->GetWorkStageOrder() : 2;
}

void CTalmirLobbyOneWindowMode::QueueMessageBox(const tndpokerlib::SMessageBoxRequest& request) {
  if (tndpokerlib::ITndPokerAppOneWindowModeManager* manager = tndpokerlib::TndGetOneWindowModeManager()) {
    manager->QueueFullScreenMessageBox(request);
  }
}

int64_t CTalmirLobbyOneWindowMode::GetActiveTablesCount() {
  tndpokerlib::ITndPokerAppOneWindowModeManager* manager = tndpokerlib::TndGetOneWindowModeManager();
  return manager != nullptr ? manager->GetActiveTablesCount() : 0;
}

bool CTalmirLobbyOneWindowMode::IsComplianceBarShown() {
  tndpokerlib::ITndPokerAppOneWindowModeManager* manager = tndpokerlib::TndGetOneWindowModeManager();
  return manager != nullptr && manager->IsComplianceBarShown();
}
