#include "libvint/core/window_app.h"

#include <atomic>

namespace libvint {

namespace {

std::atomic<IWindowApp*> g_windowApp{nullptr};

}  // namespace

void TndSetWindowApp(IWindowApp* app) { g_windowApp.store(app); }

IWindowApp* TndGetWindowApp() { return g_windowApp.load(); }

}  // namespace libvint
