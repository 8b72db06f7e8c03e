#include "tndpokerlib/popups/buyin/main_window_post.h"

#include <mutex>

#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/window.h"

namespace tndpokerlib {

namespace {

std::mutex g_postMutex;
std::function<void(uint32_t, const CTndVariant&)> g_post;

}  // namespace

void TndPostToMainWindow(uint32_t id, const CTndVariant& data) {
  {
    std::lock_guard<std::mutex> lock(g_postMutex);
    if (g_post) {
      g_post(id, data);
      return;
    }
  }
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  auto* windows = boss != nullptr ? dynamic_cast<libvint::IWindowsManager*>(boss->GetWindowsManager()) : nullptr;
  libvint::IWindow* main = windows != nullptr ? windows->GetMainWindow() : nullptr;
  if (main != nullptr) main->PostMessage(nullptr, id, data);
}

void TndSetMainWindowPostForTests(std::function<void(uint32_t id, const CTndVariant& data)> post) {
  std::lock_guard<std::mutex> lock(g_postMutex);
  g_post = std::move(post);
}

}  // namespace tndpokerlib
