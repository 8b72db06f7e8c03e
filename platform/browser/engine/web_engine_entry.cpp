// The engine module's one exported symbol, which CWebEngineModule looks up.

#include "platform/browser/engine/wpe_web_engine.h"

extern "C" __attribute__((visibility("default"))) platform::browser::IWebEngine* TndWebEngine() {
  static platform::browser::CWpeWebEngine engine;
  return &engine;
}
