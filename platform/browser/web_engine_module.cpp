#include "platform/browser/web_engine_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <mutex>

#include "platform/browser/web_engine.h"

namespace platform::browser {

namespace {

constexpr const char* kModuleFile = "libTanduWebEngine.so";

struct SState {
  std::mutex lock;
  bool wanted = false;
  SSettings settings;
  IWebEngine* engine = nullptr;
  std::atomic<bool> started{false};
};

SState& State() {
  static SState state;
  return state;
}

// The module stays loaded for the rest of the process: the engine's loop
// thread and its views outlive any one browser process.
IWebEngine* LoadModule() {
  const std::string path = CWebEngineModule::ModulePath();
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "[CWebEngineModule::Started] the web engine module cannot be loaded: %s\n", ::dlerror());
    return nullptr;
  }
  const auto entry = reinterpret_cast<TTndWebEngineEntry>(::dlsym(module, kWebEngineEntryName));
  if (entry == nullptr) {
    std::fprintf(stderr, "[CWebEngineModule::Started] the web engine module has no entry\n");
    return nullptr;
  }
  return entry();
}

}  // namespace

void CWebEngineModule::Want(const SSettings& settings) {
  SState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.wanted = true;
  state.settings = settings;
}

IWebEngine* CWebEngineModule::Started() {
  SState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  if (!state.wanted) {
    return nullptr;
  }
  if (state.started.load()) {
    return state.engine;
  }
  if (state.engine == nullptr) {
    state.engine = LoadModule();
  }
  if (state.engine == nullptr) {
    return nullptr;
  }
  if (!state.engine->Start(state.settings)) {
    std::fprintf(stderr, "[CWebEngineModule::Started] the web engine cannot start\n");
    return nullptr;
  }
  state.started.store(true);
  return state.engine;
}

bool CWebEngineModule::IsStarted() { return State().started.load(); }

void CWebEngineModule::Stop() {
  SState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.wanted = false;
  if (!state.started.exchange(false)) {
    return;
  }
  state.engine->Stop();
}

std::string CWebEngineModule::ModulePath() {
  char program[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof(program) - 1);
  if (length <= 0) {
    return kModuleFile;
  }
  const std::string path(program, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? kModuleFile : path.substr(0, slash + 1) + kModuleFile;
}

}  // namespace platform::browser
