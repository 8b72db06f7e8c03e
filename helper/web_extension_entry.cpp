#include <wpe/webkit-web-extension.h>

#include <memory>

#include "helper/tandu_cef_helper_app.h"
#include "platform/browser/web_process/web_extension_runtime.h"

// The helper as the web engine's web-process extension: the engine's own web
// processes load this module at start.
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  platform::browser::CWebExtensionRuntime::Start(extension,
                                                 std::make_shared<TanduRodado::CEFBrowser::CTanduCEFHelperApp>());
}
