#include "platform/browser/extension.h"

#include <mutex>

namespace platform::browser {

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<SExtension>& Extensions() {
  static std::vector<SExtension> extensions;
  return extensions;
}

}  // namespace

bool RegisterExtension(const std::string& name, const std::string& code, std::shared_ptr<IV8Handler> handler) {
  if (name.empty() || code.empty()) {
    return false;
  }
  const std::lock_guard<std::mutex> hold(Lock());
  for (const SExtension& extension : Extensions()) {
    if (extension.name == name) {
      return false;
    }
  }
  Extensions().push_back(SExtension{name, code, std::move(handler)});
  return true;
}

std::vector<SExtension> RegisteredExtensions() {
  const std::lock_guard<std::mutex> hold(Lock());
  return Extensions();
}

}  // namespace platform::browser
