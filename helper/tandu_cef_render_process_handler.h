#pragma once

#include "platform/browser/render_process_handler.h"

namespace TanduRodado::CEFBrowser {

// The helper's renderer callbacks: when the page engine starts it registers
// the extension "v8/TanduCef", which gives every page the bridge's native
// functions engine.BindingsReady, engine.SendMessage and engine.TriggerEvent.
class CTanduCEFRenderProcessHandler : public platform::browser::CRenderProcessHandler {
 public:
  static constexpr const char* kExtensionName = "v8/TanduCef";

  void OnWebKitInitialized() override;
};

}  // namespace TanduRodado::CEFBrowser
