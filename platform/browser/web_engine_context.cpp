#include "platform/browser/web_engine_context.h"

#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <cstdio>

#include "platform/browser/web_engine_loop.h"

namespace platform::browser {

namespace {

WebKitWebContext* g_context = nullptr;

// Once per process: the back-end library and its shared-memory export.
bool InitialiseBackend() {
  static const bool ready = [] {
    if (!wpe_loader_init("libWPEBackend-fdo-1.0.so.1")) {
      std::fprintf(stderr, "[CWebEngineContext::Start] the fdo back-end cannot be loaded\n");
      return false;
    }
    if (!wpe_fdo_initialize_shm()) {
      std::fprintf(stderr, "[CWebEngineContext::Start] the fdo back-end has no shared-memory export\n");
      return false;
    }
    return true;
  }();
  return ready;
}

}  // namespace

bool CWebEngineContext::Start(const SSettings& settings) {
  bool started = false;
  CWebEngineLoop::Run([&started, &settings] {
    if (g_context != nullptr) {
      started = true;
      return;
    }
    if (!InitialiseBackend()) {
      return;
    }
    g_context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_cache_model(g_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    if (!settings.webExtensionDirectory.empty()) {
      webkit_web_context_set_web_extensions_directory(g_context, settings.webExtensionDirectory.c_str());
    }
    started = true;
  });
  return started;
}

void CWebEngineContext::Stop() {
  CWebEngineLoop::Run([] {
    if (g_context == nullptr) {
      return;
    }
    g_object_unref(g_context);
    g_context = nullptr;
  });
}

WebKitWebContext* CWebEngineContext::Get() { return g_context; }

}  // namespace platform::browser
