#pragma once

#include <memory>

#include "browser/cef_browser_params.h"
#include "foundation/string.h"

namespace TanduRodado::CEFBrowser {
class ITanduCEFBrowserListener;
}

namespace TanduRodado::CEFEngine {

// The browser engine as its owner drives it: one message-loop step per
// frame, one windowless browser per web view, shutdown at the end. Every
// operation runs on the main thread.
class ITanduCEFEngine {
 public:
  virtual ~ITanduCEFEngine() = default;
  virtual void DoMessageLoopWork() = 0;
  // Returns once every browser has closed (or was forced to close after a
  // time limit); the engine must not be used afterwards.
  virtual void Shutdown() = 0;
  // Asks for a browser; the listener hears OnWebViewCreated on a later step,
  // or nothing when the browser cannot be made. When `listenerOwner` is
  // given (the view the listener is part of), the listener is called only
  // while the owner lives, and the browser closes once it has died.
  virtual void CreateBrowser(const SCEFBrowserParams& params, const TTndString<char>& url,
                             CEFBrowser::ITanduCEFBrowserListener* listener,
                             std::weak_ptr<void> listenerOwner = {}) = 0;
};

}  // namespace TanduRodado::CEFEngine
