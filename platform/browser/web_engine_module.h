#pragma once

#include <string>

#include "platform/browser/browser_records.h"

namespace platform::browser {

class IWebEngine;

// The web engine's module, loaded the first time a page or a cookie call
// needs the engine: its libraries cost a process some 25 MiB once mapped,
// which a client that shows no web page never spends. Keeps the settings
// the browser process was initialised with and starts the engine's context
// with them on first use. Process-wide; any thread but the engine's loop.
class CWebEngineModule {
 public:
  // The browser process wants the engine with these settings; nothing is
  // loaded or started yet.
  static void Want(const SSettings& settings);
  // The running engine: the first call after Want loads the module and
  // starts the context. Null when no browser process wants the engine, or
  // when the module cannot be loaded or the context cannot start (told on
  // the error output, and tried again on the next call).
  static IWebEngine* Started();
  // Whether the context runs, without loading or starting anything.
  static bool IsStarted();
  // Stops a running context; until the next Want nothing starts it.
  static void Stop();
  // The module's file, beside the program.
  static std::string ModulePath();
};

}  // namespace platform::browser
