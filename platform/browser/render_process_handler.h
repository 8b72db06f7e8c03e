#pragma once

#include <memory>

#include "platform/browser/process_message.h"

namespace platform::browser {

class CBrowser;
class CFrame;

// A renderer's own callbacks: OnWebKitInitialized once when the page engine
// starts (extensions are registered there), and the messages the browser
// process sends to the renderer.
class CRenderProcessHandler {
 public:
  virtual ~CRenderProcessHandler() = default;

  virtual void OnWebKitInitialized() {}
  virtual bool OnProcessMessageReceived(const std::shared_ptr<CFrame>&, EProcessId,
                                        const std::shared_ptr<CProcessMessage>&) {
    return false;
  }
};

}  // namespace platform::browser
