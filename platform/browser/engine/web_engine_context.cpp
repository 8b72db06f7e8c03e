#include "platform/browser/engine/web_engine_context.h"

#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/browser/engine/web_engine_loop.h"

namespace platform::browser {

namespace {

WebKitWebContext* g_context = nullptr;
std::atomic<bool> g_started{false};

// The persistent store under the cache folder: the engine's data and its
// cookie file, made owner-only before the engine opens it (SQLite gives its
// journal the file's mode).
WebKitWebContext* MakePersistentContext(const std::string& folder) {
  const std::string data = folder + "/web-data";
  const std::string cache = folder + "/web-cache";
  g_mkdir_with_parents(data.c_str(), 0700);
  g_mkdir_with_parents(cache.c_str(), 0700);
  const std::string cookies = folder + "/cookies.sqlite";
  const int fd = ::open(cookies.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || ::fchmod(fd, 0600) != 0) {
    std::fprintf(stderr, "[CWebEngineContext::Start] the cookie store cannot be made owner-only\n");
    if (fd >= 0) {
      ::close(fd);
    }
    return nullptr;
  }
  ::close(fd);
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                      "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager), cookies.c_str(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  g_object_unref(manager);
  return context;
}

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
    g_context =
        settings.cachePath.empty() ? webkit_web_context_new_ephemeral() : MakePersistentContext(settings.cachePath);
    if (g_context == nullptr) {
      return;
    }
    webkit_web_context_set_cache_model(g_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    if (!settings.webExtensionDirectory.empty()) {
      webkit_web_context_set_web_extensions_directory(g_context, settings.webExtensionDirectory.c_str());
    }
    started = true;
  });
  g_started.store(started);
  return started;
}

void CWebEngineContext::Stop() {
  g_started.store(false);
  CWebEngineLoop::Run([] {
    if (g_context == nullptr) {
      return;
    }
    g_object_unref(g_context);
    g_context = nullptr;
  });
}

WebKitWebContext* CWebEngineContext::Get() { return g_context; }

bool CWebEngineContext::IsStarted() { return g_started.load(); }

}  // namespace platform::browser
