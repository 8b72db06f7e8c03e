#pragma once

namespace platform::browser {

// The browser process's own callbacks. OnContextInitialized runs once, on
// the UI thread, inside initialisation.
class CBrowserProcessHandler {
 public:
  virtual ~CBrowserProcessHandler() = default;

  virtual void OnContextInitialized() {}
};

}  // namespace platform::browser
