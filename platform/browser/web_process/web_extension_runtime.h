#pragma once

#include <memory>

typedef struct _WebKitWebExtension WebKitWebExtension;

namespace platform::browser {

class CApp;

// The layer's half inside the web engine's web process, loaded there as the
// web-process extension: the app's render-process handler starts once
// (OnWebKitInitialized, where extensions are registered), every main frame
// of an http, https or file page gets the registered extensions with their
// native functions bound to their handlers, page calls reach the browser
// process as user messages, and the browser process's messages reach the
// handler. Sub-frames and other pages get nothing. The web process's main
// thread only.
class CWebExtensionRuntime {
 public:
  // Once per web process, from the extension's entry.
  static void Start(WebKitWebExtension* extension, std::shared_ptr<CApp> app);
};

}  // namespace platform::browser
