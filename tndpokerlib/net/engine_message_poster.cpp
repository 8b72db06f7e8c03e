#include "tndpokerlib/net/engine_message_poster.h"

#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/window.h"

namespace tndpokerlib {

bool CTndEngineMessagePoster::PostToAllWindows(uint32_t id, const CTndVariant& data) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss != nullptr && boss->PostMessage(id, data);
}

bool CTndEngineMessagePoster::PostToMainWindow(uint32_t id, const CTndVariant& data) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr || !boss->IsInitialized()) return false;
  libvint::IEngineWindows* windows = boss->GetWindowsManager();
  if (windows == nullptr) return false;
  libvint::IWindow* mainWindow = windows->GetWindowAt(0);
  if (mainWindow == nullptr) return false;
  mainWindow->PostMessage(nullptr, id, data);
  return true;
}

}  // namespace tndpokerlib
