#include "helper/tandu_cef_render_process_handler.h"

#include <memory>

#include "helper/tandu_cef_v8_handler.h"
#include "platform/browser/extension.h"

namespace TanduRodado::CEFBrowser {

namespace {

// Keeps an `engine` object the page may already have, adding the natives.
constexpr const char* kExtensionCode = R"JS(
var engine;
if (!engine) { engine = {}; }
(function () {
  engine.BindingsReady = function () {
    native function BindingsReady();
    return BindingsReady();
  };
  engine.SendMessage = function () {
    native function SendMessage();
    return SendMessage.apply(this, arguments);
  };
  engine.TriggerEvent = function () {
    native function TriggerEvent();
    return TriggerEvent.apply(this, arguments);
  };
})();
)JS";

}  // namespace

void CTanduCEFRenderProcessHandler::OnWebKitInitialized() {
  platform::browser::RegisterExtension(kExtensionName, kExtensionCode, std::make_shared<CTanduCEFV8Handler>());
}

}  // namespace TanduRodado::CEFBrowser
