#pragma once

#include "platform/browser/browser_records.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace platform::browser {

// The web engine's process-wide state on the engine loop: the fdo back-end
// in its shared-memory mode (no display, no GPU) and the web context every
// browser's view shares. Started by the browser process's initialisation and
// stopped by its shutdown, which ends the engine's own processes. Start and
// Stop from any thread; Get on the engine loop only.
class CWebEngineContext {
 public:
  static bool Start(const SSettings& settings);
  static void Stop();
  // Null when not started.
  static WebKitWebContext* Get();
  // Any thread.
  static bool IsStarted();
};

}  // namespace platform::browser
