#pragma once

#include <cstdint>

#include "app/lobby/talmir_lobby_context.h"

// The lobby's side of the container's one-window mode manager: each call
// goes to the manager the container holds at that moment, so the lobby never
// keeps a manager that the container has destroyed. One per process, made on
// first use; any thread.
//   if (ITalmirLobbyOneWindowMode* mode = CTalmirLobbyOneWindowMode::Current()) mode->GetLayer();
class CTalmirLobbyOneWindowMode : public ITalmirLobbyOneWindowMode {
 public:
  // The link, or null while the container keeps no mode manager.
  static ITalmirLobbyOneWindowMode* Current();

  int32_t GetLayer() override;
  void QueueMessageBox(const tndpokerlib::SMessageBoxRequest& request) override;
  int64_t GetActiveTablesCount() override;
  bool IsComplianceBarShown() override;
};
