#include "tndpokerlib/data/data_store_context.h"

#include "libvint/animation/juggler.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/window.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/engine_message_poster.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

libvint::IJuggler* FindMainJuggler() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr || !boss->IsInitialized()) return nullptr;
  libvint::IEngineWindows* windows = boss->GetWindowsManager();
  if (windows == nullptr) return nullptr;
  libvint::IWindow* mainWindow = windows->GetWindowAt(0);
  return mainWindow == nullptr ? nullptr : mainWindow->GetJuggler();
}

}  // namespace

STndDataStoreContext TndEngineDataStoreContext() {
  static CTndEngineMessagePoster poster;
  STndDataStoreContext context;
  context.poster = &poster;
  context.mainJuggler = FindMainJuggler;
  TndQueryPokerService(kHttpListenerPoolServiceGuid, &context.httpPool);
  context.sendGetPlayerProfile = TndSendGetPlayerProfile;
  context.sendGetNotisCount = TndSendGetNotisCount;
  return context;
}

}  // namespace tndpokerlib
